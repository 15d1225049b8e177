// The folder tree copy on real folders, with the reports a hidden main window
// receives and the message boxes a user would read and close.
#include <gtest/gtest.h>

#include <algorithm>

#include "InstallFixture.h"
#include "install/InstallFlags.h"
#include "install/SystemError.h"
#include "install/TreeCopy.h"

using namespace testing_support;

namespace {
std::string CopyErrorText(const std::string& target, DWORD code) {
    char error[300];
    FormatSystemError(code, error, 300);
    return "It was not possible to copy file to " + target + "\r\n\r\nerror: " + error;
}

class TreeCopyTest : public ::testing::Test {
protected:
    TreeCopyTest() : app(&recorder) {}
    std::string Source() { return temp / "src\\"; }
    std::string Target() { return temp / "dst\\"; }

    TempFolder temp;
    ProgressRecorder recorder;
    TestApp app;
};
}  // namespace

TEST_F(TreeCopyTest, EmptySourceCreatesTheTargetAndReportsNothing) {
    MakeFolders(Source());
    std::string target = temp / "deep\\er\\dst\\";
    DWORD flags = 0x3;
    CopyTree(target.c_str(), Source().c_str(), flags);
    EXPECT_TRUE(FolderExists(target));
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(0x3u, flags);
}

TEST_F(TreeCopyTest, CopiesTheWholeTreeReportingEachFileBeforeItIsCopied) {
    WriteFile(Source() + "a.dll", "A");
    WriteFile(Source() + "sub\\b.dll", "B");
    WriteFile(Source() + "sub\\deeper\\c.dll", "C");
    WriteFile(Source() + "hidden.dll", "H");
    WriteFile(Source() + "system.dll", "S");
    SetFileAttributesA((Source() + "hidden.dll").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((Source() + "system.dll").c_str(), FILE_ATTRIBUTE_SYSTEM);
    MakeFolders(Source() + "empty");

    // A report that arrives after its file was copied would find it there.
    std::vector<bool> existedAtReport;
    struct Probe : ProgressRecorder {
        std::vector<bool>* existed;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_APP + 2)
                existed->push_back(FileExists(reinterpret_cast<LPCSTR>(lParam)));
            return ProgressRecorder::WindowProc(message, wParam, lParam);
        }
    } probe;
    probe.existed = &existedAtReport;
    app.m_pMainWnd = &probe;

    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);  // source given with its backslash
    EXPECT_EQ(0u, flags);

    std::vector<std::string> expected = {Target() + "a.dll", Target() + "hidden.dll", Target() + "sub\\b.dll",
                                         Target() + "sub\\deeper\\c.dll", Target() + "system.dll"};
    std::vector<std::string> reported = probe.reports;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(expected, reported);
    EXPECT_EQ(std::vector<bool>(5, false), existedAtReport);

    const std::pair<const char*, const char*> files[] = {
        {"a.dll", "A"}, {"sub\\b.dll", "B"}, {"sub\\deeper\\c.dll", "C"}, {"hidden.dll", "H"}, {"system.dll", "S"}};
    for (const auto& f : files) {
        std::string content;
        EXPECT_TRUE(ReadFile(Target() + f.first, &content)) << f.first;
        EXPECT_EQ(f.second, content) << f.first;
    }
    EXPECT_TRUE(FolderExists(Target() + "empty")) << "an empty sub-folder is recreated";
}

TEST_F(TreeCopyTest, SubFoldersAreCopiedWhereTheyAreListed) {
    // Files of a sub-folder are reported together, right where it is listed.
    WriteFile(Source() + "m\\1.dll", "1");
    WriteFile(Source() + "m\\2.dll", "2");
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "z.dll", "z");
    DWORD flags = 0;
    CopyTree(Target().c_str(), (temp / "src").c_str(), flags);  // and without its backslash
    ASSERT_EQ(4u, recorder.reports.size());
    auto first = std::find(recorder.reports.begin(), recorder.reports.end(), Target() + "m\\1.dll");
    auto second = std::find(recorder.reports.begin(), recorder.reports.end(), Target() + "m\\2.dll");
    ASSERT_NE(recorder.reports.end(), first);
    ASSERT_NE(recorder.reports.end(), second);
    EXPECT_EQ(1, std::abs(static_cast<int>(second - first)));
}

