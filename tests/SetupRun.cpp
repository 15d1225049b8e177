#include "SetupRun.h"

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "resource.h"

namespace testing_support {

SetupRun::SetupRun(const TempFolder& package, bool withReadme) : SetupRun(Widen(package.Path()), withReadme) {}

namespace {
std::vector<DWORD> ProcessesNamed(const char* name) {
    std::vector<DWORD> ids;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(hSnapshot, &entry); more; more = Process32Next(hSnapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, name) == 0)
            ids.push_back(entry.th32ProcessID);
    CloseHandle(hSnapshot);
    return ids;
}

DWORD FirstThreadOf(DWORD processId) {
    DWORD threadId = 0;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(hSnapshot, &entry); more && !threadId; more = Thread32Next(hSnapshot, &entry))
        if (entry.th32OwnerProcessID == processId)
            threadId = entry.th32ThreadID;
    CloseHandle(hSnapshot);
    return threadId;
}

// Wine's CreateProcess takes no program path of MAX_PATH characters or more,
// while its loader started from Unix does, as from a shell: the program is
// started through the loader, in the Unix folder of the current folder, and
// then found among the processes by its name.
bool StartThroughWineLoader(const std::wstring& program, const std::string& currentFolder,
                            PROCESS_INFORMATION* process) {
    typedef char*(CDECL * UnixNameFn)(LPCWSTR);
    UnixNameFn unixName = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = unixName ? unixName(program.c_str()) : NULL;
    if (!unixPath)
        return false;
    char loader[MAX_PATH] = "/usr/bin/wine";
    GetEnvironmentVariableA("WINELOADER", loader, MAX_PATH);
    std::string command = std::string(loader) + " " + unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);

    const std::vector<DWORD> before = ProcessesNamed("setup.exe");
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION launcher = {};
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, currentFolder.c_str(), &startup, &launcher))
        return false;
    CloseHandle(launcher.hThread);
    CloseHandle(launcher.hProcess);
    DWORD processId = 0;
    WaitUntil(
        [&] {
            for (DWORD id : ProcessesNamed("setup.exe"))
                if (std::find(before.begin(), before.end(), id) == before.end())
                    processId = id;
            return processId != 0;
        },
        30000);
    process->hProcess =
        processId ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | PROCESS_VM_READ, FALSE,
                                processId)
                  : NULL;
    if (!process->hProcess)
        return false;
    process->dwProcessId = processId;
    process->dwThreadId = FirstThreadOf(processId);
    process->hThread = OpenThread(SYNCHRONIZE, FALSE, process->dwThreadId);
    return true;
}
}  // namespace

SetupRun::SetupRun(const std::wstring& package, bool withReadme) : SetupRun(package, withReadme, ModuleFolder()) {}

SetupRun::SetupRun(const std::wstring& package, bool withReadme, const std::string& currentFolder) {
    const std::wstring program = package + L"setup.exe";
    const bool deep = program.size() >= MAX_PATH;
    MakeFoldersWide(package);
    CopyFileW(Widen(ProgramUnderTest()).c_str(), ((deep ? L"\\\\?\\" : L"") + program).c_str(), FALSE);
    WriteFileWide(package + L"actions\\mail\\forward.dll", "forward v2");
    WriteFileWide(package + L"actions\\archive.dll", "archive v2");
    WriteFileWide(package + L"restrictions\\sender.dll", "sender v2");
    if (withReadme)
        WriteFileWide(package + L"readme.txt", "Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n");

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + program + L"\"";
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    // Started from another folder: the package is found beside the program.
    m_started = deep ? StartThroughWineLoader(program, currentFolder, &m_process)
                     : CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, Widen(currentFolder).c_str(),
                                      &startup, &m_process) != FALSE;
}

SetupRun::~SetupRun() {
    if (!m_started)
        return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_process.hProcess, 1);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool SetupRun::Ended(DWORD timeoutMs) const {
    return WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD SetupRun::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

DWORD_PTR SetupRun::ImageBase() const {
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, Id());
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 0;
    MODULEENTRY32 module = {};
    module.dwSize = sizeof(module);
    // The first module of a process is its executable.
    DWORD_PTR base = Module32First(hSnapshot, &module) ? reinterpret_cast<DWORD_PTR>(module.modBaseAddr) : 0;
    CloseHandle(hSnapshot);
    return base;
}

HWND SetupRun::SetupDialog() const { return WaitForProgramDialog(Id(), IDC_FILE, 30000); }

HWND SetupRun::ReadmeDialog() const { return WaitForProgramDialog(Id(), IDC_README_EDIT, 20000); }

std::string Content(const std::string& path) {
    std::string content;
    ReadFile(path, &content);
    return content;
}

bool ContinuePastReadme(const SetupRun& run) {
    HWND hReadme = run.ReadmeDialog();
    if (hReadme) {
        HWND hSetup = GetWindow(hReadme, GW_OWNER);
        ClickToClose(hReadme, IDOK);
        // The setup dialog takes the user's clicks again once it is active.
        WaitUntil([&] { return IsWindowEnabled(hSetup) && GetForegroundWindow() == hSetup; });
        Sleep(200);
    }
    return hReadme != NULL;
}

}  // namespace testing_support
