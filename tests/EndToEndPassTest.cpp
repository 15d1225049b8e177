// One pass at a time, seen from outside the real setup.exe: what the user
// and other programs do while a pass runs is ignored, the close commands are
// visibly unavailable meanwhile and work again after it, logging off and the
// readme wait for its end, nothing queued during the pass acts after it, a
// held key answers no failure box, and the progress reports keep handling
// what waits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// setup.exe in the middle of a pass: one plug-in file of the edition is held
// open by the mail client, so the pass waits in the box that reports it until
// the test closes the box.
class HeldPass {
public:
    HeldPass(const char* heldFile, bool withReadme)
        : edition(engines), held(engines / heldFile), run(package, withReadme), m_withReadme(withReadme),
          m_holder(held, "v1") {}

    // Presses "&Install" and waits for the box; the box is moved off the
    // setup dialog so that the screen shows the dialog's caption. What
    // these tests look at is the pass, not how it began: the button is
    // pressed as another program presses it, which no click lost to the
    // desktop can undo, with the dialog in front for the keys that follow.
    bool Start() {
        hDlg = run.SetupDialog();
        if (!hDlg || (m_withReadme && !ContinuePastReadme(run)))
            return false;
        BringToFront(hDlg);
        Press(hDlg, IDOK);
        if (!(hBox = WaitForFailureBox(run.Id()))) {
            ReportFailure("no box within 20 s of pressing \"" + ItemText(hDlg, IDOK) + "\", " +
                          (ItemEnabled(hDlg, IDOK) ? "still enabled" : "disabled"));
            return false;
        }
        SetWindowPos(hBox, NULL, 0, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    // Presses the box's OK button, as the user does; posted, so that it comes
    // after whatever the test posted before.
    void PostBoxOk() const {
        PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));
    }

    TempFolder package, engines;
    TestEdition edition;
    std::string held;
    SetupRun run;
    HWND hDlg = NULL;
    HWND hBox = NULL;

private:
    bool m_withReadme;
    HeldFile m_holder;
};

const std::string kInUseOutcome = kInUseText;

bool CloseBoxGreyed(HWND hDlg) {
    return WaitUntil([&] { return DarkPixelsOnScreen(CloseBoxRect(hDlg)) == 0; }, 5000);
}

bool CloseBoxAvailable(HWND hDlg) {
    return WaitUntil([&] { return DarkPixelsOnScreen(CloseBoxRect(hDlg)) > 0; }, 5000);
}

// Another program posts, and unless told otherwise sends, the message with
// an lParam that points into nowhere, at the program's own image (readable,
// but not what the message carries) or is 1.
void Forge(UINT message, HWND hDlg, const SetupRun& run, bool send = true) {
    const LPARAM garbage[] = {1, static_cast<LPARAM>(0xDEAD0000), static_cast<LPARAM>(run.ImageBase())};
    for (LPARAM lParam : garbage) {
        DWORD_PTR result = 0;
        if (send)
            SendMessageTimeoutA(hDlg, message, 0, lParam, SMTO_NORMAL, 5000, &result);
        PostMessageA(hDlg, message, 0, lParam);
    }
}

void ForgeProgressReports(HWND hDlg, const SetupRun& run, bool send = true) {
    Forge(kProgressMessage, hDlg, run, send);
}

// The three ways a user closes the dialog.
void AltF4(HWND hDlg) {
    BringToFront(hDlg);
    TypeKey(VK_F4, VK_MENU);
}

void Escape(HWND hDlg) {
    BringToFront(hDlg);
    TypeKey(VK_ESCAPE);
}

void ClickCloseBox(HWND hDlg) {
    BringToFront(hDlg);
    RECT box = CloseBoxRect(hDlg);
    ClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}
}  // namespace

