#include "ui/ReadmeDlg.h"

#include "install/SetupPaths.h"
#include "platform/ScreenDpi.h"
#include "res/resource.h"
#include "ui/HomePageLink.h"
#include "ui/ReadmeText.h"

CReadmeDlg::CReadmeDlg(CWnd* pParent) : CDialog(IDD_README_DIALOG, pParent) {}

CReadmeDlg::~CReadmeDlg() {}

void CReadmeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_LINK, m_stLink);
    DDX_Control(pDX, IDC_README_EDIT, m_editReadme);
}

BOOL CReadmeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editReadme.SetBkColor(RGB(255, 255, 255));
    // 12 pixels at 96 DPI, and as many more as the screen has more pixels.
    m_editReadme.SetEditFont(ScaleFrom96(-12), FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE, "Courier New");
    SetUpHomePageLink(m_stLink);
    if (LoadReadme("readme.txt"))
        CenterWindow();
    else
        OnOK();  // ends the dialog before it is ever shown
    return TRUE;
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
