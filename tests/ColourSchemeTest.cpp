// The program's colours under the user's colour scheme: its own where they
// stand out, the system's under high contrast and where they would not, read
// from the screen. The schemes are set with SetSysColors; Wine never reports
// high contrast, so a stand-in for SystemParametersInfoA reports it as
// Windows does.
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "KernelImportPatch.h"
#include "ModalRun.h"
#include "ScreenPixels.h"
#include "controls/ControlColours.h"
#include "install/SharedPaths.h"
#include "resource.h"
#include "ui/SetupDlg.h"

using namespace testing_support;

// The pairs cover both orders of the arguments, equal colours and greys close to black. Blue on
// black shows the sum: blue's relative luminance is 0.0722, and (0.0722 + 0.05) / (0 + 0.05) gives
// 2.44.
TEST(ContrastRatio, MeasuresAsTheGuidelinesDo) {
    const struct {
        COLORREF a, b;
        double ratio;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},   {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(9, 9, 9), RGB(9, 9, 9), 1.0},          {RGB(0, 0, 255), RGB(0, 0, 0), 2.44},
        {RGB(0, 0, 128), RGB(0, 0, 0), 1.31},       {RGB(118, 118, 118), RGB(255, 255, 255), 4.54},
        {RGB(0, 0, 255), RGB(240, 240, 240), 7.54}, {RGB(10, 10, 10), RGB(0, 0, 0), 1.06},
    };
    // A COLORREF keeps blue in its high byte, so a failure prints RGB(0, 0, 255) as ff0000.
    for (const auto& c : cases)
        EXPECT_NEAR(c.ratio, ContrastRatio(c.a, c.b), 0.01) << std::hex << c.a << " on " << c.b;
}

