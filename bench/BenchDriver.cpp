// Runs one measurement under Wine and prints it as "name value" lines.
//   bench_driver.exe install <setup.exe> visible|hidden
//       the install pass from the press of "&Install" to the button coming
//       back, and the peak working set of setup.exe during it
//   bench_driver.exe startup <setup.exe>
//       process start to the setup dialog visible, and on to the readme
//   bench_driver.exe minimal <minimal_dialog.exe>
//       process start to its dialog visible, and its peak working set
//   bench_driver.exe xcopy <source> <target>
//       xcopy /E /I /Y of the tree, process start to exit
// Nothing here sends the measured program a message while it works: the
// driver only looks at window state the system keeps.
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "DialogDriver.h"
#include "TestSupport.h"
#include "resource.h"

using namespace testing_support;

namespace {
double Now() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool Start(const std::string& command, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    std::string line = command;
    return CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, process) != FALSE;
}

void End(PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Polls about once a millisecond. Every look at another process's window is
// a request to the window server, which serves the measured program too: a
// tighter loop would slow down what it measures.
template <typename Condition>
bool Spin(Condition condition, DWORD timeoutMs) {
    return WaitUntil(condition, timeoutMs, 1);
}

SIZE_T PeakWorkingSet(HANDLE hProcess) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(hProcess, &counters, sizeof(counters)))
        return 0;
    return counters.PeakWorkingSetSize;
}

int Install(const char* setup, bool hidden) {
    PROCESS_INFORMATION process = {};
    if (!Start(std::string("\"") + setup + "\"", &process))
        return 1;
    HWND hDlg = WaitForProgramDialog(process.dwProcessId, IDC_FILE, 30000);
    if (!hDlg)
        return 1;
    HWND hButton = GetDlgItem(hDlg, IDOK);
    if (hidden) {
        ShowWindow(hDlg, SW_HIDE);
        Spin([&] { return !IsWindowVisible(hDlg); }, 5000);
    }
    Sleep(300);
    double start = Now();
    PostMessageA(hButton, BM_CLICK, 0, 0);
    bool began = Spin([&] { return !IsWindowEnabled(hButton); }, 10000);
    bool ended = began && Spin([&] { return IsWindowEnabled(hButton) != FALSE; }, 600000);
    double elapsed = Now() - start;
    printf("install_ms %.3f\n", elapsed);
    printf("peak_kib %lu\n", static_cast<unsigned long>(PeakWorkingSet(process.hProcess) / 1024));
    printf("outcome %s\n", ItemText(hDlg, IDOK).c_str());
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    End(process);
    return ended ? 0 : 1;
}

int Startup(const char* setup) {
    PROCESS_INFORMATION process = {};
    double start = Now();
    if (!Start(std::string("\"") + setup + "\"", &process))
        return 1;
    DWORD id = process.dwProcessId;
    HWND hDlg = NULL;
    Spin([&] { return (hDlg = FindProgramDialog(id, IDC_FILE)) != NULL; }, 30000);
    double visible = Now();
    HWND hReadme = NULL;
    Spin([&] { return (hReadme = FindProgramDialog(id, IDC_README_EDIT)) != NULL; }, 10000);
    double readme = Now();
    printf("startup_ms %.3f\n", visible - start);
    printf("readme_after_ms %.3f\n", hReadme ? readme - visible : -1.0);
    if (hReadme)
        PostMessageA(hReadme, WM_COMMAND, IDOK, 0);
    Spin([&] { return !IsWindow(hReadme); }, 5000);
    if (hDlg)
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    End(process);
    return hDlg && hReadme ? 0 : 1;
}

int Minimal(const char* program) {
    PROCESS_INFORMATION process = {};
    double start = Now();
    if (!Start(std::string("\"") + program + "\"", &process))
        return 1;
    HWND hDlg = NULL;
    Spin([&] { return (hDlg = FindVisibleDialog(process.dwProcessId, "Minimal dialog", 0)) != NULL; }, 30000);
    printf("minimal_startup_ms %.3f\n", Now() - start);
    Sleep(300);
    printf("minimal_peak_kib %lu\n", static_cast<unsigned long>(PeakWorkingSet(process.hProcess) / 1024));
    if (hDlg)
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    End(process);
    return hDlg ? 0 : 1;
}

int Xcopy(const char* source, const char* target) {
    PROCESS_INFORMATION process = {};
    double start = Now();
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string command = std::string("\"") + system + "\\xcopy.exe\" /E /I /Y /Q \"" + source + "\" \"" + target + "\"";
    if (!Start(command, &process))
        return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    printf("xcopy_ms %.3f\n", Now() - start);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "install") == 0)
        return Install(argv[2], strcmp(argv[3], "hidden") == 0);
    if (argc >= 3 && strcmp(argv[1], "startup") == 0)
        return Startup(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "minimal") == 0)
        return Minimal(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "xcopy") == 0)
        return Xcopy(argv[2], argv[3]);
    fprintf(stderr, "usage: see the top of BenchDriver.cpp\n");
    return 2;
}
