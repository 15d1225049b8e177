// Engine discovery against the test prefix's real registry and real INI files.
#include <gtest/gtest.h>

#include "InstallFixture.h"
#include "install/SetupPaths.h"
#include "install/EngineDiscovery.h"

using namespace testing_support;

TEST(EngineTable, ListsTheThreeEditionsInOrder) {
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2LB", g_engineTable[0].pszRegKey);
    EXPECT_STREQ("vx2lb.ini", g_engineTable[0].pszIniFile);
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2QM7T", g_engineTable[1].pszRegKey);
    EXPECT_STREQ("vx2qm7t.ini", g_engineTable[1].pszIniFile);
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2DN", g_engineTable[2].pszRegKey);
    EXPECT_STREQ("vx2dn.ini", g_engineTable[2].pszIniFile);
    EXPECT_EQ(NULL, g_engineTable[3].pszRegKey);
    EXPECT_EQ(NULL, g_engineTable[3].pszIniFile);
}

TEST(MakePath, JoinsWithExactlyOneBackslash) {
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\Engine", "vx2lb.ini", "C:\\Engine\\vx2lb.ini"},
        {"C:\\Engine\\", "vx2lb.ini", "C:\\Engine\\vx2lb.ini"},
        {"", "readme.txt", "\\readme.txt"},
        {"C:\\Engine", "\\x.ini", "C:\\Engine\\\\x.ini"},
    };
    for (const auto& c : cases) {
        CString result("old");
        MakePath(c.folder, c.name, result);
        EXPECT_STREQ(c.expected, result) << c.folder << " + " << c.name;
    }
}

namespace {
// The value "Directory" as registry data: a text, raw bytes without a NUL,
// or nothing at all.
struct RegistryCase {
    const char* what;
    bool createKey;
    bool setValue;
    std::string bytes;  // stored as given, NUL included or not
    BOOL expected;
    const char* iniPath;  // g_strIniPath afterwards
};
}  // namespace

TEST(FindEngine, ReadsTheRegistryFolder) {
    const std::string withNul = std::string("C:\\Program Files\\Engine") + '\0';
    const RegistryCase cases[] = {
        {"folder", true, true, withNul, TRUE, "C:\\Program Files\\Engine\\vx2lb.ini"},
        {"folder with backslash", true, true, std::string("C:\\Program Files\\Engine\\") + '\0', TRUE,
         "C:\\Program Files\\Engine\\vx2lb.ini"},
        {"stored without NUL", true, true, "D:\\Eng", TRUE, "D:\\Eng\\vx2lb.ini"},
        {"text ends at its first NUL", true, true, std::string("D:\\A\0junk", 9), TRUE, "D:\\A\\vx2lb.ini"},
        {"empty value", true, true, std::string(1, '\0'), FALSE, "unchanged"},
        {"no bytes at all", true, true, "", FALSE, "unchanged"},
        {"no value", true, false, "", FALSE, "unchanged"},
        {"no key", false, false, "", FALSE, "unchanged"},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_strIniPath = "unchanged";
        if (c.createKey) {
            TestRegKey key(g_engineTable[0].pszRegKey);
            if (c.setValue)
                key.SetRaw("Directory", c.bytes);
            EXPECT_EQ(c.expected, FindEngine(0));
        } else {
            EXPECT_FALSE(FindEngine(0));
        }
        EXPECT_STREQ(c.iniPath, g_strIniPath);
    }
}

TEST(FindEngine, ExpandsAnExpandableFolderAndTakesAPlainOneAsItIs) {
    char drive[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("SystemDrive", drive, MAX_PATH));
    const struct {
        DWORD type;
        const char* folder;
        std::string iniPath;
    } cases[] = {
        {REG_EXPAND_SZ, "%SystemDrive%\\Eng", std::string(drive) + "\\Eng\\vx2lb.ini"},
        {REG_EXPAND_SZ, "D:\\Plain", "D:\\Plain\\vx2lb.ini"},
        {REG_SZ, "%SystemDrive%\\Eng", "%SystemDrive%\\Eng\\vx2lb.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TestRegKey key(g_engineTable[0].pszRegKey);
        key.SetRaw("Directory", std::string(c.folder) + '\0', c.type);
        g_strIniPath.Empty();
        EXPECT_TRUE(FindEngine(0));
        EXPECT_EQ(c.iniPath, static_cast<LPCSTR>(g_strIniPath));
    }
}

TEST(FindEngine, EachRowReadsItsOwnKey) {
    TestRegKey key(g_engineTable[2].pszRegKey);
    key.SetString("Directory", "E:\\Dn");
    g_strIniPath.Empty();
    EXPECT_FALSE(FindEngine(0));
    EXPECT_FALSE(FindEngine(1));
    EXPECT_TRUE(FindEngine(2));
    EXPECT_STREQ("E:\\Dn\\vx2dn.ini", g_strIniPath);
}

namespace {
struct IniCase {
    const char* what;
    std::string content;  // empty: no INI file
    BOOL actions;
    const char* actionsDir;
    BOOL restrictions;
    const char* restrictionsDir;
};
}  // namespace

TEST(GetTargetDirs, ReadTheIniFile) {
    const std::string long300(300, 'x');
    const std::string cut254 = "C:\\" + std::string(251, 'x') + "\\";
    const std::string long254Slash = "C:\\" + std::string(250, 'y') + "\\";  // 254 characters, ends with '\'
    const IniCase cases[] = {
        {"both", TestEdition::IniText("D:\\Rules\\Actions", "D:\\Rules\\Restr\\"), TRUE, "D:\\Rules\\Actions\\", TRUE,
         "D:\\Rules\\Restr\\"},
        {"only restrictions", TestEdition::IniText("", "R:\\"), FALSE, "unchanged", TRUE, "R:\\"},
        {"empty value", "[Actions]\r\nDirectory=\r\n", FALSE, "unchanged", FALSE, "unchanged"},
        {"no INI file", "", FALSE, "unchanged", FALSE, "unchanged"},
        {"300 characters", TestEdition::IniText("C:\\" + long300, ""), TRUE, cut254.c_str(), FALSE, "unchanged"},
        {"254 ending with a backslash", TestEdition::IniText(long254Slash + "zzz", ""), TRUE, long254Slash.c_str(),
         FALSE, "unchanged"},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        g_strIniPath = (folder / "vx2lb.ini").c_str();
        if (!c.content.empty())
            WriteFile(folder / "vx2lb.ini", c.content);
        g_strActionsDir = "unchanged";
        g_strRestrictionsDir = "unchanged";
        EXPECT_EQ(c.actions, GetActionsDir());
        EXPECT_STREQ(c.actionsDir, g_strActionsDir);
        EXPECT_EQ(c.restrictions, GetRestrictionsDir());
        EXPECT_STREQ(c.restrictionsDir, g_strRestrictionsDir);
    }
}
