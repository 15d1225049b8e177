#include "controls/StaticEx.h"

#include "platform/ShellOpen.h"

LONG CStaticEx::ScaleFontHeight(LONG lfHeight, UINT nBaseUnitHeight) {
    // A zero base unit height (no usable font metrics) would divide by zero.
    if (nBaseUnitHeight == 0)
        return lfHeight;
    return (lfHeight * 17) / static_cast<LONG>(nBaseUnitHeight);
}

CStaticEx::CStaticEx()
    : m_crText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_hBkBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))),
      m_lf(),
      m_hHoverCursor(NULL) {
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
    UINT nBaseUnitHeight = HIWORD(::GetDialogBaseUnits());
    m_lf.lfHeight = ScaleFontHeight(m_lf.lfHeight, nBaseUnitHeight);
    m_font.CreateFontIndirect(&m_lf);
}

CStaticEx::~CStaticEx() {
    m_font.DeleteObject();
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
}

CStaticEx& CStaticEx::SetLinkAddress(LPCSTR lpszAddress) {
    m_strLink = lpszAddress;
    if (lpszAddress)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CStaticEx& CStaticEx::SetTextColor(COLORREF crText) {
    m_crText = crText;
    RedrawNow();
    return *this;
}

CStaticEx& CStaticEx::SetUnderline(BOOL bUnderline) {
    m_lf.lfUnderline = static_cast<BYTE>(bUnderline & 0xFF);
    RebuildFont();
    RedrawNow();
    return *this;
}

CStaticEx& CStaticEx::SetHoverCursor(HCURSOR hCursor) {
    m_hHoverCursor = hCursor;
    return *this;
}

void CStaticEx::RebuildFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

void CStaticEx::RedrawNow() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

HBRUSH CStaticEx::CtlColor(HDC hDC, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC) {
        // The static control draws with whatever font is selected here.
        ::SelectObject(hDC, m_font);
        ::SetTextColor(hDC, m_crText);
        ::SetBkMode(hDC, TRANSPARENT);
    }
    return m_hBkBrush;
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
