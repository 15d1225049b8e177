#include "ui/ReadmeDlg.h"

#include "install/SharedPaths.h"
#include "platform/ScreenDpi.h"
#include "platform/WinApp.h"
#include "res/Settings.h"
#include "res/resource.h"
#include "ui/HomePageLink.h"
#include "ui/ReadmeText.h"

CReadmeDlg::CReadmeDlg(CWnd* pParent) : CDpiDialog(IDD_README_DIALOG, pParent) {}

CReadmeDlg::~CReadmeDlg() {}

void CReadmeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_LINK, m_stLink);
    DDX_Control(pDX, IDC_README_EDIT, m_editReadme);
}

namespace {
// An edit made from this ANSI dialog's template stores its text in the code
// page, and characters outside it turn into "?". The readme shows text of
// any script: its edit is made again as a Unicode window, in the same place,
// with the same id, styles, font and place in the tab order.
void MakeUnicodeEdit(HWND hDlg, int nID) {
    HWND hOld = ::GetDlgItem(hDlg, nID);
    if (!hOld || ::IsWindowUnicode(hOld))
        return;
    // Styles and font read the same through the ANSI functions; the instance
    // is the one the dialog was made with.
    RECT rect;
    ::GetWindowRect(hOld, &rect);
    ::MapWindowPoints(NULL, hDlg, reinterpret_cast<POINT*>(&rect), 2);
    HWND hNew = ::CreateWindowExW(::GetWindowLongA(hOld, GWL_EXSTYLE), L"EDIT", L"",
                                  ::GetWindowLongA(hOld, GWL_STYLE), rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, hDlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                                  AfxGetInstanceHandle(), NULL);
    if (!hNew)
        return;
    ::SendMessageA(hNew, WM_SETFONT, ::SendMessageA(hOld, WM_GETFONT, 0, 0), FALSE);
    ::SetWindowPos(hNew, hOld, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::DestroyWindow(hOld);
}
}  // namespace

BOOL CReadmeDlg::OnInitDialog() {
    MakeUnicodeEdit(m_hWnd, IDC_README_EDIT);
    CDpiDialog::OnInitDialog();
    m_editReadme.SetBkColor(SETUP_README_BACKGROUND);
    m_editReadme.SetTextColor(SETUP_README_TEXT);
    SetReadmeFont(GetDpi());
    SetUpHomePageLink(m_stLink);
    if (!LoadReadme("readme.txt")) {
        OnOK();  // ends the dialog before it is ever shown
        return TRUE;
    }
    CenterWindow();
    // The focus is in the text: FALSE keeps the dialog manager from moving
    // it on to "Continue", so that the keys scroll the text at once.
    return FALSE;
}

void CReadmeDlg::SetReadmeFont(int nDpi) {
    m_editReadme.SetEditFont(ScaleFrom96(-12, nDpi), FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE, "Courier New");
}

void CReadmeDlg::FollowDpi(int nDpi) {
    m_stLink.FollowDpi(nDpi);
    SetReadmeFont(nDpi);
    m_icon.FollowDpi(m_hWnd, IDR_MAINFRAME, nDpi);
}

BOOL CReadmeDlg::LoadReadme(LPCSTR pszFileName) {
    CString strPath;
    CReadmeText text;
    if (!SetupFilePath(pszFileName, strPath) || !text.Load(strPath))
        return FALSE;
    text.ShowIn(m_editReadme.m_hWnd);

    m_editReadme.SetFocus();
    m_editReadme.SendMsg(EM_SETSEL, 0, 0);
    m_editReadme.SendMsg(EM_SCROLLCARET, 0, 0);
    return TRUE;
}
