// What the readme dialog puts into its edit control from a file larger than
// it shows: a head that ends where a whole character does when the file has
// no line end to cut at.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/ReadmeText.h"

using namespace testing_support;

namespace {
// The dialog shows at most this much of a file, written out.
const size_t kShownBytes = 256 * 1024;

// The text an edit control shows after the file was loaded into it. A
// one-line edit does not wrap, so that a head without a line end is shown at
// once (a wrapping one under Wine takes minutes over 256 KiB of one line).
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

std::string Units(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}
}  // namespace

TEST(ReadmeText, AHeadWithoutALineEndEndsWithAWholeCharacter) {
    const std::string bom8 = "\xEF\xBB\xBF", bom16 = "\xFF\xFE";
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    const size_t units16 = (kShownBytes - 2) / 2;
    const struct {
        const char* what;
        std::string content;
        std::wstring shown;
    } cases[] = {
        {"ANSI", std::string(kShownBytes + 10, 'z'), std::wstring(kShownBytes, L'z')},
        {"UTF-8, a character that fits", bom8 + std::string(kShownBytes - 6, 'z') + euro + "tail",
         std::wstring(kShownBytes - 6, L'z') + L"\u20ac"},
        {"UTF-8, 3 bytes across the end", bom8 + std::string(kShownBytes - 4, 'z') + euro + "tail",
         std::wstring(kShownBytes - 4, L'z')},
        {"UTF-8, 4 bytes across the end", bom8 + std::string(kShownBytes - 5, 'z') + smile + "tail",
         std::wstring(kShownBytes - 5, L'z')},
        {"UTF-16, a pair across the end", bom16 + Units(std::wstring(units16 - 1, L'z') + L"\U0001F600" + L"tail"),
         std::wstring(units16 - 1, L'z')},
        {"UTF-16, a pair that fits", bom16 + Units(std::wstring(units16 - 2, L'z') + L"\U0001F600" + L"tail"),
         std::wstring(units16 - 2, L'z') + L"\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring shown = ShownFrom(c.content);
        EXPECT_EQ(c.shown.size(), shown.size());
        EXPECT_TRUE(c.shown == shown);
    }
}
