#pragma once
// The screen's DPI. Pixel figures of fonts are chosen for 96 DPI; the screen
// may have more pixels to the inch, and the figures grow with it.
#include <windows.h>

// Pixels per logical inch of the screen (96 when it cannot be read).
int GetScreenDpi();
// The DPI of the monitor the window is on, as the system gives it for the
// window (Windows 10 1607 and later) or for its monitor (Windows 8.1); else
// the screen's.
int GetWindowDpi(HWND hWnd);
// A pixel figure meant for 96 DPI, scaled to nDpi (rounded to the nearest).
int ScaleFrom96(int nPixelsAt96, int nDpi);
// The same, for the screen's DPI.
int ScaleFrom96(int nPixelsAt96);

// The program icon of a dialog's icon control, at the size of the standard
// icon for a DPI; it lives as long as the owner, which outlives the dialog.
class CDialogIcon {
public:
    CDialogIcon() : m_hIcon(NULL) {}
    ~CDialogIcon();
    CDialogIcon(const CDialogIcon&) = delete;
    CDialogIcon& operator=(const CDialogIcon&) = delete;

    void FollowDpi(HWND hDlg, int nIconId, int nDpi);

private:
    HICON m_hIcon;
};
