// The progress of a pass as the user sees it, from outside the real
// setup.exe: the file label names the files being copied, on the screen as
// well as in its text, however "&Install" was pressed; the window handles what
// is posted to it while the pass runs; and a long copy shows its own path.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "InstallFixture.h"
#include "ScreenPixels.h"
#include "SetupRun.h"
#include "resource.h"

using namespace testing_support;

namespace {
// Plug-ins enough for a pass of several seconds: 20 folders of 100.
void AddManyActions(const TempFolder& package) {
    for (int folder = 0; folder < 20; ++folder)
        for (int file = 0; file < 100; ++file)
            WriteFile(package / ("actions\\many" + std::to_string(folder) + "\\p" + std::to_string(file) + ".dll"),
                      "many");
}

// What the file label draws a path as at 96 DPI: the stock GUI font at the
// label's height, black on the dialog's face, one line centred upright.
Pixels FileLabelDrawing(const std::string& path, int width, int height) {
    LOGFONTA lf = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfHeight = -11;
    HFONT hFont = CreateFontIndirectA(&lf);
    Pixels drawn = DrawnText(path, hFont, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE), width, height,
                             DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    DeleteObject(hFont);
    return drawn;
}

// The text as the system keeps it, read as another program reads it: no
// message reaches the program, which may be busy or stopped.
std::string KeptText(HWND hWnd) {
    char text[1024] = "";
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

const InkTest kLabelInk = InkOn(GetSysColor(COLOR_BTNFACE));

// The screen shows the path in the file label, nothing else.
bool LabelShows(HWND hDlg, const std::string& path) {
    HWND hLabel = GetDlgItem(hDlg, IDC_FILE);
    Pixels shown = CaptureClient(hLabel);
    Pixels expected = FileLabelDrawing(path, shown.Width(), shown.Height());
    int ink = InkCount(expected, kLabelInk);
    return ink > 100 && InkDifference(shown, expected, kLabelInk) * 20 <= ink;
}

// The ways a user or another program presses "&Install". A sent click runs
// the whole pass inside the message another thread sent, and returns when
// the pass is over.
struct PressCase {
    const char* how;
    std::function<void(HWND hDlg)> press;
};
const PressCase kPresses[] = {
    {"clicked", [](HWND hDlg) { Click(hDlg, IDOK); }},
    {"typed",
     [](HWND hDlg) {
         BringToFront(hDlg);
         TypeKey(VK_RETURN);
     }},
    {"sent by another program",
     [](HWND hDlg) {
         HWND hButton = GetDlgItem(hDlg, IDOK);
         std::thread([hButton] {
             DWORD_PTR result = 0;
             SendMessageTimeoutA(hButton, BM_CLICK, 0, 0, SMTO_NORMAL, 120000, &result);
         }).detach();
     }},
};
}  // namespace

// A pass of two thousand plug-ins ends in the box of the one restriction,
// which the mail client holds: the last file of the pass.
TEST(EndToEndProgress, TheFileLabelNamesEachFileHoweverInstallIsPressed) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.how);
        TempFolder package, engines;
        TestEdition edition(engines);
        const std::string last = engines / "lb\\Restrictions\\sender.dll";
        HeldFile holder(last, "sender v1");
        AddManyActions(package);
        SetupRun run(package, false);
        HWND hDlg = run.SetupDialog();
        ASSERT_TRUE(hDlg);
        HWND hLabel = GetDlgItem(hDlg, IDC_FILE);

        c.press(hDlg);
        ASSERT_TRUE(WaitUntil([&] { return !ItemEnabled(hDlg, IDOK); })) << "the pass began";
        // Handled while files are still being copied: seen before the box
        // that holds the last file.
        PostMessageA(hDlg, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        std::set<std::string> paths;
        std::set<int> inkSeen;
        bool zoomedBeforeBox = false;
        HWND hBox = NULL;
        WaitUntil(
            [&] {
                zoomedBeforeBox = zoomedBeforeBox || IsZoomed(hDlg);
                hBox = FindMessageBox(run.Id(), kBoxCaption);
                if (hBox)
                    return true;
                paths.insert(KeptText(hLabel));
                inkSeen.insert(InkCount(CaptureClient(hLabel), kLabelInk));
                return false;
            },
            60000, 5);
        ASSERT_TRUE(hBox) << "the held restriction's box";
        EXPECT_TRUE(zoomedBeforeBox) << "the posted command was handled during the pass";
        paths.erase("");  // before the first report
        paths.erase(last);
        EXPECT_GE(paths.size(), 3u) << "the label named files during the pass";
        for (const std::string& path : paths)
            EXPECT_EQ(0u, path.find(engines / "lb\\Actions\\")) << path;
        inkSeen.erase(0);
        EXPECT_GE(inkSeen.size(), 2u) << "the screen showed the label changing";

        EXPECT_TRUE(WaitUntil([&] { return LabelShows(hDlg, last); }))
            << "behind the box the screen shows the file it names";
        EXPECT_EQ(0u, CloseMessageBox(hBox).find("It was not possible to copy file to " + last));
        ASSERT_TRUE(ButtonReads(hDlg, "&Install"));
        EXPECT_EQ(kInUseText, ItemText(hDlg, IDC_MESSAGE));
        EXPECT_EQ(last, ItemText(hDlg, IDC_FILE)) << "the label keeps the last file";
        EXPECT_EQ("many", Content(engines / "lb\\Actions\\many19\\p99.dll"));
        TypeKey(VK_F4, VK_MENU);
        EXPECT_TRUE(run.Ended(10000));
    }
}

