// The real setup.exe taken to monitors of other DPIs, as Windows takes it
// there, and sent the DPI messages another program can forge.
#include <gtest/gtest.h>

#include <memory>

#include "DialogDriver.h"
#include "DpiStandIn.h"
#include "InstallFixture.h"
#include "ScreenPixels.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// The scroll bar of the readme's text, in the dialog's client area: its width
// is a system metric, which Wine keeps at the DPI the program started with
// and Windows gives the window's DPI. Empty in a dialog without one.
RECT ScrollBarArea(HWND hDlg) {
    RECT area = {0, 0, 0, 0};
    HWND hEdit = GetDlgItem(hDlg, IDC_README_EDIT);
    if (!hEdit)
        return area;
    RECT window, client;
    GetWindowRect(hEdit, &window);
    MapWindowPoints(NULL, hDlg, reinterpret_cast<POINT*>(&window), 2);
    GetClientRect(hEdit, &client);
    MapWindowPoints(hEdit, hDlg, reinterpret_cast<POINT*>(&client), 2);
    return {client.right, window.top, window.right, window.bottom};
}

// Where two pictures differ, leaving out an area: empty when they are the
// same, pixel for pixel.
std::string Differences(const Pixels& shown, const Pixels& expected, const RECT& leftOut) {
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height())
        return "the client area is " + std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()) +
               ", not " + std::to_string(expected.Width()) + "x" + std::to_string(expected.Height());
    int count = 0;
    std::string first;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            POINT at = {x, y};
            if (!PtInRect(&leftOut, at) && shown.At(x, y) != expected.At(x, y) && count++ == 0)
                first = " pixels differ, the first at " + std::to_string(x) + "," + std::to_string(y);
        }
    return count ? std::to_string(count) + first : "";
}

// The dialog's client area as the screen shows it once it has settled, the
// dialog in front of every other window: painted anew, twice the same.
Pixels SettledClient(HWND hDlg) {
    SetCursorPos(0, 0);  // the pointer away from the dialog
    BringToFront(hDlg);
    const RECT nothing = {0, 0, 0, 0};
    Pixels last, now;
    WaitUntil([&] {
        RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        now = CaptureWhenDrawn(hDlg, InkOn(GetSysColor(COLOR_BTNFACE)));
        bool same = last.Width() > 0 && Differences(now, last, nothing).empty();
        last = now;
        return same;
    });
    return now;
}

// The rectangle Windows suggests for the window at the new DPI, where the
// dialog's template fills a client area as large as that of a fresh start
// there. Wine keeps the frame of the DPI the program started with, so here
// that frame stays around the client area.
RECT SuggestedFor(HWND hDlg, const Pixels& freshClient) {
    RECT window, client;
    GetWindowRect(hDlg, &window);
    GetClientRect(hDlg, &client);
    return {window.left, window.top, window.right - client.right + freshClient.Width(),
            window.bottom - client.bottom + freshClient.Height()};
}

// The control of the thread that has the focus.
HWND FocusOf(DWORD threadId) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(threadId, &info);
    return info.hwndFocus;
}

// A run of setup.exe started at a DPI with one of its dialogs on the screen:
// the setup dialog at the success outcome, or the readme with the focus on
// "&Continue" (a caret that blinks in the text would differ from picture to
// picture).
struct DialogAtDpi {
    DialogAtDpi(UINT startDpi, bool readme) : dpi(startDpi) {
        ScreenDpiSetting setting(dpi);
        run.reset(new SetupRun(package, readme));
        hSetup = run->SetupDialog();  // the program has read the DPI by now
        if (!hSetup)
            return;
        if (readme) {
            HWND hReadme = run->ReadmeDialog();
            if (!hReadme)
                return;
            HWND hContinue = GetDlgItem(hReadme, IDOK);
            PostMessageA(hReadme, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hContinue), TRUE);
            if (WaitUntil([&] { return FocusOf(run->ThreadId()) == hContinue; }))
                hDlg = hReadme;
            return;
        }
        Click(hSetup, IDOK);
        // The pass has ended once the outcome shows and the button has the focus again.
        if (ButtonReads(hSetup, "&Finish") && WaitUntil([&] {
                return ItemText(hSetup, IDC_MESSAGE) == kSuccessText &&
                       FocusOf(run->ThreadId()) == GetDlgItem(hSetup, IDOK);
            }))
            hDlg = hSetup;
    }
    ~DialogAtDpi() {
        if (hDlg && hDlg != hSetup)
            ClickToClose(hDlg, IDOK);
        if (hSetup)
            PostMessageA(hSetup, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run->Ended(10000)) << "the program ends";
    }
    UINT dpi;
    TempFolder package;
    std::unique_ptr<SetupRun> run;
    HWND hSetup = NULL;
    HWND hDlg = NULL;  // the dialog to move; null when it did not come
};
}  // namespace