TEST(EndToEndPass, CommandsDuringAPassAreIgnoredAndClosingWorksAfterIt) {
    typedef std::function<void(HWND, const SetupRun&)> Action;
    const struct {
        const char* what;
        Action during;
        Action after;  // ends with the user closing the dialog
    } rows[] = {
        {"the close box's command", [](HWND h, const SetupRun&) { PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); },
         [](HWND h, const SetupRun&) { AltF4(h); }},
        {"WM_CLOSE", [](HWND h, const SetupRun&) { PostMessageA(h, WM_CLOSE, 0, 0); },
         [](HWND h, const SetupRun&) { Escape(h); }},
        {"Escape's command", [](HWND h, const SetupRun&) { PostMessageA(h, WM_COMMAND, IDCANCEL, 0); },
         [](HWND h, const SetupRun&) { ClickCloseBox(h); }},
        {"a press of the button sent by another program",
         [](HWND h, const SetupRun&) {
             DWORD_PTR result = 0;
             SendMessageTimeoutA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(h, IDOK)), SMTO_NORMAL, 5000, &result);
         },
         [](HWND h, const SetupRun&) { AltF4(h); }},
        {"an install request", [](HWND h, const SetupRun&) { PostMessageA(h, kInstallMessage, 0, 0); },
         [](HWND h, const SetupRun&) { Escape(h); }},
        {"forged progress reports", [](HWND h, const SetupRun& run) { ForgeProgressReports(h, run); },
         [](HWND h, const SetupRun& run) {
             ForgeProgressReports(h, run);  // outside a pass as well
             ClickCloseBox(h);
         }},
        // Its lParam once was taken for the dialog's object: a crash.
        {"a forged start of the dialog", [](HWND h, const SetupRun& run) { Forge(WM_INITDIALOG, h, run); },
         [](HWND h, const SetupRun& run) {
             Forge(WM_INITDIALOG, h, run);
             AltF4(h);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HeldPass pass("lb\\Restrictions\\sender.dll", false);
        ASSERT_TRUE(pass.Start());
        HWND hDlg = pass.hDlg;
        EXPECT_FALSE(ItemEnabled(hDlg, IDOK)) << "the button is disabled during the pass";
        EXPECT_TRUE(CloseBoxGreyed(hDlg)) << "the close box is greyed";

        row.during(hDlg, pass.run);
        pass.PostBoxOk();
        ASSERT_TRUE(ButtonReads(hDlg, "&Install")) << "the pass ends with its outcome";
        EXPECT_EQ(kInUseOutcome, ItemText(hDlg, IDC_MESSAGE));
        EXPECT_TRUE(ItemVisible(hDlg, IDC_MESSAGE));
        EXPECT_FALSE(FindMessageBox(pass.run.Id(), kBoxCaption)) << "no second pass ran";
        EXPECT_EQ(pass.held, ItemText(hDlg, IDC_FILE)) << "the file label keeps the last real report";
        EXPECT_TRUE(QueuedInputHandled(hDlg, IDOK)) << "the program still runs and takes the user's input";
        EXPECT_TRUE(CloseBoxAvailable(hDlg)) << "the close box is available again";

        row.after(hDlg, pass.run);
        EXPECT_TRUE(pass.run.Ended(10000)) << "closing works after the pass";
        EXPECT_EQ(0u, pass.run.ExitCode()) << "ended, not crashed";
    }
}

