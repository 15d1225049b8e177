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
// The dialog's client area as the screen shows it once it has settled, the
// dialog in front of every other window.
Pixels SettledClient(HWND hDlg) {
    BringToFront(hDlg);
    return CaptureWhenDrawn(hDlg, InkOn(GetSysColor(COLOR_BTNFACE)));
}

// Where two pictures differ: empty when they are the same, pixel for pixel.
std::string Differences(const Pixels& shown, const Pixels& expected) {
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height())
        return "the client area is " + std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()) +
               ", not " + std::to_string(expected.Width()) + "x" + std::to_string(expected.Height());
    int count = 0;
    std::string first;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (shown.At(x, y) != expected.At(x, y) && count++ == 0)
                first = " pixels differ, the first at " + std::to_string(x) + "," + std::to_string(y);
    return count ? std::to_string(count) + first : "";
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

// A run of setup.exe started at a DPI and taken to the success outcome.
struct OutcomeAtDpi {
    OutcomeAtDpi(UINT startDpi) : dpi(startDpi) {
        ScreenDpiSetting setting(dpi);
        run.reset(new SetupRun(package, false));
        hDlg = run->SetupDialog();  // the program has read the DPI by now
        if (!hDlg)
            return;
        Click(hDlg, IDOK);
        if (!ButtonReads(hDlg, "&Finish"))
            hDlg = NULL;
    }
    UINT dpi;
    TempFolder package;
    std::unique_ptr<SetupRun> run;
    HWND hDlg = NULL;
};
}  // namespace

// Started at 144 DPI and moved to 96, the title once wrapped and was cut,
// the buttons kept their old font; moved back, every control came a pixel
// off. Each move must give what a fresh start at that DPI shows, however
// many moves came before.
TEST(EndToEnd, AMoveToAnotherDpiLooksAsAFreshStartThere) {
    TempFolder engines;
    TestEdition lb(engines);
    OutcomeAtDpi runs[] = {{144}, {96}};
    Pixels fresh[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i].hDlg) << runs[i].dpi;
        fresh[i] = SettledClient(runs[i].hDlg);
    }
    std::unique_ptr<WindowDpiStandIn> monitors[2];
    for (int i = 0; i < 2; ++i) {
        monitors[i].reset(new WindowDpiStandIn(runs[i].run->Id(), runs[i].dpi));
        ASSERT_TRUE(monitors[i]->Made());
    }
    const struct {
        int run;   // which run moves
        int like;  // the fresh start it must look like
        const char* screenshot;  // null: none
    } moves[] = {
        {0, 1, "dpi-move-144-to-96-setup-dialog"},
        {1, 0, "dpi-move-96-to-144-setup-dialog"},
        {0, 0, NULL},  // both back
        {1, 1, NULL},
        {0, 1, NULL},  // and once more
        {1, 0, NULL},
    };
    for (const auto& move : moves) {
        OutcomeAtDpi& moving = runs[move.run];
        UINT to = runs[move.like].dpi;
        SCOPED_TRACE("started at " + std::to_string(moving.dpi) + ", moved to " + std::to_string(to));
        monitors[move.run]->Answer(to);
        SendDpiChanged(moving.hDlg, to, SuggestedFor(moving.hDlg, fresh[move.like]));
        EXPECT_EQ("", Differences(SettledClient(moving.hDlg), fresh[move.like]));
        if (move.screenshot)
            SaveScreenshot(moving.hDlg, move.screenshot);
    }
    for (OutcomeAtDpi& outcome : runs) {
        Click(outcome.hDlg, IDOK);
        EXPECT_TRUE(outcome.run->Ended(10000)) << "\"&Finish\" ends the program";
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
