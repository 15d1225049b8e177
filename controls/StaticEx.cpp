#include "controls/StaticEx.h"

#include "platform/ScreenDpi.h"
#include "platform/ShellOpen.h"

namespace {
// The dialog base unit height, in pixels, of the screen the labels were laid
// out on: there a label draws in the stock GUI font's own height, and where a
// base unit is H pixels high the font is scaled by this height over H.
const LONG kLabelBaseUnitHeight = 17;
}  // namespace

LONG CStaticEx::ScaleFontHeight(LONG lfHeight, UINT nBaseUnitHeight) {
    // A zero base unit height (no usable font metrics) would divide by zero.
    if (nBaseUnitHeight == 0)
        return lfHeight;
    return (lfHeight * kLabelBaseUnitHeight) / static_cast<LONG>(nBaseUnitHeight);
}

LONG CStaticEx::ScaleFontHeightForDpi(LONG lfHeightAt96, UINT nBaseUnitHeightAt96, int nDpi) {
    return ScaleFrom96(ScaleFontHeight(lfHeightAt96, nBaseUnitHeightAt96), nDpi);
}

namespace {
// The description of a stock font.
LOGFONTA StockFont(int nStockObject) {
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(nStockObject), sizeof(lf), &lf);
    return lf;
}

// The dialog base unit height as it is at 96 DPI: the system font's height,
// taken back to 96 DPI. (Not every system scales GetDialogBaseUnits as it
// scales that font: Wine multiplies by the factor twice.)
UINT BaseUnitHeightAt96(int nDpi) {
    LONG nHeight = StockFont(SYSTEM_FONT).lfHeight;
    if (nHeight < 0)
        nHeight = -nHeight;
    return static_cast<UINT>(::MulDiv(nHeight, 96, nDpi));
}

// The label's font height for nDpi. The stock font and the base unit are
// those of the screen the program started on, taken back to 96 DPI.
LONG LabelFontHeight(int nDpi) {
    int nScreenDpi = GetScreenDpi();
    LONG nStockHeightAt96 = ::MulDiv(StockFont(DEFAULT_GUI_FONT).lfHeight, 96, nScreenDpi);
    return CStaticEx::ScaleFontHeightForDpi(nStockHeightAt96, BaseUnitHeightAt96(nScreenDpi), nDpi);
}
}  // namespace

CStaticEx::CStaticEx()
    : m_crText(kSystemColour),
      m_nSystemText(COLOR_BTNTEXT),
      m_lf(StockFont(DEFAULT_GUI_FONT)),
      m_hHoverCursor(NULL),
      m_nDpi(GetScreenDpi()) {
    m_lf.lfHeight = LabelFontHeight(m_nDpi);
    m_font.CreateFromLogFont(&m_lf);
}

void CStaticEx::FollowDpi(int nDpi) {
    if (nDpi == m_nDpi)
        return;
    m_nDpi = nDpi;
    m_lf.lfHeight = LabelFontHeight(nDpi);
    RemakeFont();
}

CStaticEx::~CStaticEx() {
    // A window that outlives the label must not keep a font that is gone.
    HandFontToWindow(NULL, FALSE);
}

CStaticEx& CStaticEx::SetLinkAddress(LPCSTR lpszAddress) {
    m_strLink = lpszAddress;
    if (lpszAddress)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    m_nSystemText = lpszAddress ? COLOR_HOTLIGHT : COLOR_BTNTEXT;
    return *this;
}

COLORREF CStaticEx::GetTextColor() const {
    return ChooseColours(m_crText, kSystemColour, m_nSystemText, COLOR_BTNFACE).crText;
}

CStaticEx& CStaticEx::SetTextColor(COLORREF crText) {
    m_crText = crText;
    RedrawNow();
    return *this;
}

CStaticEx& CStaticEx::SetUnderline(BOOL bUnderline) {
    // lfUnderline is a byte: it takes the flag's low byte, so a BOOL whose
    // low byte is zero (0x100, say) underlines nothing.
    m_lf.lfUnderline = static_cast<BYTE>(bUnderline & 0xFF);
    RemakeFont();
    return *this;
}

CStaticEx& CStaticEx::SetHoverCursor(HCURSOR hCursor) {
    m_hHoverCursor = hCursor;
    return *this;
}

// The new font reaches the window before the old one is deleted, so that the
// control never holds a deleted font.
void CStaticEx::RemakeFont() {
    HFONT hFont = ::CreateFontIndirectA(&m_lf);
    HandFontToWindow(hFont, FALSE);  // redrawn below, once it has grown
    m_font.Attach(hFont);
    GrowToOneLineOfFont();
    RedrawNow();
}

// Some static controls select the font they were given after the colour
// request, over the one selected there: handing it over as well makes the
// text draw in the label's font on every system.
void CStaticEx::OnAttached() {
    HandFontToWindow(m_font, TRUE);
    GrowToOneLineOfFont();
}

// A one-line label is as tall as a line of the dialog's font. The label's
// font grows with the screen in whole pixels and may come out a pixel or two
// taller than the dialog's: the label then grows downwards by as much, so
// that no letter loses its bottom.
void CStaticEx::GrowToOneLineOfFont() {
    if (!m_hWnd)
        return;
    TEXTMETRICA metrics;
    metrics.tmHeight = 0;  // no metrics: no growing
    {
        CWindowDC dc(m_hWnd);
        CSelectedObject font(dc.Get(), m_font);
        ::GetTextMetricsA(dc.Get(), &metrics);
    }
    RECT client, window;
    GetClientRect(&client);
    if (client.bottom >= metrics.tmHeight)
        return;
    GetWindowRect(&window);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, window.right - window.left,
                   window.bottom - window.top + metrics.tmHeight - client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without a window (none attached, or it is gone) the message goes nowhere.
void CStaticEx::HandFontToWindow(HFONT hFont, BOOL bRedraw) {
    SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

// The window's own text is what a text static control keeps and draws.
void CStaticEx::SetTextDrawnLater(LPCSTR pszText) {
    ::DefWindowProcA(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
}

void CStaticEx::RedrawNow() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

HBRUSH CStaticEx::CtlColor(HDC hDC, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC) {
        // The static control draws with whatever font is selected here.
        ::SelectObject(hDC, m_font);
        ::SetTextColor(hDC, GetTextColor());
        ::SetBkMode(hDC, TRANSPARENT);
    }
    return GetBkBrush();
}

void CStaticEx::OnLButtonDown() {
    CString strAddress = m_strLink.IsEmpty() ? GetWindowText() : m_strLink;
    ShellOpen(strAddress);
}

LRESULT CStaticEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        break;  // the static control's own handling follows
    case WM_SETCURSOR:
        if (m_hHoverCursor) {
            ::SetCursor(m_hHoverCursor);
            return TRUE;
        }
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
