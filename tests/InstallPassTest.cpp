// Whole install passes: the package beside a stand-in setup folder, editions
// in the test prefix's registry, real folders.
#include <gtest/gtest.h>

#include <memory>

#include "InstallFixture.h"
#include "install/EngineDiscovery.h"
#include "install/SharedPaths.h"
#include "install/InstallFlags.h"
#include "install/InstallPass.h"

using namespace testing_support;

namespace {
// The setup folder and its error code are globals that the pass reads, so the constructor points
// the folder at this test's own temp folder and the destructor clears both. A test may change them
// freely in between.
class InstallPassTest : public ::testing::Test {
protected:
    InstallPassTest() : app(&recorder) { g_strSetupDir = temp.Path().c_str(); }
    ~InstallPassTest() override {
        g_strSetupDir.Empty();
        g_dwSetupDirError = 0;
    }

    void PackageActions() { WriteFile(temp / "actions\\act.dll", "act"); }
    std::string Edition(const char* name) { return temp / (std::string("editions\\") + name + "\\"); }

    // Members go in reverse order: the app first, then the recorder window it points to, and the
    // temp folder last.
    TempFolder temp;
    ProgressRecorder recorder;
    TestApp app;
};

// What a package holds beside the setup folder.
enum PackageTrees {
    // The values are bits, so a row can ask for several trees at once, as kActions | kRestrictions
    // does.
    kNoTrees = 0,
    kActions = 1,       // actions\act.dll
    kRestrictions = 2,  // restrictions\sub\res.dll
    kEmptyActions = 4,  // an actions folder without files
};

// An edition of the engine table, below editions\<name>\. Its INI values are
// written as given, "{E}" standing for the edition's folder; without an INI
// file only the registry names the folder.
struct PassEdition {
    int row;
    const char* name;
    const char* actions;
    const char* restrictions;
    bool ini;
};

// One install pass and what it leaves on the screen and the disk. Paths are
// relative to the row's folder, which is the setup folder; the process's
// current folder is cwd\ beside it meanwhile, and stays empty.
struct PassCase {
    const char* what;
    int trees;
    std::vector<PassEdition> editions;
    // NULL when no file is held.
    const char* held;  // a file of an edition held open by another program
    // The whole value expected after the pass, not just bits that must be in it.
    DWORD flags;
    std::vector<std::string> reports;  // progress reports, in order
    std::vector<std::string> boxes;    // the boxes' texts, "{R}" the row's folder
    std::vector<std::string> present;  // files and folders that exist afterwards
    std::vector<std::string> absent;   // and those that do not
};

std::string Replace(std::string text, const std::string& token, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the token is not
    // expanded again. The token must not be empty: an empty one matches at every position and the
    // loop would not end.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

// Makes the folder the process's current folder while the object lives.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder) {
        // Saved before the change, so that the destructor has the old folder to go back to. The
        // new folder is made first because SetCurrentDirectoryA needs one that exists.
        GetCurrentDirectoryA(MAX_PATH, m_saved);
        MakeFolders(folder);
        m_set = SetCurrentDirectoryA(folder.c_str()) != FALSE;
    }
    // Going back also frees the folder: Windows does not delete a folder while it is a process's
    // current one, so a scope has to end before the temp folder around it goes.
    ~CurrentFolderScope() { SetCurrentDirectoryA(m_saved); }
    bool Set() const { return m_set; }

private:
    char m_saved[MAX_PATH];
    bool m_set;
};

// The folder must end with a backslash, as the pattern is made by adding "*". A folder that is
// missing, or cannot be searched, counts as empty too.
bool FolderIsEmpty(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((folder + "*").c_str(), &data);
    bool empty = true;
    if (hFind != INVALID_HANDLE_VALUE) {
        // The entries "." and ".." do not count. One other name turns the result false, and it
        // stays false for the rest of the loop.
        do
            empty = empty && (!strcmp(data.cFileName, ".") || !strcmp(data.cFileName, ".."));
        while (FindNextFileA(hFind, &data));
        FindClose(hFind);
    }
    return empty;
}
}  // namespace

