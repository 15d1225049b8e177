#include "SetupRun.h"

#include <tlhelp32.h>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "resource.h"

namespace testing_support {

namespace {
// Writes the package and returns the command line that starts its setup.exe.
std::wstring WritePackage(const std::wstring& package, bool withReadme) {
    MakeFoldersWide(package);
    CopyFileW(Widen(ProgramUnderTest()).c_str(), (package + L"setup.exe").c_str(), FALSE);
    WriteFileWide(package + L"actions\\mail\\forward.dll", "forward v2");
    WriteFileWide(package + L"actions\\archive.dll", "archive v2");
    WriteFileWide(package + L"restrictions\\sender.dll", "sender v2");
    if (withReadme)
        WriteFileWide(package + L"readme.txt", "Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n");
    return L"\"" + package + L"setup.exe\"";
}
}  // namespace

SetupRun::SetupRun(const TempFolder& package, bool withReadme, const char* dllOverrides)
    : SetupRun(Widen(package.Path()), withReadme, dllOverrides) {}

// Started from another folder: the package is found beside the program.
SetupRun::SetupRun(const std::wstring& package, bool withReadme, const char* dllOverrides)
    : m_process(WritePackage(package, withReadme), Widen(ModuleFolder()), -1, dllOverrides) {}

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

std::string Content(const std::string& path) {
    std::string content;
    ReadFile(path, &content);
    return content;
}

bool ContinuePastReadme(const SetupRun& run) {
    HWND hReadme = WaitForProgramDialog(run.Id(), IDC_README_EDIT, 20000);
    if (hReadme) {
        HWND hSetup = GetWindow(hReadme, GW_OWNER);
        ClickToClose(hReadme, IDOK);
        // The setup dialog takes the user's clicks again once it is active.
        WaitUntil([&] { return IsWindowEnabled(hSetup) && GetForegroundWindow() == hSetup; });
    }
    return hReadme != NULL;
}

}  // namespace testing_support
