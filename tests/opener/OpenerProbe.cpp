// Stands in for the program that opens web addresses: the shell runs it with
// a log file and the address, and it writes down the address, the program
// that started it and whether its own token is elevated.
#include <windows.h>
#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {
// The program file name of the process that started this one.
std::string ParentName() {
    std::vector<PROCESSENTRY32> processes;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32First(hSnapshot, &entry); ok; ok = Process32Next(hSnapshot, &entry))
        processes.push_back(entry);
    CloseHandle(hSnapshot);
    for (const PROCESSENTRY32& self : processes)
        if (self.th32ProcessID == GetCurrentProcessId())
            for (const PROCESSENTRY32& parent : processes)
                if (parent.th32ProcessID == self.th32ParentProcessID)
                    return parent.szExeFile;
    return "?";
}

DWORD Elevated() {
    HANDLE hToken = NULL;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken)) {
        GetTokenInformation(hToken, TokenElevation, &elevation, sizeof(elevation), &size);
        CloseHandle(hToken);
    }
    return elevation.TokenIsElevated;
}
}  // namespace

// A windows program: a console one would open a console window over the
// dialogs under test.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 3)
        return 1;
    FILE* log = fopen(__argv[1], "a");
    if (!log)
        return 1;
    fprintf(log, "%s %s %lu\n", __argv[2], ParentName().c_str(), Elevated());
    fclose(log);
    return 0;
}
