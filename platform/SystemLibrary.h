#pragma once
// DLLs the program loads itself, always from the system folder: a DLL of the
// same name beside the program (a downloads folder, typically) is never used.
#include <windows.h>

// The DLL by name, searched for in the system folder only; the application
// manifest's assemblies (common controls 6) still take precedence. The DLL
// stays loaded for the rest of the run.
HMODULE LoadSystemLibrary(LPCSTR pszName);

// An entry point of such a DLL, or null.
FARPROC GetSystemProc(LPCSTR pszLibrary, LPCSTR pszProc);

// The same as a pointer to the function type T it has, such as
// BOOL WINAPI(DWORD): the one cast every caller would otherwise write.
template <class T>
T* GetSystemProc(LPCSTR pszLibrary, LPCSTR pszProc) {
    return reinterpret_cast<T*>(reinterpret_cast<void*>(GetSystemProc(pszLibrary, pszProc)));
}