TEST(EndToEndPass, ADoubleClickWhileTheProgramIsBusyRunsOnePass) {
    const struct {
        bool engine;
        const char* caption;
        const char* text;
    } rows[] = {{true, "&Finish", kSuccessText}, {false, "&Engine", kNoEngineText}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        BrowserRecorder browser;
        TempFolder package, engines;
        std::unique_ptr<TestEdition> edition;
        if (row.engine)
            edition.reset(new TestEdition(engines));
        SetupRun run(package, false);
        HWND hDlg = run.SetupDialog();
        ASSERT_TRUE(hDlg);
        BringToFront(hDlg);
        {
            // Both clicks wait in the queue before the first is handled.
            ThreadFreeze busy(run.ThreadId());
            ClickNow(GetDlgItem(hDlg, IDOK), 2);
        }
        ASSERT_TRUE(ButtonReads(hDlg, row.caption));
        // The user's next input comes after the second click: once it is
        // handled, so is that click.
        ASSERT_TRUE(QueuedInputHandled(hDlg, IDOK)) << "the second click did not act on the outcome";
        EXPECT_EQ(row.caption, ItemText(hDlg, IDOK));
        EXPECT_EQ(row.text, ItemText(hDlg, IDC_MESSAGE));
        EXPECT_TRUE(browser.Addresses().empty()) << "no download page opened";
        if (row.engine) {
            EXPECT_EQ("sender v2", Content(engines / "lb\\Restrictions\\sender.dll"));
        }
        Escape(hDlg);
        EXPECT_TRUE(run.Ended(10000));
    }
}

