#pragma once
// CWinApp: the one application object. WinMain (platform/WinMain.cpp) calls
// its InitInstance, which runs the program, and then ExitInstance. There is
// no message loop after InitInstance: every window of the program is a modal
// dialog with a loop of its own. An application whose InitInstance returns
// FALSE (MFC's way of ending at once) therefore ends the same way.
#include <windows.h>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;
};

CWinApp* AfxGetApp();
// The application's main window, or null (also when there is no application).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The resources are the executable's own.
HINSTANCE AfxGetResourceHandle();

// Three-dimensional controls: today's equivalent are the common controls with
// visual styles, which the application manifest selects.
BOOL Enable3dControlsStatic();
