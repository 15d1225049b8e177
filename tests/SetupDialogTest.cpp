// The setup and readme dialogs in this process: the outcome table, the
// button's states, the readme cases. A helper thread plays the user.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include <windows.h>
#include <tlhelp32.h>

#include "DialogDriver.h"
#include "DpiStandIn.h"
#include "KernelImportPatch.h"
#include "ScreenPixels.h"
#include "InstallFixture.h"
#include "ModalRun.h"
#include "ReadmeSamples.h"
#include "install/SharedPaths.h"
#include "install/InstallFlags.h"
#include "resource.h"
#include "ui/HomePageLink.h"
#include "ui/InstallOutcome.h"
#include "ui/ReadmeDlg.h"
#include "ui/SetupDlg.h"

using namespace testing_support;

TEST(InstallOutcome, FirstMatchingRuleWins) {
    const struct {
        DWORD flags;
        std::string text;
        const char* caption;
        int state;
    } cases[] = {
        {0x0, kSuccessText, "&Finish", 1},      {0x1, kNoEngineText, "&Engine", 2},
        {0x3, kNoEngineText, "&Engine", 2},     {0x2, kNoSeEngineText, "&Engine", 2},
        {0x4, kCopyErrorText, "&Install", 0},   {0x7, kCopyErrorText, "&Install", 0},
        {0xC, kInUseText, "&Install", 0},       {0xF, kInUseText, "&Install", 0},
    };
    for (const auto& c : cases) {
        INSTALL_OUTCOME outcome = ChooseOutcome(c.flags);
        EXPECT_EQ(c.text, outcome.pszText) << c.flags;
        EXPECT_STREQ(c.caption, outcome.pszCaption) << c.flags;
        EXPECT_EQ(c.state, outcome.nState) << c.flags;
    }
}

namespace {
class SetupDialogTest : public ::testing::Test {
protected:
    SetupDialogTest() : app(NULL) { g_strSetupDir = temp.Path().c_str(); }
    ~SetupDialogTest() override { g_strSetupDir.Empty(); }

    TempFolder temp;
    TestApp app;
};
}  // namespace

