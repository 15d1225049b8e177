// Loads dwmapi.dll, as the system does on demand, and tells by its exit code
// whether the planted copy beside it was loaded (1) or not (0). With
// "protect" it first restricts the DLL search path as setup.exe does; with
// "system" it loads the DLL as the program loads its own run-time DLLs.
#include <windows.h>
#include <string.h>

#include "platform/DllSearchPath.h"
#include "platform/SystemLibrary.h"

int main(int argc, char** argv) {
    bool bSystem = argc > 1 && strcmp(argv[1], "system") == 0;
    if (argc > 1 && strcmp(argv[1], "protect") == 0)
        RestrictDllSearchPath();
    HMODULE hModule = bSystem ? LoadSystemLibrary("dwmapi.dll") : LoadLibraryA("dwmapi.dll");
    if (!hModule)
        return 2;
    return GetProcAddress(hModule, "PlantedMarker") ? 1 : 0;
}
