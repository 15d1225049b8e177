#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.h"
#include "platform/Path.h"
#include "platform/String.h"
#include "platform/StringConvert.h"

TEST(CString, ConstructsAndJoins) {
    EXPECT_STREQ("", CString());
    EXPECT_STREQ("", CString(static_cast<LPCSTR>(NULL)));
    EXPECT_STREQ("xxx", CString('x', 3));
    EXPECT_STREQ("", CString('x', 0));

    CString folder("C:\\Engine");
    CString copy(folder);
    copy += "\\";
    copy += CString("vx2lb.ini");
    EXPECT_STREQ("C:\\Engine\\vx2lb.ini", copy);
    EXPECT_STREQ("C:\\Engine", folder) << "a copy is independent";
    EXPECT_STREQ("a-b", CString("a") + "-" + CString("b"));
    EXPECT_STREQ("ab", "a" + CString("b"));
}

TEST(CString, GrowsPastItsFirstBuffer) {
    CString text;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        text += static_cast<char>('a' + i % 26);
        expected += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(500, text.GetLength());
    EXPECT_EQ(expected, static_cast<LPCSTR>(text));
    const CString& same = text;
    text = same;  // self-assignment keeps the text
    EXPECT_EQ(expected, static_cast<LPCSTR>(text));
}

TEST(CString, RightLeftEmptyAndCompare) {
    CString path("D:\\Rules\\");
    EXPECT_STREQ("\\", path.Right(1));
    EXPECT_STREQ("D:\\Rules\\", path.Right(100));
    EXPECT_STREQ("", path.Right(0));
    EXPECT_STREQ("D:", path.Left(2));
    EXPECT_EQ(8, path.ReverseFind('\\'));
    EXPECT_EQ(-1, path.ReverseFind('/'));
    EXPECT_TRUE(path == "D:\\Rules\\");
    EXPECT_TRUE(path != "D:\\Rules");
    path.Empty();
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_STREQ("", path);
}

TEST(CString, Formats) {
    CString text;
    text.Format("It was not possible to copy file to %s\r\n\r\nerror: %s", "C:\\a.dll", "Sharing violation. (0x20)");
    EXPECT_STREQ("It was not possible to copy file to C:\\a.dll\r\n\r\nerror: Sharing violation. (0x20)", text);
    std::string longText(5000, 'z');
    text.Format("[%s] %d %x", longText.c_str(), -5, 1223u);
    EXPECT_EQ("[" + longText + "] -5 4c7", static_cast<LPCSTR>(text));
}

