// Loads dwmapi.dll, as the system does on demand, and tells by its exit code
// whether the planted copy beside it was loaded (1) or not (0). With
// "protect" it first restricts the DLL search path as setup.exe does; with
// "system" it loads the DLL as the program loads its own run-time DLLs; with
// "system-old-loader" it does so on a loader that refuses the search flags,
// as Windows 7 does without its 2011 loader update.
#include <windows.h>
#include <string.h>

#include "platform/DllSearchPath.h"
#include "platform/SystemLibrary.h"
#include "tests/KernelImportPatch.h"

namespace {
const DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                           LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                           LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

HMODULE WINAPI OldLoadLibraryExA(LPCSTR pszName, HANDLE hFile, DWORD dwFlags) {
    typedef HMODULE(WINAPI * LoadEx)(LPCSTR, HANDLE, DWORD);
    static const LoadEx real = reinterpret_cast<LoadEx>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryExA")));
    if (dwFlags & kSearchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return real(pszName, hFile, dwFlags);
}

int Outcome(HMODULE hModule) {
    if (!hModule)
        return 2;
    return GetProcAddress(hModule, "PlantedMarker") ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    const char* pszMode = argc > 1 ? argv[1] : "";
    if (strcmp(pszMode, "protect") == 0)
        RestrictDllSearchPath();
    if (strcmp(pszMode, "system-old-loader") == 0) {
        testing_support::KernelImportPatch oldLoader("LoadLibraryExA",
                                                     reinterpret_cast<ULONG_PTR>(&OldLoadLibraryExA));
        if (!oldLoader.Patched())
            return 3;
        return Outcome(LoadSystemLibrary("dwmapi.dll"));
    }
    if (strcmp(pszMode, "system") == 0)
        return Outcome(LoadSystemLibrary("dwmapi.dll"));
    return Outcome(LoadLibraryA("dwmapi.dll"));
}
