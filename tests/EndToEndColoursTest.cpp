// The real setup.exe under a high-contrast colour scheme, as the prefix's
// colour settings give it to a program that starts: every text it shows is
// measured on the screen against its background.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "ScreenPixels.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// Programs started while it lives get these colours (HKCU\Control
// Panel\Colors, "red green blue"); the values before it come back after.
class ColourSettings {
public:
    explicit ColourSettings(const std::vector<std::pair<const char*, const char*>>& colours) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Colors", 0, NULL, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        NULL, &m_hKey, NULL);
        for (const auto& c : colours) {
            char previous[64] = "";
            DWORD size = sizeof(previous);
            bool had = RegQueryValueExA(m_hKey, c.first, NULL, NULL, reinterpret_cast<BYTE*>(previous), &size) ==
                       ERROR_SUCCESS;
            m_saved.push_back({c.first, had ? std::string(previous) : std::string()});
            Set(c.first, c.second);
        }
    }
    ~ColourSettings() {
        for (const auto& s : m_saved) {
            if (s.second.empty())
                RegDeleteValueA(m_hKey, s.first.c_str());
            else
                Set(s.first.c_str(), s.second);
        }
        RegCloseKey(m_hKey);
    }
    ColourSettings(const ColourSettings&) = delete;
    ColourSettings& operator=(const ColourSettings&) = delete;

private:
    void Set(const char* name, const std::string& value) {
        RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    HKEY m_hKey = NULL;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Windows' "High Contrast Black": white text on black, yellow links.
const std::vector<std::pair<const char*, const char*>> kHighContrastBlack = {
    {"Window", "0 0 0"},           {"WindowText", "255 255 255"},     {"WindowFrame", "255 255 255"},
    {"ButtonFace", "0 0 0"},       {"ButtonText", "255 255 255"},     {"ButtonShadow", "128 128 128"},
    {"ButtonHilight", "255 255 255"}, {"ButtonLight", "192 192 192"}, {"ButtonDkShadow", "255 255 255"},
    {"HotTrackingColor", "255 255 0"}, {"Hilight", "26 235 255"},     {"HilightText", "0 0 0"},
    {"GrayText", "63 242 63"},     {"ActiveTitle", "128 0 128"},      {"GradientActiveTitle", "128 0 128"},
    {"TitleText", "255 255 255"},  {"InactiveTitle", "0 128 0"},      {"GradientInactiveTitle", "0 128 0"},
    {"InactiveTitleText", "255 255 255"}, {"ActiveBorder", "255 255 0"}, {"InactiveBorder", "255 255 255"},
    {"Scrollbar", "0 0 0"},        {"Menu", "0 0 0"},                 {"MenuText", "255 255 255"},
};

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0);

// The text of a control as the screen shows it, the readme's beside its caret.
TextColours ShownColours(HWND hDlg, int id) {
    return ShownTextColours(GetDlgItem(hDlg, id), kBlack, id == IDC_README_EDIT);
}

void ExpectReadable(const char* what, const TextColours& shown, COLORREF text) {
    SCOPED_TRACE(what);
    EXPECT_EQ(kBlack, shown.background) << std::hex << shown.background;
    EXPECT_EQ(text, shown.text) << std::hex << shown.text;
    EXPECT_GE(shown.Contrast(), 4.5);
}
}  // namespace

// The readme once showed white on its own white page, the outcome navy on
// black and the links blue on black: under the scheme's colours the
// program's own colours yield to the system's.
TEST(EndToEnd, UnderAHighContrastSchemeEveryTextStandsOut) {
    ColourSettings scheme(kHighContrastBlack);
    TempFolder package, engines;
    TestEdition lb(engines);
    SetupRun run(package, true);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    HWND hReadme = run.ReadmeDialog();
    ASSERT_TRUE(hReadme);
    BringToFront(hReadme);
    ExpectReadable("the readme", ShownColours(hReadme, IDC_README_EDIT), kWhite);
    ExpectReadable("the readme's link", ShownColours(hReadme, IDC_LINK), kYellow);
    SaveScreenshot(hReadme, "dpi96-high-contrast-2-readme");
    ASSERT_TRUE(ContinuePastReadme(run));

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    ExpectReadable("the outcome", ShownColours(hDlg, IDC_MESSAGE), kWhite);
    ExpectReadable("the setup dialog's link", ShownColours(hDlg, IDC_LINK), kYellow);
    SaveScreenshot(hDlg, "dpi96-high-contrast-7-success");
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}
