#include "SetupRun.h"

#include <tlhelp32.h>

#include <vector>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "resource.h"

namespace testing_support {

SetupRun::SetupRun(const TempFolder& package, bool withReadme) : SetupRun(Widen(package.Path()), withReadme) {}

SetupRun::SetupRun(const std::wstring& package, bool withReadme) {
    MakeFoldersWide(package);
    CopyFileW(Widen(ProgramUnderTest()).c_str(), (package + L"setup.exe").c_str(), FALSE);
    WriteFileWide(package + L"actions\\mail\\forward.dll", "forward v2");
    WriteFileWide(package + L"actions\\archive.dll", "archive v2");
    WriteFileWide(package + L"restrictions\\sender.dll", "sender v2");
    if (withReadme)
        WriteFileWide(package + L"readme.txt", "Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n");

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + package + L"setup.exe\"";
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    // Started from another folder: the package is found beside the program.
    m_started = CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, Widen(ModuleFolder()).c_str(),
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