namespace {
// Texts of several sizes: some fit the string's first buffer, some only just,
// some need a buffer grown several times over.
const int kSourceLengths[] = {1, 7, 8, 15, 16, 31, 100, 1000, 5000};

std::string Letters(int nLength) {
    std::string text;
    for (int i = 0; i < nLength; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Short enough to read when a long text comes out wrong.
testing::AssertionResult SameText(const std::string& expected, const CString& actual) {
    std::string text(static_cast<LPCSTR>(actual));
    if (text == expected && actual.GetLength() == static_cast<int>(expected.size()))
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << "expected " << expected.size() << " characters, got " << text.size()
                                       << " (length " << actual.GetLength() << "), first difference at " << at
                                       << ": \"" << text.substr(at, 20) << "\"";
}

// One way of giving a string its own characters, and what a copy of the
// source would have given.
struct SelfSourceCase {
    const char* name;
    void (*apply)(CString& s);
    std::string (*expected)(const std::string& text);
};

const SelfSourceCase kSelfSourceCases[] = {
    {"s = (LPCSTR)s", [](CString& s) { s = static_cast<LPCSTR>(s); },
     [](const std::string& t) { return t; }},
    {"s = (LPCSTR)s + n/2", [](CString& s) { s = static_cast<LPCSTR>(s) + s.GetLength() / 2; },
     [](const std::string& t) { return t.substr(t.size() / 2); }},
    {"s += s", [](CString& s) { s += s; },
     [](const std::string& t) { return t + t; }},
    {"s += (LPCSTR)s", [](CString& s) { s += static_cast<LPCSTR>(s); },
     [](const std::string& t) { return t + t; }},
    {"s += (LPCSTR)s + n/2", [](CString& s) { s += static_cast<LPCSTR>(s) + s.GetLength() / 2; },
     [](const std::string& t) { return t + t.substr(t.size() / 2); }},
    {"s.Format with s", [](CString& s) {
         s.Format("<%s|%s|%d>", static_cast<LPCSTR>(s), static_cast<LPCSTR>(s) + 1, s.GetLength());
     },
     [](const std::string& t) { return "<" + t + "|" + t.substr(1) + "|" + std::to_string(t.size()) + ">"; }},
};
}  // namespace

// A string given its own characters as the source comes out as a copy of the
// source would have made it, however often its buffer has to grow.
TEST(CString, TakesItsOwnTextAsTheSource) {
    for (const SelfSourceCase& row : kSelfSourceCases)
        for (int nLength : kSourceLengths) {
            const std::string text = Letters(nLength);
            CString s(text.c_str());
            CString neighbour(text.c_str());  // keeps the buffer from growing in place
            row.apply(s);
            EXPECT_TRUE(SameText(row.expected(text), s)) << row.name << ", " << nLength << " characters";
            EXPECT_TRUE(SameText(text, neighbour)) << row.name << ", " << nLength << " characters";
        }
}

// The same sharing of the buffer for the UTF-16 string, whose characters are
// two bytes each.
TEST(CStringW, TakesItsOwnTextAsTheSource) {
    for (int nLength : kSourceLengths) {
        const std::string text = Letters(nLength);
        CStringW s = AnsiToWide(text.c_str());
        CStringW neighbour(s);
        s += s;
        // The tail lies beyond the first half of the buffer's bytes.
        s += static_cast<LPCWSTR>(s) + s.GetLength() - nLength / 2;
        EXPECT_TRUE(SameText(text + text + text.substr(nLength - nLength / 2), WideToAnsi(s)))
            << nLength << " characters";
        EXPECT_TRUE(SameText(text, WideToAnsi(neighbour))) << nLength << " characters";
    }
}

TEST(Path, JoinsAndSplitsWithOneBackslash) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
        const char* folderOfJoined;
    } cases[] = {
        {"C:\\Engine", "vx2lb.ini", "C:\\Engine\\vx2lb.ini", "C:\\Engine\\"},
        {"C:\\Engine\\", "vx2lb.ini", "C:\\Engine\\vx2lb.ini", "C:\\Engine\\"},
        {"C:\\", "setup.exe", "C:\\setup.exe", "C:\\"},
        {"", "readme.txt", "\\readme.txt", "\\"},
        {"C:\\Engine", "\\x.ini", "C:\\Engine\\\\x.ini", "C:\\Engine\\\\"},
        {"D:\\Rules\\Actions", "", "D:\\Rules\\Actions\\", "D:\\Rules\\Actions\\"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.joined, JoinPath(CStringA(c.folder), c.name)) << c.folder << " + " << c.name;
        EXPECT_STREQ(c.folderOfJoined, FolderOf(CStringA(c.joined))) << c.joined;
        EXPECT_STREQ(c.joined, WideToAnsi(JoinPath(AnsiToWide(c.folder), AnsiToWide(c.name)))) << c.folder;
        EXPECT_STREQ(c.folderOfJoined, WideToAnsi(FolderOf(AnsiToWide(c.joined)))) << c.joined;
    }
    EXPECT_STREQ("", FolderOf(CStringA("setup.exe"))) << "a name alone has no folder";

    CString folder("D:\\Rules");
    AppendBackslash(folder);
    AppendBackslash(folder);
    EXPECT_STREQ("D:\\Rules\\", folder) << "one backslash, however often";
    CString result("C:\\Engine");
    MakePath(result, "vx2lb.ini", result);
    EXPECT_STREQ("C:\\Engine\\vx2lb.ini", result) << "the folder may be the result";
}

