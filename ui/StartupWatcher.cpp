#include "ui/StartupWatcher.h"

#include "install/SetupMessages.h"

DWORD WINAPI WatchThreadProc(LPVOID lpParameter) {
    HWND hDialog = static_cast<HWND>(lpParameter);
    while (!::IsWindowVisible(hDialog))
        ::Sleep(100);
    ::PostMessageA(hDialog, WM_SETUP_SHOWREADME, 0, 0);
    return 0;
}

void StartStartupWatcher(HWND hDialog) {
    HANDLE hThread = ::CreateThread(NULL, 0, &WatchThreadProc, hDialog, 0, NULL);
    if (hThread)
        ::CloseHandle(hThread);
}
