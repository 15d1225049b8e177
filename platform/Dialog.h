#pragma once
// CDialog: a modal dialog from a dialog template.
//
// DoModal disables the owner, creates the dialog hidden and attaches it to the
// object at WM_INITDIALOG (the object comes in the creation parameter). After
// OnInitDialog the dialog is centred, unless it moved or became visible there,
// and the modal loop shows it the first time the message queue runs empty.
// EndDialog ends the loop; a dialog ended inside OnInitDialog is never shown.
// When it ends, activation goes back to the window that was active when it
// came up, or else to the owner.
// IDOK and IDCANCEL commands (the default button, Enter, Escape, the close box)
// reach OnOK and OnCancel.
#include "platform/Wnd.h"

class CDialog;

// What DoDataExchange is given: the dialog whose controls it attaches.
class CDataExchange {
public:
    explicit CDataExchange(CDialog* pDlgWnd) : m_pDlgWnd(pDlgWnd) {}
    CDialog* m_pDlgWnd;
};

// Attaches the template's control nIDC to rControl, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// A key held down repeats its messages. A repeat that reached a dialog would
// press a button again (Enter, Escape, a mnemonic) for one press of the key,
// so only an edit control takes repeats, and not those of Enter and Escape:
// arrows and page keys still scroll the text while they are held. Enter and
// Escape count as held from their key-down to their key-up, wherever the
// focus went meanwhile. The modal loop drops what this answers true for; so
// must any other loop of the user-interface thread.
bool IsHeldKeyRepeat(const MSG& msg);
// A loop that starts after another one (a message box's) may have taken a
// key-up calls this first: a key that is up by now is held no more.
void ForgetKeysLetGoElsewhere();

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

protected:
    // The dialog template's resource id.
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // Runs DoDataExchange, which attaches the controls to their objects.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The dialog's DDX_Control calls; run once, by OnInitDialog.
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK InitDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleInitDialog(HWND hWnd);
    void RunModalLoop();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bEnded;
    INT_PTR m_nResult;
    BOOL m_bInitResult;
};
