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
