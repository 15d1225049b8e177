// The setup and readme dialogs in this process: the outcome table, the
// button's states, the readme cases. A helper thread plays the user.
#include <gtest/gtest.h>

#include <atomic>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "install/SetupPaths.h"
#include "install/InstallFlags.h"
#include "resource.h"
#include "Settings.h"
#include "ui/InstallOutcome.h"
#include "ui/ReadmeDlg.h"
#include "ui/SetupDlg.h"
#include "ui/SetupTexts.h"

using namespace testing_support;

TEST(InstallOutcome, FirstMatchingRuleWins) {
    const std::string inUse = std::string(SETUP_TEXT_COPY_ERROR) + SETUP_TEXT_IN_USE_HINT;
    const struct {
        DWORD flags;
        std::string text;
        const char* caption;
        int state;
    } cases[] = {
        {0x0, SETUP_TEXT_SUCCESS, "&Finish", 1},
        {0x1, SETUP_TEXT_NO_ENGINE, "&Engine", 2},
        {0x3, SETUP_TEXT_NO_ENGINE, "&Engine", 2},
        {0x2, SETUP_TEXT_NO_SE_ENGINE, "&Engine", 2},
        {0x4, SETUP_TEXT_COPY_ERROR, "&Install", 0},
        {0x7, SETUP_TEXT_COPY_ERROR, "&Install", 0},
        {0xC, inUse, "&Install", 0},
        {0xF, inUse, "&Install", 0},
    };
    for (const auto& c : cases) {
        INSTALL_OUTCOME outcome = ChooseOutcome(c.flags);
        EXPECT_EQ(c.text, outcome.pszText) << c.flags;
        EXPECT_STREQ(c.caption, outcome.pszCaption) << c.flags;
        EXPECT_EQ(c.state, outcome.nState) << c.flags;
    }
    EXPECT_EQ("There was an error during copying some files.\r\nPlease exit MS Outlook or stop Vantrellis service "
              "and exit Vantrellis admin (it depends on what version of Vantrellis is installed). Then try to press "
              "'Install' button again.",
              inUse);
}

namespace {
// Plays the user on a thread of its own; whatever the script left open when
// it ended (a failed check returns early) is closed, so that no test hangs.
struct UserScript {
    const std::function<void()>* script;
    CDialog* dialog;
    static DWORD WINAPI Run(LPVOID parameter) {
        UserScript* self = static_cast<UserScript*>(parameter);
        (*self->script)();
        for (int i = 0; i < 100 && self->dialog->m_hWnd; ++i) {
            if (i >= 25) {
                if (HWND hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption))
                    CloseMessageBox(hBox);
                if (HWND hReadme = FindProgramDialog(GetCurrentProcessId(), IDC_README_EDIT))
                    PostMessageA(hReadme, WM_COMMAND, IDCANCEL, 0);
                PostMessageA(self->dialog->m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(20);
        }
        return 0;
    }
};

// Runs a dialog modally on this thread while the script plays the user.
INT_PTR RunWithUser(CDialog& dlg, const std::function<void()>& script) {
    UserScript context = {&script, &dlg};
    HANDLE hThread = CreateThread(NULL, 0, &UserScript::Run, &context, 0, NULL);
    INT_PTR result = dlg.DoModal();
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    return result;
}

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
        int stateAfterFirstPass = -1, stateAfterDownload = -1;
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
        seen.stateAfterFirstPass = dlg.GetState();

