#include "app/SetupApp.h"

#include "app/SetupDir.h"
#include "ui/SetupDlg.h"

CSetupApp theApp;

CSetupApp::CSetupApp() {}

BOOL CSetupApp::InitInstance() {
    Enable3dControlsStatic();
    InitSetupDir();

    CSetupDlg dlg(NULL);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;  // the dialog object goes with this scope
    return FALSE;
}
