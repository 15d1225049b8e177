// Stands in for a DLL somebody dropped beside a downloaded program: it bears
// a system DLL's name and exports a marker the real one does not have.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedMarker() { return 42; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
