// The folder tree copy on real folders, with the reports a hidden main window
// receives and the message boxes a user would read and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FileSystemSupport.h"
#include "TreeCopyFixture.h"
#include "install/InstallFlags.h"
#include "install/TreeCopy.h"
#include "install/TreeFiles.h"

using namespace testing_support;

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
        CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str());
        EXPECT_TRUE(outcome.boxes.empty()) << attribute;
        EXPECT_EQ(0u, outcome.flags) << attribute;
        std::string content;
        ReadFile(Target() + "p.dll", &content);
        EXPECT_EQ("new", content) << attribute;
        // Windows refuses to overwrite a protected file; Wine overwrites it and
        // keeps the bit, so the bit left on the target shows the reset.
        const DWORD protective = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(0u, GetFileAttributesA((Target() + "p.dll").c_str()) & protective) << attribute;
        EXPECT_EQ(std::vector<std::string>{"p.dll"}, Listing(Target())) << "no temporary file is left";
        SetFileAttributesA((Target() + "p.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

namespace {
// What stands in the way of busy.dll, the second of three files.
// A link to a folder is made by `ln -s`, which Wine shows as one (0x410).
enum Obstacle { kHeldWithoutSharing, kHeldSharingRead, kFolderInPlace, kFolderLinkInPlace };

struct ObstacleCase {
    const char* what;
    Obstacle obstacle;
    DWORD attributes;  // of what stands at busy.dll
    bool mainWindow;
    DWORD flags;       // after the copy, from SETUP_ACTIONS_PENDING
    DWORD code;        // the box's error
    const char* hex;
};
}  // namespace

TEST_F(TreeCopyTest, AnObstacleGetsOneBoxLeavesItAsItWasAndTheOtherFilesAreStillCopied) {
    const DWORD kProtected = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const ObstacleCase cases[] = {
        {"held open without sharing", kHeldWithoutSharing, FILE_ATTRIBUTE_ARCHIVE, true, 0xD, 32, "0x20"},
        {"held open sharing only reading", kHeldSharingRead, FILE_ATTRIBUTE_ARCHIVE, true, 0xD, 32, "0x20"},
        {"protected and held open", kHeldWithoutSharing, kProtected, true, 0xD, 32, "0x20"},
        {"held open, no main window", kHeldWithoutSharing, FILE_ATTRIBUTE_ARCHIVE, false, 0xD, 32, "0x20"},
        {"a hidden system folder in the file's place", kFolderInPlace,
         FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true, 0x5, 5, "0x5"},
        {"a link to a folder outside in the file's place", kFolderLinkInPlace,
         FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, true, 0x5, 1920, "0x780"},
    };
    const std::string outside = temp / "outside\\";
    WriteFile(outside + "kept.dll", "outside");
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        WriteFile(Source() + "a.dll", "a");
        WriteFile(Source() + "busy.dll", "new");
        WriteFile(Source() + "z.dll", "z");
        const std::string busy = Target() + "busy.dll";
        const bool folder = c.obstacle == kFolderInPlace || c.obstacle == kFolderLinkInPlace;
        std::unique_ptr<UnixLink> link;
        if (c.obstacle == kFolderLinkInPlace) {
            MakeFolders(Target());
            link.reset(new UnixLink(Target(), "busy.dll", "../outside"));
            ASSERT_TRUE(link->Made());
        } else if (c.obstacle == kFolderInPlace) {
            MakeFolders(busy);
        } else {
            WriteFile(busy, "old");
        }
        if (!link)
            SetFileAttributesA(busy.c_str(), c.attributes);
        const DWORD before = GetFileAttributesA(busy.c_str());
        app.m_pMainWnd = c.mainWindow ? &recorder : NULL;
        recorder.reports.clear();
        CopyOutcome outcome;
        {
            HeldFile held(busy, c.obstacle == kHeldSharingRead ? FILE_SHARE_READ : 0);
            ASSERT_EQ(!folder, held.Held());
            outcome = RunCopy(Target().c_str(), Source().c_str(), SETUP_ACTIONS_PENDING);
        }

        EXPECT_EQ(c.flags, outcome.flags);
        ASSERT_EQ(1u, outcome.boxes.size());
        EXPECT_EQ(c.mainWindow ? recorder.m_hWnd : NULL, outcome.boxes[0].hOwner);
        EXPECT_EQ(kBoxCaption, outcome.boxes[0].caption);
        EXPECT_EQ(CopyFailedText(busy, c.code, c.hex), outcome.boxes[0].text);
        EXPECT_EQ(before, GetFileAttributesA(busy.c_str())) << "what stood there keeps its attributes";
        EXPECT_EQ(c.attributes, before & c.attributes);
        if (!folder) {
            EXPECT_EQ("old", Content(busy)) << "the old file stays whole";
        }
        EXPECT_EQ(std::vector<std::string>{"kept.dll"}, Listing(outside)) << "nothing went through a link";
        EXPECT_EQ((std::vector<std::string>{"a.dll", "busy.dll", "z.dll"}), Listing(Target()))
            << "the other files are copied and no temporary file is left";
        EXPECT_EQ(c.mainWindow ? 3u : 0u, recorder.reports.size());
        if (!link)
            SetFileAttributesA(busy.c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
    }
}

namespace {
// A source whose listing fails somewhere: what to build, which folder the one
// box names, and why.
struct UnreadableCase {
    const char* what;
    std::wstring (*build)(const std::string& source);  // gives the folder the box names
    DWORD code;
    const char* hex;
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
        {"missing source", &MissingSource, ERROR_PATH_NOT_FOUND, "0x3"},
        {"245-character folder name", &LongFolderName, ERROR_FILENAME_EXCED_RANGE, "0xce"},
        {"80 nested folders", &NestedFolders, ERROR_FILENAME_EXCED_RANGE, "0xce"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string source = temp / (std::string("src-") + std::to_string(&c - cases) + "\\");
        std::wstring unreadable = c.build(source);
        if (c.build != &MissingSource)
            WriteFile(source + "top.dll", "top");
        recorder.reports.clear();

        CopyOutcome outcome = RunCopy(Target().c_str(), source.c_str(), SETUP_ACTIONS_PENDING);
        RemoveTree(source);

        EXPECT_EQ(0x5u, outcome.flags);
        ASSERT_EQ(1u, outcome.boxes.size());
        EXPECT_EQ(recorder.m_hWnd, outcome.boxes[0].hOwner);
        std::string folder(unreadable.begin(), unreadable.end());
        EXPECT_EQ("It was not possible to read folder " + folder + "\r\n\r\nerror: " + SystemText(c.code) + " (" +
                      c.hex + ")",
                  outcome.boxes[0].text);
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

    CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str());
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(0u, outcome.flags);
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

    CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str());
    EXPECT_TRUE(outcome.boxes.empty()) << "nothing is hidden: every file arrives once";
    EXPECT_EQ(0u, outcome.flags);
    std::vector<std::string> reported = recorder.reports;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ((std::vector<std::string>{Target() + "a.dll", Target() + "sub\\b.dll"}), reported);
    EXPECT_FALSE(FolderExists(Target() + "loop"));
    EXPECT_FALSE(FolderExists(Target() + "sub\\up"));
}

// A user who may write in the engine's folders plants links there; the copy
// runs elevated and must not follow them out of the target. Wine shows a
// link to a folder as one (0x410) and a link to a file as a plain file, so
// the file link is tried here for what the copy does with it regardless.
TEST_F(TreeCopyTest, NothingIsWrittenThroughALinkInTheTarget) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    WriteFile(Source() + "sub\\deeper\\c.dll", "c");
    WriteFile(Source() + "p.dll", "new");
    WriteFile(Source() + "x.dll", "new");
    const std::string outside = temp / "outside\\";
    WriteFile(outside + "p.dll", "outside");
    WriteFile(outside + "x.dll", "soon gone");
    SetFileAttributesA((outside + "p.dll").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const DWORD outsideAttributes = GetFileAttributesA((outside + "p.dll").c_str());
    MakeFolders(Target());
    UnixLink sub(Target(), "sub", "../outside"), file(Target(), "p.dll", "../outside/p.dll"),
        dangling(Target(), "x.dll", "../outside/x.dll");
    ASSERT_TRUE(sub.Made() && file.Made() && dangling.Made());
    ASSERT_TRUE(DeleteFileA((outside + "x.dll").c_str())) << "x.dll now points at nothing";

    CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str());

    EXPECT_EQ(0x4u, outcome.flags);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ("It was not possible to copy folder to " + Target() + "sub\r\n\r\nerror: " + SystemText(1920) + " (0x780)",
              outcome.boxes[0].text);
    // Windows sees the link to nothing as what it is and refuses it; Wine
    // sees no name there at all, and its rename puts the new file in the
    // link's place. Either way the copy does not go through it.
    EXPECT_EQ("new", Content(Target() + "x.dll"));
    EXPECT_EQ(std::vector<std::string>{"p.dll"}, Listing(outside)) << "nothing was written through a link";
    EXPECT_EQ("outside", Content(outside + "p.dll"));
    EXPECT_EQ(outsideAttributes, GetFileAttributesA((outside + "p.dll").c_str()));
    EXPECT_EQ("a", Content(Target() + "a.dll")) << "the rest is copied";
}

// The target by the source's own path, and by a link to it: nothing to copy.
TEST_F(TreeCopyTest, ATargetThatIsTheSourceItselfIsLeftAsItIs) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    UnixLink alias(temp.Path(), "alias", "src");
    ASSERT_TRUE(alias.Made());
    for (const std::string& target : {Source(), temp / "alias\\"}) {
        SCOPED_TRACE(target);
        CopyOutcome outcome = RunCopy(target.c_str(), Source().c_str());
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(0u, outcome.flags);
        EXPECT_TRUE(recorder.reports.empty()) << "no file is copied onto itself";
        EXPECT_EQ((std::vector<std::string>{"a.dll", "sub"}), Listing(Source()));
        EXPECT_EQ(std::vector<std::string>{"b.dll"}, Listing(Source() + "sub\\"));
        EXPECT_EQ("a", Content(Source() + "a.dll"));
        EXPECT_EQ("b", Content(Source() + "sub\\b.dll"));
    }
}

