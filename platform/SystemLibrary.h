#pragma once
// The DLLs the program loads itself, all here, none from beside the program
// (a downloads folder, typically), on every system: a system DLL is loaded
// by its full path in the system folder, so that no search runs for it.
#include <windows.h>

// The system folder's DLL of that name. Its own imports are looked for in
// the system folder first, also where the search cannot be restricted. The
// DLL stays loaded for the rest of the run, so that later loads by name
// reuse it.
HMODULE LoadSystemLibrary(LPCSTR pszName);

// The common controls of the application manifest's assembly (version 6),
// loaded by name: the manifest's activation context gives their folder in
// the side-by-side store before any folder is searched, while their path in
// the system folder would give the older version.
HMODULE LoadCommonControls();

// An entry point of the module as a pointer to the function type T it has,
// such as BOOL WINAPI(DWORD), or null: the one cast every caller would
// otherwise write.
template <class T>
T* GetProc(HMODULE hModule, LPCSTR pszProc) {
    return hModule ? reinterpret_cast<T*>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszProc))) : NULL;
}

// The same for an entry point of a system DLL.
template <class T>
T* GetSystemProc(LPCSTR pszLibrary, LPCSTR pszProc) {
    return GetProc<T>(LoadSystemLibrary(pszLibrary), pszProc);
}
