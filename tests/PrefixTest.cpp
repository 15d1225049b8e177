// What the end-to-end prefix gives the real setup.exe, as Windows does: the
// caption's close button draws its cross, and under 64-bit Windows the
// engine's key lives in the registry's 32-bit view, where a 32-bit program
// reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "SetupRun.h"

using namespace testing_support;

namespace {

// The nearly black pixels of the screen in the area, row by row, cut to the
// smallest rectangle that holds them all.
std::vector<std::vector<bool>> DarkGlyph(const RECT& area) {
    std::vector<std::vector<bool>> all;
    HDC hScreen = GetDC(NULL);
    for (int y = area.top; y < area.bottom; ++y) {
        all.emplace_back();
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = GetPixel(hScreen, x, y);
            all.back().push_back(GetRValue(c) < 48 && GetGValue(c) < 48 && GetBValue(c) < 48);
        }
    }
    ReleaseDC(NULL, hScreen);
    size_t left = SIZE_MAX, right = 0, top = SIZE_MAX, bottom = 0;
    for (size_t y = 0; y < all.size(); ++y)
        for (size_t x = 0; x < all[y].size(); ++x)
            if (all[y][x])
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    std::vector<std::vector<bool>> glyph;
    for (size_t y = top; y <= bottom && top != SIZE_MAX; ++y)
        glyph.emplace_back(all[y].begin() + left, all[y].begin() + right + 1);
    return glyph;
}

}  // namespace

TEST(Prefix, TheCloseButtonDrawsACross) {
    TempFolder package;
    SetupRun run(package, false);
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    ASSERT_TRUE(WaitUntil([&] { return DarkPixelsOnScreen(CloseBoxRect(hDlg)) > 0; }));

    // A cross looks the same mirrored left to right and top to bottom; the
    // letter "r" that a fallback font draws in its place does neither.
    std::vector<std::vector<bool>> glyph = DarkGlyph(CloseBoxRect(hDlg));
    ASSERT_GE(glyph.size(), 5u);
    size_t height = glyph.size(), width = glyph[0].size();
    int dark = 0, unmirrored = 0;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            dark += glyph[y][x];
            unmirrored += glyph[y][x] != glyph[y][width - 1 - x];
            unmirrored += glyph[y][x] != glyph[height - 1 - y][x];
        }
    EXPECT_EQ(0, unmirrored) << dark << " dark pixels in " << width << "x" << height;
}

// The 64-bit run of the suite sets SETUP_EXPECT_WOW64: there every other
// test's engine editions must be where a 32-bit engine writes them.
TEST(Prefix, UnderWow64TheEngineKeyIsInThe32BitView) {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    if (!GetEnvironmentVariableA("SETUP_EXPECT_WOW64", NULL, 0) && !wow64)
        GTEST_SKIP() << "a 32-bit system: the registry has one view";
    ASSERT_TRUE(wow64) << "the suite does not run under WoW64";

    TempFolder engines;
    TestEdition lb(engines);
    auto opens = [](const char* subKey, REGSAM view) {
        HKEY hKey = NULL;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE | view, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    };
    EXPECT_TRUE(opens("SOFTWARE\\TAVEN\\VX2LB", KEY_WOW64_32KEY));
    EXPECT_TRUE(opens("SOFTWARE\\Wow6432Node\\TAVEN\\VX2LB", KEY_WOW64_64KEY));
    EXPECT_FALSE(opens("SOFTWARE\\TAVEN\\VX2LB", KEY_WOW64_64KEY));
}