namespace {
// A target path at Windows' limits and one past them: 259 characters for a
// file, 248 for a folder to create.
struct PathLimitCase {
    const char* what;
    bool folder;    // the path is a sub-folder's, with f.dll inside it
    size_t length;  // of the target file or folder path
    bool old;       // a file is there to be replaced
    DWORD code;     // 0: copied
    const char* hex;
};
}  // namespace

TEST_F(TreeCopyTest, TargetsAreCopiedUpToWindowsPathLimitsAndRefusedPastThem) {
    const PathLimitCase cases[] = {
        {"a file at 259 characters", false, 259, false, 0, ""},
        {"a file at 259 characters replacing an old one", false, 259, true, 0, ""},
        {"a file at 260 characters", false, 260, false, ERROR_FILENAME_EXCED_RANGE, "0xce"},
        {"a folder at 248 characters", true, 248, false, 0, ""},
        {"a folder at 248 characters, its file replaced", true, 248, true, 0, ""},
        {"a folder at 249 characters", true, 249, false, ERROR_PATH_NOT_FOUND, "0x3"},
    };
    // A shorter source, so that only the target meets the limit.
    const std::string source = temp / "s\\";
    for (const PathLimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        RemoveTree(source);
        MakeFolders(Target());
        const std::string name(c.length - Target().size(), c.folder ? 'd' : 'f');
        const std::string file = c.folder ? name + "\\f.dll" : name;
        const std::string targetFile = Target() + file;
        WriteFileWide(Widen(source + file), "new");
        if (c.old)
            WriteFileWide(Widen(targetFile), "old");
        recorder.reports.clear();

        CopyOutcome outcome = RunCopy(Target().c_str(), source.c_str());

        EXPECT_EQ(std::vector<std::string>{targetFile}, recorder.reports);
        std::string content;
        EXPECT_EQ(c.code == 0, ReadFileWide(Widen(targetFile), &content));
        if (c.folder) {
            EXPECT_EQ(c.code == 0, FolderExistsWide(Widen(Target() + name))) << "Wine would create it";
        }
        if (c.code == 0) {
            EXPECT_EQ("new", content);
            EXPECT_TRUE(outcome.boxes.empty());
            EXPECT_EQ(0u, outcome.flags);
            EXPECT_EQ(std::vector<std::string>{name}, Listing(Target())) << "no temporary file is left";
            if (c.folder) {
                EXPECT_EQ(std::vector<std::string>{"f.dll"}, Listing(Target() + name + "\\")) << "nor one beside it";
            }
        } else {
            EXPECT_EQ(0x4u, outcome.flags);
            ASSERT_EQ(1u, outcome.boxes.size());
            EXPECT_EQ(CopyFailedText(targetFile, c.code, c.hex), outcome.boxes[0].text);
        }
    }
}