// Runs the same steps for each row of the table: build the package and the editions, run one pass,
// then compare flags, reports, boxes and disk. Registering dn before lb shows that the engine
// table decides the order: row 0 (lb) is reported before row 2 (dn). The held-file row shows that
// one failed copy does not end the pass, as the restrictions file is still expected to arrive.
TEST_F(InstallPassTest, EveryPackageAndEditionShape) {
    const PassCase cases[] = {
        {"neither tree: a failure, never success over nothing",
         kNoTrees,
         {{0, "lb", "{E}act", "{E}res", true}},
         NULL,
         SETUP_COPY_FAILED,
         {},
         {"It was not possible to read folder {R}actions\\ or folder {R}restrictions\\\r\n\r\nerror: " +
          SystemText(ERROR_FILE_NOT_FOUND) + " (0x2)"},
         {},
         {"editions\\lb\\act", "editions\\lb\\res"}},
        {"the actions tree alone is installed as before",
         kActions,
         {{0, "lb", "{E}act", "{E}res", true}},
         NULL,
         0,
         {"editions\\lb\\act\\act.dll"},
         {},
         {"editions\\lb\\act\\act.dll"},
         {"editions\\lb\\res"}},
        {"both trees and no edition leave both pending",
         kActions | kRestrictions,
         {},
         NULL,
         SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING,
         {},
         {},
         {},
         {}},
        {"an edition with only a restrictions folder keeps actions pending",
         kActions | kRestrictions,
         {{1, "qm", "", "{E}res", true}},
         NULL,
         SETUP_ACTIONS_PENDING,
         {"editions\\qm\\res\\sub\\res.dll"},
         {},
         {"editions\\qm\\res\\sub\\res.dll"},
         {"editions\\qm\\act"}},
        {"every edition gets both trees in table order",
         kActions | kRestrictions,
         {{2, "dn", "{E}act", "{E}res\\", true}, {0, "lb", "{E}act", "{E}res", true}},
         NULL,
         0,
         {"editions\\lb\\act\\act.dll", "editions\\lb\\res\\sub\\res.dll", "editions\\dn\\act\\act.dll",
          "editions\\dn\\res\\sub\\res.dll"},
         {},
         {"editions\\lb\\act\\act.dll", "editions\\lb\\res\\sub\\res.dll", "editions\\dn\\act\\act.dll",
          "editions\\dn\\res\\sub\\res.dll"},
         {}},
        {"an edition without its INI file gets nothing",
         kActions | kRestrictions,
         {{0, "noini", "", "", false}},
         NULL,
         SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING,
         {},
         {},
         {},
         {"editions\\noini"}},
        {"a file in use sets both failure bits and clears the pending ones",
         kActions | kRestrictions,
         {{0, "lb", "{E}act", "{E}res", true}},
         "editions\\lb\\act\\act.dll",
         SETUP_COPY_FAILED | SETUP_FILE_IN_USE,
         {"editions\\lb\\act\\act.dll", "editions\\lb\\res\\sub\\res.dll"},
         {"It was not possible to copy file to {R}editions\\lb\\act\\act.dll\r\n\r\nerror: " +
          SystemText(ERROR_SHARING_VIOLATION) + " (0x20)"},
         {"editions\\lb\\res\\sub\\res.dll"},
         {}},
        {"an empty source tree still creates its target and clears pending",
         kEmptyActions,
         {{0, "lb", "{E}act", "", true}},
         NULL,
         0,
         {},
         {},
         {"editions\\lb\\act"},
         {}},
        {"a relative INI folder lies in the edition's folder, not the current one",
         kActions | kRestrictions,
         {{0, "lb", "Plugins\\Actions", ".\\Plugins\\Restr", true}},
         NULL,
         0,
         {"editions\\lb\\Plugins\\Actions\\act.dll", "editions\\lb\\Plugins\\Restr\\sub\\res.dll"},
         {},
         {"editions\\lb\\Plugins\\Actions\\act.dll", "editions\\lb\\Plugins\\Restr\\sub\\res.dll"},
         {}},
        {"an INI folder's environment variables are expanded first",
         kActions,
         {{0, "lb", "%SETUP_TEST_PART%\\Actions", "", true}},
         NULL,
         0,
         {"editions\\lb\\Part\\Actions\\act.dll"},
         {},
         {"editions\\lb\\Part\\Actions\\act.dll"},
         {}},
    };
    // Needed by the row whose INI folder is %SETUP_TEST_PART%\Actions, which must turn into
    // Part\Actions below the edition's folder.
    SetEnvironmentVariableA("SETUP_TEST_PART", "Part");
    int nRow = 0;
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = temp / (std::to_string(nRow++) + "\\");
        g_strSetupDir = root.c_str();
        // The recorder is shared by the rows, so reports of the row before must go.
        recorder.reports.clear();
        if (c.trees & kActions)
            WriteFile(root + "actions\\act.dll", "act");
        if (c.trees & kRestrictions)
            WriteFile(root + "restrictions\\sub\\res.dll", "res");
        if (c.trees & kEmptyActions)
            MakeFolders(root + "actions");
        // Declared inside the loop, so the registrations last through this row's pass and its
        // checks and are gone before the next row makes its own.
        std::vector<std::unique_ptr<TestEdition>> editions;
        std::vector<std::unique_ptr<TestRegKey>> keys;
        for (const PassEdition& e : c.editions) {
            const std::string folder = root + "editions\\" + e.name + "\\";
            if (e.ini) {
                editions.emplace_back(new TestEdition(e.row, folder, Replace(e.actions, "{E}", folder),
                                                      Replace(e.restrictions, "{E}", folder)));
            } else {
                // Only the registry value is written here. The folder itself is not created, and
                // the row expects it to be still missing afterwards.
                keys.emplace_back(new TestRegKey(g_engineTable[e.row].pszRegKey));
                keys.back()->SetString("Directory", folder);
            }
        }
        std::unique_ptr<HeldFile> held;
        if (c.held)
            held.reset(new HeldFile(root + c.held, "old"));

        // Starts with bits set, so a row that expects 0 passes only if InstallPackages clears them
        // rather than adding to what it was given.
        DWORD flags = 0xFF;
        std::vector<SeenMessageBox> boxes;
        {
            CurrentFolderScope elsewhere(root + "cwd\\");
            ASSERT_TRUE(elsewhere.Set());
            // The closer has to be there before the pass starts: a message box is modal and would
            // hold up InstallPackages until somebody closed it. The boxes are fetched before the
            // block ends, because the closer goes with it.
            MessageBoxCloser closer(kBoxCaption);
            InstallPackages(flags);
            boxes = closer.Stop();
        }
        held.reset();

        EXPECT_EQ(c.flags, flags);
        // The table's paths are relative, while the recorder got full ones. In the second row the
        // expected report is the temp folder followed by 1\editions\lb\act\act.dll.
        std::vector<std::string> reports;
        for (const std::string& report : c.reports)
            reports.push_back(root + report);
        EXPECT_EQ(reports, recorder.reports);
        // An ASSERT, because the loop below uses the index of the boxes seen for the expected ones
        // as well.
        ASSERT_EQ(c.boxes.size(), boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(Replace(c.boxes[i], "{R}", root), boxes[i].text);
            EXPECT_EQ(recorder.m_hWnd, boxes[i].hOwner) << "owned by the main window";
        }
        // The lists mix files and folders, so either kind counts as present, and an absent path
        // must be neither.
        for (const std::string& path : c.present)
            EXPECT_TRUE(FileExists(root + path) || FolderExists(root + path)) << path;
        for (const std::string& path : c.absent)
            EXPECT_FALSE(FileExists(root + path) || FolderExists(root + path)) << path;
        EXPECT_TRUE(FolderIsEmpty(root + "cwd\\")) << "nothing arrives in the current folder";
    }
    SetEnvironmentVariableA("SETUP_TEST_PART", NULL);
}

