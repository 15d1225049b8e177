// The label and the coloured edit control, attached to the controls of the
// program's own dialog templates.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "ScreenPixels.h"
#include "TestSupport.h"
#include "controls/EditEx.h"
#include "controls/StaticEx.h"
#include "resource.h"

using namespace testing_support;

namespace {
// A visible dialog from a template whose colour requests are reflected.
class HostDialog {
public:
    // The dialog is modeless and gets no dialog procedure. It is subclassed before ShowWindow, so
    // the colour requests of its first painting already pass through m_host. UpdateWindow then
    // paints the dialog at once, since the tests run no message loop of their own.
    explicit HostDialog(WORD templateId) {
        HWND hDlg = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(templateId), NULL, NULL, 0);
        m_host.SubclassWindow(hDlg);
        ShowWindow(hDlg, SW_SHOW);
        UpdateWindow(hDlg);
    }
    // Destroying the dialog destroys its controls too. The tests declare the host before the label
    // or edit, so the control's wrapper is destructed first, while its window still exists. Keep
    // that order in new tests.
    ~HostDialog() { DestroyWindow(m_host.m_hWnd); }
    HWND Get() const { return m_host.m_hWnd; }
    HWND Item(int id) const { return GetDlgItem(m_host.m_hWnd, id); }

private:
    CWnd m_host;
};

// What the window itself holds of its client area, read from its own DC:
// what it has drawn, whether or not the screen shows it yet.
Pixels WindowPixels(HWND hWnd) {
    RECT client;
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    GetClientRect(hWnd, &client);
    std::vector<COLORREF> colours;
    HDC hDC = GetDC(hWnd);
    // Row by row from the top: a client area 3 wide and 2 high gives (0,0), (1,0), (2,0), (0,1),
    // (1,1), (2,1), to go with the width and height passed to Pixels.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            colours.push_back(GetPixel(hDC, x, y));
    ReleaseDC(hWnd, hDC);
    return Pixels(client.right, client.bottom, colours);
}

// One matching pixel is enough, so a false answer means that the whole client area has none. The
// cursor check in SettersRepaintBeforeTheyReturn relies on that.
bool HasPixelNear(HWND hWnd, COLORREF colour) { return InkCount(WindowPixels(hWnd), InkOf(colour, 59)) > 0; }
}  // namespace

TEST(CStaticEx, RescalesTheStockFontHeight) {
    // The rows with a unit other than 0 fit height * 17 / unit, cut off toward zero: -16 * 17 / 16
    // is -17, and -13 * 17 / 20 is -11.05, so -11. Rounding would turn -11 at unit 16 (-11.69)
    // into -12. A unit of 0 must give the height back unchanged instead of dividing by it.
    const struct {
        LONG height;
        UINT unit;
        LONG expected;
    } cases[] = {{-11, 16, -11}, {-16, 16, -17}, {-13, 20, -11}, {-8, 13, -10}, {11, 16, 11}, {-11, 0, -11}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CStaticEx::ScaleFontHeight(c.height, c.unit)) << c.height << " / " << c.unit;

    LOGFONTA stock = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    // This label is never attached to a window, so the checks below see what construction alone
    // sets up.
    CStaticEx label;
    // The expected height is computed from this system's font and dialog units, since both vary
    // between machines. The high word of the base units is the vertical one.
    EXPECT_EQ(CStaticEx::ScaleFontHeight(stock.lfHeight, HIWORD(GetDialogBaseUnits())), label.GetLogFont().lfHeight);
    EXPECT_STREQ(stock.lfFaceName, label.GetLogFont().lfFaceName);
    EXPECT_EQ(stock.lfWeight, label.GetLogFont().lfWeight);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), label.GetTextColor()) << "the system's, on the dialog's face";
}

TEST(CStaticEx, FontHeightGrowsWithTheScreen) {
    // The expected values are the whole-number result for 96 dpi, scaled by dpi / 96 and then
    // rounded: -11 at 120 dpi is -13.75, so -14, and at 144 dpi -16.5 becomes -17. The 192 dpi row
    // fixes the order of the steps: -11 doubled is -22, while doubling the uncut -11.69 would give
    // -23.
    const struct {
        LONG heightAt96;
        UINT unitAt96;
        int dpi;
        LONG expected;
    } cases[] = {{-11, 16, 96, -11},  {-16, 16, 96, -17},  {-13, 20, 96, -11}, {-11, 16, 120, -14},
                 {-11, 16, 144, -17}, {-11, 16, 192, -22}, {-16, 16, 192, -34}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CStaticEx::ScaleFontHeightForDpi(c.heightAt96, c.unitAt96, c.dpi))
            << c.heightAt96 << " / " << c.unitAt96 << " at " << c.dpi;
}