namespace {
// SystemParametersInfoA as Windows answers it with high contrast on or off;
// every other question goes to the system's own.
std::atomic<bool> g_highContrast{false};

// The fixture gives this function's address to ImportPatch in place of SystemParametersInfoA, so
// signature and calling convention must stay those of the real function.
BOOL WINAPI HighContrastAsWindows(UINT action, UINT param, PVOID pv, UINT winIni) {
    typedef BOOL(WINAPI * Query)(UINT, UINT, PVOID, UINT);
    // Found through GetProcAddress and not called by name: a call through a patched import would
    // come straight back here. Being static, it is looked up once.
    static const Query real = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoA")));
    if (action != SPI_GETHIGHCONTRAST)
        return real(action, param, pv, winIni);
    HIGHCONTRASTA* pInfo = static_cast<HIGHCONTRASTA*>(pv);
    // The caller has to set cbSize before it asks; a null pointer or another size fails with the
    // error code set.
    if (!pInfo || pInfo->cbSize != sizeof(HIGHCONTRASTA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The two availability flags are set in both states, so a caller has to test
    // HCF_HIGHCONTRASTON itself: dwFlags is non-zero with high contrast off too.
    pInfo->dwFlags = HCF_AVAILABLE | HCF_HOTKEYAVAILABLE | (g_highContrast ? HCF_HIGHCONTRASTON : 0);
    pInfo->lpszDefaultScheme = NULL;
    return TRUE;
}

// The system colours a scheme sets, put back when the object goes.
using SchemeColours = std::vector<std::pair<int, COLORREF>>;

// SetSysColors changes the colours of the whole desktop, not just of this process, so a scheme is
// held by an object whose destructor restores them even when a failed assertion leaves the test
// early.
class ColourScheme {
public:
    explicit ColourScheme(const SchemeColours& colours) {
        // The old colours are read before Apply sets the new ones; the other way round, the
        // destructor would restore the scheme itself.
        for (const auto& c : colours)
            m_saved.push_back({c.first, GetSysColor(c.first)});
        Apply(colours);
    }
    ~ColourScheme() { Apply(m_saved); }
    // A copy would restore the saved colours a second time, perhaps over a scheme set since.
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

    // Saves nothing, so a test can change colours under a living ColourScheme. That object still
    // restores everything as long as both schemes name the same system colours, as the four below
    // do.
    static void Apply(const SchemeColours& colours) {
        std::vector<INT> indices;
        std::vector<COLORREF> values;
        for (const auto& c : colours) {
            indices.push_back(c.first);
            values.push_back(c.second);
        }
        if (!colours.empty())
            SetSysColors(static_cast<int>(colours.size()), indices.data(), values.data());
    }

private:
    SchemeColours m_saved;
};

// Windows' standard scheme, its "High Contrast Black" and two others.
const SchemeColours kStandard = {{COLOR_WINDOW, RGB(255, 255, 255)},  {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                                 {COLOR_BTNFACE, RGB(240, 240, 240)}, {COLOR_BTNTEXT, RGB(0, 0, 0)},
                                 {COLOR_HOTLIGHT, RGB(0, 102, 204)}};
// The program's blue reaches 2.44:1 on this black face, its dark blue 1.31:1, and its black readme
// text 1:1 on the black window colour. All are below 4.5:1, so they yield even without the high
// contrast flag.
const SchemeColours kHighContrastBlack = {{COLOR_WINDOW, RGB(0, 0, 0)},  {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
                                          {COLOR_BTNFACE, RGB(0, 0, 0)}, {COLOR_BTNTEXT, RGB(255, 255, 255)},
                                          {COLOR_HOTLIGHT, RGB(255, 255, 0)}};
// None of these equals a colour of the program, and window text differs from button text, so a
// reading tells which source and which system colour it came from.
const SchemeColours kLightCream = {{COLOR_WINDOW, RGB(255, 250, 230)}, {COLOR_WINDOWTEXT, RGB(60, 0, 0)},
                                   {COLOR_BTNFACE, RGB(235, 235, 220)}, {COLOR_BTNTEXT, RGB(0, 60, 0)},
                                   {COLOR_HOTLIGHT, RGB(110, 0, 110)}};
// Only the face is dark. On it blue reaches about 1.4:1 and dark blue about 2.5:1, while the white
// window still suits the readme's own pair.
const SchemeColours kDarkFace = {{COLOR_WINDOW, RGB(255, 255, 255)}, {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                                 {COLOR_BTNFACE, RGB(96, 96, 96)},    {COLOR_BTNTEXT, RGB(255, 255, 255)},
                                 {COLOR_HOTLIGHT, RGB(255, 255, 160)}};

// What the dialogs show: the readme's text on its page, and the links and the
// outcome on the dialogs' face.
struct Shown {
    // Both dialogs have a link label of their own, so the link is measured twice, against the one
    // expected link colour.
    TextColours readme, readmeLink, setupLink, outcome;
};

// The links and the outcome are on the dialogs' face, the scheme's button face.
struct Expected {
    COLORREF readmeText, readmePage, link, outcome;
};

// The colours of a control's text; the readme's caret is left out.
Pixels TextOf(int id, const Pixels& shown) { return id == IDC_README_EDIT ? BesideCaret(shown) : shown; }

TextColours ColoursOf(HWND hDlg, int id, COLORREF background) {
    return ShownTextColours(GetDlgItem(hDlg, id), background, id == IDC_README_EDIT);
}

// Waits until the control's text shows in the colour.
bool WaitForText(HWND hDlg, int id, COLORREF text) {
    // Each try captures the control afresh, since it may repaint some time after the message. The
    // calls below ignore the result: if the colour does not come, the next measurement reads the
    // wrong one and the comparison for that step fails.
    return WaitUntil(
        [&] { return ColoursOfText(TextOf(id, CaptureClient(GetDlgItem(hDlg, id)))).text == text; }, 3000);
}

void ExpectColours(const Expected& expected, COLORREF face, const Shown& shown) {
    const struct {
        const char* what;
        const TextColours& shown;
        COLORREF text, background;
    } parts[] = {
        {"the readme", shown.readme, expected.readmeText, expected.readmePage},
        {"the readme's link", shown.readmeLink, expected.link, face},
        {"the setup dialog's link", shown.setupLink, expected.link, face},
        {"the outcome", shown.outcome, expected.outcome, face},
    };
    // The contrast is tested apart from the expected colours, so a table entry that matches the
    // screen but cannot be read fails as well.
    for (const auto& p : parts) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.background, p.shown.background) << std::hex << p.shown.background;
        EXPECT_EQ(p.text, p.shown.text) << std::hex << p.shown.text;
        EXPECT_GE(p.shown.Contrast(), 4.5) << "readable";
    }
}

class ColourSchemeTest : public ::testing::Test {
protected:
    ColourSchemeTest()
        : app(NULL),
          standIn("user32.dll", "SystemParametersInfoA", reinterpret_cast<ULONG_PTR>(&HighContrastAsWindows)),
          edition(engines) {
        // The setup folder is a global that the dialog's code reads, so it has to be set before
        // Walk creates the dialog.
        g_strSetupDir = temp.Path().c_str();
        WriteFile(temp / "actions\\a.dll", "a");
        WriteFile(temp / "readme.txt", "Read me first.\r\nA second line.\r\n");
    }
    // Runs before the members are destroyed, and also after a test that stopped at an assertion,
    // so neither the flag nor the folder name reaches the next test.
    ~ColourSchemeTest() override {
        g_highContrast = false;
        g_strSetupDir.Empty();
    }

    // Runs the setup dialog: the readme over it, then a pass to its outcome.
    // atReadme and atOutcome see each dialog on the screen.
    void Walk(const std::function<void(HWND hReadme)>& atReadme, const std::function<void(HWND hDlg)>& atOutcome) {
        CSetupDlg dlg;
        app.m_pMainWnd = &dlg;
        // The steps work on the dialogs while they are open. A failed ASSERT_TRUE in them returns
        // from this lambda alone, not from Walk or the test.
        RunWithUser(dlg, [&] {
            HWND hReadme = WaitForProgramDialog(GetCurrentProcessId(), IDC_README_EDIT);
            ASSERT_TRUE(hReadme);
            atReadme(hReadme);
            // The readme has to be closed before the setup dialog under it can be used.
            ASSERT_TRUE(ClickToClose(hReadme, IDOK));
            HWND hDlg = WaitForProgramDialog(GetCurrentProcessId(), IDC_FILE);
            ASSERT_TRUE(hDlg);
            Press(hDlg, IDOK);
            // The button's new caption marks the end of the pass; before that the outcome's text
            // may not be there to measure.
            ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
            atOutcome(hDlg);
            // Posted, not sent, so that this step does not wait for the dialog to handle its own
            // closing.
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
    }

    // Members are built in the order of declaration: engines has to exist before edition, which is
    // constructed from it.
    TempFolder temp, engines;
    TestApp app;
    ImportPatch standIn;
    TestEdition edition;
};
}  // namespace

// Own colours stay while each stands out from the system colour of the other
// half by 4.5:1; otherwise, and under high contrast, both halves are the
// system's.
TEST_F(ColourSchemeTest, ChoosesAPairByItsContrast) {
    ASSERT_TRUE(standIn.Patched());
    ColourScheme standard(kStandard);  // window text black on a white window
    const COLORREF kNone = kSystemColour, white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    // The greys lie on both sides of the 4.5:1 limit: as text on white, 118 gives 4.54 and 119
    // gives 4.48. An own page is measured against the black window text, where 118 gives 4.62 and
    // 100 gives 3.54. That is why the dark blue text, readable on white, is still given up
    // together with its page of 100.
    const struct {
        const char* what;
        COLORREF text, bk;
        bool highContrast;
        COLORREF drawnText, drawnBk;
        bool ownBk;
    } cases[] = {
        {"no own colours", kNone, kNone, false, black, white, false},
        {"own text at 4.54:1", RGB(118, 118, 118), kNone, false, RGB(118, 118, 118), white, false},
        {"own text at 4.48:1", RGB(119, 119, 119), kNone, false, black, white, false},
        {"own page at 4.62:1", kNone, RGB(118, 118, 118), false, black, RGB(118, 118, 118), true},
        {"own page at 3.54:1", kNone, RGB(100, 100, 100), false, black, white, false},
        {"an own pair", RGB(0, 0, 128), RGB(255, 255, 224), false, RGB(0, 0, 128), RGB(255, 255, 224), true},
        {"an own pair, one half too dark", RGB(0, 0, 128), RGB(100, 100, 100), false, black, white, false},
        {"an own pair under high contrast", RGB(0, 0, 128), RGB(255, 255, 224), true, black, white, false},
        {"own text under high contrast", RGB(0, 0, 128), kNone, true, black, white, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row. The last row leaves it on, and the fixture's destructor turns it
        // off.
        g_highContrast = c.highContrast;
        DRAWN_COLOURS drawn = ChooseColours(c.text, c.bk, COLOR_WINDOWTEXT, COLOR_WINDOW);
        EXPECT_EQ(c.drawnText, drawn.crText) << std::hex << drawn.crText;
        EXPECT_EQ(c.drawnBk, drawn.crBk) << std::hex << drawn.crBk;
        // Checked apart from crBk, because a colour value alone does not tell whether it is the
        // program's or the system's.
        EXPECT_EQ(c.ownBk, drawn.bOwnBk);
    }
}

TEST_F(ColourSchemeTest, OwnColoursWhereTheyStandOutTheSystemsElsewhere) {
    ASSERT_TRUE(standIn.Patched());
    // The values of the colour macros in res/Settings.h, written out again: a change there has to
    // be made here and in the test below too.
    const Expected own = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 0, 128)};
    // Each of two schemes runs with and without the flag. The black one ends in system colours
    // both ways, once through the flag and once through contrast; with the cream one the flag
    // alone makes the difference.
    const struct {
        const char* what;
        const SchemeColours& scheme;
        bool highContrast;
        Expected expected;
    } cases[] = {
        {"the standard scheme: the program's colours", kStandard, false, own},
        {"high contrast black", kHighContrastBlack, true,
         {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0), RGB(255, 255, 255)}},
        {"its colours without the flag: none of the program's stands out", kHighContrastBlack, false,
         {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0), RGB(255, 255, 255)}},
        {"another light scheme: the program's colours", kLightCream, false, own},
        {"high contrast with light colours: the system's", kLightCream, true,
         {RGB(60, 0, 0), RGB(255, 250, 230), RGB(110, 0, 110), RGB(0, 60, 0)}},
        {"a dark face: the labels yield, the readme keeps its page", kDarkFace, false,
         {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 160), RGB(255, 255, 255)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Scheme and flag are set before Walk, so the dialogs open under them. The object goes at
        // the end of each round, and the next row starts from the original colours.
        ColourScheme scheme(c.scheme);
        g_highContrast = c.highContrast;
        const Expected& expected = c.expected;
        // Read after the scheme is set, so this is the scheme's own button face.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        Shown shown;
        // The callbacks just record, since each dialog can be measured only while it is open; the
        // comparison follows once Walk has returned.
        Walk(
            [&](HWND hReadme) {
                shown.readme = ColoursOf(hReadme, IDC_README_EDIT, expected.readmePage);
                shown.readmeLink = ColoursOf(hReadme, IDC_LINK, face);
            },
            [&](HWND hDlg) {
                shown.setupLink = ColoursOf(hDlg, IDC_LINK, face);
                shown.outcome = ColoursOf(hDlg, IDC_MESSAGE, face);
            });
        ExpectColours(expected, face, shown);
        g_highContrast = false;
    }
}

namespace {
// Windows tells every top-level window that high contrast went on or off.
void TurnHighContrast(bool on, HWND hWnd) {
    // The flag changes before the message goes out, because a dialog that asks again while
    // handling it must get the new answer.
    g_highContrast = on;
    SendMessageA(hWnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
}
}  // namespace

// Each dialog follows a change of the scheme while it is open: high contrast
// turned on and off, and new colours.
TEST_F(ColourSchemeTest, OpenDialogsFollowAChangeOfScheme) {
    ASSERT_TRUE(standIn.Patched());
    // Under the cream scheme the program's colours stand out, and the system's differ from them,
    // so each switch of the flag shows on the screen. This object also restores the original
    // colours after the Apply calls further down.
    ColourScheme cream(kLightCream);
    // The cream scheme's button face, the background of links and outcome until the black colours
    // are applied.
    const COLORREF face = RGB(235, 235, 220);
    struct Step {
        TextColours text, link;
    };
    Step readmeOwn, readmeSystem, readmeBack, setupOwn, setupSystem, setupBack, setupBlack;
    // Takes the link's background to be the cream face, so the step with black colours below
    // measures its two parts itself.
    auto measure = [&](HWND hWnd, int textId, COLORREF background, Step* step) {
        step->text = ColoursOf(hWnd, textId, background);
        step->link = ColoursOf(hWnd, IDC_LINK, face);
    };
    Walk(
        [&](HWND hReadme) {
            measure(hReadme, IDC_README_EDIT, RGB(255, 255, 255), &readmeOwn);
            TurnHighContrast(true, hReadme);
            // The cream scheme's window text, which shows that the readme has gone over to the
            // system's colours.
            WaitForText(hReadme, IDC_README_EDIT, RGB(60, 0, 0));
            measure(hReadme, IDC_README_EDIT, RGB(255, 250, 230), &readmeSystem);
            TurnHighContrast(false, hReadme);
            WaitForText(hReadme, IDC_README_EDIT, RGB(0, 0, 0));
            measure(hReadme, IDC_README_EDIT, RGB(255, 255, 255), &readmeBack);
        },
        [&](HWND hDlg) {
            measure(hDlg, IDC_MESSAGE, face, &setupOwn);
            TurnHighContrast(true, hDlg);
            WaitForText(hDlg, IDC_MESSAGE, RGB(0, 60, 0));
            measure(hDlg, IDC_MESSAGE, face, &setupSystem);
            TurnHighContrast(false, hDlg);
            WaitForText(hDlg, IDC_MESSAGE, RGB(0, 0, 128));
            measure(hDlg, IDC_MESSAGE, face, &setupBack);
            // New colours, as the colour settings set them: every window is told.
            ColourScheme::Apply(kHighContrastBlack);
            SendMessageA(hDlg, WM_SYSCOLORCHANGE, 0, 0);
            WaitForText(hDlg, IDC_MESSAGE, RGB(255, 255, 255));
            setupBlack.text = ColoursOf(hDlg, IDC_MESSAGE, RGB(0, 0, 0));
            setupBlack.link = ColoursOf(hDlg, IDC_LINK, RGB(0, 0, 0));
            // Back to the cream colours before Walk closes the dialog.
            ColourScheme::Apply(kLightCream);
        });
    const struct {
        const char* what;
        const Step& step;
        COLORREF text, background, link;
    } steps[] = {
        {"readme, before", readmeOwn, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)},
        {"readme, high contrast on", readmeSystem, RGB(60, 0, 0), RGB(255, 250, 230), RGB(110, 0, 110)},
        {"readme, high contrast off", readmeBack, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)},
        {"outcome, before", setupOwn, RGB(0, 0, 128), face, RGB(0, 0, 255)},
        {"outcome, high contrast on", setupSystem, RGB(0, 60, 0), face, RGB(110, 0, 110)},
        {"outcome, high contrast off", setupBack, RGB(0, 0, 128), face, RGB(0, 0, 255)},
        {"outcome, black colours", setupBlack, RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0)},
    };
    // Each "off" step expects the same colours as its "before" step, so a dialog that stayed with
    // the system's colours fails there.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.text, s.step.text.text) << std::hex << s.step.text.text;
        EXPECT_EQ(s.background, s.step.text.background) << std::hex << s.step.text.background;
        EXPECT_EQ(s.link, s.step.link.text) << std::hex << s.step.link.text;
    }
}
