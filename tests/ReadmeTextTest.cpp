// What the readme dialog puts into its edit control from a file larger than
// it shows, or with lines longer than it shows: each long line cut alone on a
// whole character, with a mark where it was cut, and the lines after it.
#include <gtest/gtest.h>

#include "ReadmeSamples.h"
#include "TestSupport.h"
#include "ui/ReadmeText.h"

using namespace testing_support;

namespace {
// The text an edit control shows after the file was loaded into it. A
// one-line edit does not wrap, so that even a long line is shown at once.
std::wstring ShownFrom(const std::string& content) {
    TempFolder temp;
    WriteFile(temp / "readme.txt", content);
    CReadmeText text;
    if (!text.Load((temp / "readme.txt").c_str()))
        return L"<not loaded>";
    HWND hEdit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 300, 30, NULL, NULL,
                                 GetModuleHandleW(NULL), NULL);
    text.ShowIn(hEdit);
    std::wstring shown(GetWindowTextLengthW(hEdit) + 1, L'\0');
    GetWindowTextW(hEdit, &shown[0], static_cast<int>(shown.size()));
    DestroyWindow(hEdit);
    return shown.c_str();
}

}  // namespace

TEST(ReadmeText, AnOverlongLineIsCutAloneOnAWholeCharacter) {
    const std::string bom8 = "\xEF\xBB\xBF", bom16 = "\xFF\xFE";
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    const std::wstring z(kShownLine, L'z'), longLine = std::wstring(kShownLine + 1, L'z');
    const struct {
        const char* what;
        std::string content;
        std::wstring shown;
    } cases[] = {
        {"ANSI, a line as long as is shown", std::string(kShownLine, 'z') + "\r\nnext", z + L"\r\nnext"},
        {"ANSI, one line longer than the file's head", std::string(kShownBytes + 10, 'z'),
         z + kLineCut + L"\r\n" + kTextCut},
        {"ANSI, a long line between short ones",
         "first\r\nsecond\r\n" + std::string(kShownLine + 1, 'z') + "\r\nlast",
         L"first\r\nsecond\r\n" + z + kLineCut + L"\r\nlast"},
        {"ANSI, two long lines", std::string(kShownLine + 5, 'z') + "\nmiddle\r\n" + std::string(kShownLine * 2, 'z'),
         z + kLineCut + L"\nmiddle\r\n" + z + kLineCut},
        {"UTF-8, a character that fits", bom8 + std::string(kShownLine - 3, 'z') + euro + "tail\r\nnext",
         std::wstring(kShownLine - 3, L'z') + L"\u20ac" + kLineCut + L"\r\nnext"},
        {"UTF-8, 3 bytes cut after 1", bom8 + std::string(kShownLine - 1, 'z') + euro + "tail",
         std::wstring(kShownLine - 1, L'z') + kLineCut},
        {"UTF-8, 3 bytes cut after 2", bom8 + std::string(kShownLine - 2, 'z') + euro + "tail",
         std::wstring(kShownLine - 2, L'z') + kLineCut},
        {"UTF-8, 4 bytes cut after 2", bom8 + std::string(kShownLine - 2, 'z') + smile + "tail",
         std::wstring(kShownLine - 2, L'z') + kLineCut},
        {"UTF-8, over the file's head", bom8 + std::string(kShownBytes, 'z'), z + kLineCut + L"\r\n" + kTextCut},
        {"UTF-16, a pair across the end", bom16 + Utf16(std::wstring(kShownLine - 1, L'z') + L"\U0001F600" + L"tail"),
         std::wstring(kShownLine - 1, L'z') + kLineCut},
        {"UTF-16, a pair that fits", bom16 + Utf16(std::wstring(kShownLine - 2, L'z') + L"\U0001F600" + L"tail\nnext"),
         std::wstring(kShownLine - 2, L'z') + L"\U0001F600" + kLineCut + L"\nnext"},
        {"UTF-16, over the file's head", bom16 + Utf16(std::wstring(kShownBytes, L'z')),
         z + kLineCut + L"\r\n" + kTextCut},
        {"UTF-16 BE, a long line between short ones", "\xFE\xFF" + Utf16(L"a\r\n" + longLine + L"\r\nb", true),
         L"a\r\n" + z + kLineCut + L"\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring shown = ShownFrom(c.content);
        EXPECT_EQ(c.shown.size(), shown.size());
        EXPECT_TRUE(c.shown == shown);
    }
}

// What a failed load shows: nothing, also after an earlier text.
TEST(ReadmeText, AFailedLoadShowsNothing) {
    TempFolder temp;
    WriteFile(temp / "readme.txt", "an earlier text");
    HWND hEdit = CreateWindowExW(0, L"EDIT", L"before", WS_POPUP, 0, 0, 300, 30, NULL, NULL, GetModuleHandleW(NULL),
                                 NULL);
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "after an earlier text" : "a new text");
        CReadmeText text;
        if (earlier) {
            ASSERT_TRUE(text.Load((temp / "readme.txt").c_str()));
        }
        EXPECT_FALSE(text.Load((temp / "missing.txt").c_str()));
        text.ShowIn(hEdit);
        EXPECT_EQ(0, GetWindowTextLengthW(hEdit));
    }
    DestroyWindow(hEdit);
}
