// The real setup.exe, started in the end-to-end prefix beside a package and
// driven from outside as a user would: find its dialogs, read them, press
// their buttons, close its message boxes.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "SetupRun.h"
#include "Settings.h"
#include "resource.h"
#include "ui/SetupTexts.h"

using namespace testing_support;
TEST(EndToEnd, NoEngineThenDownloadThenInstallIntoEveryEditionThenFinish) {
    BrowserRecorder browser;
    TempFolder package, engines;
    SetupRun run(package, true);
    ASSERT_TRUE(run.Started());
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    ASSERT_TRUE(ContinuePastReadme(run));
    SaveScreenshot(hDlg, "1-setup-dialog");

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Engine"));
    EXPECT_EQ(SETUP_TEXT_NO_ENGINE, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "3-no-engine");

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(SETUP_TEXT_AFTER_DOWNLOAD, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ(std::vector<std::string>{kDownloadAddress}, browser.WaitForAddresses(1));
    SaveScreenshot(hDlg, "4-after-download");

    // The user installs the engine: two editions, each with both folders.
    TestEdition lb(0, engines / "lb\\", engines / "lb\\Actions", engines / "lb\\Restrictions");
    TestEdition dn(2, engines / "dn\\", engines / "dn\\Actions\\", engines / "dn\\Restrictions");
    WriteFile(engines / "lb\\Actions\\archive.dll", "archive v1");
    SetFileAttributesA((engines / "lb\\Actions\\archive.dll").c_str(), FILE_ATTRIBUTE_READONLY);

    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(SETUP_TEXT_SUCCESS, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "7-success");

    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000)) << "Finish ends the program";
    for (const char* edition : {"lb", "dn"}) {
        std::string root = engines / edition;
        EXPECT_EQ("forward v2", Content(root + "\\Actions\\mail\\forward.dll")) << edition;
        EXPECT_EQ("archive v2", Content(root + "\\Actions\\archive.dll")) << edition;
        EXPECT_EQ("sender v2", Content(root + "\\Restrictions\\sender.dll")) << edition;
    }
    SetFileAttributesA((engines / "lb\\Actions\\archive.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(EndToEnd, AFileInUseIsReportedAndTheRetrySucceedsOnceReleased) {
    TempFolder package, engines;
    TestEdition lb(0, engines / "lb\\", engines / "lb\\Actions", engines / "lb\\Restrictions");
    std::string busy = engines / "lb\\Restrictions\\sender.dll";
    WriteFile(busy, "sender v1");
    HANDLE hHeld = CreateFileA(busy.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);

    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    Click(hDlg, IDOK);
    HWND hBox = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox(run.Id(), "Vantrellis Setup")) != NULL; }));
    EXPECT_EQ(hDlg, GetWindow(hBox, GW_OWNER)) << "the box belongs to the setup dialog";
    Sleep(300);  // let it settle on the screen
    SaveScreenshot(hBox, "5-file-in-use-box");
    std::string text = CloseMessageBox(hBox);
    EXPECT_EQ(0u, text.find("It was not possible to copy file to " + busy + "\r\n\r\nerror: ")) << text;
    EXPECT_EQ(" (0x20)", text.substr(text.size() - 7));

    ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
    EXPECT_EQ(std::string(SETUP_TEXT_COPY_ERROR) + SETUP_TEXT_IN_USE_HINT, ItemText(hDlg, IDC_MESSAGE));
    SaveScreenshot(hDlg, "6-file-in-use");
    EXPECT_EQ("forward v2", Content(engines / "lb\\Actions\\mail\\forward.dll")) << "the other files were copied";

    CloseHandle(hHeld);  // the user closed the mail client
    EXPECT_EQ("sender v1", Content(busy)) << "the file in use was left as it was";
    Click(hDlg, IDOK);
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish"));
    EXPECT_EQ(SETUP_TEXT_SUCCESS, ItemText(hDlg, IDC_MESSAGE));
    EXPECT_EQ("sender v2", Content(busy));
    Click(hDlg, IDOK);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, WithoutAReadmeNoReadmeDialogComes) {
    TempFolder package;
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    EXPECT_FALSE(WaitForProgramDialog(run.Id(), IDC_README_EDIT, 1500));
    EXPECT_TRUE(IsWindowEnabled(hDlg));
    PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(run.Ended(10000)) << "closing the dialog ends the program";
}

TEST(EndToEnd, TheReadmeComesFirstAndContinueReturnsToSetup) {
    TempFolder package;
    SetupRun run(package, true);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    HWND hReadme = WaitForProgramDialog(run.Id(), IDC_README_EDIT, 20000);
    ASSERT_TRUE(hReadme);
    EXPECT_EQ("Vantrellis plug-ins\r\n\r\nThank you for installing.\r\n", ItemText(hReadme, IDC_README_EDIT));
    EXPECT_EQ(hDlg, GetWindow(hReadme, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(hDlg)) << "the setup dialog waits for the readme";
    SaveScreenshot(hReadme, "2-readme");

    ASSERT_TRUE(ClickToClose(hReadme, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
    EXPECT_EQ("&Install", ItemText(hDlg, IDOK));
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run.Ended(10000));
}

TEST(EndToEnd, AHugeReadmeShowsItsHeadAndTheProgramKeepsAnswering) {
    TempFolder package;
    std::string text;
    for (int i = 0; text.size() < 32 * 1024 * 1024; ++i)
        text += "A line of a very long readme, numbered so that no two look alike: " + std::to_string(i) + "\r\n";
    WriteFile(package / "readme.txt", text);
    // The first 256 KiB, up to and with the last line end in them.
    std::string head = text.substr(0, 256 * 1024);
    head = head.substr(0, head.rfind('\n') + 1);

    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);
    HWND hReadme = WaitForProgramDialog(run.Id(), IDC_README_EDIT, 20000);
    ASSERT_TRUE(hReadme) << "the readme comes, however large the file";
    std::string shown = ItemText(hReadme, IDC_README_EDIT);
    EXPECT_EQ(head.size(), shown.size());
    EXPECT_TRUE(head == shown) << "the head of the file, cut after a line end";
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(hDlg, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) << "the setup dialog answers";

    ASSERT_TRUE(ClickToClose(hReadme, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run.Ended(10000));
}