TEST_F(InstallPassTest, ADeepCurrentFolderChangesNothing) {
    // A current folder of 256 characters or more once hid both trees and the
    // pass reported success with nothing copied.
    PackageActions();
    // The edition names no restrictions folder. The package has no such tree either, so the flags
    // can still come out as 0.
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", "");
    std::string deep = temp.Path();
    // Adds folder names of at most 40 letters until the path has 257 or 258 characters. From 50 it
    // grows by 41 a step to 255, then the last step adds two letters and a backslash, which makes
    // 258.
    while (deep.size() < 257)
        deep += std::string(std::min<size_t>(40, 257 - deep.size()), 'd') + "\\";
    MakeFolders(deep);
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    // Widens character by character, which is right for ASCII paths only.
    std::wstring wideDeep = L"\\\\?\\" + std::wstring(deep.begin(), deep.end());
    ASSERT_TRUE(SetCurrentDirectoryW(wideDeep.c_str()) || SetCurrentDirectoryA(deep.c_str()));
    wchar_t current[1024];
    // The length comes without the closing NUL when the path fits the buffer.
    DWORD length = GetCurrentDirectoryW(1024, current);
    EXPECT_GE(length, 256u) << "the current folder is as deep as it should be";

    DWORD flags = 0;
    InstallPackages(flags);
    GetCurrentDirectoryW(1024, current);
    bool unchanged = GetCurrentDirectoryW(1024, current) == length;
    // Goes back before the checks and before the fixture removes the temp folder, which could not
    // go while the process stands in it.
    SetCurrentDirectoryA(saved);

    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(FileExists(Edition("lb") + "act\\act.dll"));
    EXPECT_TRUE(unchanged) << "the current folder is left alone";
}

