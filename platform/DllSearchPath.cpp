#include "platform/DllSearchPath.h"

#include <windows.h>

#include "platform/Path.h"
#include "platform/SystemLibrary.h"

namespace {
// The common controls load the visual-styles DLL and the blending one by
// name, and some loaders look beside the program for them whatever the search
// order says. A DLL already loaded is taken by name, so these are loaded now
// by their full paths.
const char* const kLoadedByName[] = {"uxtheme.dll", "msimg32.dll"};

void LoadFromSystemFolder(LPCSTR pszName) {
    char szFolder[MAX_PATH];
    UINT nLength = ::GetSystemDirectoryA(szFolder, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    // Stays loaded for the rest of the run, so that later loads reuse it. Its
    // own imports are looked for in its folder first, also on systems that
    // cannot restrict the search.
    CString strPath;
    MakePath(szFolder, pszName, strPath);
    ::LoadLibraryExA(strPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
}  // namespace

void RestrictDllSearchPath() {
    // Looked up at run time: systems before Windows 7 with KB2533623 lack it.
    auto pfnSet = GetSystemProc<BOOL WINAPI(DWORD)>("kernel32.dll", "SetDefaultDllDirectories");
    if (pfnSet)
        pfnSet(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Also takes the current folder out of the search order.
    ::SetDllDirectoryA("");
    for (const char* pszName : kLoadedByName)
        LoadFromSystemFolder(pszName);
}
