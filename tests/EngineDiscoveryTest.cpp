// Engine discovery against the test prefix's real registry and real INI files.
#include <gtest/gtest.h>

#include "InstallFixture.h"
#include "KernelImportPatch.h"
#include "install/SharedPaths.h"
#include "install/EngineDiscovery.h"

using namespace testing_support;

TEST(EngineTable, ListsTheThreeEditionsInOrder) {
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2LB", g_engineTable[0].pszRegKey);
    EXPECT_STREQ("vx2lb.ini", g_engineTable[0].pszIniFile);
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2QM7T", g_engineTable[1].pszRegKey);
    EXPECT_STREQ("vx2qm7t.ini", g_engineTable[1].pszIniFile);
    EXPECT_STREQ("SOFTWARE\\TAVEN\\VX2DN", g_engineTable[2].pszRegKey);
    EXPECT_STREQ("vx2dn.ini", g_engineTable[2].pszIniFile);
    // The table has a fourth row beyond the three editions, with both pointers null.
    EXPECT_EQ(NULL, g_engineTable[3].pszRegKey);
    EXPECT_EQ(NULL, g_engineTable[3].pszIniFile);
}

// A backslash is added only when the folder does not end with one already. The name is not looked
// at, so "\x.ini" keeps its own backslash and the result has two, and an empty folder still gives
// "\readme.txt".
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
        // Starts with text in it, so a MakePath that appended to the result instead of replacing
        // it would fail.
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
    // When false, no key is made, and setValue and bytes play no part.
    bool createKey;
    bool setValue;
    std::string bytes;  // stored as given, NUL included or not
    BOOL expected;
    // The text "unchanged" marks the cases where FindEngine must fail and leave the path as it
    // was.
    const char* iniPath;  // g_strIniPath afterwards
};
}  // namespace

