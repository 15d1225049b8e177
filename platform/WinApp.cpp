#include "platform/WinApp.h"

#include <commctrl.h>

#include "platform/SystemLibrary.h"

namespace {
CWinApp* g_pApp = NULL;
}

CWinApp::CWinApp() : m_hInstance(NULL), m_pMainWnd(NULL) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : NULL; }

HINSTANCE AfxGetInstanceHandle() {
    if (g_pApp && g_pApp->m_hInstance)
        return g_pApp->m_hInstance;
    return ::GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

// The common controls are loaded here rather than imported: an imported DLL
// is looked for beside the program before the program can restrict the
// search. They stay loaded, since the controls' window classes live in them.
BOOL Enable3dControlsStatic() {
    auto pfnInit = GetProc<BOOL WINAPI(const INITCOMMONCONTROLSEX*)>(LoadCommonControls(), "InitCommonControlsEx");
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    return pfnInit && pfnInit(&init);
}