TEST(CStaticEx, LinkAddressAddsOrRemovesNotify) {
    HostDialog host(IDD_SETUP_DIALOG);
    CStaticEx label;
    ASSERT_TRUE(label.SubclassWindow(host.Item(IDC_LINK)));
    EXPECT_FALSE(label.GetStyle() & SS_NOTIFY) << "the template gives no label SS_NOTIFY";

    // The rows run on one label, so each starts from the state the row before it left. Both null
    // rows follow a row that switched SS_NOTIFY on, and so check that it is taken away again.
    const struct {
        LPCSTR address;
        bool notify;
        const char* stored;
    } cases[] = {{"https://a.example", true, "https://a.example"}, {NULL, false, ""}, {"", true, ""}, {NULL, false, ""}};
    for (const auto& c : cases) {
        // The setter returns the label itself, which lets calls be chained as in
        // TheUnderlineReachesTheScreen.
        CStaticEx& same = label.SetLinkAddress(c.address);
        EXPECT_EQ(&label, &same);
        EXPECT_EQ(c.notify, (label.GetStyle() & SS_NOTIFY) != 0) << (c.address ? c.address : "null");
        EXPECT_STREQ(c.stored, label.GetLinkAddress());
    }
}

TEST(CStaticEx, AnswersOnlyStaticColourRequestsButAlwaysWithItsBrush) {
    HostDialog host(IDD_SETUP_DIALOG);
    CStaticEx label;
    label.SubclassWindow(host.Item(IDC_MESSAGE));
    label.SetTextColor(RGB(0, 0, 128));
    HDC hDC = CreateCompatibleDC(NULL);

    // Colour and mode are set to values the label does not use, so a DC left alone can be told
    // from one the label has prepared.
    SetTextColor(hDC, RGB(1, 2, 3));
    SetBkMode(hDC, OPAQUE);
    HGDIOBJ hFontBefore = GetCurrentObject(hDC, OBJ_FONT);
    // The request goes to the dialog, as a control would send it while painting, and reaches the
    // label only because the host reflects it.
    LRESULT brush = SendMessageA(host.Get(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                                 reinterpret_cast<LPARAM>(label.m_hWnd));
    EXPECT_EQ(reinterpret_cast<LRESULT>(label.GetBkBrush()), brush);
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(hDC)) << "another kind of request leaves the DC alone";
    EXPECT_EQ(OPAQUE, GetBkMode(hDC));
    EXPECT_EQ(hFontBefore, GetCurrentObject(hDC, OBJ_FONT));

    // The same DC is used again, so the changes checked below can only come from this second
    // request.
    brush = SendMessageA(host.Get(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                         reinterpret_cast<LPARAM>(label.m_hWnd));
    EXPECT_EQ(reinterpret_cast<LRESULT>(label.GetBkBrush()), brush);
    EXPECT_EQ(RGB(0, 0, 128), GetTextColor(hDC));
    EXPECT_EQ(TRANSPARENT, GetBkMode(hDC));
    EXPECT_EQ(label.GetFont(), GetCurrentObject(hDC, OBJ_FONT));

    LOGBRUSH logBrush = {};
    GetObjectA(label.GetBkBrush(), sizeof(logBrush), &logBrush);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), logBrush.lbColor);
    DeleteDC(hDC);
}

