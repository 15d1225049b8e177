// Whole install passes: the package beside a stand-in setup folder, editions
// in the test prefix's registry, real folders.
#include <gtest/gtest.h>

#include "InstallFixture.h"
#include "install/SetupPaths.h"
#include "install/InstallFlags.h"
#include "install/InstallPass.h"
#include "install/SystemError.h"

using namespace testing_support;

namespace {
class InstallPassTest : public ::testing::Test {
protected:
    InstallPassTest() : app(&recorder) { g_strSetupDir = temp.Path().c_str(); }
    ~InstallPassTest() override {
        g_strSetupDir.Empty();
        g_dwSetupDirError = 0;
    }

    void PackageActions() { WriteFile(temp / "actions\\act.dll", "act"); }
    void PackageRestrictions() { WriteFile(temp / "restrictions\\sub\\res.dll", "res"); }
    std::string Edition(const char* name) { return temp / (std::string("editions\\") + name + "\\"); }

    TempFolder temp;
    ProgressRecorder recorder;
    TestApp app;
};
}  // namespace

TEST_F(InstallPassTest, NeitherTreeGivesZero) {
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", Edition("lb") + "res");
    DWORD flags = 0xFF;
    InstallPackages(flags);
    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(InstallPassTest, BothTreesAndNoEditionLeaveBothPending) {
    PackageActions();
    PackageRestrictions();
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING, flags);
}

TEST_F(InstallPassTest, AnEditionWithOnlyARestrictionsFolderKeepsActionsPending) {
    PackageActions();
    PackageRestrictions();
    TestEdition edition(1, Edition("qm"), "", Edition("qm") + "res");
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(SETUP_ACTIONS_PENDING, flags);
    EXPECT_TRUE(FileExists(Edition("qm") + "res\\sub\\res.dll"));
    EXPECT_FALSE(FolderExists(Edition("qm") + "act"));
}

TEST_F(InstallPassTest, EveryEditionGetsBothTreesInTableOrder) {
    PackageActions();
    PackageRestrictions();
    TestEdition last(2, Edition("dn"), Edition("dn") + "act", Edition("dn") + "res\\");
    TestEdition first(0, Edition("lb"), Edition("lb") + "act", Edition("lb") + "res");
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(0u, flags);
    std::vector<std::string> expected = {
        Edition("lb") + "act\\act.dll",
        Edition("lb") + "res\\sub\\res.dll",
        Edition("dn") + "act\\act.dll",
        Edition("dn") + "res\\sub\\res.dll",
    };
    EXPECT_EQ(expected, recorder.reports);
    for (const std::string& file : expected)
        EXPECT_TRUE(FileExists(file)) << file;
}

TEST_F(InstallPassTest, AnEditionWithoutItsIniFileGetsNothing) {
    PackageActions();
    PackageRestrictions();
    TestRegKey key("SOFTWARE\\TAVEN\\VX2LB");
    key.SetString("Directory", Edition("noini"));
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING, flags);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(InstallPassTest, AFileInUseSetsBothFailureBitsAndClearsThePendingOnes) {
    PackageActions();
    PackageRestrictions();
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", Edition("lb") + "res");
    WriteFile(Edition("lb") + "act\\act.dll", "old");
    HeldFile held(Edition("lb") + "act\\act.dll");
    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    InstallPackages(flags);
    size_t boxes = closer.Stop().size();
    held.Release();
    EXPECT_EQ(SETUP_COPY_FAILED | SETUP_FILE_IN_USE, flags);
    EXPECT_EQ(1u, boxes);
    EXPECT_TRUE(FileExists(Edition("lb") + "res\\sub\\res.dll"));
}

TEST_F(InstallPassTest, AnEmptySourceTreeStillCreatesItsTargetAndClearsPending) {
    MakeFolders(temp / "actions");
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", "");
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(FolderExists(Edition("lb") + "act"));
}

TEST_F(InstallPassTest, ADeepCurrentFolderChangesNothing) {
    // A current folder of 256 characters or more once hid both trees and the
    // pass reported success with nothing copied.
    PackageActions();
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", "");
    std::string deep = temp.Path();
    while (deep.size() < 257)
        deep += std::string(std::min<size_t>(40, 257 - deep.size()), 'd') + "\\";
    MakeFolders(deep);
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    std::wstring wideDeep = L"\\\\?\\" + std::wstring(deep.begin(), deep.end());
    ASSERT_TRUE(SetCurrentDirectoryW(wideDeep.c_str()) || SetCurrentDirectoryA(deep.c_str()));
    wchar_t current[1024];
    DWORD length = GetCurrentDirectoryW(1024, current);
    EXPECT_GE(length, 256u) << "the current folder is as deep as it should be";

    DWORD flags = 0;
    InstallPackages(flags);
    GetCurrentDirectoryW(1024, current);
    bool unchanged = GetCurrentDirectoryW(1024, current) == length;
    SetCurrentDirectoryA(saved);

    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(FileExists(Edition("lb") + "act\\act.dll"));
    EXPECT_TRUE(unchanged) << "the current folder is left alone";
}

TEST_F(InstallPassTest, ASetupFolderNoAnsiPathNamesIsAFailureWithItsBox) {
    // Start-up could name the package's folder only with '?' in it.
    PackageActions();
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", "");
    const std::string shown = temp / "?????\\";
    g_strSetupDir = shown.c_str();
    g_dwSetupDirError = ERROR_NO_UNICODE_TRANSLATION;

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    InstallPackages(flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();

    EXPECT_EQ(SETUP_COPY_FAILED, flags) << "never the outcome of success";
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(recorder.m_hWnd, boxes[0].hOwner);
    char error[300];
    FormatSystemError(ERROR_NO_UNICODE_TRANSLATION, error, 300);
    EXPECT_EQ("It was not possible to read folder " + shown + "\r\n\r\nerror: " + error, boxes[0].text);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(DirectoryExists, TellsFoldersFromFilesAndNothing) {
    TempFolder temp;
    WriteFile(temp / "file.txt", "x");
    EXPECT_TRUE(DirectoryExists(temp.Path().c_str()));
    std::string noSlash = temp.Path().substr(0, temp.Path().size() - 1);
    EXPECT_TRUE(DirectoryExists(noSlash.c_str()));
    EXPECT_FALSE(DirectoryExists((temp / "file.txt").c_str()));
    EXPECT_FALSE(DirectoryExists((temp / "missing\\").c_str()));
}
