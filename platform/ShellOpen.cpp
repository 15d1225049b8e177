#include "platform/ShellOpen.h"

void ShellOpen(LPCSTR pszAddress) {
    typedef HINSTANCE(WINAPI * ShellExecuteFn)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    // Loaded from the system folder only (see RestrictDllSearchPath), and
    // kept for the rest of the run.
    static ShellExecuteFn s_pfnShellExecute = NULL;
    if (!s_pfnShellExecute) {
        HMODULE hShell = ::LoadLibraryExA("shell32.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!hShell)
            hShell = ::LoadLibraryA("shell32.dll");  // systems without the search flags
        FARPROC pfn = hShell ? ::GetProcAddress(hShell, "ShellExecuteA") : NULL;
        s_pfnShellExecute = reinterpret_cast<ShellExecuteFn>(reinterpret_cast<void*>(pfn));
    }
    if (s_pfnShellExecute)
        s_pfnShellExecute(NULL, "open", pszAddress, NULL, NULL, SW_SHOWNORMAL);
}
