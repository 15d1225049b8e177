#include "platform/ShellOpen.h"

#include "platform/SystemLibrary.h"

void ShellOpen(LPCSTR pszAddress) {
    typedef HINSTANCE(WINAPI * ShellExecuteFn)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    ShellExecuteFn pfnShellExecute =
        reinterpret_cast<ShellExecuteFn>(reinterpret_cast<void*>(GetSystemProc("shell32.dll", "ShellExecuteA")));
    if (pfnShellExecute)
        pfnShellExecute(NULL, "open", pszAddress, NULL, NULL, SW_SHOWNORMAL);
}
