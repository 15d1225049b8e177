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