TEST_F(TreeCopyTest, OverwritesProtectedTargetsWithoutAMessage) {
    const DWORD attributes[] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    for (DWORD attribute : attributes) {
        WriteFile(Source() + "p.dll", "new");
        WriteFile(Target() + "p.dll", "old");
        SetFileAttributesA((Target() + "p.dll").c_str(), attribute);
        MessageBoxCloser closer("Vantrellis Setup");
        DWORD flags = 0;
        CopyTree(Target().c_str(), Source().c_str(), flags);
        EXPECT_TRUE(closer.Stop().empty()) << attribute;
        EXPECT_EQ(0u, flags) << attribute;
        std::string content;
        ReadFile(Target() + "p.dll", &content);
        EXPECT_EQ("new", content) << attribute;
        // Windows refuses to overwrite a protected file; Wine overwrites it and
        // keeps the bit, so the bit left on the target shows the reset.
        const DWORD protective = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(0u, GetFileAttributesA((Target() + "p.dll").c_str()) & protective) << attribute;
        SetFileAttributesA((Target() + "p.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(TreeCopyTest, FileInUseGetsOneBoxAndTheOtherFilesAreStillCopied) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "busy.dll", "new");
    WriteFile(Source() + "z.dll", "z");
    WriteFile(Target() + "busy.dll", "old");
    HANDLE hHeld = CreateFileA((Target() + "busy.dll").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);

    MessageBoxCloser closer("Vantrellis Setup");
    DWORD flags = SETUP_ACTIONS_PENDING;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();
    CloseHandle(hHeld);

    EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_COPY_FAILED | SETUP_FILE_IN_USE, flags);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(recorder.m_hWnd, boxes[0].hOwner);
    EXPECT_EQ("Vantrellis Setup", boxes[0].caption);
    EXPECT_EQ(CopyErrorText(Target() + "busy.dll", ERROR_SHARING_VIOLATION), boxes[0].text);
    EXPECT_EQ(" (0x20)", boxes[0].text.substr(boxes[0].text.size() - 7));
    EXPECT_TRUE(FileExists(Target() + "a.dll"));
    EXPECT_TRUE(FileExists(Target() + "z.dll"));
    EXPECT_EQ(3u, recorder.reports.size());
}

TEST_F(TreeCopyTest, OtherFailuresSetOnlyTheCopyFailedBit) {
    WriteFile(Source() + "blocked.dll", "x");
    WriteFile(Source() + "fine.dll", "y");
    MakeFolders(Target() + "blocked.dll");  // a folder where the file should go

    MessageBoxCloser closer("Vantrellis Setup");
    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();

    EXPECT_EQ(SETUP_COPY_FAILED, flags);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].text.find("It was not possible to copy file to " + Target() + "blocked.dll\r\n\r\nerror: "));
    EXPECT_TRUE(FileExists(Target() + "fine.dll"));
}

TEST_F(TreeCopyTest, WithoutAMainWindowNothingIsReportedAndBoxesHaveNoOwner) {
    app.m_pMainWnd = NULL;
    WriteFile(Source() + "busy.dll", "new");
    WriteFile(Target() + "busy.dll", "old");
    HANDLE hHeld = CreateFileA((Target() + "busy.dll").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    MessageBoxCloser closer("Vantrellis Setup");
    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();
    CloseHandle(hHeld);

    EXPECT_TRUE(recorder.reports.empty());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(NULL, boxes[0].hOwner);
    EXPECT_EQ(SETUP_COPY_FAILED | SETUP_FILE_IN_USE, flags);
}

TEST_F(TreeCopyTest, ASourceThatCannotBeListedIsPassedOver) {
    DWORD flags = 0;
    CopyTree(Target().c_str(), (temp / "missing\\").c_str(), flags);
    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(FolderExists(Target())) << "the target folder is created first";
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(CreatePath, CreatesEveryFolderAlongThePath) {
    TempFolder temp;
    std::string path = temp / "a\\b\\c\\";
    CreatePath(path.c_str());
    EXPECT_TRUE(FolderExists(temp / "a\\b\\c"));
    std::string noSlash = temp / "x\\y";
    CreatePath(noSlash.c_str());
    EXPECT_TRUE(FolderExists(noSlash));
    CreatePath("C:");  // shorter than four characters: only the whole path, harmlessly
}
