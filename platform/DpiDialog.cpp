#include "platform/DpiDialog.h"

#include "platform/DialogTemplate.h"
#include "platform/ScreenDpi.h"

namespace {
// The scale factors Windows offers run from 100 % to 500 %.
const int kLowestDpi = 96;
const int kHighestDpi = 480;

// The dialog base units of a font as the dialog manager measures them: the
// average width of the 52 letters, rounded to the nearest, and the height of
// a line.
SIZE BaseUnitsOf(HWND hDlg, HFONT hFont) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CWindowDC dc(hDlg);
    CSelectedObject font(dc.Get(), hFont);
    TEXTMETRICA metrics;
    metrics.tmHeight = 0;  // no metrics: no height
    ::GetTextMetricsA(dc.Get(), &metrics);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32A(dc.Get(), kLetters, 52, &extent);
    SIZE units = {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
    return units;
}
}  // namespace

CDpiDialog::CDpiDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nDpi(GetScreenDpi()) {}

BOOL CDpiDialog::OnInitDialog() {
    BOOL bResult = CDialog::OnInitDialog();
    int nDpi = GetWindowDpi(m_hWnd);
    if (nDpi != m_nDpi)
        MoveToDpi(nDpi);
    return bResult;
}

// WM_DPICHANGED never reaches the dialog manager, whose handling of it on
// Windows 10 1703 and later would lay the controls out and hand them fonts a
// second time: the layout for a DPI is the program's alone.
LRESULT CDpiDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DPICHANGED)
        return CDialog::WindowProc(message, wParam, lParam);
    OnDpiChanged(wParam, lParam);
    return 0;
}

bool CDpiDialog::IsRealDpiChange(WPARAM wParam) const {
    int nDpi = HIWORD(wParam);
    return LOWORD(wParam) == nDpi && nDpi != m_nDpi && nDpi >= kLowestDpi && nDpi <= kHighestDpi &&
           nDpi == GetWindowDpi(m_hWnd);
}

// Only a real change is acted on: its rectangle is then the one Windows
// suggests, never a pointer another program made up.
void CDpiDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    if (!IsRealDpiChange(wParam))
        return;
    int nDpi = HIWORD(wParam);
    const RECT* pSuggested = reinterpret_cast<const RECT*>(lParam);
    if (pSuggested)
        ::SetWindowPos(m_hWnd, NULL, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                       pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    MoveToDpi(nDpi);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDpiDialog::MoveToDpi(int nDpi) {
    LayOutFor(nDpi);
    m_nDpi = nDpi;
    FollowDpi(nDpi);
}

// The controls come in template order, as the dialog manager created them.
void CDpiDialog::LayOutFor(int nDpi) {
    CDialogTemplate dialogTemplate(GetTemplateId());
    HFONT hManagersFont = reinterpret_cast<HFONT>(SendMsg(WM_GETFONT));
    LOGFONTA lf;
    if (!dialogTemplate.GetPointSize() || !::GetObjectA(hManagersFont, sizeof(lf), &lf))
        return;
    // The height the dialog manager gives the template's font at nDpi.
    lf.lfHeight = -::MulDiv(dialogTemplate.GetPointSize(), nDpi, 72);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    SIZE base = BaseUnitsOf(m_hWnd, hFont);
    const DLGITEMTEMPLATE* pItem;
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild && (pItem = dialogTemplate.NextItem()) != NULL;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        ::SetWindowPos(hChild, NULL, ::MulDiv(pItem->x, base.cx, 4), ::MulDiv(pItem->y, base.cy, 8),
                       ::MulDiv(pItem->cx, base.cx, 4), ::MulDiv(pItem->cy, base.cy, 8), SWP_NOZORDER | SWP_NOACTIVATE);
        // Labels and the readme's text take fonts of their own again in
        // FollowDpi.
        ::SendMessageA(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    // No control holds the font made for the DPI before any more.
    m_font.Attach(hFont);
}
