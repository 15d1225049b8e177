#include "platform/ScreenDpi.h"

#include "platform/Gdi.h"

int GetScreenDpi() {
    CWindowDC screen(NULL);
    int nDpi = screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return nDpi > 0 ? nDpi : 96;
}

int ScaleFrom96(int nPixelsAt96, int nDpi) { return ::MulDiv(nPixelsAt96, nDpi, 96); }

int ScaleFrom96(int nPixelsAt96) { return ScaleFrom96(nPixelsAt96, GetScreenDpi()); }