// What each setter shows is on the screen when it returns, before any paint
// message could be handled; the cursor changes nothing there.
TEST(CStaticEx, SettersRepaintBeforeTheyReturn) {
    HostDialog host(IDD_SETUP_DIALOG);
    CStaticEx label;
    label.SubclassWindow(host.Item(IDC_LINK));
    UpdateWindow(host.Get());

    // A red that stands out from the dialog's face.
    label.SetTextColor(RGB(192, 0, 0));
    EXPECT_TRUE(HasPixelNear(label.m_hWnd, RGB(192, 0, 0))) << "SetTextColor repainted in the new colour";

    // The old handle is kept only to be asked about after the call: GetObjectType returns 0 for a
    // handle that no longer names an object.
    HFONT hPlain = label.GetFont();
    label.SetUnderline(TRUE);
    EXPECT_EQ(0u, GetObjectType(hPlain)) << "the font without the underline is deleted";
    const InkTest red = InkOf(RGB(192, 0, 0));
    Pixels shown = WindowPixels(label.m_hWnd);
    // An underline is one unbroken run of ink, while letters alone give short ones. The run must
    // reach nine tenths of the text's width, in whole numbers: for 80 pixels of text, 72 * 10 >=
    // 80 * 9 just holds.
    EXPECT_GE(LongestInkRun(shown, red) * 10, FindInk(shown, red).Width() * 9) << "SetUnderline repainted";
    EXPECT_EQ(1, label.GetLogFont().lfUnderline);
    // GetLogFont gives the label's own record; the font really in use is read back from GDI, so
    // that the two cannot drift apart unnoticed.
    LOGFONTA actual = {};
    GetObjectA(label.GetFont(), sizeof(actual), &actual);
    EXPECT_EQ(1, actual.lfUnderline);
    EXPECT_EQ(label.GetLogFont().lfHeight, actual.lfHeight) << "the rescaled height is kept";

    // Black over the label stays there unless the label repaints.
    HDC hDC = GetDC(label.m_hWnd);
    RECT client;
    GetClientRect(label.m_hWnd, &client);
    // Drawing through the window's DC invalidates nothing, so no repaint follows from the fill
    // itself.
    FillRect(hDC, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(label.m_hWnd, hDC);
    label.SetHoverCursor(LoadCursorA(NULL, MAKEINTRESOURCEA(32649)));
    EXPECT_FALSE(HasPixelNear(label.m_hWnd, RGB(192, 0, 0))) << "the cursor needs no repaint";
}

// The static control draws with the font it was handed, whatever the colour
// request selected: the underline shows only when the label hands it over.
TEST(CStaticEx, TheUnderlineReachesTheScreen) {
    HostDialog host(IDD_README_DIALOG);
    CStaticEx label;
    label.SubclassWindow(host.Item(IDC_LINK));
    label.SetTextColor(RGB(0, 0, 255)).SetUnderline(TRUE);
    const InkTest blue = InkOf(RGB(0, 0, 255));
    // Unlike WindowPixels, this looks at the screen and waits for the blue to appear there.
    Pixels shown = CaptureWhenDrawn(label.m_hWnd, blue);
    InkBox box = FindInk(shown, blue);
    // Without any blue the comparison below could hold as 0 >= 0, so an empty box has to end the
    // test first.
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(LongestInkRun(shown, blue) * 10, box.Width() * 9) << "a line under the whole text";
}

TEST(CStaticEx, ShowsTheHoverCursorOnlyWhenItHasOne) {
    HostDialog host(IDD_SETUP_DIALOG);
    CStaticEx label;
    label.SubclassWindow(host.Item(IDC_LINK));
    label.SetLinkAddress("https://a.example");
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word.
    LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    WPARAM self = reinterpret_cast<WPARAM>(label.m_hWnd);

    HCURSOR hArrow = LoadCursorA(NULL, MAKEINTRESOURCEA(32512));
    // A known cursor is set first, so that the hand found later must come from the label.
    SetCursor(hArrow);
    EXPECT_FALSE(SendMessageA(label.m_hWnd, WM_SETCURSOR, self, hit)) << "standard handling without a cursor";

    HCURSOR hHand = LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_TRUE(hHand);
    label.SetHoverCursor(hHand);
    EXPECT_TRUE(SendMessageA(label.m_hWnd, WM_SETCURSOR, self, hit));
    EXPECT_EQ(hHand, GetCursor());
    SetCursor(hArrow);
}

TEST(CStaticEx, ClickOpensTheAddressOrElseTheLabelsText) {
    // The recorder comes before any click: its constructor deletes the old log and registers the
    // recording program as the browser.
    BrowserRecorder browser;
    HostDialog host(IDD_SETUP_DIALOG);
    CStaticEx label;
    label.SubclassWindow(host.Item(IDC_LINK));
    // Text and address differ, so the log tells which of them a click opened.
    label.SetWindowText("https://text.example/");

    label.SetLinkAddress("https://address.example/");
    SendMessageA(label.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // Waiting here keeps the log in click order, as the second address is not requested until the
    // first is written. The result is replaced later, because each call returns the whole log.
    std::vector<std::string> opened = browser.WaitForAddresses(1);
    label.SetLinkAddress("");
    SendMessageA(label.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    opened = browser.WaitForAddresses(2);

    EXPECT_EQ((std::vector<std::string>{"https://address.example/", "https://text.example/"}), opened);
}

TEST(CEditEx, ColoursBrushAndFont) {
    HostDialog host(IDD_README_DIALOG);
    CEditEx edit;
    edit.SubclassWindow(host.Item(IDC_README_EDIT));
    EXPECT_STREQ("CEditEx", edit.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(edit.GetRuntimeClass()->IsDerivedFrom(&CEdit::classCEdit));

    EXPECT_EQ(GetSysColor(COLOR_WINDOW), edit.SetBkColor(RGB(255, 255, 255))) << "the colour of construction";
    // Each call replaces the brush, the same colour too, and frees the old one.
    // (Both colours stand out from the window text, so the edit draws with them.)
    for (COLORREF colour : {RGB(255, 255, 255), RGB(0, 160, 0)}) {
        HBRUSH hOld = edit.GetBkBrush();
        ASSERT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(hOld));
        // SetBkColor returns the colour before the call. That is white in both rounds: the call
        // above set it, and the first round sets it again.
        EXPECT_EQ(RGB(255, 255, 255), edit.SetBkColor(colour));
        EXPECT_EQ(0u, GetObjectType(hOld)) << "the old brush is deleted";
        // GDI may reuse the value of a freed handle, so this check counts on the new brush being
        // created before the old one is deleted.
        EXPECT_NE(hOld, edit.GetBkBrush());
    }
    LOGBRUSH logBrush = {};
    GetObjectA(edit.GetBkBrush(), sizeof(logBrush), &logBrush);
    EXPECT_EQ(RGB(0, 160, 0), logBrush.lbColor) << "the brush follows the colour";

    // Read-only edits ask with the static kind, editable ones with the edit
    // kind: both get the same answer.
    for (UINT request : {WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT}) {
        // Each kind of request gets a fresh DC, so the second cannot pass on settings left by the
        // first.
        HDC hDC = CreateCompatibleDC(NULL);
        LRESULT brush = SendMessageA(host.Get(), request, reinterpret_cast<WPARAM>(hDC),
                                     reinterpret_cast<LPARAM>(edit.m_hWnd));
        EXPECT_EQ(reinterpret_cast<LRESULT>(edit.GetBkBrush()), brush) << request;
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), GetTextColor(hDC)) << request;
        EXPECT_EQ(RGB(0, 160, 0), GetBkColor(hDC)) << request;
        EXPECT_EQ(OPAQUE, GetBkMode(hDC)) << request;
        DeleteDC(hDC);
    }

    edit.SetEditFont(-20, FW_BOLD, 0, "Arial");
    HFONT hFirst = edit.GetEditFont();
    edit.SetEditFont(-12, FW_NORMAL, 0, "Courier New");
    HFONT hSecond = edit.GetEditFont();
    EXPECT_EQ(0u, GetObjectType(hFirst)) << "the first font is gone";
    EXPECT_EQ(reinterpret_cast<LRESULT>(hSecond), SendMessageA(edit.m_hWnd, WM_GETFONT, 0, 0));
    LOGFONTA lf = {};
    GetObjectA(hSecond, sizeof(lf), &lf);
    // A negative height asks for the character height without internal leading, which is why the
    // metrics below subtract it. With the tolerance, 11 to 13 pixels pass.
    EXPECT_EQ(-12, lf.lfHeight);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
    EXPECT_STREQ("Courier New", lf.lfFaceName);
    HDC hDC = GetDC(edit.m_hWnd);
    HGDIOBJ hOld = SelectObject(hDC, hSecond);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hDC, &metrics);
    // The previous font goes back in before the DC is released, so the edit's font does not stay
    // selected there.
    SelectObject(hDC, hOld);
    ReleaseDC(edit.m_hWnd, hDC);
    // Font rasterisers round the em height differently by a pixel.
    EXPECT_NEAR(12, metrics.tmHeight - metrics.tmInternalLeading, 1) << "12 pixels of character height";
}

TEST(CEditEx, PaintsItsBackgroundEverywhere) {
    HostDialog host(IDD_README_DIALOG);
    CEditEx edit;
    edit.SubclassWindow(host.Item(IDC_README_EDIT));
    edit.SetWindowText("text");
    edit.SetBkColor(RGB(0, 160, 0));
    UpdateWindow(edit.m_hWnd);
    RECT client;
    GetClientRect(edit.m_hWnd, &client);
    HDC hDC = GetDC(edit.m_hWnd);
    // The point lies in the middle, three pixels above the bottom edge, away from the single short
    // line of text at the top. In a client area of 200 by 100 it is (100, 97). The colour must
    // match exactly.
    COLORREF empty = GetPixel(hDC, client.right / 2, client.bottom - 3);
    ReleaseDC(edit.m_hWnd, hDC);
    EXPECT_EQ(RGB(0, 160, 0), empty);
}
