#pragma once
// CReadmeDlg: shows "readme.txt" from the setup folder over the setup dialog.
// When the file cannot be read it ends before it is ever shown.
#include "controls/EditEx.h"
#include "controls/StaticEx.h"
#include "platform/Dialog.h"

class CReadmeDlg : public CDialog {
public:
    explicit CReadmeDlg(CWnd* pParent = NULL);
    ~CReadmeDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Loads the file, named relative to the setup folder, into the edit (its
    // head when it is large, see CReadmeText), the caret at the start.
    BOOL LoadReadme(LPCSTR pszFileName);

    CStaticEx m_stLink;
    CEditEx m_editReadme;
};
