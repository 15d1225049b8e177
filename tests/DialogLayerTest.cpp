// The dialog layer on a real template: initialisation before showing,
// centring, control attachment, colour reflection and the ways a dialog ends.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "platform/StandardControls.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "resource.h"

using namespace testing_support;

namespace {
const UINT WM_PROBE = WM_APP + 7;
const COLORREF kProbeColour = RGB(255, 0, 0);

// A label that answers a private message and paints itself red.
class ProbeStatic : public CStatic {
public:
    ProbeStatic() { m_brush.CreateSolidBrush(kProbeColour); }
    int probeCalls = 0;
    // 99 is none of the CTLCOLOR_ constants, so a label that was never asked for its colours
    // cannot pass for one that was.
    UINT lastKind = 99;

protected:
    // The probe is answered here and not passed on, so 1234 comes back only if a message sent to
    // the bare window handle went through this object. Other messages must reach CStatic, or the
    // label would stop working as one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PROBE) {
            ++probeCalls;
            return 1234;
        }
        return CStatic::WindowProc(message, wParam, lParam);
    }
    HBRUSH CtlColor(HDC hDC, UINT nCtlColor) override {
        lastKind = nCtlColor;
        // Without this the text would fill its own cells with the background colour of the
        // context, over the red of the brush.
        SetBkMode(hDC, TRANSPARENT);
        return m_brush;
    }

private:
    CBrush m_brush;
};

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* pParent = NULL) : CDialog(IDD_README_DIALOG, pParent) {}
    // The helper thread works with this object and its callback, so destruction waits until the
    // thread has ended. Where no thread was started there is nothing to wait for.
    ~TestDialog() override {
        if (m_hHelper) {
            WaitForSingleObject(m_hHelper, INFINITE);
            CloseHandle(m_hHelper);
        }
    }

    ProbeStatic link;
    // This flag and the next start as the opposite of what the tests expect, so an OnInitDialog
    // that never ran shows up as a failure.
    bool visibleInInit = true;
    bool ownerEnabledInInit = true;
    bool everShown = false;
    bool endInInit = false;
    // Runs on a helper thread once the dialog is on the screen.
    std::function<void(HWND)> whenVisible;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LINK, link); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        visibleInInit = IsWindowVisible() != FALSE;
        HWND hOwner = GetWindow(m_hWnd, GW_OWNER);
        ownerEnabledInInit = hOwner && ::IsWindowEnabled(hOwner);
        if (endInInit) {
            EndDialog(IDOK);
            return TRUE;
        }
        // DoModal keeps the test's thread until the dialog ends, so whatever acts on the dialog
        // has to run on another one. The callback must be set before DoModal: without it no thread
        // is started here.
        if (whenVisible)
            m_hHelper = CreateThread(NULL, 0, &TestDialog::Helper, this, 0, NULL);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SHOWWINDOW && wParam)
            everShown = true;
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    // Nothing of the window or its controls waits to be painted.
    static bool Painted(HWND hWnd) {
        if (::GetUpdateRect(hWnd, NULL, FALSE))
            return false;
        for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            if (::GetUpdateRect(hChild, NULL, FALSE))
                return false;
        return true;
    }
    static DWORD WINAPI Helper(LPVOID parameter) {
        TestDialog* self = static_cast<TestDialog*>(parameter);
        HWND hWnd = self->m_hWnd;
        // The result of the wait is not looked at: the callback runs after a timeout too, because
        // it is what ends the dialog, and DoModal would otherwise not return.
        WaitUntil([&] { return ::IsWindowVisible(hWnd) && Painted(hWnd); }, 5000, 10);
        self->whenVisible(hWnd);
        return 0;
    }
    HANDLE m_hHelper = NULL;
};

RECT WorkArea() {
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}
}  // namespace

