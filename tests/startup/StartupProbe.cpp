// A program that reports what its start-up code did, built twice: once with
// the toolchain's own start-up objects and once with the program's
// (platform/ProcessStart.cpp), so that a test can compare the two.
//   startup_probe.exe CODE [anything]   ends with CODE
// Appends to startup.log in the current folder: the static constructors in
// the order they ran, WinMain's arguments, then the static destructors.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "StartupProbeLog.h"

namespace {
CProbeObject g_first("first");
CProbeObject g_second("second");
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR pszCmdLine, int nCmdShow) {
    char szLine[512];
    wsprintfA(szLine, "WinMain: module %s, previous %s, show %d, arguments [%s]\n",
        hInstance == GetModuleHandleA(NULL) ? "ours" : "other", hPrevInstance ? "set" : "null", nCmdShow, pszCmdLine);
    AppendToProbeLog(szLine);
    return atoi(pszCmdLine);
}
