// The real setup.exe, started in the end-to-end prefix beside a package and
// driven from outside as a user would: find its dialogs, read them, press
// their buttons, close its message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DialogDriver.h"
#include "DpiStandIn.h"
#include "FileSystemSupport.h"
#include "InstallFixture.h"
#include "ScreenPixels.h"
#include "SetupRun.h"
#include "platform/Gdi.h"
#include "resource.h"

using namespace testing_support;
TEST(EndToEnd, NoEngineThenDownloadThenInstallIntoEveryEditionThenFinish) {
    BrowserRecorder browser;
    TempFolder package, engines;
    SetupRun run(package, true);
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    ASSERT_TRUE(ContinuePastReadme(run));
    SaveScreenshot(hDlg, "1-setup-dialog");

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Engine"));
    EXPECT_EQ(kNoEngineText, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "3-no-engine");

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(kAfterDownloadText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ(std::vector<std::string>{kDownloadAddress}, browser.WaitForAddresses(1));
    SaveScreenshot(hDlg, "4-after-download");

    // The user installs the engine: two editions, each with both folders.
    TestEdition lb(engines);
    TestEdition dn(2, engines / "dn\\", engines / "dn\\Actions\\", engines / "dn\\Restrictions");
    WriteFile(engines / "lb\\Actions\\archive.dll", "archive v1");
    SetFileAttributesA((engines / "lb\\Actions\\archive.dll").c_str(), FILE_ATTRIBUTE_READONLY);

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "7-success");

    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000)) << "Finish ends the program";
    for (const char* edition : {"lb", "dn"}) {
        std::string root = engines / edition;
        EXPECT_EQ("forward v2", Content(root + "\\Actions\\mail\\forward.dll")) << edition;
        EXPECT_EQ("archive v2", Content(root + "\\Actions\\archive.dll")) << edition;
        EXPECT_EQ("sender v2", Content(root + "\\Restrictions\\sender.dll")) << edition;
    }
    SetFileAttributesA((engines / "lb\\Actions\\archive.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace {
// An edition whose restriction the mail client holds open until Release.
struct HeldRestriction {
    TempFolder engines;
    TestEdition lb{engines};
    std::string busy = engines / "lb\\Restrictions\\sender.dll";
    HeldFile file{busy, "sender v1"};
};
}  // namespace

TEST(EndToEnd, AFileInUseIsReportedAndTheRetrySucceedsOnceReleased) {
    TempFolder package;
    HeldRestriction held;
    const TempFolder& engines = held.engines;
    const std::string& busy = held.busy;
    ASSERT_TRUE(held.file.Held());

    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    HWND hBox = ClickForFailureBox(run, hDlg);
    ASSERT_TRUE(hBox);
    SaveScreenshot(hBox, "5-file-in-use-box");
    std::string text = CloseMessageBox(hBox);
    EXPECT_EQ(0u, text.find("It was not possible to copy file to " + busy + "\r\n\r\nerror: ")) << text;
    EXPECT_EQ(" (0x20)", text.substr(text.size() - 7));

    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(kInUseText, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "6-file-in-use");
    EXPECT_EQ("forward v2", Content(engines / "lb\\Actions\\mail\\forward.dll")) << "the other files were copied";

    held.file.Release();  // the user closed the mail client
    EXPECT_EQ("sender v1", Content(busy)) << "the file in use was left as it was";
    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("sender v2", Content(busy));
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, WithoutAReadmeNoReadmeDialogComes) {
    TempFolder package;
    DialogEvents events;
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    // The readme dialog runs and ends before it is ever shown.
    std::vector<DialogEvents::Dialog> dialogs;
    EXPECT_TRUE(WaitUntil([&] {
        dialogs = events.Dialogs(run.Id());
        return dialogs.size() >= 2 && dialogs[1].destroyed;
    }));
    ASSERT_EQ(2u, dialogs.size());
    EXPECT_EQ(hDlg, dialogs[0].hWnd);
    EXPECT_FALSE(dialogs[1].shown) << "no readme dialog on the screen";
    EXPECT_TRUE(IsWindowEnabled(hDlg));
    PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(run.Ended(10000)) << "closing the dialog ends the program";
}

namespace {
// The window that has the keyboard focus in the thread.
HWND FocusOf(DWORD threadId) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(threadId, &info);
    return info.hwndFocus;
}

// Starts setup.exe beside a package with a readme and, once the readme is on
// the screen over the setup dialog, hands the run and both dialogs to the body.
void WithReadmeOnScreen(const std::function<void(const SetupRun& run, HWND hDlg, HWND hReadme)>& body) {
    TempFolder package;
    SetupRun run(package, true);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    HWND hReadme = run.ReadmeDialog();
    ASSERT_TRUE(hReadme);
    body(run, hDlg, hReadme);
}
}  // namespace

