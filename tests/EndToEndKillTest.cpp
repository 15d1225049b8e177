// The real setup.exe killed in the middle of copying a large plug-in, as the
// task manager or a crash ends it: every name in the target is absent, the
// whole old file or the whole new one, and a new folder is not at its name;
// the next pass removes what the killed one left, leaves another program's
// temporary file as it is, and succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// Large enough that its copy takes many times longer than the test needs to
// see the copy begin and stop the program.
const ULONGLONG kLargeSize = 192ull * 1024 * 1024;
const DWORD kChunk = 64 * 1024;

// Writes size bytes whose every chunk tells its place and the file's mark.
void WriteMarkedFile(const std::string& path, ULONGLONG size, BYTE mark) {
    MakeFolders(path.substr(0, path.rfind('\\')));
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    std::vector<BYTE> chunk(kChunk);
    for (ULONGLONG offset = 0; offset < size; offset += kChunk) {
        std::fill(chunk.begin(), chunk.end(), static_cast<BYTE>(mark + offset / kChunk));
        DWORD written = 0;
        WriteFile(hFile, chunk.data(), kChunk, &written, NULL);
    }
    CloseHandle(hFile);
}

// true when the file holds exactly what WriteMarkedFile wrote.
bool IsWholeMarkedFile(const std::string& path, ULONGLONG size, BYTE mark) {
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER actual = {};
    bool whole = GetFileSizeEx(hFile, &actual) && static_cast<ULONGLONG>(actual.QuadPart) == size;
    std::vector<BYTE> chunk(kChunk);
    for (ULONGLONG offset = 0; whole && offset < size; offset += kChunk) {
        DWORD read = 0;
        whole = ReadFile(hFile, chunk.data(), kChunk, &read, NULL) && read == kChunk &&
                std::count(chunk.begin(), chunk.end(), static_cast<BYTE>(mark + offset / kChunk)) == kChunk;
    }
    CloseHandle(hFile);
    return whole;
}

ULONGLONG FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The program's temporary copies in a folder, as a user sees them.
std::vector<std::string> TemporaryCopies(const std::string& folder) {
    std::vector<std::string> copies;
    for (const std::string& name : Listing(folder))
        if (name.compare(0, 7, "~vsetup") == 0)
            copies.push_back(name);
    return copies;
}

// The package's small plug-ins in the edition: each absent or whole.
void ExpectSmallPlugInsAbsentOrWhole(const TempFolder& engines) {
    const std::pair<const char*, const char*> files[] = {{"lb\\Actions\\mail\\forward.dll", "forward v2"},
                                                         {"lb\\Actions\\archive.dll", "archive v2"},
                                                         {"lb\\Restrictions\\sender.dll", "sender v2"}};
    for (const auto& f : files) {
        const std::string content = Content(engines / f.first);
        EXPECT_TRUE(content == "(missing)" || content == f.second) << f.first << ": " << content.size() << " bytes";
    }
}

const char kForeignText[] = "another program's temporary file";
const BYTE kOldMark = 0x10;
const BYTE kNewMark = 0x80;
}  // namespace

TEST(EndToEndKill, APassKilledMidCopyLeavesEveryNameWholeAndTheNextPassCleansUp) {
    const struct {
        const char* what;
        bool folder;  // its folder is there, with another program's file
        bool old;     // an older large.dll is installed
    } rows[] = {{"a new plug-in", true, false}, {"a replacement", true, true}, {"a new folder", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder package, engines;
        TestEdition edition(engines);
        // The large plug-in alone in its folder: the only copy that can be
        // under way there is its own.
        const std::string actions = engines / "lb\\Actions\\";
        const std::string folder = actions + "large\\";
        const std::string target = folder + "large.dll";
        const std::string foreign = folder + "~0badf00d.tmp";
        if (row.folder)
            WriteFile(foreign, kForeignText);
        SetFileAttributesA(foreign.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        WIN32_FILE_ATTRIBUTE_DATA foreignBefore = {};
        GetFileAttributesExA(foreign.c_str(), GetFileExInfoStandard, &foreignBefore);
        if (row.old)
            WriteMarkedFile(target, kLargeSize - kChunk, kOldMark);
        WriteMarkedFile(package / "actions\\large\\large.dll", kLargeSize, kNewMark);

        {
            SetupRun run(package, false);
            HWND hDlg = run.SetupDialog();
            ASSERT_TRUE(hDlg);
            Click(hDlg, IDOK);
            // Whatever is being written: a temporary copy beside the target,
            // the target in a new folder under a temporary name, or the
            // target's own name, which must never happen.
            const ULONGLONG oldSize = row.old ? kLargeSize - kChunk : 0;
            std::string written;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    std::vector<std::string> copies = TemporaryCopies(row.folder ? folder : actions);
                    written = copies.empty() ? target
                                             : row.folder ? folder + copies[0]
                                                          : actions + copies[0] + "\\large.dll";
                    const ULONGLONG size = FileSize(written);
                    return size > 0 && (written != target || size != oldSize);
                },
                60000, 1))
                << "the large plug-in's copy began";
            {
                ThreadFreeze frozen(run.ThreadId());
                ASSERT_LT(FileSize(written), kLargeSize) << "stopped in the middle of the copy";
                ASSERT_TRUE(run.Kill());
            }
            EXPECT_NE(0u, run.ExitCode());
        }

        if (row.old) {
            EXPECT_TRUE(IsWholeMarkedFile(target, kLargeSize - kChunk, kOldMark)) << "the old plug-in stays whole";
        } else {
            EXPECT_FALSE(FileExists(target)) << FileSize(target) << " bytes of the new plug-in have its name";
        }
        if (!row.folder) {
            EXPECT_FALSE(FolderExists(folder)) << "the new folder has its name";
        }
        EXPECT_EQ(1u, TemporaryCopies(row.folder ? folder : actions).size()) << "the killed pass left its copy";
        ExpectSmallPlugInsAbsentOrWhole(engines);

        // The next pass, started as the user starts it again.
        SetupRun again(package, false);
        HWND hDlg = again.SetupDialog();
        ASSERT_TRUE(hDlg);
        Click(hDlg, IDOK);
        ASSERT_TRUE(ButtonReads(hDlg, "&Finish", 60000));
        EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
        EXPECT_TRUE(IsWholeMarkedFile(target, kLargeSize, kNewMark)) << "the new plug-in is whole";
        EXPECT_EQ(row.folder ? (std::vector<std::string>{"large.dll", "~0badf00d.tmp"})
                             : std::vector<std::string>{"large.dll"},
                  Listing(folder))
            << "no debris";
        EXPECT_TRUE(TemporaryCopies(actions).empty()) << "no debris";
        if (row.folder) {
            WIN32_FILE_ATTRIBUTE_DATA foreignAfter = {};
            GetFileAttributesExA(foreign.c_str(), GetFileExInfoStandard, &foreignAfter);
            EXPECT_EQ(kForeignText, Content(foreign));
            EXPECT_EQ(foreignBefore.dwFileAttributes, foreignAfter.dwFileAttributes);
            EXPECT_EQ(0, CompareFileTime(&foreignBefore.ftLastWriteTime, &foreignAfter.ftLastWriteTime));
        }
        Click(hDlg, IDOK);
        EXPECT_TRUE(again.Ended(10000));
        EXPECT_EQ(0u, again.ExitCode());
        SetFileAttributesA(foreign.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}
