#include "platform/DpiDialog.h"

#include "platform/ScreenDpi.h"

CDpiDialog::CDpiDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nDpi(GetScreenDpi()) {}

BOOL CDpiDialog::OnInitDialog() {
    BOOL bResult = CDialog::OnInitDialog();
    int nDpi = GetWindowDpi(m_hWnd);
    if (nDpi != m_nDpi) {
        m_nDpi = nDpi;
        FollowDpi(nDpi);
    }
    return bResult;
}

LRESULT CDpiDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DPICHANGED)
        return CDialog::WindowProc(message, wParam, lParam);
    OnDpiChanged(wParam, lParam);
    return 0;
}

namespace {
void MoveToRect(HWND hWnd, const RECT& rc) {
    ::SetWindowPos(hWnd, NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScaleControls(HWND hDlg, int nFromDpi, int nToDpi) {
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        // A rectangle is its two corners, as MapWindowPoints documents, and
        // so its four coordinates in a row.
        ::MapWindowPoints(NULL, hDlg, reinterpret_cast<POINT*>(&rc), 2);
        LONG* coordinates = reinterpret_cast<LONG*>(&rc);
        for (int i = 0; i < 4; ++i)
            coordinates[i] = ::MulDiv(coordinates[i], nToDpi, nFromDpi);
        MoveToRect(hChild, rc);
    }
}
}  // namespace

void CDpiDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    int nDpi = HIWORD(wParam);
    LRESULT hFontBefore = SendMsg(WM_GETFONT);
    CDialog::WindowProc(WM_DPICHANGED, wParam, lParam);
    // The dialog manager that lays the dialog out again makes it a new font;
    // where it kept the old one, it left the layout to the program.
    if (nDpi != m_nDpi && SendMsg(WM_GETFONT) == hFontBefore)
        ScaleControls(m_hWnd, m_nDpi, nDpi);
    const RECT* pSuggested = reinterpret_cast<const RECT*>(lParam);
    if (pSuggested)
        MoveToRect(m_hWnd, *pSuggested);
    m_nDpi = nDpi;
    FollowDpi(nDpi);
}