TEST_F(SetupDialogTest, NoEngineThenDownloadThenInstallThenEscape) {
    WriteFile(temp / "actions\\a.dll", "a");
    WriteFile(temp / "restrictions\\r.dll", "r");
    BrowserRecorder browser;
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    std::string engineFolder = temp / "engine\\";
    TestEdition* edition = NULL;

    struct Seen {
        std::string firstCaption, noEngineText, afterDownload, successText, fileLabel;
        bool messageHiddenAtStart = false, installingShownAtStart = false;
        bool installingHiddenAfter = false, fileHiddenAfter = false, messageShownAfter = false;
    } seen;

    INT_PTR result = RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        seen.firstCaption = ItemText(hDlg, IDOK);
        seen.messageHiddenAtStart = !ItemVisible(hDlg, IDC_MESSAGE);
        seen.installingShownAtStart = ItemVisible(hDlg, IDC_INSTALLING) && ItemVisible(hDlg, IDC_FILE);

        Press(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Engine"));
        seen.noEngineText = ItemText(hDlg, IDC_MESSAGE);
        seen.installingHiddenAfter = !ItemVisible(hDlg, IDC_INSTALLING);
        seen.fileHiddenAfter = !ItemVisible(hDlg, IDC_FILE);
        seen.messageShownAfter = ItemVisible(hDlg, IDC_MESSAGE);

        Press(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        seen.afterDownload = ItemText(hDlg, IDC_MESSAGE);

        edition = new TestEdition(0, engineFolder, engineFolder + "actions", engineFolder + "restrictions");
        PostMessageA(GetDlgItem(hDlg, IDOK), WM_KEYDOWN, VK_RETURN, 0);  // Enter presses the button
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
        seen.successText = ItemText(hDlg, IDC_MESSAGE);
        seen.fileLabel = ItemText(hDlg, IDC_FILE);

        PostMessageA(GetDlgItem(hDlg, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    delete edition;

    EXPECT_EQ(IDCANCEL, result) << "Escape ends the dialog";
    EXPECT_EQ("&Install", seen.firstCaption);
    EXPECT_TRUE(seen.messageHiddenAtStart);
    EXPECT_TRUE(seen.installingShownAtStart);
    EXPECT_EQ(kNoEngineText, seen.noEngineText);
    EXPECT_TRUE(seen.installingHiddenAfter);
    EXPECT_TRUE(seen.fileHiddenAfter);
    EXPECT_TRUE(seen.messageShownAfter);
    EXPECT_EQ(kAfterDownloadText, seen.afterDownload);
    EXPECT_EQ(kSuccessText, seen.successText);
    EXPECT_EQ(engineFolder + "restrictions\\r.dll", seen.fileLabel) << "the last file copied";
    EXPECT_EQ(std::vector<std::string>{kDownloadAddress}, browser.WaitForAddresses(1));
    EXPECT_TRUE(FileExists(engineFolder + "actions\\a.dll"));
    EXPECT_TRUE(FileExists(engineFolder + "restrictions\\r.dll"));
}

namespace {
// The reason each window gave Windows for holding up the end of the session,
// as Windows would show it. Wine's calls do nothing: these stand in for them
// in the program's imports.
std::mutex g_reasonLock;
std::map<HWND, std::wstring> g_reasons;

BOOL WINAPI StandInReasonCreate(HWND hWnd, LPCWSTR pszReason) {
    std::lock_guard<std::mutex> lock(g_reasonLock);
    g_reasons[hWnd] = pszReason;
    return TRUE;
}

BOOL WINAPI StandInReasonDestroy(HWND hWnd) {
    std::lock_guard<std::mutex> lock(g_reasonLock);
    return g_reasons.erase(hWnd) != 0;
}

std::wstring ReasonOf(HWND hWnd) {
    std::lock_guard<std::mutex> lock(g_reasonLock);
    auto found = g_reasons.find(hWnd);
    return found == g_reasons.end() ? std::wstring() : found->second;
}
}  // namespace

// While a pass runs, Windows tells the user who logs off or shuts down why
// the program holds that up; the reason goes with the pass.
TEST_F(SetupDialogTest, APassGivesWindowsItsReasonToHoldUpTheSession) {
    ImportPatch create("user32.dll", "ShutdownBlockReasonCreate", reinterpret_cast<ULONG_PTR>(&StandInReasonCreate));
    ImportPatch destroy("user32.dll", "ShutdownBlockReasonDestroy",
                        reinterpret_cast<ULONG_PTR>(&StandInReasonDestroy));
    ASSERT_TRUE(create.Patched());
    ASSERT_TRUE(destroy.Patched());
    WriteFile(temp / "actions\\a.dll", "a");
    const std::string engineFolder = temp / "engine\\";
    TestEdition edition(0, engineFolder, engineFolder + "actions", "");
    HeldFile held(engineFolder + "actions\\a.dll", "a v1");  // the pass waits in its box
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    std::wstring before, during, after;
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        before = ReasonOf(hDlg);
        Press(hDlg, IDOK);
        HWND hBox = WaitForFailureBox(GetCurrentProcessId());
        ASSERT_TRUE(hBox);
        during = ReasonOf(hDlg);
        CloseMessageBox(hBox);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        after = ReasonOf(hDlg);
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(L"", before);
    EXPECT_EQ(L"Installing plug-ins. Please wait until setup has finished.", during);
    EXPECT_EQ(L"", after) << "the reason goes with the pass";
}

TEST_F(SetupDialogTest, FinishEndsTheDialogWithOk) {
    WriteFile(temp / "actions\\a.dll", "a");
    TestEdition edition(0, temp / "engine\\", temp / "engine\\actions", "");
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    INT_PTR result = RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        Press(hDlg, IDOK);  // one plug-in into one edition: success
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
        Press(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, result);
}

// The caption, the task bar and the minimised window show the program's own
// icon at the system's standard size: the shared one LoadIconA gives.
TEST_F(SetupDialogTest, ShowsTheProgramIcon) {
    HICON hProgramIcon = LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_TRUE(hProgramIcon);
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    LRESULT captionIcon = 0, minimisedIcon = 0;
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        captionIcon = SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0);
        minimisedIcon = SendMessageA(hDlg, WM_QUERYDRAGICON, 0, 0);
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(reinterpret_cast<LRESULT>(hProgramIcon), captionIcon);
    EXPECT_EQ(reinterpret_cast<LRESULT>(hProgramIcon), minimisedIcon);
}

// Over the home-page link, which both dialogs set up alike, the program's own
// link cursor shows at the system's standard size: the shared one LoadCursorA
// gives.
TEST(HomePageLink, ShowsTheProgramsLinkCursor) {
    HCURSOR hLinkCursor = LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_TRUE(hLinkCursor);
    HWND hDlg = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_SETUP_DIALOG), NULL, NULL, 0);
    ASSERT_TRUE(hDlg);
    HCURSOR hArrow = LoadCursorA(NULL, MAKEINTRESOURCEA(32512));
    {
        CStaticEx link;
        link.SubclassWindow(GetDlgItem(hDlg, IDC_LINK));
        SetUpHomePageLink(link);
        SetCursor(hArrow);
        EXPECT_TRUE(SendMessageA(link.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(hLinkCursor, GetCursor());
    }
    SetCursor(hArrow);
    DestroyWindow(hDlg);
}

TEST_F(SetupDialogTest, ACopyFailureOffersAnotherTry) {
    WriteFile(temp / "actions\\a.dll", "a");
    std::string engineFolder = temp / "engine\\";
    TestEdition edition(0, engineFolder, engineFolder + "actions", "");
    MakeFolders(engineFolder + "actions\\a.dll");  // a folder in the file's way
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    std::string text, box;
    bool freshPass = false;
    // The system menu's Close, as the menu the user opens shows it.
    const auto closeEnabled = [](HWND hDlg) {
        UINT menuState = GetMenuState(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND);
        return menuState != static_cast<UINT>(-1) && !(menuState & (MF_GRAYED | MF_DISABLED));
    };
    bool closeBefore = false, closeDuring = true, closeAfter = false;
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        closeBefore = closeEnabled(hDlg);
        Press(hDlg, IDOK);
        HWND hBox = NULL;
        ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption)) != NULL; }));
        closeDuring = closeEnabled(hDlg);
        box = CloseMessageBox(hBox);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        text = ItemText(hDlg, IDC_MESSAGE);
        closeAfter = closeEnabled(hDlg);
        Press(hDlg, IDOK);
        freshPass = WaitUntil([&] { return (hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption)) != NULL; });
        if (freshPass)
            CloseMessageBox(hBox);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_TRUE(closeBefore);
    EXPECT_FALSE(closeDuring) << "Close is greyed while the pass runs";
    EXPECT_TRUE(closeAfter);
    EXPECT_EQ(kCopyErrorText, text);
    EXPECT_TRUE(freshPass) << "the next press runs a fresh pass";
    EXPECT_EQ(0u, box.find("It was not possible to copy file to " + engineFolder + "actions\\a.dll"));
}

