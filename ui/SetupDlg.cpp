#include "ui/SetupDlg.h"

#include "install/InstallPass.h"
#include "install/ProgressReport.h"
#include "install/PrivateMessages.h"
#include "platform/Gdi.h"
#include "platform/ScreenDpi.h"
#include "platform/ShellOpen.h"
#include "platform/ShutdownBlock.h"
#include "platform/WinApp.h"
#include "res/Settings.h"
#include "res/resource.h"
#include "ui/HomePageLink.h"
#include "ui/InstallOutcome.h"
#include "ui/PumpMessages.h"
#include "ui/ReadmeDlg.h"
#include "ui/UserTexts.h"
#include "ui/StartupWatcher.h"

CSetupDlg::CSetupDlg(CWnd* pParent)
    : CDpiDialog(IDD_SETUP_DIALOG, pParent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_nState(SETUP_STATE_READY),
      m_bInPass(false),
      m_bReadmeShown(false),
      m_bReadmeWaiting(false),
      m_bFileDrawn(true) {}

void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_MESSAGE, m_stMessage);
    DDX_Control(pDX, IDOK, m_btnAction);
    DDX_Control(pDX, IDC_LINK, m_stLink);
    DDX_Control(pDX, IDC_FILE, m_stFile);
}

BOOL CSetupDlg::OnInitDialog() {
    CDpiDialog::OnInitDialog();
    SendMsg(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SetUpHomePageLink(m_stLink);
    m_stMessage.ShowWindow(SW_HIDE);
    StartStartupWatcher(m_hWnd);
    return TRUE;
}

void CSetupDlg::OnOK() {
    if (m_bInPass)
        return;
    switch (m_nState) {
    case SETUP_STATE_READY:
        OnSetupInstall();  // the outcome sets the next state
        break;
    case SETUP_STATE_NO_ENGINE:
        ShellOpen(SETUP_ENGINE_DOWNLOAD);
        m_nState = SETUP_STATE_READY;
        m_stMessage.SetWindowText(SETUP_TEXT_AFTER_DOWNLOAD);
        m_btnAction.SetWindowText(SETUP_CAPTION_INSTALL);
        break;
    default:
        CDialog::OnOK();
        break;
    }
}

void CSetupDlg::OnCancel() {
    if (!m_bInPass)
        CDialog::OnCancel();
}

LRESULT CSetupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        if (OnPaint())
            return 0;
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_SETUP_PROGRESS:
        return OnSetupProgress(wParam, lParam);
    case WM_ENABLE:
        // A failure box that opens over the pass disables the dialog: behind
        // it the label shows the file the box names.
        if (!wParam && m_bInPass)
            DrawFileLabel();
        break;
    case WM_SETUP_INSTALL:
        OnSetupInstall();
        return 0;
    case WM_SETUP_SHOWREADME:
        OnShowReadme();
        return 0;
    case WM_QUERYENDSESSION:
        // Logging off or shutting down would end the pass half done.
        if (m_bInPass)
            return FALSE;
        break;
    }
    return CDpiDialog::WindowProc(message, wParam, lParam);
}

void CSetupDlg::FollowDpi(int nDpi) {
    m_stMessage.FollowDpi(nDpi);
    m_stLink.FollowDpi(nDpi);
    m_stFile.FollowDpi(nDpi);
    m_icon.FollowDpi(m_hWnd, IDR_MAINFRAME, nDpi);
}

void CSetupDlg::OnShowReadme() {
    if (m_bReadmeShown)
        return;
    // During a pass the request waits for its end: a modal readme would hold
    // the pass up until the user closed it.
    m_bReadmeWaiting = m_bInPass;
    if (m_bInPass)
        return;
    // Set before the readme runs: requests that come while it is open, or
    // after it, find it shown.
    m_bReadmeShown = true;
    CReadmeDlg dlg(this);
    dlg.DoModal();
}

bool CSetupDlg::OnPaint() {
    if (!IsIconic())
        return false;
    CPaintDC dc(m_hWnd);
    SendMsg(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);  // its left and top are always 0
    int x = (rect.right - cxIcon + 1) / 2;
    int y = (rect.bottom - cyIcon + 1) / 2;
    ::DrawIcon(dc.Get(), x, y, m_hIcon);
    return true;
}

LRESULT CSetupDlg::OnSetupProgress(WPARAM wParam, LPARAM lParam) {
    // A report forged by another program carries a pointer into nowhere.
    if (!IsProgressReport(lParam))
        return 0;
    // Every path reaches the label at once, for anything that reads it; the
    // screen shows no more than one a frame, so the label is drawn and the
    // queue handled at that pace, and before a copy that may outlast a frame.
    m_stFile.SetTextDrawnLater(reinterpret_cast<LPCSTR>(lParam));
    m_bFileDrawn = false;
    if (wParam == SETUP_PROGRESS_LONG_COPY || m_framePace.IsFrameDue())
        ShowProgressNow();
    return 0;
}

void CSetupDlg::ShowProgressNow() {
    m_framePace.StartFrame();
    DrawFileLabel();
    PumpMessages();
}

void CSetupDlg::DrawFileLabel() {
    if (m_bFileDrawn)
        return;
    m_bFileDrawn = true;
    m_stFile.RedrawNow();
}

void CSetupDlg::OnSetupInstall() {
    if (m_bInPass)
        return;
    RunPass();
    if (m_bReadmeWaiting)
        OnShowReadme();
}

void CSetupDlg::RunPass() {
    m_bInPass = true;
    CShutdownBlock sessionBlock(m_hWnd, SETUP_TEXT_PASS_HOLDS_SESSION);
    PumpMessages();
    EnableCommands(FALSE);
    ShowPassLabels(TRUE);
    m_btnAction.SetWindowText(SETUP_CAPTION_INSTALL);

    DWORD flags = 0;
    InstallPackages(flags);
    DrawFileLabel();  // the last path, however soon after the last frame

    ShowPassLabels(FALSE);
    INSTALL_OUTCOME outcome = ChooseOutcome(flags);
    m_btnAction.SetWindowText(outcome.pszCaption);
    m_nState = outcome.nState;
    m_stMessage.SetTextColor(SETUP_OUTCOME_COLOUR);
    m_stMessage.SetWindowText(outcome.pszText);
    // Clicks and keys made while the button was disabled are still queued
    // when the pass did not pump at its end: dispatched here, while the pass
    // ignores them, they cannot act on the outcome the user has not seen yet.
    PumpMessages();
    // Keys let go where no filter looked (a key-up some other loop took, or
    // one the pump had no message to look for) are up for the dialog's own
    // loop after the pass.
    ForgetKeysLetGoElsewhere();
    EnableCommands(TRUE);
    m_btnAction.SetFocus();
    m_bInPass = false;
}

void CSetupDlg::ShowPassLabels(BOOL bInPass) {
    int nPassShow = bInPass ? SW_SHOW : SW_HIDE;
    // The "Installing:" label needs no object of its own: its handle serves.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_INSTALLING), nPassShow);
    m_stFile.ShowWindow(nPassShow);
    m_stMessage.ShowWindow(bInPass ? SW_HIDE : SW_SHOW);
}

void CSetupDlg::EnableCommands(BOOL bEnable) {
    m_btnAction.EnableWindow(bEnable);
    // Greys the close box with the system menu's Close, so that the user sees
    // that closing has to wait for the end of the pass.
    ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}
