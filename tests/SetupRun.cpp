/*
 * Starts a real setup.exe from a package written to disk and drives its dialogs as a user would.
 * The constructors end in StartSetup, which writes the package before it starts the program,
 * directly or, for a long path, through the Wine loader. SetupRun then looks at the running
 * process from outside, through system snapshots and its windows. WalkUserPath goes through one
 * whole installation and calls atState at each stop, so a test can add its own checks there
 * without repeating the clicks.
 */
#include "SetupRun.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "InstallFixture.h"
#include "resource.h"

namespace testing_support {

namespace {
std::vector<DWORD> ProcessesNamed(const char* name) {
    std::vector<DWORD> ids;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    // The size must be set before the first call, or Process32First fails and the list stays
    // empty.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(hSnapshot, &entry); more; more = Process32Next(hSnapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, name) == 0)
            ids.push_back(entry.th32ProcessID);
    CloseHandle(hSnapshot);
    return ids;
}

// The first thread of the process, in the system's order, that the test
// takes; 0 when none.
DWORD FindThreadOf(DWORD processId, const std::function<bool(DWORD threadId)>& take) {
    DWORD threadId = 0;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    // The snapshot holds the threads of the whole system, so the owner is compared first and the
    // predicate sees only threads of this process. The loop ends once one is taken.
    for (BOOL more = Thread32First(hSnapshot, &entry); more && !threadId; more = Thread32Next(hSnapshot, &entry))
        if (entry.th32OwnerProcessID == processId && take(entry.th32ThreadID))
            threadId = entry.th32ThreadID;
    CloseHandle(hSnapshot);
    return threadId;
}

DWORD FirstThreadOf(DWORD processId) {
    return FindThreadOf(processId, [](DWORD) { return true; });
}

// Wine's CreateProcess takes no program path of MAX_PATH characters or more,
// while its loader started from Unix does, as from a shell: the program is
// started through the loader, in the Unix folder of the current folder, and
// then found among the processes by its name.
PROCESS_INFORMATION StartThroughWineLoader(const std::wstring& program, const std::string& currentFolder,
                                           const char* dllOverrides) {
    // Every failure returns this structure still zeroed, so a NULL hProcess tells the caller that
    // nothing was started or found.
    PROCESS_INFORMATION process = {};
    typedef char*(CDECL * UnixNameFn)(LPCWSTR);
    // Wine exports this function and Windows does not; there the pointer is NULL and the start
    // fails.
    UnixNameFn unixName = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = unixName ? unixName(program.c_str()) : NULL;
    if (!unixPath)
        return process;
    // The default stays in the buffer when WINELOADER is not set.
    char loader[MAX_PATH] = "/usr/bin/wine";
    GetEnvironmentVariableA("WINELOADER", loader, MAX_PATH);
    std::string command = std::string(loader) + " " + unixPath;
    // Wine allocated the name on the process heap, so it is freed there; the command holds its own
    // copy by now.
    HeapFree(GetProcessHeap(), 0, unixPath);

    // Noted before the launch, so that a setup.exe already running is not taken for the new one.
    // With 400 and 520 listed before and 400, 520 and 776 after, 776 is picked.
    const std::vector<DWORD> before = ProcessesNamed("setup.exe");
    ChildProcess launcher(command, currentFolder, -1, dllOverrides);
    if (!launcher.Started())
        return process;
    DWORD processId = 0;
    WaitUntil(
        [&] {
            for (DWORD id : ProcessesNamed("setup.exe"))
                if (std::find(before.begin(), before.end(), id) == before.end())
                    processId = id;
            return processId != 0;
        },
        30000);
    // SYNCHRONIZE lets the handle be waited on, PROCESS_QUERY_INFORMATION gives access to the exit
    // code and PROCESS_TERMINATE allows the process to be ended.
    process.hProcess =
        processId ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | PROCESS_VM_READ, FALSE,
                                processId)
                  : NULL;
    if (!process.hProcess)
        return process;
    process.dwProcessId = processId;
    process.dwThreadId = FirstThreadOf(processId);
    process.hThread = OpenThread(SYNCHRONIZE, FALSE, process.dwThreadId);
    return process;
}

// Writes the package beside setup.exe and starts it from the current folder.
ChildProcess StartSetup(const std::wstring& package, bool withReadme, const std::string& currentFolder,
                        const char* dllOverrides) {
    const std::wstring program = package + L"setup.exe";
    // The name setup.exe adds 9 characters, so a package path of 251 or more, closing backslash
    // included, reaches MAX_PATH (260).
    const bool deep = program.size() >= MAX_PATH;
    MakeFoldersWide(package);
    CopyFileW(Widen(ProgramUnderTest()).c_str(), ((deep ? L"\\\\?\\" : L"") + program).c_str(), FALSE);
    WriteFileWide(package + L"actions\\mail\\forward.dll", "forward v2");
    WriteFileWide(package + L"actions\\archive.dll", "archive v2");
    WriteFileWide(package + L"restrictions\\sender.dll", "sender v2");
    if (withReadme)
        WriteFileWide(package + L"readme.txt", "Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n");
    if (deep)
        return ChildProcess(StartThroughWineLoader(program, currentFolder, dllOverrides));
    // The quotes keep a program path with spaces in one piece.
    return ChildProcess(L"\"" + program + L"\"", Widen(currentFolder), -1, dllOverrides);
}
}  // namespace