TEST(EndToEndPass, ClicksAndKeysQueuedDuringAPassDoNotActAfterIt) {
    const struct {
        const char* what;
        std::function<void(HWND)> input;
    } rows[] = {
        {"a double-click on the button", [](HWND h) { ClickNow(GetDlgItem(h, IDOK), 2); }},
        {"Enter", [](HWND) { TypeKey(VK_RETURN); }},
        {"Escape", [](HWND) { TypeKey(VK_ESCAPE); }},
        {"Alt+F4", [](HWND) { TypeKey(VK_F4, VK_MENU); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HeldPass pass("lb\\Restrictions\\sender.dll", false);
        ASSERT_TRUE(pass.Start());
        {
            // The box goes first; the input stays queued for after it, the
            // last moments of the pass.
            ThreadFreeze busy(pass.run.ThreadId());
            pass.PostBoxOk();
            row.input(pass.hDlg);
        }
        ASSERT_TRUE(ButtonReads(pass.hDlg, "&Install"));
        ASSERT_TRUE(QueuedInputHandled(pass.hDlg, IDOK)) << "the program still runs and takes the user's input";
        EXPECT_EQ(kInUseOutcome, ItemText(pass.hDlg, IDC_MESSAGE));
        EXPECT_FALSE(FindMessageBox(pass.run.Id(), kBoxCaption)) << "no second pass ran";
        AltF4(pass.hDlg);
        EXPECT_TRUE(pass.run.Ended(10000));
    }
}

// A report handles what waits for the dialog: forged reports, and a window
// command that shows on the screen (the dialog maximised). The restriction is
// held open too, so that its box holds the pass right after that report.
TEST(EndToEndPass, ProgressReportsHandleWhatWaits) {
    HeldPass pass("lb\\Actions\\archive.dll", false);
    const std::string restriction = pass.engines / "lb\\Restrictions\\sender.dll";
    WriteFile(restriction, "sender v1");
    HANDLE hRestriction = CreateFileA(restriction.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_TRUE(pass.Start());
    const HWND hFirstBox = pass.hBox;
    {
        // Queued behind the box's OK: the next file's report must handle
        // them, forged reports inside a real one among them.
        ThreadFreeze busy(pass.run.ThreadId());
        pass.PostBoxOk();
        ForgeProgressReports(pass.hDlg, pass.run, false);
        PostMessageA(pass.hDlg, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
    HWND hBox = NULL;
    ASSERT_TRUE(WaitUntil([&] {
        hBox = FindMessageBox(pass.run.Id(), kBoxCaption);
        return hBox && hBox != hFirstBox;
    }));
    EXPECT_TRUE(IsZoomed(pass.hDlg)) << "handled inside the pass";
    EXPECT_FALSE(ItemEnabled(pass.hDlg, IDOK)) << "still in the pass";
    EXPECT_TRUE(ItemVisible(pass.hDlg, IDC_INSTALLING));
    EXPECT_FALSE(ItemVisible(pass.hDlg, IDC_MESSAGE)) << "no outcome yet";
    EXPECT_EQ(0u, CloseMessageBox(hBox).find("It was not possible to copy file to " + restriction));
    CloseHandle(hRestriction);

    ASSERT_TRUE(ButtonReads(pass.hDlg, "&Install"));
    EXPECT_EQ(kInUseOutcome, ItemText(pass.hDlg, IDC_MESSAGE));
    AltF4(pass.hDlg);
    EXPECT_TRUE(pass.run.Ended(10000));
    EXPECT_EQ(0u, pass.run.ExitCode()) << "ended, not crashed";
}

namespace {
// What the program answers when Windows asks whether the session may end;
// -1 when it gave no answer.
LRESULT SessionAnswer(HWND hDlg, LPARAM how) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(hDlg, WM_QUERYENDSESSION, 0, how, SMTO_NORMAL, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}
}  // namespace

// Logging off or shutting down in the middle of a pass once ended it with
// half the plug-ins copied: the program refuses while a pass runs, and lets
// the session end again once it is over, without ending by itself.
TEST(EndToEndPass, LoggingOffAndShuttingDownWaitForThePass) {
    const struct {
        const char* what;
        LPARAM how;
    } rows[] = {{"shutting down", 0}, {"logging off", static_cast<LPARAM>(ENDSESSION_LOGOFF)}};
    HeldPass pass("lb\\Restrictions\\sender.dll", false);
    ASSERT_TRUE(pass.Start());
    for (const auto& row : rows)
        EXPECT_EQ(FALSE, SessionAnswer(pass.hDlg, row.how)) << row.what << " during the pass";

    pass.PostBoxOk();
    ASSERT_TRUE(ButtonReads(pass.hDlg, "&Install")) << "the pass goes on to its end";
    EXPECT_EQ(kInUseOutcome, ItemText(pass.hDlg, IDC_MESSAGE));
    EXPECT_EQ("forward v2", Content(pass.engines / "lb\\Actions\\mail\\forward.dll"));
    for (const auto& row : rows)
        EXPECT_EQ(TRUE, SessionAnswer(pass.hDlg, row.how)) << row.what << " after the pass";
    EXPECT_FALSE(pass.run.Ended(0)) << "only the session's end ends the program";
    Escape(pass.hDlg);
    EXPECT_TRUE(pass.run.Ended(10000));
}

namespace {
// setup.exe beside a package with a readme, its start-up watcher stopped
// before it asked for the readme: the readme's request comes when the test
// lets the watcher go.
struct ReadmeHeldBack {
    TempFolder package;
    SetupRun run{package, true};
    std::unique_ptr<ThreadFreeze> watcher;
};

// The watcher asks about 100 ms after the setup dialog came on the screen. It
// looks first as soon as it starts: started late, it may find the dialog on
// the screen at once and ask before the test could stop it. Such a run is no
// use, and another one is made.
std::unique_ptr<ReadmeHeldBack> StartWithReadmeHeldBack() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::unique_ptr<ReadmeHeldBack> start(new ReadmeHeldBack);
        DWORD watcherId = 0;
        WaitUntil(
            [&] {
                return (watcherId = start->run.WatcherThreadId()) != 0 ||
                       FindProgramDialog(start->run.Id(), IDC_README_EDIT) != NULL;
            },
            30000, 1);
        if (watcherId)
            start->watcher.reset(new ThreadFreeze(watcherId));
        if (start->watcher && start->watcher->Stopped())
            return start;
    }
    return NULL;
}
}  // namespace

// "&Install" pressed right after the setup dialog came, by an Enter typed
// ahead, started the pass before the readme was asked for; the readme then
// opened over the pass, which waited for the user to close it. The request
// waits for the end of the pass instead, and then the readme shows.
TEST(EndToEndPass, AReadmeAskedForDuringAPassShowsWhenThePassHasEnded) {
    TempFolder engines;
    TestEdition edition(engines);
    const std::string held = engines / "lb\\Restrictions\\sender.dll";
    HeldFile holder(held, "v1");  // the pass waits in its box
    std::unique_ptr<ReadmeHeldBack> start = StartWithReadmeHeldBack();
    ASSERT_TRUE(start) << "the watcher was stopped before it asked for the readme";
    const SetupRun& run = start->run;
    HWND hDlg = WaitForProgramDialog(run.Id(), IDC_FILE, 30000);
    ASSERT_TRUE(hDlg);
    BringToFront(hDlg);
    TypeKey(VK_RETURN);
    HWND hBox = WaitForFailureBox(run.Id());
    ASSERT_TRUE(hBox);

    // The request comes now, during the pass, and the box is closed after it.
    DWORD watcherId = run.WatcherThreadId();
    start->watcher.reset();
    ASSERT_TRUE(WaitUntil([&] { return run.WatcherThreadId() != watcherId; })) << "the watcher asked and ended";
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));

    HWND hReadme = run.ReadmeDialog();
    ASSERT_TRUE(hReadme) << "the readme comes after the pass";
    EXPECT_EQ("Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n", ItemText(hReadme, IDC_README_EDIT));
    EXPECT_TRUE(ItemVisible(hDlg, IDC_MESSAGE)) << "the pass had ended when the readme came";
    EXPECT_FALSE(ItemVisible(hDlg, IDC_INSTALLING));
    EXPECT_EQ(kInUseOutcome, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("&Install", ItemText(hDlg, IDOK));
    EXPECT_FALSE(FindMessageBox(run.Id(), kBoxCaption));
    ASSERT_TRUE(ClickToClose(hReadme, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
    Escape(hDlg);
    EXPECT_TRUE(run.Ended(10000));
}

namespace {
// Keys are handled in turn: once Space, pressed after other keys, shows the
// box's button pushed, the box has handled all of them and is still there.
bool StillThereAfterTheKeys(HWND hBox) {
    SendKey(VK_SPACE);
    return WaitUntil([&] { return (SendMessageA(GetDlgItem(hBox, IDOK), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; });
}
}  // namespace

// Holding Enter through a pass with two failing files once closed both boxes
// by the key's repeats before anyone could read them. A held key presses a
// box at most once, and a fresh press, of Enter or of Space, still does.
TEST(EndToEndPass, AHeldKeyAnswersNoFailureBox) {
    TempFolder package, engines;
    TestEdition edition(engines);
    const std::string first = engines / "lb\\Actions\\archive.dll";
    const std::string second = engines / "lb\\Restrictions\\sender.dll";
    HeldFile heldFirst(first, "archive v1"), heldSecond(second, "sender v1");
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    BringToFront(hDlg);
    SendKey(VK_RETURN);  // presses "&Install" and stays down
    HWND hFirstBox = WaitForFailureBox(run.Id());
    ASSERT_TRUE(hFirstBox);
    EXPECT_EQ(0u, ItemText(hFirstBox, 0xFFFF).find("It was not possible to copy file to " + first));
    HoldKey(VK_RETURN, 20);
    TypeKey(VK_RETURN);  // let go, and pressed again
    HWND hSecondBox = NULL;
    ASSERT_TRUE(WaitUntil([&] {
        hSecondBox = FindMessageBox(run.Id(), kBoxCaption);
        return hSecondBox && hSecondBox != hFirstBox;
    })) << "the fresh press closed the first box";
    ASSERT_TRUE(StillThereAfterTheKeys(hSecondBox)) << "no repeat closed the second box";
    EXPECT_FALSE(IsWindow(hFirstBox));
    EXPECT_EQ(0u, ItemText(hSecondBox, 0xFFFF).find("It was not possible to copy file to " + second))
        << "the first pass's second box, not a new pass's first";

    SendKey(VK_SPACE, KEYEVENTF_KEYUP);
    ASSERT_TRUE(ButtonReads(hDlg, "&Install")) << "Space closed the second box";
    EXPECT_EQ(kInUseOutcome, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_FALSE(FindMessageBox(run.Id(), kBoxCaption));
    Escape(hDlg);
    EXPECT_TRUE(run.Ended(10000));
}
