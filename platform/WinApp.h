#pragma once
// CWinApp: the one application object. The entry point (AppEntry.cpp) calls
// its InitInstance; a FALSE result ends the program at once, TRUE runs the
// thread's message loop until WM_QUIT.
#include <windows.h>

class CWnd;

// The framework's help command.
#define ID_HELP 0xE146

class CWinApp {
public:
    explicit CWinApp(LPCSTR pszAppName = NULL);
    virtual ~CWinApp();

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // A command that no window handled; TRUE when the application handled it.
    virtual BOOL OnCommand(UINT nID);
    // There is no help file: the help command is accepted and does nothing.
    void OnHelp();

    LPCSTR m_pszAppName;    // the executable's base name unless one was given
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;
};

CWinApp* AfxGetApp();
// The application's main window, or null (also when there is no application).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);

// Three-dimensional controls: today's equivalent are the common controls with
// visual styles, which the application manifest selects.
BOOL Enable3dControlsStatic();
