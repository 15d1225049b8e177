#include <gtest/gtest.h>

#include "platform/String.h"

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