// Started at 144 DPI and moved to 96, the title once wrapped and was cut,
// the buttons kept their old font; moved back, every control came a pixel
// off. Each move must give what a fresh start at that DPI shows, however
// many moves came before.
TEST(EndToEnd, AMoveToAnotherDpiLooksAsAFreshStartThere) {
    TempFolder engines;
    TestEdition lb(engines);
    for (const char* dialog : {"setup-dialog", "readme"}) {
        SCOPED_TRACE(dialog);
        const bool readme = dialog == std::string("readme");
        const UINT startDpis[] = {144, 96};
        std::unique_ptr<DialogAtDpi> runs[2];
        Pixels fresh[2];
        std::unique_ptr<WindowDpiStandIn> monitors[2];
        RECT scrollBars[2];
        // Each fresh start is taken before the next one comes up over it.
        for (int i = 0; i < 2; ++i) {
            runs[i].reset(new DialogAtDpi(startDpis[i], readme));
            ASSERT_TRUE(runs[i]->hDlg) << startDpis[i];
            fresh[i] = SettledClient(runs[i]->hDlg);
            scrollBars[i] = ScrollBarArea(runs[i]->hDlg);
            monitors[i].reset(new WindowDpiStandIn(runs[i]->run->Id(), startDpis[i]));
            ASSERT_TRUE(monitors[i]->Made());
        }
        const struct {
            int run;   // which run moves
            int like;  // the fresh start it must look like
        } moves[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 0}};  // there, back, and there once more
        for (size_t m = 0; m < sizeof(moves) / sizeof(moves[0]); ++m) {
            DialogAtDpi& moving = *runs[moves[m].run];
            UINT to = startDpis[moves[m].like];
            std::string step = std::to_string(moving.dpi) + "-to-" + std::to_string(to);
            SCOPED_TRACE("started at " + std::to_string(moving.dpi) + ", moved to " + std::to_string(to));
            monitors[moves[m].run]->Answer(to);
            SendDpiChanged(moving.hDlg, to, SuggestedFor(moving.hDlg, fresh[moves[m].like]));
            RECT leftOut, moved = ScrollBarArea(moving.hDlg);
            UnionRect(&leftOut, &moved, &scrollBars[moves[m].like]);
            std::string differences = Differences(SettledClient(moving.hDlg), fresh[moves[m].like], leftOut);
            EXPECT_EQ("", differences);
            if (!differences.empty())
                SaveScreenshot(moving.hDlg, "dpi-move-unlike-a-fresh-start-" + std::to_string(m) + "-" + dialog);
            if (m < 2)  // the first move of each run
                SaveScreenshot(moving.hDlg, "dpi-move-" + step + "-" + dialog);
        }
    }
}

namespace {
// The places of the dialog and of each of its controls on the screen.
std::vector<RECT> Layout(HWND hDlg) {
    std::vector<RECT> rects(1);
    GetWindowRect(hDlg, &rects[0]);
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        rects.emplace_back();
        GetWindowRect(hChild, &rects.back());
    }
    return rects;
}

bool SameLayout(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!EqualRect(&a[i], &b[i]))
            return false;
    return true;
}
}  // namespace

// Another program posted WM_DPICHANGED with a made-up pointer, and the program
// crashed reading it; a DPI of 0 or 0x7fff shrank every control or moved it
// off the window. Only a change to the DPI the system gives the window, one
// that Windows uses, moves anything.
TEST(EndToEnd, ForgedDpiMessagesLeaveTheDialogAsItWas) {
    HDC hScreen = GetDC(NULL);
    const int screenDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(NULL, hScreen);
    const int otherDpi = screenDpi == 144 ? 96 : 144;
    const LPARAM kNowhere = 0x14;
    const struct {
        const char* what;
        int systemSays;  // 0: the system's own answer
        WORD dpiX, dpiY;
    } forgeries[] = {
        {"a DPI the window does not have", 0, WORD(otherDpi), WORD(otherDpi)},
        {"no DPI", 0, 0, 0},
        {"the largest DPI", 0, 0x7fff, 0x7fff},
        {"the DPI the layout is made for", 0, WORD(screenDpi), WORD(screenDpi)},
        {"a DPI beyond Windows' scales, even where the system says so", 0x7fff, 0x7fff, 0x7fff},
        {"a DPI the system gives down but not across", otherDpi, WORD(screenDpi), WORD(otherDpi)},
    };
    BrowserRecorder browser;
    TempFolder package;
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    const std::vector<RECT> before = Layout(hDlg);
    // Each press of the button after a forgery shows that the forgery has
    // been handled: "&Install" finds no engine, "&Engine" opens its page.
    const char* next[] = {"&Engine", "&Install"};
    int presses = 0;
    for (const auto& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        std::unique_ptr<WindowDpiStandIn> monitor;
        if (forgery.systemSays) {
            monitor.reset(new WindowDpiStandIn(run.Id(), forgery.systemSays));
            ASSERT_TRUE(monitor->Made());
        }
        ASSERT_TRUE(PostMessageA(hDlg, WM_DPICHANGED, MAKEWPARAM(forgery.dpiX, forgery.dpiY), kNowhere));
        PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(ButtonReads(hDlg, next[presses++ % 2])) << "the program runs on";
        EXPECT_TRUE(SameLayout(before, Layout(hDlg))) << "the dialog and every control where they were";
    }
    // The same forgeries while a pass runs: it pumps messages between files.
    TempFolder engines;
    TestEdition lb(engines);
    if (presses % 2)
        PostMessageA(hDlg, WM_COMMAND, IDOK, 0);  // back to "&Install"
    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    PostMessageA(hDlg, kInstallMessage, 0, 0);
    for (const auto& forgery : forgeries)
        PostMessageA(hDlg, WM_DPICHANGED, MAKEWPARAM(forgery.dpiX, forgery.dpiY), kNowhere);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish")) << "the pass ends";
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("forward v2", Content(engines / "lb\\Actions\\mail\\forward.dll"));
    EXPECT_EQ("sender v2", Content(engines / "lb\\Restrictions\\sender.dll"));
    EXPECT_TRUE(SameLayout(before, Layout(hDlg))) << "the dialog and every control where they were";
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}