// A restriction of 256 MiB, after two thousand small actions: while it is
// being copied (the program's thread is stopped meanwhile, so that the test
// looks at the screen in the middle of the copy), the label shows its path.
TEST(EndToEndProgress, ALongCopyShowsItsOwnPath) {
    TempFolder package, engines;
    TestEdition edition(engines);
    AddManyActions(package);
    const ULONGLONG kSize = 256ull * 1024 * 1024;
    {
        // Sparse: made in no time, copied as 256 MiB of zeros.
        MakeFolders(package / "restrictions");
        HANDLE hFile = CreateFileA((package / "restrictions\\large.dll").c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                   0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        LONG high = static_cast<LONG>(kSize >> 32);
        SetFilePointer(hFile, static_cast<LONG>(kSize & 0xFFFFFFFF), &high, FILE_BEGIN);
        SetEndOfFile(hFile);
        CloseHandle(hFile);
    }
    const std::string target = engines / "lb\\Restrictions\\large.dll";
    const std::string restrictions = engines / "lb\\Restrictions\\";
    SetupRun run(package, false);
    HWND hDlg = run.SetupDialog();
    ASSERT_TRUE(hDlg);

    // A file of the restrictions' folder that is not whole yet, under
    // whichever name the copy writes it.
    const auto copyUnderWay = [&] {
        WIN32_FIND_DATAA data;
        HANDLE hFind = FindFirstFileA((restrictions + "*").c_str(), &data);
        bool partial = false;
        if (hFind == INVALID_HANDLE_VALUE)
            return false;
        do {
            ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            partial = partial || (size > 16 && size < kSize);
        } while (FindNextFileA(hFind, &data));
        FindClose(hFind);
        return partial;
    };
    Click(hDlg, IDOK);
    ASSERT_TRUE(WaitUntil(copyUnderWay, 60000, 1)) << "the long copy began";
    {
        ThreadFreeze busy(run.ThreadId());
        ASSERT_TRUE(copyUnderWay()) << "still copying";
        EXPECT_EQ(target, KeptText(GetDlgItem(hDlg, IDC_FILE)));
        EXPECT_TRUE(LabelShows(hDlg, target)) << "the screen shows the long copy's path";
    }
    ASSERT_TRUE(ButtonReads(hDlg, "&Finish", 120000));
    EXPECT_EQ(kSuccessText, ItemText(hDlg, IDC_MESSAGE));
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(run.Ended(10000));
}
