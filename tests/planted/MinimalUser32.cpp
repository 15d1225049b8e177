// The smallest program that imports user32: it writes the base names of the
// modules loaded into it, one a line, into the file its command line names,
// and ends. What it loads is the platform's, not any program's own choice.
#include <windows.h>
#include <tlhelp32.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR pszCommandLine, int) {
    if (!*pszCommandLine) {
        MessageBoxA(NULL, "usage: minimal_user32 <list file>", "minimal_user32", MB_OK);
        return 2;
    }
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE hList = CreateFileA(pszCommandLine, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Module32First(hSnapshot, &entry); bMore; bMore = Module32Next(hSnapshot, &entry)) {
        DWORD nWritten = 0;
        WriteFile(hList, entry.szModule, lstrlenA(entry.szModule), &nWritten, NULL);
        WriteFile(hList, "\n", 1, &nWritten, NULL);
    }
    CloseHandle(hList);
    CloseHandle(hSnapshot);
    return hList == INVALID_HANDLE_VALUE ? 1 : 0;
}
