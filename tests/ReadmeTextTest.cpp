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
         z + kLineCut + L"\r\nmiddle\r\n" + z + kLineCut},
        {"ANSI, long lines that end in CR alone", std::string(kShownLine + 1, 'z') + "\r" + std::string(kShownLine, 'z'),
         z + kLineCut + L"\r\n" + z},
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
         std::wstring(kShownLine - 2, L'z') + L"\U0001F600" + kLineCut + L"\r\nnext"},
        {"UTF-16, over the file's head", bom16 + Utf16(std::wstring(kShownBytes, L'z')),
         z + kLineCut + L"\r\n" + kTextCut},
        {"UTF-16 BE, a long line between short ones", "\xFE\xFF" + Utf16(L"a\r\n" + longLine + L"\r\nb", true),
         L"a\r\n" + z + kLineCut + L"\r\nb"},
        {"UTF-16 BE, a long line after a line that ends in CR alone",
         "\xFE\xFF" + Utf16(L"a\r" + longLine + L"\nb", true), L"a\r\n" + z + kLineCut + L"\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring shown = ShownFrom(c.content);
        EXPECT_EQ(c.shown.size(), shown.size());
        EXPECT_TRUE(c.shown == shown);
    }
}

namespace {
// Numbered lines, each ended by lineEnd.
std::wstring NumberedLines(size_t count, const std::wstring& lineEnd) {
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += L"line " + std::to_wstring(i) + lineEnd;
    return text;
}
}  // namespace

// The edit control breaks lines only at CR LF: every other line end is shown
// as one, so that the line limit counts the lines the file has.
TEST(ReadmeText, EveryLineEndIsShownAsCrLf) {
    const std::wstring half(kShownLine / 2, L'z');
    const struct {
        const char* what;
        std::wstring text, shown;
    } cases[] = {
        {"CR alone", L"one\rtwo\rthree", L"one\r\ntwo\r\nthree"},
        {"LF alone", L"one\ntwo\n", L"one\r\ntwo\r\n"},
        {"CR LF stays", L"one\r\ntwo\r\n", L"one\r\ntwo\r\n"},
        {"every kind mixed", L"a\r\nb\rc\nd", L"a\r\nb\r\nc\r\nd"},
        {"LF CR is two line ends", L"a\n\rb", L"a\r\n\r\nb"},
        {"CR before CR LF", L"a\r\r\nb", L"a\r\n\r\nb"},
        {"empty lines of CR alone", L"\r\r\r", L"\r\n\r\n\r\n"},
        {"a file of one CR", L"\r", L"\r\n"},
        // 1,500 such lines once came out as one paragraph cut at the line limit.
        {"1,500 lines that end in CR alone", NumberedLines(1500, L"\r"), NumberedLines(1500, L"\r\n")},
        {"1,500 lines that end in LF alone", NumberedLines(1500, L"\n"), NumberedLines(1500, L"\r\n")},
        {"lines of half the limit, CR alone", half + L"\r" + half + L"\r" + half, half + L"\r\n" + half + L"\r\n" + half},
    };
    for (const ReadmeEncoding& encoding : kReadmeEncodings) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(encoding.name) + ", " + c.what);
            std::wstring shown = ShownFrom(encoding.bytes(c.text));
            EXPECT_EQ(c.shown.size(), shown.size());
            EXPECT_TRUE(c.shown == shown);
        }
    }
}

// A file of lines that end in CR alone, longer than is shown, is cut after
// its last whole line, as a file of CR LF lines is.
TEST(ReadmeText, ALongFileOfCrLinesIsCutAfterALine) {
    // Lines of 10 characters: "line 1234" and its CR.
    std::wstring lines;
    for (size_t i = 10000; lines.size() < kShownBytes; ++i)
        lines += L"line " + std::to_wstring(i) + L"\r";
    auto shownHead = [&](size_t chars) {
        std::wstring head = lines.substr(0, chars);
        head = head.substr(0, head.rfind(L'\r'));
        std::wstring shown;
        for (wchar_t ch : head)
            shown += ch == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, ch);
        return shown + L"\r\n" + kTextCut;
    };
    // The head ends in the CR of a CR LF whose LF lies beyond it: one line end.
    std::string splitPair = std::string(kShownBytes - 1, '\r') + "\r\nmore";
    const struct {
        const char* what;
        std::string content;
        std::wstring shown;
    } cases[] = {
        {"ANSI", Utf8(lines), shownHead(kShownBytes)},
        {"UTF-16", "\xFF\xFE" + Utf16(lines), shownHead((kShownBytes - 2) / 2)},
        {"a CR LF across the end of the head", splitPair, [&] {
             std::wstring shown;
             for (size_t i = 0; i < kShownBytes; ++i)
                 shown += L"\r\n";
             return shown + kTextCut;
         }()},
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
