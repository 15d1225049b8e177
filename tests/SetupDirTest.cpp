/*
 * Checks how the program works out its own folder and how that folder is written in the ANSI code
 * page. A table feeds made-up module paths to the step that cuts off the file name, the next tests
 * convert real and absent folders under a temporary one, and the last runs the start-up step on
 * the test executable. A folder that is found is expected with its closing backslash, so a file
 * name can be appended directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileSystemSupport.h"
#include "TestSupport.h"
#include "app/SetupDir.h"
#include "install/SharedPaths.h"
#include "platform/StringConvert.h"

using namespace testing_support;

namespace {
struct SetupDirCase {
    std::wstring modulePath;
    bool cut;  // GetModuleFileNameW filled the whole buffer: the path did not fit
    const wchar_t* expected;
};

std::string Ansi(const CStringW& text) { return static_cast<LPCSTR>(WideToAnsi(text)); }
}  // namespace

TEST(SetupDir, IsTheExecutablesOwnFolder) {
    const std::wstring longPath = L"C:\\" + std::wstring(250, L'd') + L"\\setup.exe";  // 264 characters
    const SetupDirCase cases[] = {
        {L"D:\\Setup\\setup.exe", false, L"D:\\Setup\\"},
        {L"C:\\setup.exe", false, L"C:\\"},
        {L"setup.exe", false, L""},
        {L"\\\\server\\share\\pkg\\setup.exe", false, L"\\\\server\\share\\pkg\\"},
        {L"C:\\\x041f\x0430\x043a\x0435\x0442\\setup.exe", false, L"C:\\\x041f\x0430\x043a\x0435\x0442\\"},
        {longPath.substr(0, MAX_PATH - 1), true, L""},
        {L"", false, L""},
    };
    for (const SetupDirCase& c : cases) {
        // A cut path is marked by a length equal to the buffer size. The first 259 characters of
        // longPath end in "\setup", so the text alone still looks like a file in a folder; only
        // the length of 260 shows that the result must be empty.
        DWORD length = c.cut ? MAX_PATH : static_cast<DWORD>(c.modulePath.size());
        CStringW folder = SetupDirFromModulePath(c.modulePath.c_str(), length, MAX_PATH);
        EXPECT_TRUE(std::wstring(c.expected) == static_cast<LPCWSTR>(folder)) << Ansi(c.modulePath.c_str());
    }
}

TEST(SetupDir, AFolderOutsideTheCodePageIsNamedByItsShortName) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the Western code page 1252, which lacks characters of the names below";
    TempFolder temp;
    const std::wstring folder = Widen(temp.Path()) + L"\x041f\x0430\x043a\x0435\x0442\\";
    MakeFoldersWide(folder);
    WriteFileWide(folder + L"readme.txt", "found");

    CString dir("unchanged");
    EXPECT_EQ(0u, AnsiFolderPath(folder.c_str(), dir));
    std::string content;
    // Opening the file through the returned name proves that it leads to the real folder, whatever
    // the short name looks like.
    EXPECT_TRUE(ReadFile(std::string(dir) + "readme.txt", &content)) << static_cast<LPCSTR>(dir);
    EXPECT_EQ("found", content) << "the ANSI path names the folder itself";
    EXPECT_EQ('\\', dir[dir.GetLength() - 1]);
}

TEST(SetupDir, AFolderNoAnsiPathNamesIsAFailureThatNamesNoFolder) {
    // A volume without short names: the folder that is not there has none.
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the Western code page 1252, which lacks characters of the names below";
    TempFolder temp;
    const std::wstring folder = Widen(temp.Path()) + L"\x041f\x0430\x043a\x0435\x0442\\";
    CString dir;
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), AnsiFolderPath(folder.c_str(), dir));
    // Each of the five Cyrillic letters becomes a question mark, which no Windows file name may
    // contain.
    EXPECT_EQ(temp.Path() + "?????\\", static_cast<LPCSTR>(dir));
}

TEST(SetupDir, AnAnsiFolderKeepsItsOwnName) {
    TempFolder temp;
    CString dir;
    EXPECT_EQ(0u, AnsiFolderPath(Widen(temp.Path()).c_str(), dir));
    EXPECT_EQ(temp.Path(), static_cast<LPCSTR>(dir));
}

TEST(SetupDir, InitSetupDirUsesTheRunningModule) {
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string expected(path);
    // Adding 1 keeps the backslash in the expected folder.
    expected = expected.substr(0, expected.find_last_of('\\') + 1);
    InitSetupDir();
    EXPECT_EQ(expected, static_cast<LPCSTR>(g_strSetupDir));
    EXPECT_EQ(0u, g_dwSetupDirError);
}
