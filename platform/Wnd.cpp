#include "platform/Wnd.h"

namespace {
// The attached windows, newest first. A program has a handful, so a list
// walk beats any table. No lock: every window lives on the user-interface
// thread, and the start-up watcher only posts a message.
CWnd* g_pAttached = NULL;

LRESULT CallSuper(WNDPROC pfnSuper, bool bUnicode, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return bUnicode ? ::CallWindowProcW(pfnSuper, hWnd, message, wParam, lParam)
                    : ::CallWindowProcA(pfnSuper, hWnd, message, wParam, lParam);
}

// Installs pfn as the window's procedure, in the window's own character set,
// and returns the one it had.
WNDPROC SetWindowProc(HWND hWnd, bool bUnicode, WNDPROC pfn) {
    LONG_PTR nProc = reinterpret_cast<LONG_PTR>(pfn);
    return reinterpret_cast<WNDPROC>(bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, nProc)
                                              : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, nProc));
}
}  // namespace

CWnd::~CWnd() {
    // A window that outlives its object must not call into freed memory, and
    // the list must not keep an object that is gone.
    if (m_pfnSuper)
        Detach();
}

// Every object in the list has its window: a null handle finds none.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CWnd* pWnd = g_pAttached;
    while (pWnd && pWnd->m_hWnd != hWnd)
        pWnd = pWnd->m_pNextAttached;
    return pWnd;
}

// A null handle is no window, and no object in the list has it.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_pfnSuper || FromHandlePermanent(hWnd) || !::IsWindow(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    m_pNextAttached = g_pAttached;
    g_pAttached = this;
    // A Unicode window stays one: its text then never passes the code page.
    m_bUnicode = ::IsWindowUnicode(hWnd) != FALSE;
    m_pfnSuper = SetWindowProc(hWnd, m_bUnicode, &CWnd::StaticWindowProc);
    OnAttached();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, nID));
}

void CWnd::Detach() {
    // A window that is gone refuses the procedure, as IsWindow would.
    SetWindowProc(m_hWnd, m_bUnicode, m_pfnSuper);
    for (CWnd** ppLink = &g_pAttached; *ppLink; ppLink = &(*ppLink)->m_pNextAttached) {
        if (*ppLink == this) {
            *ppLink = m_pNextAttached;
            break;
        }
    }
    m_pNextAttached = NULL;
    m_hWnd = NULL;
    m_pfnSuper = NULL;
}

CString CWnd::GetWindowText() const {
    CString text;
    // The messages GetWindowTextLengthA and GetWindowTextA send to a window
    // of this process.
    int nLength = static_cast<int>(::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    char* pszBuffer = text.GetBuffer(nLength);
    if (pszBuffer) {
        pszBuffer[0] = 0;
        ::SendMessageA(m_hWnd, WM_GETTEXT, nLength + 1, reinterpret_cast<LPARAM>(pszBuffer));
        text.ReleaseBuffer();
    }
    return text;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, dwNewStyle);
    if (nFlags)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::CenterWindow() {
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    // IsWindowVisible turns down a window without an owner.
    bool bOverOwner = ::IsWindowVisible(hOwner) && !::IsIconic(hOwner);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoA(::MonitorFromWindow(bOverOwner ? hOwner : m_hWnd,
                                          bOverOwner ? MONITOR_DEFAULTTONEAREST : MONITOR_DEFAULTTOPRIMARY),
                      &info);
    const RECT& rcWork = info.rcWork;
    // Over the owner where its rectangle can be read, else over the work area.
    RECT rcOwner;
    const RECT& rcArea = bOverOwner && ::GetWindowRect(hOwner, &rcOwner) ? rcOwner : rcWork;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    int nWidth = rc.right - rc.left;
    int nHeight = rc.bottom - rc.top;
    int x = (rcArea.left + rcArea.right) / 2 - nWidth / 2;
    int y = (rcArea.top + rcArea.bottom) / 2 - nHeight / 2;
    // On the work area whatever the owner's place; a window larger than the
    // area keeps its top-left corner, and with it the caption, on it.
    if (x > rcWork.right - nWidth)
        x = rcWork.right - nWidth;
    if (x < rcWork.left)
        x = rcWork.left;
    if (y > rcWork.bottom - nHeight)
        y = rcWork.bottom - nHeight;
    if (y < rcWork.top)
        y = rcWork.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (pChild && pChild != this) {
            HBRUSH hBrush = pChild->CtlColor(reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX);
            if (hBrush)
                return reinterpret_cast<LRESULT>(hBrush);
        }
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return CallSuper(m_pfnSuper, m_bUnicode, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

HBRUSH CWnd::CtlColor(HDC, UINT) { return NULL; }

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Put the original procedure back while the window is still valid,
        // then let it finish the destruction.
        WNDPROC pfnSuper = pWnd->m_pfnSuper;
        bool bUnicode = pWnd->m_bUnicode;
        pWnd->Detach();
        return CallSuper(pfnSuper, bUnicode, hWnd, message, wParam, lParam);
    }
    return pWnd->WindowProc(message, wParam, lParam);
}
