#include "platform/ScreenDpi.h"

#include "platform/Gdi.h"
#include "platform/SystemLibrary.h"
#include "platform/WinApp.h"

int GetScreenDpi() {
    CWindowDC screen(NULL);
    // 0 without a context.
    int nDpi = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return nDpi > 0 ? nDpi : 96;
}

namespace {
// GetDpiForMonitor's MDT_EFFECTIVE_DPI, the DPI the monitor's scale gives.
// The headers declare it for Windows 8.1 builds only.
const int kEffectiveDpi = 0;
}  // namespace

int GetWindowDpi(HWND hWnd) {
    // Looked up at run time: Windows 7 and 8 have neither function.
    UINT nDpi = 0;
    if (auto pfnGetDpiForWindow = GetSystemProc<UINT WINAPI(HWND)>("user32.dll", "GetDpiForWindow")) {
        nDpi = pfnGetDpiForWindow(hWnd);
    } else if (auto pfnGetDpiForMonitor =
                   GetSystemProc<HRESULT WINAPI(HMONITOR, int, UINT*, UINT*)>("shcore.dll", "GetDpiForMonitor")) {
        UINT nDpiX = 0;
        if (FAILED(pfnGetDpiForMonitor(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &nDpiX,
                                       &nDpi)))
            nDpi = 0;
    }
    return nDpi ? static_cast<int>(nDpi) : GetScreenDpi();
}

int ScaleFrom96(int nPixelsAt96, int nDpi) { return ::MulDiv(nPixelsAt96, nDpi, 96); }

int ScaleFrom96(int nPixelsAt96) { return ScaleFrom96(nPixelsAt96, GetScreenDpi()); }

// DestroyIcon of null fails harmlessly.
CDialogIcon::~CDialogIcon() { ::DestroyIcon(m_hIcon); }

void CDialogIcon::FollowDpi(HWND hDlg, int nIconId, int nDpi) {
    // The standard icon size is the screen's; the monitor's DPI scales it.
    int nSize = ::MulDiv(::GetSystemMetrics(SM_CXICON), nDpi, GetScreenDpi());
    HICON hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIconId), IMAGE_ICON, nSize,
                                                  nSize, LR_DEFAULTCOLOR));
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if ((::GetWindowLongA(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            ::SendMessageA(hChild, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
}
