/*
 * Runs CFileFind over real files in temporary folders. FindFile starts a listing, and each
 * FindNextFile makes one entry current and tells whether another follows, so the entry has to be
 * read after the call even when it returns FALSE. GetListingError then tells a finished listing
 * from one that could not start.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/FileFind.h"
#include "platform/StringConvert.h"

using namespace testing_support;

namespace {
CStringW Wide(const std::string& text) { return AnsiToWide(text.c_str()); }
std::string Ansi(const CStringW& text) { return static_cast<LPCSTR>(WideToAnsi(text)); }
}  // namespace

TEST(CFileFind, ListsEveryEntryAndKeepsTheLastOneCurrent) {
    TempFolder folder;
    WriteFile(folder / "plain.txt", "a");
    WriteFile(folder / "hidden.dll", "b");
    WriteFile(folder / "system.dll", "c");
    MakeFolders(folder / "sub");
    // Hidden and system files must be listed like plain ones.
    SetFileAttributesA((folder / "hidden.dll").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((folder / "system.dll").c_str(), FILE_ATTRIBUTE_SYSTEM);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Wide(folder / "*.*")));
    std::set<std::string> names;
    std::string folders;
    BOOL more;
    // The body runs before the result is tested; a plain while loop on FindNextFile would lose the
    // last entry.
    do {
        more = finder.FindNextFile();
        // The entry stays current whatever FindNextFile returned.
        std::string name = Ansi(finder.GetFileName());
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(folder.Path() + name, Ansi(finder.GetFilePath()));
        if (finder.IsDots())
            continue;
        names.insert(name);
        if (finder.IsDirectory())
            folders += name;
    } while (more);

    EXPECT_EQ((std::set<std::string>{"hidden.dll", "plain.txt", "sub", "system.dll"}), names);
    EXPECT_EQ("sub", folders);
    EXPECT_FALSE(finder.FindNextFile()) << "nothing follows the last entry";
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), finder.GetListingError()) << "the whole folder was read";
}

TEST(CFileFind, FailsForMissingOrEmptyMatches) {
    TempFolder folder;
    CFileFind finder;
    // A missing folder and a folder without matches both fail, but with different error codes.
    EXPECT_FALSE(finder.FindFile(Wide(folder / "missing\\*.*")));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), finder.GetListingError());
    EXPECT_FALSE(finder.FindFile(Wide(folder / "*.none")));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), finder.GetListingError());
    EXPECT_FALSE(finder.FindNextFile());
}

TEST(CFileFind, SingleEntryIsCurrentAfterFirstStep) {
    TempFolder folder;
    WriteFile(folder / "only.txt", "x");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Wide(folder / "only.txt")));
    // FALSE here means that no second entry follows, not that none was found.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ("only.txt", Ansi(finder.GetFileName()));
    EXPECT_FALSE(finder.IsDots());
    EXPECT_FALSE(finder.IsDirectory());
}
