#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/FileFind.h"

using namespace testing_support;

TEST(CFileFind, ListsEveryEntryAndKeepsTheLastOneCurrent) {
    TempFolder folder;
    WriteFile(folder / "plain.txt", "a");
    WriteFile(folder / "hidden.dll", "b");
    WriteFile(folder / "system.dll", "c");
    MakeFolders(folder / "sub");
    SetFileAttributesA((folder / "hidden.dll").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((folder / "system.dll").c_str(), FILE_ATTRIBUTE_SYSTEM);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((folder / "*.*").c_str()));
    std::set<std::string> names;
    std::string folders;
    BOOL more;
    do {
        more = finder.FindNextFile();
        // The entry stays current whatever FindNextFile returned.
        std::string name = static_cast<LPCSTR>(finder.GetFileName());
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(folder.Path() + name, static_cast<LPCSTR>(finder.GetFilePath()));
        if (finder.IsDots())
            continue;
        names.insert(name);
        if (finder.IsDirectory())
            folders += name;
    } while (more);

    EXPECT_EQ((std::set<std::string>{"hidden.dll", "plain.txt", "sub", "system.dll"}), names);
    EXPECT_EQ("sub", folders);
    EXPECT_FALSE(finder.FindNextFile()) << "nothing follows the last entry";
}

TEST(CFileFind, FailsForMissingOrEmptyMatches) {
    TempFolder folder;
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile((folder / "missing\\*.*").c_str()));
    EXPECT_FALSE(finder.FindFile((folder / "*.none").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
}

TEST(CFileFind, SingleEntryIsCurrentAfterFirstStep) {
    TempFolder folder;
    WriteFile(folder / "only.txt", "x");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((folder / "only.txt").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_STREQ("only.txt", finder.GetFileName());
    EXPECT_FALSE(finder.IsDots());
    EXPECT_FALSE(finder.IsDirectory());
}
