// The program's entry point: restricts the DLL search path before anything
// else, then hands over to the application object.
#include <windows.h>

#include "platform/DllSearchPath.h"
#include "platform/WinApp.h"

namespace {
// The executable's base name, the application's name when it was given none.
char g_szAppName[MAX_PATH];

LPCSTR DefaultAppName(HINSTANCE hInstance) {
    char szPath[MAX_PATH] = "";
    DWORD nLength = ::GetModuleFileNameA(hInstance, szPath, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return "";
    LPCSTR pszName = szPath;
    for (LPCSTR p = szPath; *p; ++p)
        if (*p == '\\' || *p == '/')
            pszName = p + 1;
    lstrcpynA(g_szAppName, pszName, MAX_PATH);
    for (char* p = g_szAppName + lstrlenA(g_szAppName); p > g_szAppName; --p)
        if (p[-1] == '.') {
            p[-1] = 0;
            break;
        }
    return g_szAppName;
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    RestrictDllSearchPath();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 0;
    pApp->m_hInstance = hInstance;
    if (!pApp->m_pszAppName)
        pApp->m_pszAppName = DefaultAppName(hInstance);
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
