/*
 * Loads DLLs, system ones by full path and the common controls by bare name.
 */
#include "platform/SystemLibrary.h"

#include "platform/Path.h"

HMODULE LoadSystemLibrary(LPCSTR pszName) {
    char szFolder[MAX_PATH];
    UINT nLength = ::GetSystemDirectoryA(szFolder, MAX_PATH);
    // A result of MAX_PATH or more is the size needed; szFolder then holds no path.
    if (nLength == 0 || nLength >= MAX_PATH)
        return NULL;
    CString strPath;
    MakePath(szFolder, pszName, strPath);
    return ::LoadLibraryExA(strPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadCommonControls() { return ::LoadLibraryA("comctl32.dll"); }
