#pragma once
// CReadmeDlg: shows "readme.txt" from the setup folder over the setup dialog.
// When the file cannot be read it ends before it is ever shown.
#include "controls/EditEx.h"
#include "controls/StaticEx.h"
#include "platform/DpiDialog.h"
#include "platform/ScreenDpi.h"

class CReadmeDlg : public CDpiDialog {
public:
    explicit CReadmeDlg(CWnd* pParent = NULL);
    ~CReadmeDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The link, the text and the icon follow the window to a monitor of nDpi.
    void FollowDpi(int nDpi) override;
    // The readme's font: 12 pixels at 96 DPI, and as many more as nDpi has.
    void SetReadmeFont(int nDpi);

    // Loads the file, named relative to the setup folder, into the edit (its
    // head when it is large, see CReadmeText), the caret at the start.
    BOOL LoadReadme(LPCSTR pszFileName);

    CStaticEx m_stLink;
    CEditEx m_editReadme;
    CDialogIcon m_icon;
};