TEST(DialogLayer, InitialisesHiddenCentresAttachesAndReflects) {
    TestDialog dlg;
    RECT rect = {};
    COLORREF painted = CLR_INVALID;
    LRESULT probeAnswer = 0;
    dlg.whenVisible = [&](HWND hWnd) {
        GetWindowRect(hWnd, &rect);
        HWND hLink = GetDlgItem(hWnd, IDC_LINK);
        RECT client;
        GetClientRect(hLink, &client);
        HDC hDC = GetDC(hLink);
        // The right and bottom of a client rectangle lie one past its last pixel. The far corner
        // is read because the brush, not a letter, is expected to show there.
        painted = GetPixel(hDC, client.right - 1, client.bottom - 1);
        ReleaseDC(hLink, hDC);
        probeAnswer = SendMessageA(hLink, WM_PROBE, 0, 0);
        // Posted last, so the values above are written before this key can make DoModal return. It
        // is posted, not sent, because a key becomes a dialog command in the message loop, which a
        // sent message passes by.
        PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal()) << "Escape ends the dialog with IDCANCEL";

    EXPECT_FALSE(dlg.visibleInInit) << "OnInitDialog runs before the dialog is shown";
    EXPECT_TRUE(dlg.everShown);
    RECT area = WorkArea();
    // One pixel of play covers the halving of odd numbers: a window 301 wide, centred between 0
    // and 1024, lies from 361 to 662, and its middle comes out as 511 instead of 512.
    EXPECT_NEAR((area.left + area.right) / 2, (rect.left + rect.right) / 2, 1);
    EXPECT_NEAR((area.top + area.bottom) / 2, (rect.top + rect.bottom) / 2, 1);
    EXPECT_EQ(1234, probeAnswer) << "the control's messages reach its object";
    EXPECT_EQ(1, dlg.link.probeCalls);
    EXPECT_EQ(static_cast<UINT>(CTLCOLOR_STATIC), dlg.link.lastKind);
    EXPECT_EQ(kProbeColour, painted) << "the reflected brush painted the label";
    EXPECT_EQ(NULL, dlg.link.m_hWnd) << "the control is released with its window";
}

TEST(DialogLayer, EndsByCloseBoxEnterAndButton) {
    struct EndCase {
        const char* how;
        std::function<void(HWND)> act;
        INT_PTR expected;
    };
    // Each act only posts its message, so the dialog's own loop handles it. Enter goes to the
    // button and not to the dialog, as a key goes to the control that has the focus.
    const EndCase cases[] = {
        {"close box", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"Enter", [](HWND h) { PostMessageA(GetDlgItem(h, IDOK), WM_KEYDOWN, VK_RETURN, 0); }, IDOK},
        {"button", [](HWND h) { PostMessageA(GetDlgItem(h, IDOK), BM_CLICK, 0, 0); }, IDOK},
    };
    for (const EndCase& c : cases) {
        TestDialog dlg;
        dlg.whenVisible = c.act;
        EXPECT_EQ(c.expected, dlg.DoModal()) << c.how;
    }
}

TEST(DialogLayer, DisablesTheOwnerWhileItRuns) {
    HWND hOwner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(hOwner);
    {
        // The block ends the dialog object, and with it the helper thread, before the owner window
        // is destroyed.
        CWnd owner(hOwner);
        TestDialog dlg(&owner);
        dlg.whenVisible = [](HWND h) { PostMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0); };
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_FALSE(dlg.ownerEnabledInInit);
        EXPECT_TRUE(IsWindowEnabled(hOwner));
    }
    DestroyWindow(hOwner);
}

// No callback is set, so nothing outside ends this dialog: DoModal has to return by itself, with
// the result given to EndDialog inside OnInitDialog.
TEST(DialogLayer, EndedInsideInitialisationIsNeverShown) {
    TestDialog dlg;
    dlg.endInInit = true;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(dlg.everShown);
}

namespace {
const UINT WM_SHOW_BOX = WM_APP + 8;
const UINT WM_RUN_INNER = WM_APP + 9;
const char kLayerBoxCaption[] = "Dialog layer box";

// A dialog that, when asked, opens a message box over itself and, when
// asked again (the box's loop passes the request on), runs a second dialog.
class BoxOwnerDialog : public TestDialog {
public:
    TestDialog inner{this};

protected:
    // Both requests block until their window is closed. The second arrives through the message
    // box's loop while the first is still being handled, so the calls nest: outer dialog, box,
    // inner dialog. They can only return in the reverse order.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SHOW_BOX) {
            ::MessageBoxA(m_hWnd, "box", kLayerBoxCaption, MB_OK);
            return 0;
        }
        if (message == WM_RUN_INNER) {
            inner.DoModal();
            return 0;
        }
        return TestDialog::WindowProc(message, wParam, lParam);
    }
};

