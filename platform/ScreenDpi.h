#pragma once
// The screen's DPI. Pixel figures of fonts are chosen for 96 DPI; the screen
// may have more pixels to the inch, and the figures grow with it.
#include <windows.h>

// Pixels per logical inch of the screen (96 when it cannot be read).
int GetScreenDpi();
// A pixel figure meant for 96 DPI, scaled to nDpi (rounded to the nearest).
int ScaleFrom96(int nPixelsAt96, int nDpi);
// The same, for the screen's DPI.
int ScaleFrom96(int nPixelsAt96);