namespace {
// The edit's text as any program asks for it, through the W entry point: a
// window whose procedure is ANSI passes it through the code page.
std::wstring WideText(HWND hEdit) {
    std::wstring text(SendMessageW(hEdit, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    SendMessageW(hEdit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    return text.c_str();
}

// The characters the edit stores and paints: its own buffer, which holds
// UTF-16 only in an edit made as a Unicode window (an ANSI edit keeps code
// page bytes there).
std::wstring StoredText(HWND hEdit) {
    HLOCAL hBuffer = reinterpret_cast<HLOCAL>(SendMessageW(hEdit, EM_GETHANDLE, 0, 0));
    const wchar_t* pText = static_cast<const wchar_t*>(LocalLock(hBuffer));
    if (!pText)
        return L"<no buffer>";
    std::wstring text(pText, wcsnlen(pText, LocalSize(hBuffer) / sizeof(wchar_t)));
    LocalUnlock(hBuffer);
    return text;
}

// The readme dialog, noting whether it was ever shown and when it is gone.
class ObservedReadme : public CReadmeDlg {
public:
    explicit ObservedReadme(CWnd* pParent) : CReadmeDlg(pParent) {}
    bool everShown = false;
    std::atomic<bool> gone{false};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SHOWWINDOW && wParam)
            everShown = true;
        if (message == WM_NCDESTROY)
            gone = true;
        return CReadmeDlg::WindowProc(message, wParam, lParam);
    }
};

struct ReadmeSeen {
    INT_PTR result = -1;
    bool shown = false;
    std::string text;
    std::wstring wideText, storedText;
    DWORD selection = 0xFFFFFFFF;
    LRESULT firstLine = -1;
    bool centred = false;
};

// Runs the readme dialog over a visible owner and reads what it shows; a
// readme that should not come must end by itself, and the user closes what
// came anyway.
ReadmeSeen ShowReadme(bool expected) {
    HWND hOwner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    CWnd owner(hOwner);
    ObservedReadme dlg(&owner);
    ReadmeSeen seen;
    seen.result = RunWithUser(dlg, [&] {
        if (!expected) {
            WaitUntil([&] { return dlg.gone.load(); });
            return;
        }
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT, 15000);
        if (!hDlg)
            return;
        seen.text = ItemText(hDlg, IDC_README_EDIT);
        seen.wideText = WideText(GetDlgItem(hDlg, IDC_README_EDIT));
        seen.storedText = StoredText(GetDlgItem(hDlg, IDC_README_EDIT));
        seen.selection = static_cast<DWORD>(SendDlgItemMessageA(hDlg, IDC_README_EDIT, EM_GETSEL, 0, 0));
        seen.firstLine = SendDlgItemMessageA(hDlg, IDC_README_EDIT, EM_GETFIRSTVISIBLELINE, 0, 0);
        RECT dialog, ownerRect;
        GetWindowRect(hDlg, &dialog);
        GetWindowRect(hOwner, &ownerRect);
        seen.centred = abs((dialog.left + dialog.right) - (ownerRect.left + ownerRect.right)) <= 2 &&
                       abs((dialog.top + dialog.bottom) - (ownerRect.top + ownerRect.bottom)) <= 2;
        Press(hDlg, IDOK);
    });
    seen.shown = dlg.everShown;
    DestroyWindow(hOwner);
    return seen;
}
}  // namespace

