#include "platform/DllSearchPath.h"

#include <windows.h>

#include "platform/SystemLibrary.h"

namespace {
// The common controls load the visual-styles DLL and the blending one by
// name, and some loaders look beside the program for them whatever the search
// order says. A DLL already loaded is taken by name, so these are loaded now
// by their full paths.
const char* const kLoadedByName[] = {"uxtheme.dll", "msimg32.dll"};
}  // namespace

void RestrictDllSearchPath() {
    // Looked up at run time: systems before Windows 7 with KB2533623 lack it.
    auto pfnSet = GetSystemProc<BOOL WINAPI(DWORD)>("kernel32.dll", "SetDefaultDllDirectories");
    if (pfnSet)
        pfnSet(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Also takes the current folder out of the search order.
    ::SetDllDirectoryA("");
    for (const char* pszName : kLoadedByName)
        LoadSystemLibrary(pszName);
}
