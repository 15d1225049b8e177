// The folder tree copy on real folders, with the reports a hidden main window
// receives and the message boxes a user would read and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FileSystemSupport.h"
#include "InstallFixture.h"
#include "install/InstallFlags.h"
#include "install/SystemError.h"
#include "install/TreeCopy.h"
#include "install/TreeFiles.h"

using namespace testing_support;

namespace {
// The text of a failure box: "copy file to" a target, "read folder" a source.
std::string FailureText(const char* what, const std::string& path, DWORD code) {
    char error[300];
    FormatSystemError(code, error, 300);
    return std::string("It was not possible to ") + what + " " + path + "\r\n\r\nerror: " + error;
}

std::string CopyErrorText(const std::string& target, DWORD code) { return FailureText("copy file to", target, code); }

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
            if (message == kProgressMessage)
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
        MessageBoxCloser closer(kBoxCaption);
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
    HeldFile held(Target() + "busy.dll");
    ASSERT_TRUE(held.Held());

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = SETUP_ACTIONS_PENDING;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();
    held.Release();

    EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_COPY_FAILED | SETUP_FILE_IN_USE, flags);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(recorder.m_hWnd, boxes[0].hOwner);
    EXPECT_EQ(kBoxCaption, boxes[0].caption);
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

    MessageBoxCloser closer(kBoxCaption);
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
    HeldFile held(Target() + "busy.dll");
    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();
    held.Release();

    EXPECT_TRUE(recorder.reports.empty());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(NULL, boxes[0].hOwner);
    EXPECT_EQ(SETUP_COPY_FAILED | SETUP_FILE_IN_USE, flags);
}

namespace {
// A source whose listing fails somewhere: what to build, which folder the one
// box names, and why.
struct UnreadableCase {
    const char* what;
    std::wstring (*build)(const std::string& source);  // gives the folder the box names
    DWORD code;
};

std::wstring MissingSource(const std::string& source) { return Widen(source); }

std::wstring LongFolderName(const std::string& source) {
    std::wstring folder = Widen(source) + std::wstring(245, L'x');
    WriteFileWide(folder + L"\\inside.dll", "hidden");
    return folder;
}

// 80 nested folders: the box names the first one whose listing passes MAX_PATH.
std::wstring NestedFolders(const std::string& source) {
    std::wstring path = Widen(source), first;
    for (int level = 0; level < 80; ++level) {
        path += L"level";
        if (first.empty() && path.size() + 4 > MAX_PATH - 1)
            first = path;
        path += L"\\";
    }
    WriteFileWide(path + L"bottom.dll", "bottom");
    return first;
}
}  // namespace

TEST_F(TreeCopyTest, AFolderThatCannotBeListedGetsOneBoxAndTheRestIsStillCopied) {
    const UnreadableCase cases[] = {
        {"missing source", &MissingSource, ERROR_PATH_NOT_FOUND},
        {"245-character folder name", &LongFolderName, ERROR_FILENAME_EXCED_RANGE},
        {"80 nested folders", &NestedFolders, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string source = temp / (std::string("src-") + std::to_string(&c - cases) + "\\");
        std::wstring unreadable = c.build(source);
        if (c.build != &MissingSource)
            WriteFile(source + "top.dll", "top");
        recorder.reports.clear();

        MessageBoxCloser closer(kBoxCaption);
        DWORD flags = SETUP_ACTIONS_PENDING;
        CopyTree(Target().c_str(), source.c_str(), flags);
        std::vector<SeenMessageBox> boxes = closer.Stop();
        RemoveTree(source);

        EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_COPY_FAILED, flags);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(recorder.m_hWnd, boxes[0].hOwner);
        std::string folder(unreadable.begin(), unreadable.end());
        EXPECT_EQ(FailureText("read folder", folder, c.code), boxes[0].text);
        EXPECT_TRUE(FolderExists(Target())) << "the target folder is created first";
        if (c.build != &MissingSource) {
            EXPECT_EQ(std::vector<std::string>{Target() + "top.dll"}, recorder.reports);
            EXPECT_TRUE(FileExists(Target() + "top.dll")) << "the rest of the tree is copied";
        }
    }
}