namespace {
std::wstring Decoded(UINT codePage, const std::string& bytes) {
    std::wstring text(bytes.size(), 0);
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0],
                                static_cast<int>(text.size()));
    text.resize(n);
    return text.substr(0, text.find(L'\0'));
}

// Numbered lines of the given characters, to past the size given.
std::wstring Lines(const std::wstring& chars, size_t count) {
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += std::to_wstring(i) + L" " + chars + L"\r\n";
    return text;
}

// The head of a long file as the dialog must show it before its last line:
// the first 256 KiB, up to and with the last line end in them.
std::string ShownHead(const std::string& bytes) {
    std::string head = bytes.substr(0, kShownBytes);
    return head.substr(0, head.rfind('\n') + 1);
}

::testing::AssertionResult SameText(const std::wstring& expected, const std::wstring& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    return ::testing::AssertionFailure() << "expected " << expected.size() << " characters, shown " << actual.size()
                                         << ", first difference at " << at;
}
}  // namespace

TEST_F(SetupDialogTest, ReadmeCases) {
    const std::string longText = std::string(200, 'x') + "\r\n" + std::string(3000, 'y') + "\r\nlast line";
    const std::string largeText = Utf8(Lines(L"a line of a readme well over four kilobytes", 2000));
    const std::string atLimit = largeText.substr(0, kShownBytes - 6) + "\r\nend\r";
    const std::string overLimit = largeText + largeText + largeText;
    const std::string oneLineEnd = "only this line\r\n" + std::string(kShownBytes, 'z');
    const std::wstring czech = L"P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148\r\n"
                               L"\u20ac \u6f22\u5b57 \U0001F600\r\n";
    const std::string utf8Long = "\xEF\xBB\xBF" + Utf8(Lines(czech, 12000));
    const std::wstring czechLines = Lines(czech, 12000);
    const std::string utf16Long = "\xFF\xFE" + Utf16(czechLines, false);
    const std::wstring utf16Head = czechLines.substr(0, (kShownBytes - 2) / 2);
    const std::wstring crLines = L"first\rsecond\r\rlast", lfLines = L"first\nsecond\n\nlast";
    const std::wstring crLinesShown = L"first\r\nsecond\r\n\r\nlast";
    const struct {
        const char* what;
        bool present;
        std::string content;
        bool shown;
        std::wstring text;
    } cases[] = {
        {"missing", false, "", false, L""},
        {"empty", true, "", true, L""},
        {"NUL inside", true, std::string("first\r\nsecond\0hidden", 20), true, L"first\r\nsecond"},
        {"long", true, longText, true, Decoded(CP_ACP, longText)},
        {"well over 4 KiB, whole", true, largeText, true, Decoded(CP_ACP, largeText)},
        {"exactly 256 KiB, whole, its last CR shown as CR LF", true, atLimit, true, Decoded(CP_ACP, atLimit) + L"\n"},
        {"over 256 KiB: cut after a line end", true, overLimit, true,
         Decoded(CP_ACP, ShownHead(overLimit)) + kTextCut},
        {"over 256 KiB, the only line end early", true, oneLineEnd, true, std::wstring(L"only this line\r\n") + kTextCut},
        {"over 256 KiB, a NUL early", true, std::string("first\r\n\0", 8) + overLimit, true, L"first\r\n"},
        {"a long line between short ones", true, "top\r\n" + std::string(kShownLine + 100, 'x') + "\r\nbottom", true,
         L"top\r\n" + std::wstring(kShownLine, L'x') + kLineCut + L"\r\nbottom"},
        {"only a UTF-8 mark", true, "\xEF\xBB\xBF", true, L""},
        {"only a UTF-16 mark", true, "\xFF\xFE", true, L""},
        {"ANSI bytes above 127", true, "caf\xE9 \xA9 \xFC", true, Decoded(CP_ACP, "caf\xE9 \xA9 \xFC")},
        {"UTF-8 with its mark", true, "\xEF\xBB\xBF" + Utf8(czech), true, czech},
        {"UTF-16 LE with its mark", true, "\xFF\xFE" + Utf16(czech, false), true, czech},
        {"UTF-16 BE with its mark", true, "\xFE\xFF" + Utf16(czech, true), true, czech},
        {"UTF-8 over 256 KiB", true, utf8Long, true, Decoded(CP_UTF8, ShownHead(utf8Long).substr(3)) + kTextCut},
        {"UTF-16 over 256 KiB", true, utf16Long, true, utf16Head.substr(0, utf16Head.rfind(L'\n') + 1) + kTextCut},
        {"ANSI lines that end in CR alone", true, kReadmeEncodings[0].bytes(crLines), true, crLinesShown},
        {"UTF-8 lines that end in CR alone", true, kReadmeEncodings[1].bytes(crLines), true, crLinesShown},
        {"UTF-16 LE lines that end in LF alone", true, kReadmeEncodings[2].bytes(lfLines), true, crLinesShown},
        {"UTF-16 BE lines that end in CR alone", true, kReadmeEncodings[3].bytes(crLines), true, crLinesShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA((temp / "readme.txt").c_str());
        if (c.present)
            WriteFile(temp / "readme.txt", c.content);
        ReadmeSeen seen = ShowReadme(c.shown);
        EXPECT_EQ(IDOK, seen.result) << "ended by Continue, or by itself";
        EXPECT_EQ(c.shown, seen.shown);
        if (!c.shown)
            continue;
        EXPECT_TRUE(SameText(c.text, seen.wideText)) << "read through the W entry point";
        EXPECT_TRUE(SameText(c.text, seen.storedText)) << "stored in the edit";
        EXPECT_EQ(0u, seen.selection) << "caret at the start, nothing selected";
        EXPECT_EQ(0, seen.firstLine) << "the first line in view";
        EXPECT_TRUE(seen.centred) << "centred over the setup dialog";
    }
}

TEST_F(SetupDialogTest, ReadmeComesFromTheSetupFolderNotTheCurrentOne) {
    WriteFile(temp / "readme.txt", "from the setup folder");
    TempFolder other;
    WriteFile(other / "readme.txt", "from the current folder");
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    SetCurrentDirectoryA(other.Path().c_str());
    ReadmeSeen seen = ShowReadme(true);
    SetCurrentDirectoryA(saved);
    EXPECT_EQ("from the setup folder", seen.text);
}

namespace {
HWND ActiveWindowOf(DWORD threadId) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(threadId, &info);
    return info.hwndActive;
}

// The threads of this process.
std::set<DWORD> ProcessThreads() {
    std::set<DWORD> threads;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Thread32First(hSnapshot, &entry); ok; ok = Thread32Next(hSnapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    CloseHandle(hSnapshot);
    return threads;
}

// A setup dialog whose start-up watcher is held from the start, before the
// dialog is ever visible, until the test lets it go: its readme request then
// comes exactly when the test wants it, as the first one.
class HeldWatcherDlg : public CSetupDlg {
public:
    ~HeldWatcherDlg() override { ReleaseWatcher(); }
    void ReleaseWatcher() {
        if (m_hWatcher) {
            ResumeThread(m_hWatcher);
            CloseHandle(m_hWatcher);
            m_hWatcher = NULL;
        }
    }
    // Lets the watcher go while the dialog is on the screen, and returns once
    // it has asked for the readme and ended.
    bool LetWatcherAsk() {
        HANDLE hWatcher = m_hWatcher;
        ResumeThread(hWatcher);
        bool asked = WaitForSingleObject(hWatcher, 10000) == WAIT_OBJECT_0;
        ReleaseWatcher();
        return asked;
    }

protected:
    BOOL OnInitDialog() override {
        std::set<DWORD> before = ProcessThreads();
        BOOL result = CSetupDlg::OnInitDialog();
        for (DWORD id : ProcessThreads())
            if (!before.count(id) && !m_hWatcher &&
                (m_hWatcher = OpenThread(SYNCHRONIZE | THREAD_SUSPEND_RESUME, FALSE, id)))
                SuspendThread(m_hWatcher);
        return result;
    }

private:
    HANDLE m_hWatcher = NULL;
};
}  // namespace

// The readme can be asked for while a failure box is open (Install pressed
// before the start-up watcher's message was handled): the box stays active
// and Enter closes it; the readme comes once the pass has ended, and closing
// it gives activation back to the setup dialog.
TEST_F(SetupDialogTest, AReadmeAskedForDuringABoxLeavesTheBoxActive) {
    WriteFile(temp / "actions\\a.dll", "a");
    std::string engineFolder = temp / "engine\\";
    TestEdition edition(0, engineFolder, engineFolder + "actions", "");
    MakeFolders(engineFolder + "actions\\a.dll");  // a folder in the file's way
    WriteFile(temp / "readme.txt", "readme");
    HeldWatcherDlg dlg;
    app.m_pMainWnd = &dlg;
    DWORD uiThread = GetCurrentThreadId();
    HWND hDlg = NULL, activeAfterReadme = NULL, hBox = NULL;
    bool boxClosedByEnter = false, passEndedBeforeReadme = false;
    std::string text;
    RunWithUser(dlg, [&] {
        hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        Press(hDlg, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption)) != NULL; }));
        // The watcher's message as it comes when Install was quicker: it
        // reaches the box's loop before the key typed after it.
        ASSERT_TRUE(dlg.LetWatcherAsk());
        TypeKey(VK_RETURN);
        boxClosedByEnter = WaitUntil([&] { return !IsWindow(hBox); }, 3000);
        HWND hReadme = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT);
        ASSERT_TRUE(hReadme);
        passEndedBeforeReadme = ItemVisible(hDlg, IDC_MESSAGE) && !ItemVisible(hDlg, IDC_INSTALLING);
        text = ItemText(hDlg, IDC_MESSAGE);
        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        WaitUntil([&] { return ActiveWindowOf(uiThread) != NULL; }, 2000);
        activeAfterReadme = ActiveWindowOf(uiThread);
        PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_TRUE(boxClosedByEnter) << "Enter reaches the box";
    EXPECT_TRUE(passEndedBeforeReadme) << "the readme comes after the pass";
    EXPECT_EQ(kCopyErrorText, text);
    EXPECT_EQ(hDlg, activeAfterReadme) << "the setup dialog is active again";
}