// A new folder of a one-letter name is built under a temporary name nine
// characters longer: where that name or a path in it would pass Windows'
// limits, the folder takes its own name first and everything in it is
// still copied.
TEST_F(TreeCopyTest, ANewFolderNearThePathLimitsIsCopiedWhole) {
    const struct {
        const char* what;
        size_t folderLength;  // of the new folder's path
        size_t fileLength;    // of its file's path
    } cases[] = {
        {"the folder at 248 characters", 248, 248 + 6},
        {"its file at 259 characters", 239, 259},
    };
    const std::string source = temp / "s\\";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        RemoveTree(source);
        // The new folder "n" inside a long folder that is there already.
        const std::string parent = Target() + std::string(c.folderLength - 2 - Target().size(), 'p') + "\\";
        MakeFoldersWide(Widen(parent));
        const std::string file = "n\\" + std::string(c.fileLength - c.folderLength - 1, 'f');
        WriteFileWide(Widen(source + parent.substr(Target().size()) + file), "new");
        recorder.reports.clear();

        CopyOutcome outcome = RunCopy(Target().c_str(), source.c_str());

        EXPECT_EQ(std::vector<std::string>{parent + file}, recorder.reports);
        ASSERT_EQ(c.fileLength, (parent + file).size());
        std::string content;
        EXPECT_TRUE(ReadFileWide(Widen(parent + file), &content));
        EXPECT_EQ("new", content);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(0u, outcome.flags);
        EXPECT_EQ(std::vector<std::string>{"n"}, Listing(parent)) << "nothing temporary is left";
    }
}

