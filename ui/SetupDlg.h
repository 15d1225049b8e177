#pragma once
// CSetupDlg: the program's main window. Its one button runs the install pass,
// opens the engine download page or ends the program, as its caption says.
#include "controls/StaticEx.h"
#include "platform/DpiDialog.h"
#include "platform/ScreenDpi.h"
#include "platform/StandardControls.h"
#include "ui/FramePace.h"

class CSetupDlg : public CDpiDialog {
public:
    explicit CSetupDlg(CWnd* pParent = NULL);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape and the close box; ignored while a pass runs.
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Paints the icon centred while the dialog is minimised.
    bool OnPaint();
    LRESULT OnSetupProgress(WPARAM wParam, LPARAM lParam);
    // Draws the latest path and handles what waits for the window, input and
    // posted messages; a frame starts.
    void ShowProgressNow();
    // Draws the file label unless it shows the latest path already.
    void DrawFileLabel();
    // The labels and the icon follow the window to a monitor of nDpi.
    void FollowDpi(int nDpi) override;
    // Runs the readme dialog when the start-up watcher asks for it, once per
    // run: any program can post the request, as often as it likes. A request
    // made during a pass is answered when the pass has ended.
    void OnShowReadme();
    // One install pass and its outcome, then a readme that waited for it;
    // nothing while a pass is running.
    void OnSetupInstall();
    // The pass and its outcome; logging off and shutting down wait for it.
    void RunPass();
    // During a pass the labels that name it and the file being copied show in
    // place of the message; afterwards the message shows again.
    void ShowPassLabels(BOOL bInPass);
    // The button and the close commands, unavailable during a pass.
    void EnableCommands(BOOL bEnable);

    CStaticEx m_stMessage;
    CButton m_btnAction;
    CStaticEx m_stLink;
    CStaticEx m_stFile;
    HICON m_hIcon;  // a shared resource of the module: never freed
    CDialogIcon m_icon;
    int m_nState;
    // Set while a pass runs: the pumping inside it dispatches presses, close
    // commands and install requests, and none of them may act then.
    bool m_bInPass;
    bool m_bReadmeShown;
    bool m_bReadmeWaiting;  // asked for during a pass
    // The progress of a pass is drawn at the screen's pace.
    CFramePace m_framePace;
    bool m_bFileDrawn;  // the label shows the latest path on the screen too
};

// Posted by the start-up watcher when the setup dialog is visible; the
// readme is shown for the first one only, after the pass when one is
// running. The pass's messages are in install/PrivateMessages.h.
#define WM_SETUP_SHOWREADME (WM_APP + 4)
