#include "platform/Dialog.h"

#include "platform/WinApp.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (!rControl.m_hWnd)
        rControl.SubclassDlgItem(nIDC, pDX->m_pDlgWnd);
}

namespace {
// Enter and Escape are down: a key-down of them went by and its key-up not yet.
bool g_bEnterDown = false;
bool g_bEscapeDown = false;
}  // namespace

void ForgetKeysLetGoElsewhere() {
    if (!(::GetKeyState(VK_RETURN) & 0x8000))
        g_bEnterDown = false;
    if (!(::GetKeyState(VK_ESCAPE) & 0x8000))
        g_bEscapeDown = false;
}

bool IsHeldKeyRepeat(const MSG& msg) {
    bool* pbDown = msg.wParam == VK_RETURN ? &g_bEnterDown : msg.wParam == VK_ESCAPE ? &g_bEscapeDown : NULL;
    if (pbDown && (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)) {
        *pbDown = false;
        return false;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSKEYDOWN &&
        msg.message != WM_SYSCHAR)
        return false;
    bool bRepeat = (HIWORD(msg.lParam) & KF_REPEAT) != 0;
    // A key that stays down while another window takes the focus may lose
    // its previous-state bit on some systems: Enter and Escape are pressed
    // once from their key-down to their key-up. A control's own key-down
    // (Enter passed on to the default button) has no repeat count and is
    // no key of the keyboard.
    if (pbDown && msg.message == WM_KEYDOWN && LOWORD(msg.lParam) != 0) {
        bRepeat = bRepeat || *pbDown;
        *pbDown = true;
    }
    if (!bRepeat)
        return false;
    if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR)
        return true;
    // The characters of Enter and Escape have their keys' codes: pbDown
    // points to a flag exactly for those two.
    if (pbDown)
        return true;
    char szClass[8];
    return !(::GetClassNameA(msg.hwnd, szClass, sizeof(szClass)) && lstrcmpiA(szClass, "Edit") == 0);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_bEnded(false), m_nResult(-1),
      m_bInitResult(FALSE) {}

namespace {
// Where activation goes when a modal dialog ends: back to the window that was
// active when it came up (a message box that was open then, say) while that
// one still takes input, else to the owner. IsWindowVisible turns down a
// null handle and one whose window is gone.
HWND WindowToReactivate(HWND hWasActive, HWND hOwner, HWND hDialog) {
    if (hWasActive != hDialog && ::IsWindowVisible(hWasActive) && ::IsWindowEnabled(hWasActive))
        return hWasActive;
    return hOwner;
}
}  // namespace

INT_PTR CDialog::DoModal() {
    HWND hWasActive = ::GetActiveWindow();
    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    // FALSE without an owner: a null handle is no window.
    BOOL bEnableOwner = ::IsWindowEnabled(hOwner);
    if (bEnableOwner)
        ::EnableWindow(hOwner, FALSE);

    m_bEnded = false;
    m_nResult = -1;
    HWND hWnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), hOwner,
                                     &CDialog::InitDialogProc, reinterpret_cast<LPARAM>(this));
    if (hWnd) {
        if (!m_bEnded)
            RunModalLoop();
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled again before the dialog goes, so that activation
    // returns to this program and not to some other one.
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    HWND hReactivate = WindowToReactivate(hWasActive, hOwner, hWnd);
    if (hReactivate && ::GetActiveWindow() == hWnd)
        ::SetActiveWindow(hReactivate);
    // DestroyWindow of null fails harmlessly.
    ::DestroyWindow(hWnd);
    return m_nResult;
}

void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    m_bEnded = true;
    // Wakes the modal loop should it be waiting.
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::OnInitDialog() {
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A new colour scheme, or high contrast turned on or off: the controls
    // choose their colours as they paint, so every one of them paints again.
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return 0;
        case IDCANCEL:
            OnCancel();
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Only WM_INITDIALOG is answered here; from then on the window's messages go
// through the object, and the dialog manager's own handling is DefWindowProc.
// Its lParam is the object only when the dialog manager creates the dialog,
// before it is attached: any other program can send the message later, with
// any lParam.
INT_PTR CALLBACK CDialog::InitDialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG || FromHandlePermanent(hWnd))
        return FALSE;
    CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
    pDlg->HandleInitDialog(hWnd);
    return pDlg->m_bInitResult;
}

void CDialog::HandleInitDialog(HWND hWnd) {
    SubclassWindow(hWnd);
    RECT rcBefore;
    ::GetWindowRect(hWnd, &rcBefore);
    m_bInitResult = OnInitDialog();
    if (m_bEnded || !::IsWindow(hWnd) || ::IsWindowVisible(hWnd))
        return;
    RECT rcAfter;
    ::GetWindowRect(hWnd, &rcAfter);
    if (rcAfter.left == rcBefore.left && rcAfter.top == rcBefore.top)
        CenterWindow();
}

void CDialog::RunModalLoop() {
    ForgetKeysLetGoElsewhere();
    bool bShown = false;
    MSG msg;
    while (!m_bEnded && m_hWnd) {
        if (!bShown && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            ShowWindow(SW_SHOWNORMAL);
            ::UpdateWindow(m_hWnd);
            bShown = true;
            continue;
        }
        BOOL bGot = ::GetMessageA(&msg, NULL, 0, 0);
        if (bGot == -1)
            break;
        if (bGot == 0) {
            // Leave WM_QUIT for the loop outside.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_nResult = IDCANCEL;
            break;
        }
        if (IsHeldKeyRepeat(msg))
            continue;
        if (!::IsDialogMessageA(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
