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
// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND hChild, HWND hParent) {
    RECT rect = {};
    if (hChild) {
        ::GetWindowRect(hChild, &rect);
        ::MapWindowPoints(NULL, hParent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void ScaleControls(HWND hDlg, int nFromDpi, int nToDpi) {
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rc = ChildRect(hChild, hDlg);
        int nLeft = ::MulDiv(rc.left, nToDpi, nFromDpi), nTop = ::MulDiv(rc.top, nToDpi, nFromDpi);
        ::SetWindowPos(hChild, NULL, nLeft, nTop, ::MulDiv(rc.right, nToDpi, nFromDpi) - nLeft,
                       ::MulDiv(rc.bottom, nToDpi, nFromDpi) - nTop, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
}  // namespace

void CDpiDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    int nDpi = HIWORD(wParam);
    RECT rcBefore = ChildRect(::GetWindow(m_hWnd, GW_CHILD), m_hWnd);
    CDialog::WindowProc(WM_DPICHANGED, wParam, lParam);
    RECT rcAfter = ChildRect(::GetWindow(m_hWnd, GW_CHILD), m_hWnd);
    // Nothing moved: the system left the layout to the program.
    if (nDpi != m_nDpi && ::EqualRect(&rcBefore, &rcAfter))
        ScaleControls(m_hWnd, m_nDpi, nDpi);
    const RECT* pSuggested = reinterpret_cast<const RECT*>(lParam);
    if (pSuggested)
        ::SetWindowPos(m_hWnd, NULL, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                       pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_nDpi = nDpi;
    FollowDpi(nDpi);
}
