#include "platform/DllSearchPath.h"

#include <windows.h>

namespace {
// The common controls load the visual-styles DLL and the blending one by
// name, and some loaders look beside the program for them whatever the search
// order says. A DLL already loaded is taken by name, so these are loaded now
// by their full paths.
const char* const kLoadedByName[] = {"uxtheme.dll", "msimg32.dll"};
// Room left in the path buffer after the system folder: a backslash, the
// longest name above and the terminator.
const UINT kNameRoom = 16;

void LoadFromSystemFolder(LPCSTR pszName) {
    char szPath[MAX_PATH];
    UINT nLength = ::GetSystemDirectoryA(szPath, MAX_PATH - kNameRoom);
    if (nLength == 0 || nLength >= MAX_PATH - kNameRoom)
        return;
    szPath[nLength] = '\\';
    lstrcpyA(szPath + nLength + 1, pszName);
    // Stays loaded for the rest of the run, so that later loads reuse it. Its
    // own imports are looked for in its folder first, also on systems that
    // cannot restrict the search.
    ::LoadLibraryExA(szPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
}  // namespace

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
    for (const char* pszName : kLoadedByName)
        LoadFromSystemFolder(pszName);
}