TEST(FindEngine, ReadsTheRegistryFolder) {
    // Adding '\0' to the std::string makes the NUL a counted character, so the stored data
    // includes its terminator.
    auto text = [](const char* folder) { return std::string(folder) + '\0'; };  // as the registry stores it
    // The NUL inside a text needs an explicit length: 9 is the four characters of D:\A, the NUL
    // and the four of junk. Without it std::string would stop at the NUL and the tail would never
    // reach the registry.
    const RegistryCase cases[] = {
        {"folder", true, true, text("C:\\Program Files\\Engine"), TRUE, "C:\\Program Files\\Engine\\vx2lb.ini"},
        {"folder with backslash", true, true, text("C:\\Program Files\\Engine\\"), TRUE,
         "C:\\Program Files\\Engine\\vx2lb.ini"},
        {"stored without NUL", true, true, "D:\\Eng", TRUE, "D:\\Eng\\vx2lb.ini"},
        {"text ends at its first NUL", true, true, std::string("D:\\A\0junk", 9), TRUE, "D:\\A\\vx2lb.ini"},
        {"empty value", true, true, std::string(1, '\0'), FALSE, "unchanged"},
        {"no bytes at all", true, true, "", FALSE, "unchanged"},
        {"no value", true, false, "", FALSE, "unchanged"},
        {"no key", false, false, "", FALSE, "unchanged"},
        {"a share", true, true, text("\\\\server\\share\\Eng"), TRUE, "\\\\server\\share\\Eng\\vx2lb.ini"},
        {"a forward slash after the drive", true, true, text("D:/Eng"), TRUE, "D:/Eng\\vx2lb.ini"},
        // Folders that would be taken from the current folder: no edition.
        {"a bare name", true, true, text("releng"), FALSE, "unchanged"},
        {"a name below the current folder", true, true, text(".\\releng\\"), FALSE, "unchanged"},
        {"a parent of the current folder", true, true, text("..\\releng"), FALSE, "unchanged"},
        {"the current drive's root", true, true, text("\\releng"), FALSE, "unchanged"},
        {"a drive's current folder", true, true, text("C:releng"), FALSE, "unchanged"},
        {"a drive alone", true, true, text("C:"), FALSE, "unchanged"},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is a global, so it is set again for each case; otherwise the result of an
        // earlier success would still be there when a later case fails.
        g_strIniPath = "unchanged";
        if (c.createKey) {
            // The key object lives to the end of this block, so FindEngine is called inside it.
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

// Whether a variable is expanded depends on the value's type: the same %SystemDrive%\Eng is a
// folder as REG_EXPAND_SZ, but as REG_SZ it stays literal, begins with a percent sign and is no
// full path. Windows leaves an unset variable as written, so that case fails in the same way even
// after expansion.
TEST(FindEngine, ExpandsAnExpandableFolderAndTakesAPlainOneAsItIs) {
    char drive[MAX_PATH] = "";
    // The expected paths are built from this value, so the test stops here if the variable cannot
    // be read.
    ASSERT_NE(0u, GetEnvironmentVariableA("SystemDrive", drive, MAX_PATH));
    const struct {
        DWORD type;
        const char* folder;
        std::string iniPath;  // empty: no edition
    } cases[] = {
        {REG_EXPAND_SZ, "%SystemDrive%\\Eng", std::string(drive) + "\\Eng\\vx2lb.ini"},
        {REG_EXPAND_SZ, "D:\\Plain", "D:\\Plain\\vx2lb.ini"},
        {REG_SZ, "D:\\%SystemDrive%\\Eng", "D:\\%SystemDrive%\\Eng\\vx2lb.ini"},
        // Not full paths, as they are written or once expanded.
        {REG_SZ, "%SystemDrive%\\Eng", ""},
        {REG_EXPAND_SZ, "%SETUP_TEST_UNSET%\\Eng", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TestRegKey key(g_engineTable[0].pszRegKey);
        key.SetRaw("Directory", std::string(c.folder) + '\0', c.type);
        g_strIniPath.Empty();
        // An empty iniPath stands for an expected FALSE; comparing with FALSE turns the BOOL into
        // a bool, so any nonzero result counts as success.
        EXPECT_EQ(!c.iniPath.empty(), FindEngine(0) != FALSE);
        EXPECT_EQ(c.iniPath, static_cast<LPCSTR>(g_strIniPath));
    }
}

// Only the third row has a key here. The first two calls must fail, and the third must join its
// folder with its own INI name, which shows that the index picks both columns of the row.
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
    // Points into strings declared before the case table, such as cut254, which therefore have to
    // outlive it.
    const char* actionsDir;
    BOOL restrictions;
    const char* restrictionsDir;
};
}  // namespace

TEST(GetTargetDirs, ReadTheIniFile) {
    const std::string long300(300, 'x');
    const std::string cut254 = "C:\\" + std::string(251, 'x') + "\\";
    // Three characters of C:\, 250 y's and the backslash make 254, so the cut drops exactly the
    // "zzz" that follows. What remains already ends with a backslash, and no second one is added.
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
        // Declared inside the loop so that the case without an INI file does not find the one an
        // earlier case wrote.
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

// Relative values are joined to the folder of g_strIniPath and their dots resolved, while a full
// path is kept as written, so D:\Rules\..\Abs keeps its dots. Variables are expanded first, and
// the expanded text decides which kind it is.
TEST(GetTargetDirs, AFolderThatIsNotAFullPathLiesInTheEditionsFolder) {
    TempFolder temp;
    const std::string engine = temp / "eng\\";
    const std::string drive = engine.substr(0, 2);                  // the edition's drive, "C:"
    const std::string otherDrive = drive[0] == 'Q' ? "R:" : "Q:";  // any other
    SetEnvironmentVariableA("SETUP_TEST_ROOT", "D:\\Env");
    SetEnvironmentVariableA("SETUP_TEST_PART", "Part");
    const struct {
        std::string value;
        std::string folder;
    } cases[] = {
        {"Plugins\\Actions", engine + "Plugins\\Actions\\"},
        {".\\Plugins", engine + "Plugins\\"},
        {"..\\Shared\\Actions\\", temp / "Shared\\Actions\\"},
        {"\\Rules", drive + "\\Rules\\"},
        {drive + "Rules", engine + "Rules\\"},
        {otherDrive + "Rules", otherDrive + "\\Rules\\"},
        {"D:\\Rules\\..\\Abs", "D:\\Rules\\..\\Abs\\"},
        {"D:/Abs", "D:/Abs\\"},
        {"\\\\server\\share\\Actions", "\\\\server\\share\\Actions\\"},
        {"%SETUP_TEST_ROOT%\\Actions", "D:\\Env\\Actions\\"},
        {"%SETUP_TEST_PART%\\Actions", engine + "Part\\Actions\\"},
        {"%SETUP_TEST_UNSET%\\Actions", engine + "%SETUP_TEST_UNSET%\\Actions\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The same value goes into both sections, so both functions are held to the same expected
        // folder.
        WriteFile(engine + "vx2lb.ini", TestEdition::IniText(c.value, c.value));
        g_strIniPath = (engine + "vx2lb.ini").c_str();
        g_strActionsDir.Empty();
        g_strRestrictionsDir.Empty();
        EXPECT_TRUE(GetActionsDir());
        EXPECT_EQ(c.folder, static_cast<LPCSTR>(g_strActionsDir));
        EXPECT_TRUE(GetRestrictionsDir());
        EXPECT_EQ(c.folder, static_cast<LPCSTR>(g_strRestrictionsDir));
    }
    // NULL deletes the variable, so tests that run later in this process do not see it.
    SetEnvironmentVariableA("SETUP_TEST_ROOT", NULL);
    SetEnvironmentVariableA("SETUP_TEST_PART", NULL);
}

namespace {
// ExpandEnvironmentStringsA as its documentation allows it to be: asked for
// the size, it gives the text's length and its terminator; it fills only a
// buffer of one character more than that. Wine's fills a buffer of just that
// size, so it cannot show a call that offers one character too few.
DWORD WINAPI DocumentedExpandA(LPCSTR pszSource, LPSTR pszBuffer, DWORD nSize) {
    typedef DWORD(WINAPI * Expand)(LPCSTR, LPSTR, DWORD);
    // Looked up by name because a direct call could go through the patched import and come back
    // into this function without end.
    static const Expand real = reinterpret_cast<Expand>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExpandEnvironmentStringsA")));
    char expanded[4096];
    DWORD nNeeded = real(pszSource, expanded, sizeof(expanded));  // the text and its terminator
    // With the drive C:, %SystemDrive%\Eng becomes C:\Eng, six characters and a NUL, so 7 is
    // reported. A buffer of 7 is refused and one of 8 is filled.
    if (!pszBuffer || nSize < nNeeded + 1) {
        if (pszBuffer && nSize)
            pszBuffer[0] = 0;
        return nNeeded;
    }
    memcpy(pszBuffer, expanded, nNeeded);
    return nNeeded;
}
}  // namespace

TEST(FindEngine, AnExpansionGetsTheRoomTheAnsiFormAsksFor) {
    // Every expansion fills the size the first call reports exactly, the
    // terminator included: a buffer of just that size is one character short.
    KernelImportPatch patch("ExpandEnvironmentStringsA", reinterpret_cast<ULONG_PTR>(&DocumentedExpandA));
    // Without the replacement in place the system's own function would run, and the test would
    // pass without showing anything.
    ASSERT_TRUE(patch.Patched());
    char drive[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("SystemDrive", drive, MAX_PATH));

    TestRegKey key(g_engineTable[0].pszRegKey);
    key.SetRaw("Directory", std::string("%SystemDrive%\\Eng") + '\0', REG_EXPAND_SZ);
    g_strIniPath.Empty();
    EXPECT_TRUE(FindEngine(0)) << "the edition is found";
    EXPECT_EQ(std::string(drive) + "\\Eng\\vx2lb.ini", static_cast<LPCSTR>(g_strIniPath));

    // The patch is still in force, so the folder read from the INI file goes through the same
    // strict expansion.
    TempFolder temp;
    WriteFile(temp / "vx2lb.ini", TestEdition::IniText("%SystemDrive%\\Rules", ""));
    g_strIniPath = (temp / "vx2lb.ini").c_str();
    g_strActionsDir.Empty();
    EXPECT_TRUE(GetActionsDir());
    EXPECT_EQ(std::string(drive) + "\\Rules\\", static_cast<LPCSTR>(g_strActionsDir));
}

namespace {
// What the stand-in below returns from the call that fills the buffer.
DWORD g_dwExpandFillResult = 0;

// ExpandEnvironmentStringsA that asks for a buffer of 64 characters and then
// writes a piece of a folder into it without expanding it whole.
DWORD WINAPI PartialExpandA(LPCSTR, LPSTR pszBuffer, DWORD nSize) {
    if (!pszBuffer)
        return 64;
    // The piece looks like a valid full path, so a caller that ignored the return value would
    // accept it as the folder.
    lstrcpynA(pszBuffer, "C:\\Part", nSize);
    return g_dwExpandFillResult;
}
}  // namespace

// A fill result of 0 means failure, and 200 is more than the 64 characters asked for, so the text
// did not fit. In both cases the buffer's content must not be used.
TEST(FindEngine, AnExpansionThatFailsOrOutgrowsItsBufferGivesNoFolder) {
    const struct {
        const char* name;
        DWORD dwFillResult;
    } cases[] = {
        {"the expansion fails", 0},
        {"a variable grew between the two calls", 200},
    };
    TestRegKey key(g_engineTable[0].pszRegKey);
    key.SetRaw("Directory", std::string("%SystemDrive%\\Eng") + '\0', REG_EXPAND_SZ);
    for (const auto& c : cases) {
        g_dwExpandFillResult = c.dwFillResult;
        KernelImportPatch patch("ExpandEnvironmentStringsA", reinterpret_cast<ULONG_PTR>(&PartialExpandA));
        ASSERT_TRUE(patch.Patched());
        EXPECT_FALSE(FindEngine(0)) << c.name;
    }
}