SetupRun::SetupRun(const TempFolder& package, bool withReadme, const char* dllOverrides)
    : SetupRun(Widen(package.Path()), withReadme, dllOverrides) {}

// Started from another folder: the package is found beside the program.
SetupRun::SetupRun(const std::wstring& package, bool withReadme, const char* dllOverrides)
    : SetupRun(package, withReadme, ModuleFolder(), dllOverrides) {}

SetupRun::SetupRun(const std::wstring& package, bool withReadme, const std::string& currentFolder,
                   const char* dllOverrides)
    : m_process(StartSetup(package, withReadme, currentFolder, dllOverrides)) {}

namespace {
// The executable's module in the process: its first one.
MODULEENTRY32 ImageModule(DWORD processId) {
    MODULEENTRY32 module = {};
    module.dwSize = sizeof(module);
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return module;
    // A failed lookup leaves a NULL base address, which ImageBase passes on as 0 and
    // WatcherThreadId tests for.
    if (!Module32First(hSnapshot, &module))
        module.modBaseAddr = NULL;
    CloseHandle(hSnapshot);
    return module;
}

// Where a thread started, as the system keeps it; 0 when unknown.
DWORD_PTR ThreadStart(DWORD threadId) {
    typedef LONG(NTAPI * QueryFn)(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG);
    QueryFn query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    HANDLE hThread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
    DWORD_PTR start = 0;
    // A nonzero status counts as failure, and the address goes back to 0 whatever the call wrote.
    if (hThread && query && query(hThread, ThreadQuerySetWin32StartAddress, &start, sizeof(start), NULL) != 0)
        start = 0;
    if (hThread)
        CloseHandle(hThread);
    return start;
}
}  // namespace

DWORD_PTR SetupRun::ImageBase() const { return reinterpret_cast<DWORD_PTR>(ImageModule(Id()).modBaseAddr); }

// Picks a thread other than ThreadId() that started at code inside the executable's image. With
// base 0x400000 and size 0x20000, a start of 0x401000 is offset 0x1000 and fits, while 0x420000 is
// offset 0x20000 and does not. The test start >= base comes first because the unsigned subtraction
// would wrap; it also rejects an unknown start of 0.
DWORD SetupRun::WatcherThreadId() const {
    MODULEENTRY32 image = ImageModule(Id());
    DWORD_PTR base = reinterpret_cast<DWORD_PTR>(image.modBaseAddr);
    if (!base)
        return 0;
    return FindThreadOf(Id(), [&](DWORD threadId) {
        DWORD_PTR start = ThreadStart(threadId);
        return threadId != ThreadId() && start >= base && start - base < image.modBaseSize;
    });
}

HWND SetupRun::SetupDialog() const {
    HWND hDlg = WaitForProgramDialog(Id(), IDC_FILE, 30000);
    // Holds the caller back until the second dialog of the process has been shown or is already
    // gone. A timeout here is not reported: the handle is returned either way.
    if (hDlg)
        WaitUntil(
            [&] {
                std::vector<DialogEvents::Dialog> dialogs = m_events.Dialogs(Id());
                return dialogs.size() >= 2 && (dialogs[1].shown || dialogs[1].destroyed);
            },
            20000);
    return hDlg;
}

HWND SetupRun::ReadmeDialog() const { return WaitForProgramDialog(Id(), IDC_README_EDIT, 20000); }

bool ContinuePastReadme(const SetupRun& run) {
    HWND hReadme = run.ReadmeDialog();
    if (hReadme) {
        // The owner is read while the readme still exists; a closed window's handle no longer
        // leads to it.
        HWND hSetup = GetWindow(hReadme, GW_OWNER);
        ClickToClose(hReadme, IDOK);
        // The setup dialog takes the user's clicks again once it is active.
        WaitUntil([&] { return IsWindowEnabled(hSetup) && GetForegroundWindow() == hSetup; });
    }
    // Tells only that the readme came up, not that the setup dialog became active in time.
    return hReadme != NULL;
}

