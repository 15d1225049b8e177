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
void ScaleControls(HWND hDlg, int nFromDpi, int nToDpi) {
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        POINT corners[2];
        ::GetWindowRect(hChild, reinterpret_cast<RECT*>(corners));
        ::MapWindowPoints(NULL, hDlg, corners, 2);
        for (POINT& corner : corners) {
            corner.x = ::MulDiv(corner.x, nToDpi, nFromDpi);
            corner.y = ::MulDiv(corner.y, nToDpi, nFromDpi);
        }
        ::SetWindowPos(hChild, NULL, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                       corners[1].y - corners[0].y, SWP_NOZORDER | SWP_NOACTIVATE);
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
        ::SetWindowPos(m_hWnd, NULL, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                       pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_nDpi = nDpi;
    FollowDpi(nDpi);
}