        Press(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        seen.afterDownload = ItemText(hDlg, IDC_MESSAGE);
        seen.stateAfterDownload = dlg.GetState();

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
    EXPECT_EQ(SETUP_TEXT_NO_ENGINE, seen.noEngineText);
    EXPECT_TRUE(seen.installingHiddenAfter);
    EXPECT_TRUE(seen.fileHiddenAfter);
    EXPECT_TRUE(seen.messageShownAfter);
    EXPECT_EQ(2, seen.stateAfterFirstPass);
    EXPECT_EQ(SETUP_TEXT_AFTER_DOWNLOAD, seen.afterDownload);
    EXPECT_EQ(0, seen.stateAfterDownload);
    EXPECT_EQ(SETUP_TEXT_SUCCESS, seen.successText);
    EXPECT_EQ(engineFolder + "restrictions\\r.dll", seen.fileLabel) << "the last file copied";
    EXPECT_EQ(std::vector<std::string>{kDownloadAddress}, browser.WaitForAddresses(1));
    EXPECT_TRUE(FileExists(engineFolder + "actions\\a.dll"));
    EXPECT_TRUE(FileExists(engineFolder + "restrictions\\r.dll"));
}

TEST_F(SetupDialogTest, FinishEndsTheDialogWithOk) {
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    INT_PTR result = RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        Press(hDlg, IDOK);  // nothing to install: success
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
        Press(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, result);
}

TEST_F(SetupDialogTest, ACopyFailureOffersAnotherTry) {
    WriteFile(temp / "actions\\a.dll", "a");
    std::string engineFolder = temp / "engine\\";
    TestEdition edition(0, engineFolder, engineFolder + "actions", "");
    MakeFolders(engineFolder + "actions\\a.dll");  // a folder in the file's way
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    std::string text, box;
    int state = -1;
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
        state = dlg.GetState();
        closeAfter = closeEnabled(hDlg);
        PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_TRUE(closeBefore);
    EXPECT_FALSE(closeDuring) << "Close is greyed while the pass runs";
    EXPECT_TRUE(closeAfter);
    EXPECT_EQ(SETUP_TEXT_COPY_ERROR, text);
    EXPECT_EQ(0, state) << "the next press runs a fresh pass";
    EXPECT_EQ(0u, box.find("It was not possible to copy file to " + engineFolder + "actions\\a.dll"));
}

namespace {
// The characters the edit control holds and paints, asked of the control
// itself: the program's ANSI subclass would pass them through the code page.
std::wstring HeldText(HWND hEdit) {
    WNDPROC pfnControl = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hEdit, GCLP_WNDPROC));
    std::wstring text(CallWindowProcW(pfnControl, hEdit, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    CallWindowProcW(pfnControl, hEdit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    return text.c_str();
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
    std::wstring wideText;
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
        seen.wideText = HeldText(GetDlgItem(hDlg, IDC_README_EDIT));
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
std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 4, 0);
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                static_cast<int>(bytes.size()), NULL, NULL);
    return bytes.substr(0, n);
}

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

// The head of a long file as the dialog must show it: the first 256 KiB, up
// to and with the last line end in them.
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
        {"exactly 256 KiB, whole", true, atLimit, true, Decoded(CP_ACP, atLimit)},
        {"over 256 KiB: cut after a line end", true, overLimit, true, Decoded(CP_ACP, ShownHead(overLimit))},
        {"over 256 KiB, the only line end early", true, oneLineEnd, true, L"only this line\r\n"},
        {"ANSI bytes above 127", true, "caf\xE9 \xA9 \xFC", true, Decoded(CP_ACP, "caf\xE9 \xA9 \xFC")},
        {"UTF-8 with its mark", true, "\xEF\xBB\xBF" + Utf8(czech), true, czech},
        {"UTF-16 LE with its mark", true, "\xFF\xFE" + Utf16(czech, false), true, czech},
        {"UTF-16 BE with its mark", true, "\xFE\xFF" + Utf16(czech, true), true, czech},
        {"UTF-8 over 256 KiB", true, utf8Long, true, Decoded(CP_UTF8, ShownHead(utf8Long).substr(3))},
        {"UTF-16 over 256 KiB", true, utf16Long, true, utf16Head.substr(0, utf16Head.rfind(L'\n') + 1)},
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
        EXPECT_TRUE(SameText(c.text, seen.wideText));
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

void PressEnterKey() {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}
}  // namespace

// The readme can arrive while a failure box is open (Install pressed before
// the start-up watcher's message was handled): once it is closed, the box is
// active again and Enter closes it.
TEST_F(SetupDialogTest, ClosingTheReadmeGivesActivationBackToTheOpenBox) {
    WriteFile(temp / "actions\\a.dll", "a");
    std::string engineFolder = temp / "engine\\";
    TestEdition edition(0, engineFolder, engineFolder + "actions", "");
    MakeFolders(engineFolder + "actions\\a.dll");  // a folder in the file's way
    WriteFile(temp / "readme.txt", "readme");
    CSetupDlg dlg;
    app.m_pMainWnd = &dlg;
    DWORD uiThread = GetCurrentThreadId();
    HWND activeAfterReadme = NULL, hBox = NULL;
    bool boxClosedByEnter = false;
    std::string text;
    RunWithUser(dlg, [&] {
        HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
        ASSERT_TRUE(hDlg);
        // The watcher's own readme first, so that it cannot come in between.
        HWND hReadme = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT);
        ASSERT_TRUE(hReadme);
        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        Press(hDlg, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption)) != NULL; }));
        // The watcher's message as it comes when Install was quicker: handled inside the box.
        PostMessageA(hDlg, kShowReadmeMessage, 0, 0);
        hReadme = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT);
        ASSERT_TRUE(hReadme);
        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        WaitUntil([&] { return ActiveWindowOf(uiThread) != NULL; }, 2000);
        activeAfterReadme = ActiveWindowOf(uiThread);
        PressEnterKey();
        boxClosedByEnter = WaitUntil([&] { return !IsWindow(hBox); }, 3000);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        text = ItemText(hDlg, IDC_MESSAGE);
        PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(hBox, activeAfterReadme) << "the box that was active before the readme";
    EXPECT_TRUE(boxClosedByEnter) << "Enter reaches the box";
    EXPECT_EQ(SETUP_TEXT_COPY_ERROR, text);
}