// The box is returned still open for the caller to read and close, as WalkUserPath does with
// CloseMessageBox; NULL means none came.
HWND ClickForFailureBox(const SetupRun& run, HWND hDlg) {
    Click(hDlg, IDOK);
    HWND hBox = WaitForFailureBox(run.Id());
    if (hBox) {
        EXPECT_EQ(hDlg, GetWindow(hBox, GW_OWNER)) << "the box belongs to the setup dialog";
    }
    return hBox;
}

namespace {
// The setup dialog shows the button caption and the outcome text.
void ExpectShown(HWND hDlg, const char* caption, const char* message) {
    ASSERT_TRUE(ButtonReads(hDlg, caption));
    EXPECT_EQ(message, ItemText(hDlg, IDC_MESSAGE)) << caption;
}
}  // namespace

// The numbers do not follow the order of the walk: WalkUserPath reaches 2-readme before
// 1-setup-dialog.
const char* StateName(PathState state) {
    switch (state) {
    case PathState::Started: return "0-start-up";
    case PathState::Readme: return "2-readme";
    case PathState::Setup: return "1-setup-dialog";
    case PathState::NoEngine: return "3-no-engine";
    case PathState::AfterDownload: return "4-after-download";
    case PathState::FileInUseBox: return "5-file-in-use-box";
    case PathState::FileInUse: return "6-file-in-use";
    case PathState::Success: return "7-success";
    }
    return "?";
}

// Each stop hands atState the window it concerns: the readme, the failure box or otherwise the
// setup dialog. That window must still be open when atState returns, since the walk goes on to use
// it.
void WalkUserPath(const SetupRun& run, const AtState& atState) {
    // In place before the first click, so that the address opened by the Engine button is caught.
    BrowserRecorder browser;
    TempFolder engines;
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg) << "the setup dialog came up";
    ASSERT_NO_FATAL_FAILURE(atState(PathState::Started, hDlg));
    HWND hReadme = WaitForProgramDialog(run.Id(), IDC_README_EDIT, 20000);
    ASSERT_TRUE(hReadme) << "the readme came up";
    EXPECT_EQ("Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n", ItemText(hReadme, IDC_README_EDIT));
    EXPECT_EQ(hDlg, GetWindow(hReadme, GW_OWNER));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::Readme, hReadme));
    ASSERT_TRUE(ContinuePastReadme(run));
    EXPECT_EQ("&Install", ItemText(hDlg, IDOK));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::Setup, hDlg));

    Click(hDlg, IDOK);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(hDlg, "&Engine", kNoEngineText));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::NoEngine, hDlg));
    Click(hDlg, IDOK);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(hDlg, "&Install", kAfterDownloadText));
    EXPECT_EQ(std::vector<std::string>{kDownloadAddress}, browser.WaitForAddresses(1));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::AfterDownload, hDlg));

    // The user installs the engine and leaves the mail client running.
    TestEdition lb(engines);
    std::string busy = engines / "lb\\Restrictions\\sender.dll";
    HeldFile held(busy, "sender v1");
    ASSERT_TRUE(held.Held());
    HWND hBox = ClickForFailureBox(run, hDlg);
    ASSERT_TRUE(hBox);
    ASSERT_NO_FATAL_FAILURE(atState(PathState::FileInUseBox, hBox));
    std::string text = CloseMessageBox(hBox);
    // Position 0 means the text begins this way; what follows "error: " is left open.
    EXPECT_EQ(0u, text.find("It was not possible to copy file to " + busy + "\r\n\r\nerror: ")) << text;
    ASSERT_NO_FATAL_FAILURE(ExpectShown(hDlg, "&Install", kInUseText));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::FileInUse, hDlg));

    held.Release();  // the user closed the mail client
    // Checked before the next click, which replaces the content with "sender v2".
    EXPECT_EQ("sender v1", Content(busy)) << "the file in use was left as it was";
    Click(hDlg, IDOK);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(hDlg, "&Finish", kSuccessText));
    ASSERT_NO_FATAL_FAILURE(atState(PathState::Success, hDlg));
    EXPECT_EQ("forward v2", Content(engines / "lb\\Actions\\mail\\forward.dll"));
    EXPECT_EQ("archive v2", Content(engines / "lb\\Actions\\archive.dll"));
    EXPECT_EQ("sender v2", Content(busy));
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000)) << "Finish ends the program";
}

}  // namespace testing_support