TEST_F(InstallPassTest, ASetupFolderWithoutAUsableNameIsAFailureWithItsBox) {
    // Start-up could name the package's folder only with '?' in it, or not
    // within MAX_PATH, or not at all: nothing may come from the current
    // folder instead.
    const std::string tooLong = temp / (std::string(120, 'l') + "\\" + std::string(120, 'l') + "\\");
    // The two names and their backslashes take 242 characters, so a temp path of 18 or more brings
    // the whole to MAX_PATH, 260. The folder is never created; only its name is used.
    const struct {
        const char* what;
        std::string shown;
        DWORD error;      // what start-up found
        // Differs from error in the last case alone: there start-up found no error, 0, but the box
        // still has to give a reason, ERROR_BAD_PATHNAME.
        DWORD shownCode;  // the code the box gives
        const char* hex;  // and how it writes it
    } cases[] = {
        {"outside the code page", temp / "?????\\", ERROR_NO_UNICODE_TRANSLATION, ERROR_NO_UNICODE_TRANSLATION, "0x459"},
        {"longer than MAX_PATH", tooLong, ERROR_FILENAME_EXCED_RANGE, ERROR_FILENAME_EXCED_RANGE, "0xce"},
        {"no folder at all", "", 0, ERROR_BAD_PATHNAME, "0xa1"},
    };
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", "");
    PackageActions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_strSetupDir = c.shown.c_str();
        g_dwSetupDirError = c.error;
        // The bait: a pass that looked for actions\act.dll relative to the current folder would
        // find this file and install it.
        WriteFile(temp / "cwd\\actions\\act.dll", "from the current folder");

        DWORD flags = 0;
        std::vector<SeenMessageBox> boxes;
        {
            CurrentFolderScope elsewhere(temp / "cwd\\");
            ASSERT_TRUE(elsewhere.Set());
            MessageBoxCloser closer(kBoxCaption);
            InstallPackages(flags);
            boxes = closer.Stop();
        }

        EXPECT_EQ(SETUP_COPY_FAILED, flags) << "never the outcome of success";
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(recorder.m_hWnd, boxes[0].hOwner);
        EXPECT_EQ("It was not possible to read folder " + c.shown + "\r\n\r\nerror: " + SystemText(c.shownCode) +
                      " (" + c.hex + ")",
                  boxes[0].text);
        EXPECT_TRUE(recorder.reports.empty());
        EXPECT_FALSE(FolderExists(Edition("lb") + "act")) << "nothing installed from anywhere";
    }
}

