#pragma once
// The DPI a program of the test prefix sees: the screen's, from its start,
// and a monitor's after its window moved there.
#include <windows.h>

namespace testing_support {

// Programs started while it lives see a screen of that DPI: Wine reads the
// value when a program starts, with the wineserver left running.
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi);
    ~ScreenDpiSetting();
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;

private:
    void Set(DWORD dpi);
    HKEY m_hKey = NULL;
    DWORD m_previous = 0;
    bool m_hadPrevious = false;
};

// A monitor of another DPI, played for one process. Windows gives a window
// the DPI of the monitor it is on; Wine gives every window the DPI its
// program started with, and never moves a window between monitors of
// different DPI. While a stand-in lives, GetDpiForWindow in the process's
// user32 answers the DPI of the monitor the window is taken to, as Windows
// answers once the window is there; its first bytes come back afterwards.
class WindowDpiStandIn {
public:
    // processId: this process or another one.
    WindowDpiStandIn(DWORD processId, UINT dpi);
    ~WindowDpiStandIn();
    WindowDpiStandIn(const WindowDpiStandIn&) = delete;
    WindowDpiStandIn& operator=(const WindowDpiStandIn&) = delete;

    bool Made() const { return m_pFunction != NULL; }
    // From now on the answer is dpi.
    void Answer(UINT dpi);

private:
    bool Write(const BYTE* bytes);

    HANDLE m_hProcess = NULL;
    BYTE* m_pFunction = NULL;  // in the process's address space
    BYTE m_original[8] = {};
};

// WM_DPICHANGED as Windows sends it when a window reaches a monitor of dpi:
// the DPI in both halves of wParam and the suggested window rectangle behind
// lParam, in the window's own process.
void SendDpiChanged(HWND hWnd, UINT dpi, const RECT& suggested);

}  // namespace testing_support
