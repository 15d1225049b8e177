// What the readme dialog puts into its edit control from a file larger than
// it shows, or with a line longer than it shows: a head that ends where a
// whole character does when there is no line end to cut at.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/ReadmeText.h"

using namespace testing_support;

namespace {
// The dialog shows at most this much of one line, written out.
const size_t kShownLine = 16 * 1024;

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

TEST(ReadmeText, AnOverlongLineEndsTheTextOnAWholeCharacter) {
    const std::string bom8 = "\xEF\xBB\xBF", bom16 = "\xFF\xFE";
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    const struct {
        const char* what;
        std::string content;
        std::wstring shown;
    } cases[] = {
        {"ANSI, a line as long as is shown", std::string(kShownLine, 'z') + "\r\nnext", 
         std::wstring(kShownLine, L'z') + L"\r\nnext"},
        {"ANSI, one line longer than the file's head", std::string(kShownBytes + 10, 'z'),
         std::wstring(kShownLine, L'z')},
        {"ANSI, a long line after short ones", "first\r\nsecond\r\n" + std::string(kShownLine + 1, 'z') + "\r\nlast",
         L"first\r\nsecond\r\n" + std::wstring(kShownLine, L'z')},
        {"UTF-8, a character that fits", bom8 + std::string(kShownLine - 3, 'z') + euro + "tail",
         std::wstring(kShownLine - 3, L'z') + L"\u20ac"},
        {"UTF-8, 3 bytes across the end", bom8 + std::string(kShownLine - 1, 'z') + euro + "tail",
         std::wstring(kShownLine - 1, L'z')},
        {"UTF-8, 4 bytes across the end", bom8 + std::string(kShownLine - 2, 'z') + smile + "tail",
         std::wstring(kShownLine - 2, L'z')},
        {"UTF-8, over the file's head", bom8 + std::string(kShownBytes, 'z'), std::wstring(kShownLine, L'z')},
        {"UTF-16, a pair across the end", bom16 + Utf16(std::wstring(kShownLine - 1, L'z') + L"\U0001F600" + L"tail"),
         std::wstring(kShownLine - 1, L'z')},
        {"UTF-16, a pair that fits", bom16 + Utf16(std::wstring(kShownLine - 2, L'z') + L"\U0001F600" + L"tail"),
         std::wstring(kShownLine - 2, L'z') + L"\U0001F600"},
        {"UTF-16, over the file's head", bom16 + Utf16(std::wstring(kShownBytes, L'z')), std::wstring(kShownLine, L'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring shown = ShownFrom(c.content);
        EXPECT_EQ(c.shown.size(), shown.size());
        EXPECT_TRUE(c.shown == shown);
    }
}
