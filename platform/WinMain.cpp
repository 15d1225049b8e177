// WinMain, where the program's own code begins (the process's entry point,
// which calls it, is platform/ProcessStart.cpp): restricts the DLL search
// path before anything else, then hands over to the application object.
#include <windows.h>

#include "platform/DllSearchPath.h"
#include "platform/WinApp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    RestrictDllSearchPath();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 0;
    pApp->m_hInstance = hInstance;
    pApp->InitInstance();
    return pApp->ExitInstance();
}