namespace {
// What a dialog shows of its texts: the height of the first line of the link,
// of a second text, and how the link's underline fits it.
struct DrawnDialog {
    int link = 0, text = 0;
    bool linkWhole = false;  // its ink ends before the label's right edge
    POINT linkAt = {};       // the link's corner in the dialog's client area
    UnderlineFit underline;
    RECT window = {};
};

DrawnDialog Measure(HWND hDlg, int textId, const InkTest& textInk) {
    DrawnDialog drawn;
    const InkTest blue = InkOf(RGB(0, 0, 255));
    Pixels link = CaptureWhenDrawn(GetDlgItem(hDlg, IDC_LINK), blue);
    drawn.link = FirstLineHeight(link, blue);
    drawn.underline = FitOfUnderline(link, blue);
    drawn.linkWhole = FindInk(link, blue).right < link.Width() - 1;
    Pixels text = CaptureWhenDrawn(GetDlgItem(hDlg, textId), textInk);
    // The readme's caret stands at the start of its first line.
    drawn.text = FirstLineHeight(RightOf(text, text.Width() / 20), textInk);
    GetWindowRect(hDlg, &drawn.window);
    RECT linkRect;
    GetWindowRect(GetDlgItem(hDlg, IDC_LINK), &linkRect);
    drawn.linkAt = {linkRect.left, linkRect.top};
    ScreenToClient(hDlg, &drawn.linkAt);
    return drawn;
}

// Takes the window to a monitor of toDpi as Windows does: the system gives the
// window that DPI, and WM_DPICHANGED suggests a window rectangle (here the
// window's own, scaled from its top-left corner).
RECT SendDpiChange(HWND hDlg, int fromDpi, int toDpi) {
    RECT rect;
    GetWindowRect(hDlg, &rect);
    RECT suggested = {rect.left, rect.top, rect.left + MulDiv(rect.right - rect.left, toDpi, fromDpi),
                      rect.top + MulDiv(rect.bottom - rect.top, toDpi, fromDpi)};
    WindowDpiStandIn monitor(GetCurrentProcessId(), toDpi);
    EXPECT_TRUE(monitor.Made());
    SendDpiChanged(hDlg, toDpi, suggested);
    // Whatever the change left to repaint is painted before the pixels are read.
    RedrawWindow(hDlg, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return suggested;
}

// The dialog at 96 DPI, moved to a 144-DPI monitor, where its screenshot is
// taken, and back.
void WalkDpiChanges(HWND hDlg, int textId, const InkTest& textInk, const std::string& screenshot) {
    DrawnDialog at96 = Measure(hDlg, textId, textInk);
    RECT to144 = SendDpiChange(hDlg, 96, 144);
    DrawnDialog at144 = Measure(hDlg, textId, textInk);
    SaveScreenshot(hDlg, screenshot);
    RECT to96 = SendDpiChange(hDlg, 144, 96);
    DrawnDialog back = Measure(hDlg, textId, textInk);
    const struct {
        const char* step;
        const DrawnDialog& before;
        const DrawnDialog& after;
        const RECT& suggested;
        double factor;
    } steps[] = {{"96 -> 144", at96, at144, to144, 1.5}, {"144 -> 96", at144, back, to96, 1 / 1.5}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_GT(s.before.link, 0);
        ASSERT_GT(s.before.text, 0);
        EXPECT_NEAR(s.factor, static_cast<double>(s.after.link) / s.before.link, 0.15) << "link";
        EXPECT_NEAR(s.factor, static_cast<double>(s.after.text) / s.before.text, 0.15) << "text";
        EXPECT_TRUE(EqualRect(&s.suggested, &s.after.window)) << "the window at the suggested rectangle";
        EXPECT_TRUE(s.after.linkWhole) << "the link's text fits its label";
        // Dialog units follow the dialog font's letters, which grow with the
        // DPI as the texts do: in whole pixels, not by the factor exactly.
        EXPECT_NEAR(s.factor, static_cast<double>(s.after.linkAt.x) / s.before.linkAt.x, 0.15)
            << "the controls laid out for the new DPI";
        EXPECT_NEAR(s.factor, static_cast<double>(s.after.linkAt.y) / s.before.linkAt.y, 0.15)
            << "the controls laid out for the new DPI";
        EXPECT_TRUE(s.after.underline.found);
        EXPECT_LE(abs(s.after.underline.startsBefore), 2) << "the underline starts with the text";
        EXPECT_LE(abs(s.after.underline.endsAfter), 2) << "the underline ends with the text";
    }
    EXPECT_EQ(at96.linkAt.x, back.linkAt.x) << "back where it started";
    EXPECT_EQ(at96.linkAt.y, back.linkAt.y) << "back where it started";
}

bool ScreenAt96() {
    HDC hScreen = GetDC(NULL);
    int dpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(NULL, hScreen);
    return dpi == 96;
}
}  // namespace

TEST_F(SetupDialogTest, SetupDialogFollowsAMoveToAnotherDpi) {
    if (!ScreenAt96())
        GTEST_SKIP() << "the steps start on a 96-DPI screen";
    WriteFile(temp / "actions\\a.dll", "a");
    TestEdition edition(0, temp / "engine\\", temp / "engine\\actions", "");
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        Press(hDlg, IDOK);  // one plug-in into one edition: the success text
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
        WalkDpiChanges(hDlg, IDC_MESSAGE, InkOf(RGB(0, 0, 128)), "dpi-change-setup-dialog");
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(SetupDialogTest, ReadmeFollowsAMoveToAnotherDpi) {
    if (!ScreenAt96())
        GTEST_SKIP() << "the steps start on a 96-DPI screen";
    WriteFile(temp / "readme.txt", "Read me first.\r\nA second line.\r\n");
    HWND hOwner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    CWnd owner(hOwner);
    CReadmeDlg dlg(&owner);
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT);
        ASSERT_TRUE(hDlg);
        WalkDpiChanges(hDlg, IDC_README_EDIT, InkOn(RGB(255, 255, 255)), "dpi-change-readme");
        Press(hDlg, IDOK);
    });
    DestroyWindow(hOwner);
}