TEST(EndToEnd, TheReadmeComesFirstAndContinueReturnsToSetup) {
    WithReadmeOnScreen([&](const SetupRun& run, HWND hDlg, HWND hReadme) {
        EXPECT_EQ("Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n", ItemText(hReadme, IDC_README_EDIT));
        EXPECT_EQ(hDlg, GetWindow(hReadme, GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(hDlg)) << "the setup dialog waits for the readme";
        // The keyboard is in the text, the caret at its start, nothing selected.
        HWND hText = GetDlgItem(hReadme, IDC_README_EDIT);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(run.ThreadId()) == hText; }, 3000))
            << "the focus is on " << WindowText(FocusOf(run.ThreadId()));
        EXPECT_EQ(0, SendMessageA(hText, EM_GETSEL, 0, 0));
        SaveScreenshot(hReadme, "2-readme");

        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
        EXPECT_EQ("&Install", ItemText(hDlg, IDOK));
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    });
}

namespace {
// What the program's labels should draw with at a DPI: the stock GUI font at
// the label's height.
struct DpiCase {
    DWORD dpi;
    LONG labelHeight;
};
const DpiCase kDpiCases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};

struct DrawnHeights {
    int setupLink = 0, readmeLink = 0, readmeText = 0, message = 0;
};

const COLORREF kLinkBlue = RGB(0, 0, 255);
const COLORREF kMessageNavy = RGB(0, 0, 128);

void LabelFont(CFont& font, LONG height, bool underline) {
    LOGFONTA lf = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfHeight = height;
    lf.lfUnderline = underline ? 1 : 0;
    font.CreateFromLogFont(&lf);
}

// The link shows its whole text in the underlined label font, with a line
// under it from end to end; returns the height of its letters.
int CheckLink(HWND hDlg, const DpiCase& c, const char* where) {
    SCOPED_TRACE(where);
    HWND hLink = GetDlgItem(hDlg, IDC_LINK);
    const InkTest blue = InkOf(kLinkBlue);
    Pixels shown = CaptureWhenDrawn(hLink, blue);
    InkBox box = FindInk(shown, blue);
    EXPECT_FALSE(box.Empty());
    UnderlineFit fit = FitOfUnderline(shown, blue);
    EXPECT_TRUE(fit.found) << "a line of link colour under the text";
    EXPECT_LE(abs(fit.startsBefore), 2) << "the underline starts with the text";
    EXPECT_LE(abs(fit.endsAfter), 2) << "the underline ends with the text";

    CFont font;
    LabelFont(font, c.labelHeight, true);
    Pixels expected = DrawnText(ItemText(hDlg, IDC_LINK), font, kLinkBlue, GetSysColor(COLOR_BTNFACE), 1000, 200,
                                DT_LEFT | DT_NOCLIP);
    InkBox whole = FindInk(expected, blue);
    EXPECT_EQ(whole.Width(), box.Width()) << "nothing cut";
    EXPECT_EQ(whole.Height(), box.Height()) << "nothing cut";
    return FirstLineHeight(shown, blue);
}