TEST_F(InstallPassTest, ARegistryFolderThatIsNotAFullPathIsNoEdition) {
    // The current folder holds what such a folder would lead to: an INI file
    // that names an actions folder beside it and a restrictions folder
    // elsewhere.
    PackageActions();
    WriteFile(temp / "restrictions\\res.dll", "res");
    const std::string cwd = temp / "cwd\\";
    const std::string elsewhere = temp / "elsewhere\\";
    // The actions folder is relative and the restrictions folder a full path, so a pass that read
    // this file would leave a trace in at least one of the places checked below.
    WriteFile(cwd + "releng\\vx2lb.ini", TestEdition::IniText("act", elsewhere + "res"));
    // Three forms that depend on the current folder: a bare name, one starting with a dot, and a
    // drive letter without a backslash, such as C:releng, which means releng in that drive's
    // current folder.
    const std::string folders[] = {"releng", ".\\releng\\", cwd.substr(0, 2) + "releng"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        TestRegKey key(g_engineTable[0].pszRegKey);
        key.SetString("Directory", folder);

        DWORD flags = 0;
        std::vector<SeenMessageBox> boxes;
        {
            CurrentFolderScope current(cwd);
            ASSERT_TRUE(current.Set());
            MessageBoxCloser closer(kBoxCaption);
            InstallPackages(flags);
            boxes = closer.Stop();
        }

        // The same flags as in the table's row with both trees and no edition.
        EXPECT_EQ(SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING, flags) << "passed over as a missing key is";
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(recorder.reports.empty());
        EXPECT_FALSE(FolderExists(cwd + "releng\\act")) << "nothing lands below the current folder";
        // The test itself never makes this folder, so finding it would mean that the pass did.
        EXPECT_FALSE(FolderExists(elsewhere)) << "the INI file there is not read";
    }
}

TEST_F(InstallPassTest, AnEditionsPathsDoNotOutliveItsTurn) {
    // Only the first row is installed: the rows after it find nothing, and
    // nothing of the first may be left standing for them.
    PackageActions();
    WriteFile(temp / "restrictions\\res.dll", "res");
    // With both folders named, all three path globals have something to hold during this edition's
    // turn, so finding them empty afterwards means they were reset.
    TestEdition edition(0, Edition("lb"), Edition("lb") + "act", Edition("lb") + "res");
    DWORD flags = 0;
    InstallPackages(flags);
    EXPECT_EQ(0u, flags);
    EXPECT_TRUE(FileExists(Edition("lb") + "res\\res.dll"));
    EXPECT_STREQ("", g_strIniPath);
    EXPECT_STREQ("", g_strActionsDir);
    EXPECT_STREQ("", g_strRestrictionsDir);
}

TEST(DirectoryExists, TellsFoldersFromFilesAndNothing) {
    TempFolder temp;
    WriteFile(temp / "file.txt", "x");
    EXPECT_TRUE(DirectoryExists(temp.Path().c_str()));
    // The temp path ends with a backslash; a folder must be recognised with and without it.
    std::string noSlash = temp.Path().substr(0, temp.Path().size() - 1);
    EXPECT_TRUE(DirectoryExists(noSlash.c_str()));
    EXPECT_FALSE(DirectoryExists((temp / "file.txt").c_str()));
    EXPECT_FALSE(DirectoryExists((temp / "missing\\").c_str()));
}
