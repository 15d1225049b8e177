#include "platform/DllSearchPath.h"

#include <windows.h>

void RestrictDllSearchPath() {
    // Looked up at run time: systems before Windows 7 with KB2533623 lack it.
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    FARPROC pfn = hKernel ? ::GetProcAddress(hKernel, "SetDefaultDllDirectories") : NULL;
    if (pfn) {
        SetDefaultDllDirectoriesFn pfnSet = reinterpret_cast<SetDefaultDllDirectoriesFn>(
            reinterpret_cast<void*>(pfn));
        pfnSet(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // Also takes the current folder out of the search order.
    ::SetDllDirectoryA("");
}