// The outcome text draws in the label's own font, wrapped and centred as the
// label lays it out.
int CheckMessage(HWND hDlg, const DpiCase& c) {
    HWND hMessage = GetDlgItem(hDlg, IDC_MESSAGE);
    const InkTest navy = InkOf(kMessageNavy);
    Pixels shown = CaptureWhenDrawn(hMessage, navy);
    CFont font;
    LabelFont(font, c.labelHeight, false);
    auto drawn = [&](int height) {
        return DrawnText(ItemText(hDlg, IDC_MESSAGE), font, kMessageNavy, GetSysColor(COLOR_BTNFACE), shown.Width(),
                         height, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
    };
    Pixels expected = drawn(shown.Height());
    int ink = InkCount(expected, navy);
    EXPECT_GT(ink, 100);
    EXPECT_LE(InkDifference(shown, expected, navy) * 20, ink) << "drawn in the label's font";
    EXPECT_EQ(InkCount(drawn(shown.Height() * 3), navy), ink) << "every line fits the label";
    return FirstLineHeight(shown, navy);
}

// The readme's first line, leaving out the caret at its start. Measured once
// the edit shows its page: white below its three short lines, which nothing
// else on the screen covers (a window just shown may hold other pixels for a
// moment, and another window may lie over it).
int ReadmeTextHeight(HWND hReadme) {
    HWND hEdit = GetDlgItem(hReadme, IDC_README_EDIT);
    const InkTest text = InkOn(RGB(255, 255, 255));
    auto inkInLowerHalf = [&](const Pixels& pixels) {
        int ink = 0;
        for (int y = pixels.Height() / 2; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                ink += text(pixels.At(x, y)) ? 1 : 0;
        return ink;
    };
    Pixels shown;
    WaitUntil(
        [&] {
            BringToFront(hReadme);
            shown = CaptureWhenDrawn(hEdit, text, BesideCaret);
            return inkInLowerHalf(shown) == 0;
        },
        10000, 100);
    EXPECT_EQ(0, inkInLowerHalf(shown)) << "the readme's page is white below its text";
    return FirstLineHeight(BesideCaret(shown), text);
}

bool InsideWorkArea(HWND hWnd) {
    RECT rect, area;
    GetWindowRect(hWnd, &rect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return rect.left >= area.left && rect.top >= area.top;
}

// One run of setup.exe through every state of its dialogs at one DPI: a
// screenshot of each, the labels and the readme measured on the way.
void WalkEveryState(const DpiCase& c, DrawnHeights* heights) {
    ScreenDpiSetting setting(c.dpi);
    TempFolder package;
    SetupRun run(package, true);
    WalkUserPath(run, [&](PathState state, HWND hWnd) {
        switch (state) {
        case PathState::Started:
            return;
        case PathState::Readme:
            EXPECT_TRUE(InsideWorkArea(hWnd));
            heights->readmeText = ReadmeTextHeight(hWnd);
            heights->readmeLink = CheckLink(hWnd, c, "readme link");
            break;
        case PathState::Setup:
            EXPECT_TRUE(InsideWorkArea(hWnd));
            heights->setupLink = CheckLink(hWnd, c, "setup link");
            break;
        case PathState::NoEngine:
            heights->message = CheckMessage(hWnd, c);
            break;
        case PathState::FileInUseBox:
            break;
        default:
            CheckMessage(hWnd, c);
        }
        SaveScreenshot(hWnd, "dpi" + std::to_string(c.dpi) + "-" + StateName(state));
    });
}
}  // namespace

TEST(EndToEnd, EveryStateAtEveryDpiDrawsItsTextToScale) {
    DrawnHeights at96, at144;
    for (const DpiCase& c : kDpiCases) {
        SCOPED_TRACE(c.dpi);
        DrawnHeights heights;
        WalkEveryState(c, &heights);
        if (c.dpi == 96)
            at96 = heights;
        if (c.dpi == 144)
            at144 = heights;
    }
    const struct {
        const char* what;
        int at96, at144;
    } texts[] = {{"setup link", at96.setupLink, at144.setupLink},
                 {"readme link", at96.readmeLink, at144.readmeLink},
                 {"message label", at96.message, at144.message},
                 {"readme text", at96.readmeText, at144.readmeText}};
    for (const auto& t : texts) {
        ASSERT_GT(t.at96, 0) << t.what;
        EXPECT_NEAR(1.5, static_cast<double>(t.at144) / t.at96, 0.15) << t.what << ": " << t.at96 << " px at 96 DPI, "
                                                                     << t.at144 << " px at 144 DPI";
    }
}

TEST(EndToEnd, APackageInAFolderOutsideTheCodePageIsFoundAndInstalled) {
    // A Cyrillic folder on a Western system once turned into "?????": no
    // readme, nothing copied, and "installed successfully".
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the Western code page 1252, which lacks characters of the names below";
    TempFolder temp, engines;
    TestEdition lb(engines);
    SetupRun run(Widen(temp.Path()) + L"\x041f\x0430\x043a\x0435\x0442\\", true);
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    ASSERT_TRUE(ContinuePastReadme(run)) << "the readme beside the program is shown";

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("forward v2", Content(engines / "lb\\Actions\\mail\\forward.dll"));
    EXPECT_EQ("sender v2", Content(engines / "lb\\Restrictions\\sender.dll"));
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, APackageTooDeepToListIsAFailureAndNeverSuccess) {
    // The package folder fits, its listing pattern "actions\*.*" does not.
    TempFolder temp, engines;
    TestEdition lb(engines);
    std::string package = temp.Path();
    while (package.size() < MAX_PATH - 11)
        package += std::string(std::min<size_t>(60, MAX_PATH - 12 - package.size()), 'p') + "\\";
    ASSERT_EQ(static_cast<size_t>(MAX_PATH - 11), package.size());
    SetupRun run(Widen(package), false);
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);

    HWND hBox = ClickForFailureBox(run, hDlg);
    ASSERT_TRUE(hBox);
    std::string text = CloseMessageBox(hBox);
    EXPECT_EQ(0u, text.find("It was not possible to read folder " + package + "actions\\\r\n\r\nerror: ")) << text;
    EXPECT_EQ(" (0xce)", text.substr(text.size() - 7));

    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(kCopyErrorText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_FALSE(FileExists(engines / "lb\\Actions\\archive.dll"));
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, ALinkLoopAndAnEditionInsideThePackageAreCopiedOnce) {
    // A link loop once copied 41 nested levels, an edition inside the
    // package's own tree copied the tree into itself; both said success.
    TempFolder package, engines;
    const std::string inside = package / "actions\\edition\\";
    TestEdition lb(0, inside, inside + "Actions", engines / "lb\\Restrictions");
    SetupRun run(package, false);
    UnixLink loop(package / "actions", "loop", ".");
    ASSERT_TRUE(loop.Made());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("forward v2", Content(inside + "Actions\\mail\\forward.dll"));
    EXPECT_EQ("sender v2", Content(engines / "lb\\Restrictions\\sender.dll"));
    EXPECT_FALSE(FolderExists(inside + "Actions\\loop")) << "the loop is not followed round";
    EXPECT_FALSE(FolderExists(inside + "Actions\\edition\\Actions")) << "no copy of the target inside itself";
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, AHugeReadmeShowsItsHeadAndTheProgramKeepsAnswering) {
    const size_t kFileBytes = 32 * 1024 * 1024;
    std::string lines;
    for (int i = 0; lines.size() < kFileBytes; ++i)
        lines += "A line of a very long readme, numbered so that no two look alike: " + std::to_string(i) + "\r\n";
    // The first 256 KiB, up to and with the last line end in them, and a
    // line that says where the rest is.
    std::string linesHead = lines.substr(0, 256 * 1024);
    linesHead = linesHead.substr(0, linesHead.rfind('\n') + 1) + "[... the rest of the text is in readme.txt]";
    // The same lines ended by CR alone, as old Mac files are: shown with CR LF.
    std::string crLines, crLinesHead;
    for (char c : lines)
        if (c != '\n')
            crLines += c;
    for (char c : crLines.substr(0, crLines.rfind('\r', 256 * 1024 - 1) + 1))
        crLinesHead += c == '\r' ? std::string("\r\n") : std::string(1, c);
    crLinesHead += "[... the rest of the text is in readme.txt]";
    const struct {
        const char* what;
        std::string content, shown;
    } cases[] = {
        {"many lines", lines, linesHead},
        // 300,000 bare CRs once held the program for 53 seconds.
        {"many lines that end in CR alone", crLines, crLinesHead},
        // Wrapping 256 KiB of one paragraph once held the program for minutes.
        {"one endless line", std::string(kFileBytes, 'x'),
         std::string(16 * 1024, 'x') + " [... the rest of this line is in readme.txt]\r\n"
                                      "[... the rest of the text is in readme.txt]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder package;
        WriteFile(package / "readme.txt", c.content);
        SetupRun run(package, false);
        HWND hDlg = run.SetupDialog();
        ASSERT_TRUE(hDlg);
        HWND hReadme = run.ReadmeDialog();
        ASSERT_TRUE(hReadme) << "the readme comes, however large the file";
        std::string shown = ItemText(hReadme, IDC_README_EDIT);
        EXPECT_EQ(c.shown.size(), shown.size());
        EXPECT_TRUE(c.shown == shown) << "the head of the file";
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(hDlg, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
            << "the setup dialog answers";

        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    }
}

namespace {
struct ReadmeSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectReadme(HWND hWnd, LPARAM lParam) {
    ReadmeSearch* pSearch = reinterpret_cast<ReadmeSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hWnd, &owner);
    if (owner == pSearch->processId && IsWindowVisible(hWnd) && GetDlgItem(hWnd, IDC_README_EDIT) &&
        WindowText(hWnd) == kDialogTitle)
        pSearch->found.push_back(hWnd);
    return TRUE;
}

// The readme dialogs of the process on the screen.
std::vector<HWND> ReadmeDialogs(DWORD processId) {
    ReadmeSearch search = {processId, {}};
    EnumWindows(&CollectReadme, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PostReadmeRequests(HWND hDlg, int n) {
    for (int i = 0; i < n; ++i)
        PostMessageA(hDlg, kShowReadmeMessage, 0, 0);
}
}  // namespace

// Any program can post the readme request: 3,000 of them once opened readme
// dialogs inside each other until the stack ran out. Posted messages are
// handled in turn, so the install request posted after them shows, once its
// outcome is on the screen, that every one of them has been handled.
TEST(EndToEnd, TheReadmeIsShownOncePerRunHoweverOftenItIsAskedFor) {
    WithReadmeOnScreen([&](const SetupRun& run, HWND hDlg, HWND hReadme) {
        PostReadmeRequests(hDlg, 3000);  // while the readme is open
        PostMessageA(hDlg, kInstallMessage, 0, 0);
        ASSERT_TRUE(ButtonReads(hDlg, "&Engine"));
        EXPECT_EQ(std::vector<HWND>{hReadme}, ReadmeDialogs(run.Id()));
        ASSERT_TRUE(ClickToClose(hReadme, IDOK));

        TempFolder engines;
        TestEdition lb(engines);
        PostMessageA(hDlg, kInstallMessage, 0, 0);
        PostReadmeRequests(hDlg, 3000);  // after it, and during a pass
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
        EXPECT_TRUE(ReadmeDialogs(run.Id()).empty());
        EXPECT_FALSE(run.Ended(0)) << "the program still runs";
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    });
}

// Holding Enter down once pressed the button again with every repeat of the
// key: 45 download pages, or "&Finish" pressed before the outcome could be
// read, or "&Install" pressed by the Enter that closed the readme. A click on
// the home page link after the key is let go is handled after every repeat:
// once its page has opened, the dialog shows what one press did.
TEST(EndToEnd, AKeyHeldDownPressesOnce) {
    const struct {
        const char* what;
        bool readme, engine;
        const char* caption;
        const char* text;  // null: the message label is still hidden
    } rows[] = {
        {"no engine", false, false, "&Engine", kNoEngineText},
        {"an engine", false, true, "&Finish", kSuccessText},
        {"the readme closed", true, false, "&Install", NULL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BrowserRecorder browser;
        TempFolder package, engines;
        std::unique_ptr<TestEdition> edition;
        if (row.engine)
            edition.reset(new TestEdition(engines));
        SetupRun run(package, row.readme);
        HWND hDlg = run.SetupDialog();
        ASSERT_TRUE(hDlg);
        HWND hTarget = hDlg;
        if (row.readme) {
            hTarget = run.ReadmeDialog();
            ASSERT_TRUE(hTarget);
        }
        BringToFront(hTarget);
        HoldKey(VK_RETURN, 40);
        Click(hDlg, IDC_LINK);
        ASSERT_TRUE(WaitUntil([&] {
            std::vector<std::string> opened = browser.Addresses();
            return std::find(opened.begin(), opened.end(), kHomePage) != opened.end();
        }, 15000));
        EXPECT_EQ(std::vector<std::string>{kHomePage}, browser.Addresses());
        EXPECT_FALSE(run.Ended(0)) << "the program still runs";
        EXPECT_EQ(row.caption, ItemText(hDlg, IDOK)) << ItemText(hDlg, IDC_MESSAGE);
        if (row.text)
            EXPECT_EQ(row.text, ItemText(hDlg, IDC_MESSAGE));
        else
            EXPECT_FALSE(ItemVisible(hDlg, IDC_MESSAGE)) << "no pass has run";
        EXPECT_TRUE(ReadmeDialogs(run.Id()).empty());
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    }
}

namespace {
// While it lives, the prefix opens https addresses with the opener probe,
// which writes down each address and the process that started it.
class OpenerRecorder {
public:
    struct Opened {
        std::string address, parent;
    };

    OpenerRecorder() : m_log(ModuleFolder() + "opener.log") {
        DeleteFileA(m_log.c_str());
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\https\\shell\\open\\command", 0, NULL, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, NULL, &m_hKey, NULL);
        char previous[1024] = "";
        DWORD size = sizeof(previous);
        if (RegQueryValueExA(m_hKey, NULL, NULL, NULL, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS)
            m_previous = previous;
        Set("\"" + ModuleFolder() + "opener_probe.exe\" \"" + m_log + "\" \"%1\"");
    }
    ~OpenerRecorder() {
        Set(m_previous);
        RegCloseKey(m_hKey);
    }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    std::vector<Opened> WaitFor(size_t n) {
        std::vector<Opened> opened;
        WaitUntil([&] { return (opened = Read()).size() >= n; }, 15000);
        return opened;
    }

private:
    void Set(const std::string& command) {
        RegSetValueExA(m_hKey, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
    }
    std::vector<Opened> Read() const {
        std::vector<Opened> opened;
        std::string content;
        ReadFile(m_log, &content);
        size_t start = 0;
        for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = content.substr(start, end - start);
            size_t space = line.find(' ');
            size_t next = line.find(' ', space + 1);
            opened.push_back({line.substr(0, space), line.substr(space + 1, next - space - 1)});
        }
        return opened;
    }

    std::string m_log, m_previous;
    HKEY m_hKey = NULL;
};

// Opens a page from every place that opens one, in this order: the readme's
// link, the setup dialog's link, "&Engine". waitFor(n) waits until the n-th
// page has been opened.
void OpenEveryPage(const std::function<void(size_t)>& waitFor) {
    WithReadmeOnScreen([&](const SetupRun& run, HWND hDlg, HWND hReadme) {
        Click(hReadme, IDC_LINK);
        waitFor(1);
        ASSERT_TRUE(ClickToClose(hReadme, IDOK));
        Click(hDlg, IDC_LINK);
        waitFor(2);
        Click(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Engine"));
        Click(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        waitFor(3);
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    });
}
}  // namespace

// The program runs elevated; the pages it opens must not: the desktop shell
// opens them, as the user who started the program. (Here Wine gives every
// process, the shell too, a full administrator's token: what can be seen is
// that the shell's process, not setup.exe, starts what opens the page.)
TEST(EndToEnd, EveryPageOpensInTheBrowserThroughTheDesktopShell) {
    BrowserRecorder browser;
    OpenEveryPage([&](size_t n) { browser.WaitForAddresses(n); });
    EXPECT_EQ((std::vector<std::string>{kHomePage, kHomePage, kDownloadAddress}), browser.Addresses());

    OpenerRecorder opener;
    OpenEveryPage([&](size_t n) { opener.WaitFor(n); });
    std::vector<OpenerRecorder::Opened> opened = opener.WaitFor(3);
    ASSERT_EQ(3u, opened.size());
    const char* expected[] = {"https://vantrellis.com", "https://vantrellis.com", kDownloadAddress};
    for (size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(expected[i], opened[i].address) << i;
        EXPECT_EQ("explorer.exe", opened[i].parent) << opened[i].address << ": opened by the desktop shell";
    }
}

// Enter goes down on "&Install" and comes up in the failure box that the pass
// opened: the next press of Enter is a press again, and retries.
TEST(EndToEnd, EnterLetGoInABoxStillPressesTheButtonNextTime) {
    TempFolder package;
    HeldRestriction held;
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    BringToFront(hDlg);
    SendKey(VK_RETURN);
    HWND hBox = WaitForFailureBox(run.Id());
    ASSERT_TRUE(hBox);
    BringToFront(hBox);
    SendKey(VK_RETURN, KEYEVENTF_KEYUP);
    // The box is closed with its OK button once it has taken the key-up.
    ASSERT_TRUE(WaitUntil([] { return !(GetAsyncKeyState(VK_RETURN) & 0x8000); }));
    CloseMessageBox(hBox);
    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(kInUseText, ItemText(hDlg, IDC_MESSAGE));

    held.file.Release();
    BringToFront(hDlg);
    TypeKey(VK_RETURN);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ("sender v2", Content(held.busy));
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run.Ended(10000));
}
