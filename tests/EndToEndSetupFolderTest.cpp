// Where the real setup.exe takes its package from, seen from outside: only
// from beside itself, and never from the current folder or the drive root
// when its own folder cannot be named.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "InstallFixture.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// A file written for one test where none was, and removed after it.
class PlantedFile {
public:
    PlantedFile(const std::string& path, const std::string& content) : m_path(path), m_planted(!FileExists(path)) {
        if (m_planted)
            WriteFile(path, content);
    }
    ~PlantedFile() {
        if (m_planted)
            DeleteFileA(m_path.c_str());
    }
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;

private:
    std::string m_path;
    bool m_planted;
};
}  // namespace

TEST(EndToEndSetupFolder, NothingToTakeFromBesideTheProgramIsAFailureAndTakesNothingFromElsewhere) {
    // Each once ended in "installed successfully": a package of the program
    // alone with nothing installed; a program path past MAX_PATH with the
    // current folder's plug-ins installed and the drive root's readme shown.
    const struct {
        const char* what;
        bool deep;        // setup.exe's path is longer than MAX_PATH
        bool package;     // the plug-ins and the readme beside it
        const char* box;  // how the box begins, "{P}" standing for the package folder
        const char* code;
    } rows[] = {
        {"the program alone", false, false,
         "It was not possible to read folder {P}actions\\ or folder {P}restrictions\\\r\n\r\nerror: ", " (0x2)"},
        {"a path past MAX_PATH", true, true, "It was not possible to read folder {P}\r\n\r\nerror: ", " (0xce)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder temp, engines;
        TestEdition lb(engines);
        const std::string current = temp / "current\\";
        WriteFile(current + "actions\\decoy.dll", "from the current folder");
        WriteFile(current + "restrictions\\decoy.dll", "from the current folder");
        WriteFile(current + "readme.txt", "the current folder's readme\r\n");
        PlantedFile rootReadme(current.substr(0, 3) + "readme.txt", "the drive root's readme\r\n");
        const std::string package =
            row.deep ? temp / (std::string(130, 'p') + "\\" + std::string(130, 'q') + "\\") : temp / "package\\";
        ASSERT_EQ(row.deep, package.size() + 9 >= static_cast<size_t>(MAX_PATH)) << "setup.exe's path and MAX_PATH";

        SetupRun run(Widen(package), row.package, current);
        ASSERT_TRUE(run.Started());
        if (!row.package) {
            RemoveTree(package + "actions");
            RemoveTree(package + "restrictions");
        }
        HWND hDlg = run.SetupDialog();
        ASSERT_TRUE(hDlg);
        HWND hBox = ClickForFailureBox(run, hDlg);
        ASSERT_TRUE(hBox);
        std::string text = CloseMessageBox(hBox);
        std::string box = row.box;
        for (size_t at = box.find("{P}"); at != std::string::npos; at = box.find("{P}"))
            box.replace(at, 3, package);
        EXPECT_EQ(0u, text.find(box)) << text;
        EXPECT_EQ(row.code, text.substr(text.size() - strlen(row.code)));

        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        EXPECT_EQ("There was an error during copying some files.", ItemText(hDlg, IDC_MESSAGE));
        EXPECT_FALSE(WaitForProgramDialog(run.Id(), IDC_README_EDIT, 0)) << "no readme from anywhere";
        EXPECT_FALSE(FolderExists(engines / "lb\\Actions")) << "nothing installed";
        EXPECT_FALSE(FolderExists(engines / "lb\\Restrictions")) << "nothing installed";
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(run.Ended(10000));
    }
}