TEST_F(TreeCopyTest, NamesOutsideTheCodePageAreCopiedAsTheFilesOnDisk) {
    // On a Western code page the look-alike "a.dll" once stood for "\u0101.dll".
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the Western code page 1252, which lacks characters of the names below";
    const std::pair<std::wstring, std::string> files[] = {
        {L"a.dll", "plain"},
        {L"\x0101.dll", "macron"},
        {L"\x041f\x0430\x043a\x0435\x0442\\\x0444\x0430\x0439\x043b.dll", "cyrillic"},
    };
    for (const auto& f : files)
        WriteFileWide(Widen(Source()) + f.first, f.second);

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    EXPECT_TRUE(closer.Stop().empty());
    EXPECT_EQ(0u, flags);
    for (const auto& f : files) {
        std::string content;
        EXPECT_TRUE(ReadFileWide(Widen(Target()) + f.first, &content));
        EXPECT_EQ(f.second, content);
    }
    // The user reads each name in the code page; what it cannot show is '?'.
    std::vector<std::string> reported = recorder.reports;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ((std::vector<std::string>{Target() + "?.dll", Target() + "?????\\????.dll", Target() + "a.dll"}),
              reported);
}

TEST_F(TreeCopyTest, ALinkBackUpTheTreeIsCopiedOnce) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    // actions\loop -> actions\ and actions\sub\up -> actions\, as `ln -s`
    // inside the package makes them.
    UnixLink loop(Source(), "loop", "."), up(Source() + "sub", "up", "..");
    ASSERT_TRUE(loop.Made() && up.Made());

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    CopyTree(Target().c_str(), Source().c_str(), flags);
    std::vector<SeenMessageBox> boxes = closer.Stop();

    EXPECT_TRUE(boxes.empty()) << "nothing is hidden: every file arrives once";
    EXPECT_EQ(0u, flags);
    std::vector<std::string> reported = recorder.reports;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ((std::vector<std::string>{Target() + "a.dll", Target() + "sub\\b.dll"}), reported);
    EXPECT_FALSE(FolderExists(Target() + "loop"));
    EXPECT_FALSE(FolderExists(Target() + "sub\\up"));
}

TEST_F(TreeCopyTest, ATargetInsideTheSourceIsNotCopiedIntoItself) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    const std::string target = Source() + "sub\\edition\\Actions\\";

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    CopyTree(target.c_str(), Source().c_str(), flags);
    EXPECT_TRUE(closer.Stop().empty());
    EXPECT_EQ(0u, flags);
    std::vector<std::string> reported = recorder.reports;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ((std::vector<std::string>{target + "a.dll", target + "sub\\b.dll"}), reported);
    EXPECT_EQ("b", [&] { std::string c; ReadFile(target + "sub\\b.dll", &c); return c; }());
    EXPECT_FALSE(FolderExists(target + "sub\\edition\\Actions")) << "the target holds no copy of itself";
}

TEST_F(TreeCopyTest, TheCopyKeepsItsOwnFoldersWhenTheCallersStringsChange) {
    // Another pass once emptied the shared path strings while this one was
    // still copying into them: the rest went to the root of the drive.
    WriteFile(Source() + "1.dll", "1");
    WriteFile(Source() + "2.dll", "2");
    WriteFile(Source() + "3.dll", "3");
    CString target((temp / "dst1\\").c_str());
    CString source(Source().c_str());
    struct Meddler : ProgressRecorder {
        CString* strings[2];
        std::string elsewhere[2];
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == kProgressMessage)
                for (int i = 0; i < 2; ++i)
                    *strings[i] = elsewhere[i].c_str();  // same length: written in place
            return ProgressRecorder::WindowProc(message, wParam, lParam);
        }
    } meddler;
    meddler.strings[0] = &target;
    meddler.strings[1] = &source;
    meddler.elsewhere[0] = temp / "dst2\\";
    meddler.elsewhere[1] = temp / "sr2\\";
    app.m_pMainWnd = &meddler;

    MessageBoxCloser closer(kBoxCaption);
    DWORD flags = 0;
    CopyTree(target, source, flags);
    EXPECT_TRUE(closer.Stop().empty());
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(3u, meddler.reports.size());
    for (const char* name : {"1.dll", "2.dll", "3.dll"})
        EXPECT_TRUE(FileExists(temp / "dst1\\" + name)) << name;
    EXPECT_FALSE(FolderExists(temp / "dst2"));
}