// GetActiveWindow answers only for the calling thread, and this is called from the helper thread,
// so the thread that owns the window is asked instead. If the query fails, the zeroed structure
// yields NULL.
HWND ActiveWindowOf(HWND hWnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, NULL), &info);
    return info.hwndActive;
}
}  // namespace

// A dialog that came up over an open message box gives activation back to
// the box when it ends, not to its owner, which the box keeps disabled: the
// box then still takes the user's keys.
TEST(DialogLayer, EndingGivesActivationBackToTheBoxThatWasActive) {
    BoxOwnerDialog outer;
    HWND hBox = NULL, hInner = NULL, activeAfter = NULL;
    outer.whenVisible = [&](HWND hOuter) {
        PostMessageA(hOuter, WM_SHOW_BOX, 0, 0);
        if (!WaitUntil([&] { return (hBox = FindVisibleDialog(GetCurrentProcessId(), kLayerBoxCaption, 0xFFFF)); }))
            return;
        PostMessageA(hOuter, WM_RUN_INNER, 0, 0);
        if (!WaitUntil([&] { return (hInner = outer.inner.m_hWnd) && IsWindowVisible(hInner); }))
            return;
        PostMessageA(hInner, WM_COMMAND, IDOK, 0);
        // The window's destruction and the change of activation are separate events, so the wait
        // is for both. After a timeout the active window is read all the same, and the check at
        // the end then shows a mismatch.
        WaitUntil([&] { return !IsWindow(hInner) && ActiveWindowOf(hOuter) == hBox; }, 3000);
        activeAfter = ActiveWindowOf(hOuter);
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(hBox); });
        PostMessageA(hOuter, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    // These two come first because a box that was never found would be NULL, and so would
    // activeAfter: the comparison below would then pass without having tested anything.
    ASSERT_TRUE(hBox);
    ASSERT_TRUE(hInner);
    EXPECT_EQ(hBox, activeAfter);
}

TEST(DialogLayer, CentringKeepsTheWindowOnTheWorkArea) {
    const RECT area = WorkArea();
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    // The positions are relative to the work area, so the rows hold on a screen of another size.
    // For the bottom-right corner, the owner's middle is at area.right - 60 + 100, 40 past the
    // edge; a window 300 wide centred there would end 190 past it and has to be moved back.
    const struct {
        const char* what;
        int ownerX, ownerY;  // the owner's top-left corner, 200 x 200
        int width, height;   // the window centred over it
        bool staysCentred;
    } cases[] = {
        {"owner in the middle", area.left + areaWidth / 2 - 100, area.top + areaHeight / 2 - 100, 300, 150, true},
        {"owner over the bottom-right corner", area.right - 60, area.bottom - 60, 300, 150, false},
        {"owner over the top-left corner", area.left - 150, area.top - 150, 300, 150, false},
        {"wider than the area", area.left + 10, area.top + 10, areaWidth + 200, 150, false},
        {"taller than the area", area.right - 100, area.bottom - 100, 300, areaHeight + 200, false},
        {"larger both ways", area.left + 50, area.top + 50, areaWidth + 300, areaHeight + 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND hOwner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, c.ownerX, c.ownerY, 200, 200, NULL,
                                      NULL, GetModuleHandleA(NULL), NULL);
        HWND hWnd = CreateWindowExA(0, "STATIC", "centred", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, c.width,
                                    c.height, hOwner, NULL, GetModuleHandleA(NULL), NULL);
        CWnd wnd(hWnd);
        wnd.CenterWindow();
        RECT rect;
        GetWindowRect(hWnd, &rect);
        DestroyWindow(hWnd);
        DestroyWindow(hOwner);

        EXPECT_EQ(c.width, rect.right - rect.left) << "the size stays";
        EXPECT_GE(rect.left, area.left) << "the caption stays reachable";
        EXPECT_GE(rect.top, area.top) << "the caption stays reachable";
        // Only a window that fits can have both edges inside. One that is 200 wider than the area
        // keeps its left edge in and has to reach past the right one.
        if (c.width <= areaWidth) {
            EXPECT_LE(rect.right, area.right);
        }
        if (c.height <= areaHeight) {
            EXPECT_LE(rect.bottom, area.bottom);
        }
        if (c.staysCentred) {
            EXPECT_NEAR(c.ownerX + 100, (rect.left + rect.right) / 2, 1);
            EXPECT_NEAR(c.ownerY + 100, (rect.top + rect.bottom) / 2, 1);
        }
    }
}