namespace {
// A string that could not get the memory it needed: more than any string
// may hold, so that the request fails on every machine.
CStringA LostAnsi() {
    CStringA text("C:\\Engine");
    EXPECT_EQ(NULL, text.GetBuffer(INT_MAX - 1));
    return text;
}

CStringW LostWide() { return CStringW(L'x', INT_MAX / 2); }

// One way of building a path from a piece that was lost, and the text it
// gave before the policy held: a shorter or a rooted path.
struct LostPieceCase {
    const char* name;
    std::string (*build)();
};

const LostPieceCase kLostPieceCases[] = {
    {"lost folder += name", [] { CStringA s = LostAnsi(); s += "\\vx2lb.ini"; return std::string(s); }},
    {"lost folder + name", [] { return std::string(LostAnsi() + "\\vx2lb.ini"); }},
    {"name appended after a lost append", [] {
         CStringA s("C:\\Engine\\");
         s += LostAnsi();
         s += "vx2lb.ini";
         return std::string(s);
     }},
    {"folder + lost name", [] { return std::string(CStringA("C:\\Engine\\") + LostAnsi()); }},
    {"MakePath from a lost folder", [] {
         CString s;
         MakePath(LostAnsi(), "readme.txt", s);
         return std::string(s);
     }},
    {"MakePath with a lost name", [] {
         CString s;
         MakePath("C:\\Engine", LostAnsi(), s);
         return std::string(s);
     }},
    {"a copy of the plain pointer", [] {
         CStringA lost = LostAnsi();
         CStringA s(static_cast<LPCSTR>(lost));
         s += "\\vx2lb.ini";
         return std::string(s);
     }},
    {"a part of it", [] { return std::string(LostAnsi().Left(2) + "\\x"); }},
    {"assigned to a folder", [] {
         CStringA s("C:\\Engine\\");
         s = LostAnsi();
         AppendBackslash(s);
         return std::string(s);
     }},
    {"wide join from a lost folder", [] { return std::string(WideToAnsi(JoinPath(LostWide(), L"a.dll"))); }},
    {"wide folder converted to ANSI", [] { return std::string(WideToAnsi(LostWide()) + "\\a.dll"); }},
    {"ANSI folder converted to wide", [] {
         return std::string(WideToAnsi(JoinPath(AnsiToWide(LostAnsi()), L"a.dll")));
     }},
};
}  // namespace

// A text with a missing piece names no file: it is empty, however it goes on
// to be built, never a shorter path or one at the root of the drive.
TEST(CString, ATextBuiltFromALostPieceIsEmpty) {
    for (const LostPieceCase& row : kLostPieceCases)
        EXPECT_EQ("", row.build()) << row.name;
}

TEST(CString, ALostTextCreatesNoFileAtTheDriveRoot) {
    std::string marker = "lost-" + std::to_string(GetCurrentProcessId()) + ".txt";
    char szRoot[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectoryA(MAX_PATH, szRoot));
    CStringW path = JoinPath(LostWide(), AnsiToWide(marker.c_str()));
    HANDLE hFile = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    std::string rooted = std::string(szRoot, 2) + "\\" + marker;
    EXPECT_EQ(INVALID_HANDLE_VALUE, hFile) << "created " << WideToAnsi(path);
    EXPECT_FALSE(testing_support::FileExists(rooted));
    DeleteFileA(rooted.c_str());
}

TEST(CString, ANewTextEndsTheLoss) {
    CStringA s = LostAnsi();
    s = "C:\\Engine";
    s += "\\vx2lb.ini";
    EXPECT_STREQ("C:\\Engine\\vx2lb.ini", s);
    CStringA t = LostAnsi();
    t.Empty();
    t += "readme.txt";
    EXPECT_STREQ("readme.txt", t);
    CStringA u = LostAnsi();
    u.Format("%s", "D:\\Rules\\");
    u += "x";
    EXPECT_STREQ("D:\\Rules\\x", u);
}
