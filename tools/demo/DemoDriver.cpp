// Plays the demo on a display nobody watches: starts setup.exe, presses
// through the readme, the install and the finish, and saves a screenshot of
// every step.
//   demo_driver.exe <path of setup.exe>
#include <windows.h>
#include <stdio.h>

#include <string>

#include "DialogDriver.h"
#include "resource.h"

using namespace testing_support;

namespace {
int Fail(const char* what) {
    printf("demo: %s\n", what);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Fail("usage: demo_driver.exe <setup.exe>");
    ChildProcess process(std::string("\"") + argv[1] + "\"", "");
    if (!process.Started())
        return Fail("setup.exe did not start");
    DWORD id = process.Id();

    // One picture per step: the readme, the setup dialog, a box the install
    // shows on the way, and the finish.
    HWND hSetup = WaitForProgramDialog(id, IDC_FILE, 30000);
    if (!hSetup)
        return Fail("the setup dialog did not come up");
    if (HWND hReadme = WaitForProgramDialog(id, IDC_README_EDIT, 10000)) {
        SaveScreenshot(hReadme, "1-readme");
        ClickToClose(hReadme, IDOK);
    }
    WaitUntil([&] { return IsWindowEnabled(hSetup) != FALSE; });
    SaveScreenshot(hSetup, "2-setup");

    Click(hSetup, IDOK);
    int boxes = 0;
    bool done = WaitUntil(
        [&] {
            if (HWND hBox = FindMessageBox(id, kBoxCaption)) {
                SaveScreenshot(hBox, "3-box-" + std::to_string(++boxes));
                printf("demo: %s\n", CloseMessageBox(hBox).c_str());
            }
            return ItemEnabled(hSetup, IDOK) && ItemText(hSetup, IDOK) != "&Install";
        },
        60000);
    SaveScreenshot(hSetup, "3-finish");
    printf("demo: %s\n", ItemText(hSetup, IDC_MESSAGE).c_str());
    if (!done || ItemText(hSetup, IDOK) != "&Finish")
        return Fail("the install did not finish");
    Click(hSetup, IDOK);
    return process.Ended(10000) ? 0 : Fail("setup.exe did not end");
}
