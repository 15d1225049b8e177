#include <gtest/gtest.h>

#include <string>

#include "app/SetupDir.h"
#include "install/SetupPaths.h"

namespace {
struct SetupDirCase {
    std::string modulePath;
    bool cut;  // GetModuleFileNameA filled the whole buffer: the path did not fit
    const char* expected;
};
}  // namespace

TEST(SetupDir, IsTheExecutablesOwnFolder) {
    const std::string longPath = "C:\\" + std::string(250, 'd') + "\\setup.exe";  // 264 characters
    const SetupDirCase cases[] = {
        {"D:\\Setup\\setup.exe", false, "D:\\Setup\\"},
        {"C:\\setup.exe", false, "C:\\"},
        {"setup.exe", false, ""},
        {"\\\\server\\share\\pkg\\setup.exe", false, "\\\\server\\share\\pkg\\"},
        {longPath.substr(0, MAX_PATH - 1), true, ""},
        {"", false, ""},
    };
    for (const SetupDirCase& c : cases) {
        DWORD length = c.cut ? MAX_PATH : static_cast<DWORD>(c.modulePath.size());
        EXPECT_STREQ(c.expected, SetupDirFromModulePath(c.modulePath.c_str(), length, MAX_PATH)) << c.modulePath;
    }
}

TEST(SetupDir, InitSetupDirUsesTheRunningModule) {
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string expected(path);
    expected = expected.substr(0, expected.find_last_of('\\') + 1);
    InitSetupDir();
    EXPECT_EQ(expected, static_cast<LPCSTR>(g_strSetupDir));
}