namespace {
BY_HANDLE_FILE_INFORMATION FolderInfo(DWORD volume, DWORD indexHigh, DWORD indexLow) {
    BY_HANDLE_FILE_INFORMATION info = {};
    info.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    info.dwVolumeSerialNumber = volume;
    info.nFileIndexHigh = indexHigh;
    info.nFileIndexLow = indexLow;
    return info;
}
}  // namespace

// Wine's file systems always give real indexes, so the identities a volume
// without them would report are taken here as the system reports them.
TEST(FolderIdentity, OnlyIdentitiesTheSystemVouchesForMatch) {
    const struct {
        const char* what;
        BY_HANDLE_FILE_INFORMATION left, right;
        bool same;
    } cases[] = {
        {"the same index on the same volume", FolderInfo(7, 0, 42), FolderInfo(7, 0, 42), true},
        {"an index whose high half is all ones", FolderInfo(7, 0xFFFFFFFF, 5), FolderInfo(7, 0xFFFFFFFF, 5), true},
        {"another index", FolderInfo(7, 0, 42), FolderInfo(7, 0, 43), false},
        {"another high half", FolderInfo(7, 1, 42), FolderInfo(7, 0, 42), false},
        {"the same index on another volume", FolderInfo(7, 0, 42), FolderInfo(8, 0, 42), false},
        {"no indexes on the volume", FolderInfo(7, 0, 0), FolderInfo(7, 0, 0), false},
        {"indexes wider than 64 bits (ReFS)", FolderInfo(7, 0xFFFFFFFF, 0xFFFFFFFF),
         FolderInfo(7, 0xFFFFFFFF, 0xFFFFFFFF), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, IsSameFolder(FolderIdFromInfo(c.left), FolderIdFromInfo(c.right))) << c.what;

    TempFolder temp;
    EXPECT_TRUE(IsSameFolder(GetFolderId(Widen(temp.Path()).c_str()), GetFolderId(Widen(temp.Path()).c_str())));
    const std::wstring missing = Widen(temp / "missing");
    EXPECT_FALSE(IsSameFolder(GetFolderId(missing.c_str()), GetFolderId(missing.c_str())))
        << "a folder that cannot be opened is not known";
}

TEST_F(TreeCopyTest, ATargetInsideTheSourceIsNotCopiedIntoItself) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    const std::string target = Source() + "sub\\edition\\Actions\\";

    CopyOutcome outcome = RunCopy(target.c_str(), Source().c_str());
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(0u, outcome.flags);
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

    CopyOutcome outcome = RunCopy(target, source);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(0u, outcome.flags);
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

// The new file is written whole beside the old one before it takes the old
// one's place: it must fit beside it.
TEST_F(FullDiskTest, ATargetIsReplacedOnlyWhenTheNewFileFitsBesideItAndNoFragmentIsLeft) {
    const FullDiskCase cases[] = {
        {"an old file and a larger new one", 64 * 1024, 700 * 1024, 200 * 1024, false},
        {"no old file and a new one too large", 0, 700 * 1024, 200 * 1024, false},
        {"the same size, fitting only in the old one's place", 400 * 1024, 400 * 1024, 8 * 1024, false},
        {"an old file and a new one that fits beside it", 64 * 1024, 100 * 1024, 200 * 1024, true},
        {"no old file and a new one that fits", 0, 100 * 1024, 200 * 1024, true},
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

        CopyOutcome outcome = RunCopy(target.c_str(), Source().c_str());
        RemoveTree(std::string(kSmallDrive) + "filler");

        std::string content;
        EXPECT_EQ(c.fits || c.oldSize, ReadFile(target + "p.dll", &content)) << "no fragment of a new file";
        EXPECT_TRUE(content == (c.fits ? newContent : oldContent))
            << "the old file stays whole; " << content.size() << " bytes there";
        EXPECT_TRUE(ReadFile(target + "q.dll", &content) && content == "small") << "the next file is copied";
        EXPECT_EQ(c.fits || c.oldSize ? (std::vector<std::string>{"p.dll", "q.dll"}) : std::vector<std::string>{"q.dll"},
                  Listing(target))
            << "no temporary file is left";
        if (c.fits) {
            EXPECT_TRUE(outcome.boxes.empty());
            EXPECT_EQ(0u, outcome.flags);
        } else {
            EXPECT_EQ(0x4u, outcome.flags);
            ASSERT_EQ(1u, outcome.boxes.size());
            EXPECT_EQ(CopyFailedText(target + "p.dll", ERROR_DISK_FULL, "0x70"), outcome.boxes[0].text);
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
