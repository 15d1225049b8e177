#include "platform/SystemLibrary.h"

HMODULE LoadSystemLibrary(LPCSTR pszName) {
    HMODULE hModule = ::LoadLibraryExA(pszName, NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Systems without the search flags refuse them; the program's folder is
    // then searched too, but the manifest's assemblies come first there.
    if (!hModule && ::GetLastError() == ERROR_INVALID_PARAMETER)
        hModule = ::LoadLibraryExA(pszName, NULL, 0);
    return hModule;
}

FARPROC GetSystemProc(LPCSTR pszLibrary, LPCSTR pszProc) {
    HMODULE hModule = LoadSystemLibrary(pszLibrary);
    return hModule ? ::GetProcAddress(hModule, pszProc) : NULL;
}
