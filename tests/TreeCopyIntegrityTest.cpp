// The tree copy where a pass is interrupted or raced: a killed pass's
// temporary copies and half-built folders are removed by the next one and
// nothing else is, every
// file reaches its name in one rename as Windows does it, a name taken just
// before that rename is left alone, and a target folder cannot be swapped
// while its files are copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileSystemSupport.h"
#include "KernelImportPatch.h"
#include "TreeCopyFixture.h"
#include "install/InstallFlags.h"

using namespace testing_support;

namespace {
// A file's attributes, times and size: all a user could tell it by besides
// its bytes.
bool SameFileData(const WIN32_FILE_ATTRIBUTE_DATA& left, const WIN32_FILE_ATTRIBUTE_DATA& right) {
    return left.dwFileAttributes == right.dwFileAttributes &&
           CompareFileTime(&left.ftLastWriteTime, &right.ftLastWriteTime) == 0 &&
           CompareFileTime(&left.ftCreationTime, &right.ftCreationTime) == 0 &&
           left.nFileSizeLow == right.nFileSizeLow && left.nFileSizeHigh == right.nFileSizeHigh;
}

WIN32_FILE_ATTRIBUTE_DATA FileData(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data;
}
}  // namespace

TEST_F(TreeCopyTest, WhatAKilledPassLeftIsRemovedAndNothingElse) {
    WriteFile(Source() + "a.dll", "a");
    WriteFile(Source() + "sub\\b.dll", "b");
    // What killed passes left: partial copies, one of a read-only plug-in,
    // one that never got a byte.
    for (const std::string& folder : {Target(), Target() + "sub\\"}) {
        WriteFile(folder + "~vsetup0ab", "half a plug-in");
        WriteFile(folder + "~vsetupfff", "half a read-only plug-in");
        SetFileAttributesA((folder + "~vsetupfff").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFile(folder + "~vsetup000", "");
    }
    // Other programs' names, some of them close to the program's own, and
    // the same leftover in a folder the pass does not copy into.
    const std::vector<std::string> foreign = {"~0badf00d.tmp", "~vsetup0ab.tmp", "~vsetup0a", "~vsetup0abc",
                                              "~vsetup0ag",   "~vsetup1CD",     "vsetup0ab"};
    for (const std::string& name : foreign)
        WriteFile(Target() + name, "another program's " + name);
    SetFileAttributesA((Target() + "~0badf00d.tmp").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    WriteFile(Target() + "sub\\~0badf00d.tmp", "another program's");
    WriteFile(Target() + "other\\~vsetup0ab", "not in a folder the pass copies into");
    // New folders a killed pass was building: one with a read-only plug-in
    // a level down, one that somebody put a link to a folder outside into.
    WriteFile(Target() + "~vsetup123\\inside.dll", "a new folder's file");
    WriteFile(Target() + "~vsetup123\\deeper\\part.dll", "a read-only plug-in");
    SetFileAttributesA((Target() + "~vsetup123\\deeper\\part.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteFile(Target() + "~vsetup124\\inside.dll", "a new folder's file");
    // Names of the program's form that are not its copies: a link to a folder
    // outside, and a second name of a read-only file outside.
    const std::string outside = temp / "outside\\";
    WriteFile(outside + "kept.dll", "outside");
    SetFileAttributesA((outside + "kept.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    UnixLink link(Target(), "~vsetup456", "../outside");
    ASSERT_TRUE(link.Made());
    UnixLink inner(Target() + "~vsetup124\\", "out", "../../outside");
    ASSERT_TRUE(inner.Made());
    ASSERT_TRUE(CreateHardLinkA((Target() + "~vsetup789").c_str(), (outside + "kept.dll").c_str(), NULL));
    std::vector<WIN32_FILE_ATTRIBUTE_DATA> before;
    for (const std::string& name : foreign)
        before.push_back(FileData(Target() + name));
    const WIN32_FILE_ATTRIBUTE_DATA outsideBefore = FileData(outside + "kept.dll");

    CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str());

    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(0u, outcome.flags);
    std::vector<std::string> expected = foreign;
    expected.insert(expected.end(), {"a.dll", "other", "sub", "~vsetup124", "~vsetup456", "~vsetup789"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Listing(Target()));
    EXPECT_EQ((std::vector<std::string>{"b.dll", "~0badf00d.tmp"}), Listing(Target() + "sub\\"));
    for (size_t i = 0; i < foreign.size(); ++i) {
        EXPECT_EQ("another program's " + foreign[i], Content(Target() + foreign[i])) << foreign[i];
        EXPECT_TRUE(SameFileData(before[i], FileData(Target() + foreign[i]))) << foreign[i] << " stays as it was";
    }
    EXPECT_EQ(std::vector<std::string>{"out"}, Listing(Target() + "~vsetup124\\")) << "only the link stays";
    EXPECT_EQ(std::vector<std::string>{"~vsetup0ab"}, Listing(Target() + "other\\"));
    EXPECT_EQ("outside", Content(outside + "kept.dll"));
    EXPECT_TRUE(SameFileData(outsideBefore, FileData(outside + "kept.dll"))) << "its protection stays";
    EXPECT_EQ(std::vector<std::string>{"kept.dll"}, Listing(outside));
    EXPECT_EQ("a", Content(Target() + "a.dll"));
    EXPECT_EQ("b", Content(Target() + "sub\\b.dll"));
}

namespace {
// MoveFileExW as Windows has it where Wine is more lenient: replacing a
// read-only file is refused with "access denied". Each call's flags are
// written down, and a test may do something at the new name just before.
struct MoveRecord {
    std::vector<DWORD> flags;
    std::function<void(const std::wstring& to)> beforeMove;
};
MoveRecord* g_pMoves = NULL;

BOOL WINAPI WindowsMoveFileExW(LPCWSTR pszFrom, LPCWSTR pszTo, DWORD dwFlags) {
    typedef BOOL(WINAPI * Move)(LPCWSTR, LPCWSTR, DWORD);
    static const Move real = reinterpret_cast<Move>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExW")));
    g_pMoves->flags.push_back(dwFlags);
    if (g_pMoves->beforeMove)
        g_pMoves->beforeMove(pszTo);
    const DWORD attributes = GetFileAttributesW(pszTo);
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return real(pszFrom, pszTo, dwFlags);
}

// The stand-in in place of the system's MoveFileExW while the object lives.
class WindowsMoves : public MoveRecord {
public:
    WindowsMoves() : m_patch("MoveFileExW", reinterpret_cast<ULONG_PTR>(&WindowsMoveFileExW)) { g_pMoves = this; }
    ~WindowsMoves() { g_pMoves = NULL; }
    bool Patched() const { return m_patch.Patched(); }

private:
    KernelImportPatch m_patch;
};

const DWORD kWriteThrough = MOVEFILE_WRITE_THROUGH;
const DWORD kReplace = MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING;

// What stands at p.dll before the copy, and what the user and the disk get.
struct MoveCase {
    const char* what;
    bool old;               // an old p.dll is there
    DWORD oldAttributes;
    bool held;              // the mail client holds it open
    std::vector<DWORD> moves;  // the flags of each rename asked for
    const char* content;    // of p.dll afterwards
    bool readOnly;          // p.dll afterwards
    DWORD code;             // of the one box; 0: none
    const char* hex;
};
}  // namespace

TEST_F(TreeCopyTest, EveryFileReachesItsNameInOneRenameWrittenThrough) {
    const DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;
    const MoveCase cases[] = {
        {"a new file", false, 0, false, {kWriteThrough}, "new", false, 0, ""},
        {"an old file", true, FILE_ATTRIBUTE_ARCHIVE, false, {kReplace}, "new", false, 0, ""},
        {"a read-only old file, refused until its protection is lifted", true, kReadOnly, false,
         {kReplace, kReplace}, "new", false, 0, ""},
        {"a read-only old file held open", true, kReadOnly, true, {kReplace, kReplace}, "old", true,
         ERROR_SHARING_VIOLATION, "0x20"},
    };
    WriteFile(Source() + "p.dll", "new");
    SetFileAttributesA((Source() + "p.dll").c_str(), FILE_ATTRIBUTE_ARCHIVE);
    const std::string target = Target() + "p.dll";
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        MakeFolders(Target());
        if (c.old) {
            WriteFile(target, "old");
            SetFileAttributesA(target.c_str(), c.oldAttributes);
        }
        CopyOutcome outcome;
        WindowsMoves moves;
        ASSERT_TRUE(moves.Patched());
        {
            std::unique_ptr<HeldFile> held(c.held ? new HeldFile(target) : NULL);
            outcome = RunCopy(Target().c_str(), Source().c_str());
        }

        EXPECT_EQ(c.moves, moves.flags);
        EXPECT_EQ(c.content, Content(target));
        EXPECT_EQ(c.readOnly, (GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
        EXPECT_EQ(std::vector<std::string>{"p.dll"}, Listing(Target())) << "no temporary file is left";
        if (c.code == 0) {
            EXPECT_TRUE(outcome.boxes.empty());
            EXPECT_EQ(0u, outcome.flags);
        } else {
            ASSERT_EQ(1u, outcome.boxes.size());
            EXPECT_EQ(CopyFailedText(target, c.code, c.hex), outcome.boxes[0].text);
            EXPECT_EQ(0xCu, outcome.flags);
        }
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// The name of a new file is taken between the look at it and the rename:
// what took it stays, and nothing is written through a link.
TEST_F(TreeCopyTest, ANameTakenJustBeforeANewFileArrivesIsLeftAsItIs) {
    const std::string outside = temp / "outside\\";
    const struct {
        const char* what;
        bool link;
        const char* content;  // read at p.dll afterwards
    } cases[] = {
        {"another program's file", false, "planted"},
        {"a link to a file outside the target", true, "outside"},
    };
    WriteFile(Source() + "p.dll", "new");
    const std::string target = Target() + "p.dll";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        MakeFolders(Target());
        WriteFile(outside + "o.dll", "outside");
        std::unique_ptr<UnixLink> link;
        CopyOutcome outcome;
        {
            WindowsMoves moves;
            ASSERT_TRUE(moves.Patched());
            moves.beforeMove = [&](const std::wstring&) {
                if (c.link)
                    link.reset(new UnixLink(Target(), "p.dll", "../outside/o.dll"));
                else
                    WriteFile(target, "planted");
            };
            outcome = RunCopy(Target().c_str(), Source().c_str());
            EXPECT_EQ(std::vector<DWORD>{kWriteThrough}, moves.flags);
        }

        EXPECT_EQ(0x4u, outcome.flags);
        ASSERT_EQ(1u, outcome.boxes.size());
        EXPECT_EQ(CopyFailedText(target, ERROR_ALREADY_EXISTS, "0xb7"), outcome.boxes[0].text);
        EXPECT_EQ(c.content, Content(target));
        EXPECT_EQ("outside", Content(outside + "o.dll"));
        EXPECT_EQ(std::vector<std::string>{"o.dll"}, Listing(outside));
        EXPECT_EQ(std::vector<std::string>{"p.dll"}, Listing(Target())) << "no temporary file is left";
    }
}

namespace {
// At each report of a file in the folder: was the folder at its name, and
// how many files did it hold there.
class FolderWatcher : public ProgressRecorder {
public:
    explicit FolderWatcher(const std::string& folder) : m_folder(folder) {}
    std::vector<int> seen;  // -1: not at its name

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kProgressMessage &&
            std::string(reinterpret_cast<LPCSTR>(lParam)).compare(0, m_folder.size(), m_folder) == 0)
            seen.push_back(FolderExists(m_folder) ? static_cast<int>(Listing(m_folder).size()) : -1);
        return ProgressRecorder::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_folder;
};
}  // namespace

// A folder that was not there appears at its name whole, in one rename of
// the folder; into one that was there, each file goes in a rename of its own.
TEST_F(TreeCopyTest, ANewFolderAppearsWholeInOneRename) {
    const struct {
        const char* what;
        bool there;
        std::vector<int> seen;
        std::vector<DWORD> moves;
    } cases[] = {
        {"a new folder", false, {-1, -1, -1}, {kWriteThrough}},
        {"a folder that was there", true, {0, 1, 2}, {kWriteThrough, kWriteThrough, kWriteThrough}},
    };
    for (const char* name : {"1.dll", "2.dll", "3.dll"})
        WriteFile(Source() + "new\\" + name, name);
    const std::string folder = Target() + "new\\";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(Target());
        MakeFolders(c.there ? folder : Target());
        FolderWatcher watcher(folder);
        CopyOutcome outcome;
        {
            WindowsMoves moves;
            ASSERT_TRUE(moves.Patched());
            app.m_pMainWnd = &watcher;
            outcome = RunCopy(Target().c_str(), Source().c_str());
            app.m_pMainWnd = &recorder;
            EXPECT_EQ(c.moves, moves.flags);
        }

        EXPECT_EQ(c.seen, watcher.seen);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(0u, outcome.flags);
        EXPECT_EQ(std::vector<std::string>{"new"}, Listing(Target())) << "nothing temporary is left";
        EXPECT_EQ((std::vector<std::string>{"1.dll", "2.dll", "3.dll"}), Listing(folder));
        EXPECT_EQ("2.dll", Content(folder + "2.dll"));
    }
}

// Another program makes the new folder's name its own while the folder is
// built: what it made stays, the built folder goes, and one box tells why
// nothing of the folder was installed.
TEST_F(TreeCopyTest, ANewFolderWhoseNameIsTakenMeanwhileGetsOneBoxAndLeavesNothing) {
    WriteFile(Source() + "new\\1.dll", "1");
    WriteFile(Source() + "new\\2.dll", "2");
    WriteFile(Source() + "top.dll", "top");
    const std::string folder = Target() + "new";
    MakeFolders(Target());
    CopyOutcome outcome;
    {
        WindowsMoves moves;
        ASSERT_TRUE(moves.Patched());
        moves.beforeMove = [&](const std::wstring& to) {
            if (to == Widen(folder))
                WriteFile(folder + "\\theirs.dll", "theirs");
        };
        outcome = RunCopy(Target().c_str(), Source().c_str());
    }

    EXPECT_EQ(0x4u, outcome.flags);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ("It was not possible to copy folder to " + folder + "\r\n\r\nerror: " +
                  SystemText(ERROR_ALREADY_EXISTS) + " (0xb7)",
              outcome.boxes[0].text);
    EXPECT_EQ((std::vector<std::string>{"new", "top.dll"}), Listing(Target())) << "nothing temporary is left";
    EXPECT_EQ(std::vector<std::string>{"theirs.dll"}, Listing(folder + "\\"));
    EXPECT_EQ("theirs", Content(folder + "\\theirs.dll"));
}

namespace {
// The folder in parent whose name has the program's temporary form, if any.
std::string OwnTempFolder(const std::string& parent) {
    for (const std::string& name : Listing(parent))
        if (name.compare(0, 7, "~vsetup") == 0 && FolderExists(parent + name))
            return name;
    return "";
}

// Another user's try at swapping a target folder for a link to elsewhere
// while the copy is in it, at the first file the copy reports there: the
// folder is renamed or removed and, where that worked, a link is put in its
// place. A new folder is swapped under the temporary name it is built at.
class FolderSwapper : public ProgressRecorder {
public:
    FolderSwapper(const std::string& parent, const std::string& name, bool remove, const std::string& linkTarget)
        : m_parent(parent), m_name(name), m_remove(remove), m_linkTarget(linkTarget) {}

    bool tried = false;
    bool built = false;  // the folder was under a temporary name
    BOOL swapped = FALSE;
    DWORD error = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const std::string shown = m_parent + m_name;
        if (message == kProgressMessage && !tried &&
            std::string(reinterpret_cast<LPCSTR>(lParam)).compare(0, shown.size() + 1, shown + "\\") == 0) {
            tried = true;
            std::string name = m_name;
            if (!FolderExists(shown)) {
                name = OwnTempFolder(m_parent);
                built = !name.empty();
            }
            const std::string folder = m_parent + name;
            swapped = m_remove ? RemoveDirectoryA(folder.c_str())
                               : MoveFileA(folder.c_str(), (folder + "-away").c_str());
            error = GetLastError();
            if (swapped)
                m_link.reset(new UnixLink(m_parent, name, m_linkTarget));
        }
        return ProgressRecorder::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_parent;
    std::string m_name;
    bool m_remove;
    std::string m_linkTarget;
    std::unique_ptr<UnixLink> m_link;
};
}  // namespace

// Held while its files are copied, a target folder cannot be renamed or
// removed by another Windows program: Wine refuses both, as Windows does,
// for a folder that was there and for a new one built under a temporary
// name. Wine does not refuse renaming a folder above a held one, which
// Windows does, and no Unix program is held to Windows' sharing at all.
TEST_F(TreeCopyTest, ATargetFolderCannotBeSwappedWhileItsFilesAreCopied) {
    const struct {
        const char* what;
        const char* name;  // of the folder in the temporary folder
        bool there;        // the target has it before the copy
        bool remove;
    } cases[] = {
        {"a sub-folder renamed", "dst\\sub", true, false},
        {"a sub-folder removed while still empty", "dst\\sub", true, true},
        {"a new sub-folder renamed", "dst\\sub", false, false},
        {"a new sub-folder removed while still empty", "dst\\sub", false, true},
        {"the target folder renamed", "dst", true, false},
    };
    WriteFile(Source() + "sub\\1.dll", "1");
    WriteFile(Source() + "sub\\2.dll", "2");
    WriteFile(Source() + "sub\\3.dll", "3");
    WriteFile(Source() + "top.dll", "top");
    const std::string outside = temp / "outside\\";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temp / c.name;
        const std::string parent = path.substr(0, path.rfind('\\') + 1);
        const std::string name = path.substr(parent.size());
        RemoveTree(Target());
        RemoveTree(outside);
        MakeFolders(outside);
        if (c.there)
            MakeFolders(path);
        CopyOutcome outcome;
        {
            FolderSwapper swapper(parent, name, c.remove, parent == temp.Path() ? "outside" : "../outside");
            app.m_pMainWnd = &swapper;
            outcome = RunCopy(Target().c_str(), Source().c_str());
            app.m_pMainWnd = &recorder;
            ASSERT_TRUE(swapper.tried);
            EXPECT_EQ(!c.there, swapper.built);
            EXPECT_FALSE(swapper.swapped);
            EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), swapper.error);
        }

        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(0u, outcome.flags);
        EXPECT_TRUE(Listing(outside).empty()) << "nothing went elsewhere";
        EXPECT_EQ((std::vector<std::string>{"sub", "top.dll"}), Listing(Target()));
        EXPECT_EQ((std::vector<std::string>{"1.dll", "2.dll", "3.dll"}), Listing(Target() + "sub\\"));
    }
}

// A program that has a target sub-folder open to rename it, sharing all,
// keeps the copy from holding it: nothing is copied into it.
TEST_F(TreeCopyTest, AFolderThatCannotBeHeldGetsOneBoxAndTheRestIsStillCopied) {
    WriteFile(Source() + "sub\\1.dll", "1");
    WriteFile(Source() + "top.dll", "top");
    const std::string sub = Target() + "sub";
    MakeFolders(sub);
    HANDLE hFolder = CreateFileA(sub.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    CopyOutcome outcome = RunCopy(Target().c_str(), Source().c_str(), SETUP_ACTIONS_PENDING);
    CloseHandle(hFolder);

    EXPECT_EQ(0x5u, outcome.flags);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ("It was not possible to copy folder to " + sub + "\r\n\r\nerror: " + SystemText(ERROR_SHARING_VIOLATION) +
                  " (0x20)",
              outcome.boxes[0].text);
    EXPECT_EQ(std::vector<std::string>{Target() + "top.dll"}, recorder.reports);
    EXPECT_EQ("top", Content(Target() + "top.dll"));
    EXPECT_TRUE(Listing(sub + "\\").empty());
}