namespace {
// Drive R: is a 1 MiB tmpfs that tests/small-drive.sh maps into the prefix.
const char kSmallDrive[] = "R:\\";

ULONGLONG FreeBytes(const std::string& folder) {
    ULARGE_INTEGER available = {}, total = {}, free = {};
    GetDiskFreeSpaceExA(folder.c_str(), &available, &total, &free);
    return available.QuadPart;
}

// A file being copied onto a full disk: what was there, how large the new
// one is, how much room the disk has left, and whether it fits.
struct FullDiskCase {
    const char* what;
    size_t oldSize;  // 0: no file there before
    size_t newSize;
    size_t room;     // free bytes left on the drive before the copy
    bool fits;
};

class FullDiskTest : public TreeCopyTest {
protected:
    void SetUp() override {
        ULARGE_INTEGER available = {}, total = {}, free = {};
        if (!GetDiskFreeSpaceExA(kSmallDrive, &available, &total, &free) || total.QuadPart > 2 * 1024 * 1024)
            GTEST_SKIP() << "no small drive R: (tests/small-drive.sh mounts one as root)";
        RemoveTree(std::string(kSmallDrive) + "dst");
        RemoveTree(std::string(kSmallDrive) + "filler");
    }
    void TearDown() override {
        RemoveTree(std::string(kSmallDrive) + "dst");
        RemoveTree(std::string(kSmallDrive) + "filler");
    }
};
}  // namespace

TEST_F(FullDiskTest, ATargetIsReplacedOnlyWhenTheNewFileFitsAndNoFragmentIsLeft) {
    const FullDiskCase cases[] = {
        {"an old file and a larger new one", 64 * 1024, 700 * 1024, 200 * 1024, false},
        {"no old file and a new one too large", 0, 700 * 1024, 200 * 1024, false},
        {"the same size on a nearly full disk", 400 * 1024, 400 * 1024, 8 * 1024, true},
    };
    const std::string target = std::string(kSmallDrive) + "dst\\";
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string oldContent(c.oldSize, 'o'), newContent(c.newSize, 'n');
        WriteFile(Source() + "p.dll", newContent);
        WriteFile(Source() + "q.dll", "small");
        MakeFolders(target);
        if (c.oldSize) {
            WriteFile(target + "p.dll", oldContent);
            SetFileAttributesA((target + "p.dll").c_str(), FILE_ATTRIBUTE_READONLY);
        }
        WriteFile(std::string(kSmallDrive) + "filler\\room.bin",
                  std::string(static_cast<size_t>(FreeBytes(target) - c.room - 4096), 'f'));
        recorder.reports.clear();

        MessageBoxCloser closer(kBoxCaption);
        DWORD flags = 0;
        CopyTree(target.c_str(), Source().c_str(), flags);
        std::vector<SeenMessageBox> boxes = closer.Stop();
        RemoveTree(std::string(kSmallDrive) + "filler");

        std::string content;
        EXPECT_EQ(c.fits || c.oldSize, ReadFile(target + "p.dll", &content)) << "no fragment of a new file";
        EXPECT_TRUE(content == (c.fits ? newContent : oldContent))
            << "the old file stays whole; " << content.size() << " bytes there";
        EXPECT_TRUE(ReadFile(target + "q.dll", &content) && content == "small") << "the next file is copied";
        if (c.fits) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(0u, flags);
        } else {
            EXPECT_EQ(SETUP_COPY_FAILED, flags);
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(CopyErrorText(target + "p.dll", ERROR_DISK_FULL), boxes[0].text);
            if (c.oldSize) {
                EXPECT_NE(0u, GetFileAttributesA((target + "p.dll").c_str()) & FILE_ATTRIBUTE_READONLY)
                    << "the old file keeps its attributes";
            }
        }
        RemoveTree(target);
    }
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

TEST(WholeClusters, RoundsUpToTheClusterSizeForAnyCluster) {
    const ULONGLONG kHigh = 0x8000000000000000ull;
    const struct {
        ULONGLONG bytes, cluster, expected;
    } cases[] = {
        {0, 4096, 0},
        {1, 4096, 4096},
        {4096, 4096, 4096},
        {4097, 4096, 8192},
        {10, 3, 12},
        {700 * 1024, 1536, 717312},
        {5000000001ull, 65536, 5000003584ull},
        {0xFFFFFFFFull, 0x100000000ull, 0x100000000ull},
        {12345, 1, 12345},
        {1, kHigh + 1, kHigh + 1},
        {kHigh + 2, kHigh + 1, 0},  // past the top, as the 64-bit sum wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WholeClusters(c.bytes, c.cluster)) << c.bytes << " bytes in clusters of " << c.cluster;
}
