#include "ui/StartupWatcher.h"

#include "ui/SetupDlg.h"

namespace {
// How often the watcher looks whether the dialog is on the screen yet.
const DWORD kPollMilliseconds = 100;

DWORD WINAPI WatchThreadProc(LPVOID lpParameter) {
    HWND hDialog = static_cast<HWND>(lpParameter);
    while (!::IsWindowVisible(hDialog))
        ::Sleep(kPollMilliseconds);
    ::PostMessageA(hDialog, WM_SETUP_SHOWREADME, 0, 0);
    return 0;
}
}  // namespace

void StartStartupWatcher(HWND hDialog) {
    HANDLE hThread = ::CreateThread(NULL, 0, &WatchThreadProc, hDialog, 0, NULL);
    if (hThread)
        ::CloseHandle(hThread);
}
