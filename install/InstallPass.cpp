#include "install/InstallPass.h"

#include "install/SetupPaths.h"
#include "install/EngineDiscovery.h"
#include "install/InstallFlags.h"
#include "install/FailureBox.h"
#include "install/TreeCopy.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"

BOOL DirectoryExists(LPCSTR pszPath) {
    DWORD dwAttributes = ::GetFileAttributesA(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void InstallPackages(DWORD& flags) {
    flags = 0;
    // Without a name for the setup folder neither tree can be found: that is
    // a failure, never "nothing to copy".
    if (g_dwSetupDirError) {
        CWnd* pMainWnd = AfxGetMainWnd();
        ReportFailure(pMainWnd ? pMainWnd->m_hWnd : NULL, SETUP_TEXT_READ_FAILED, g_strSetupDir, g_dwSetupDirError,
                      flags);
        return;
    }
    CString strActionsSource = g_strSetupDir + "actions\\";
    CString strRestrictionsSource = g_strSetupDir + "restrictions\\";

    // Looked at once: the trees a pass copies do not change during it.
    BOOL bActions = DirectoryExists(strActionsSource);
    if (bActions)
        flags |= SETUP_ACTIONS_PENDING;
    BOOL bRestrictions = DirectoryExists(strRestrictionsSource);
    if (bRestrictions)
        flags |= SETUP_RESTRICTIONS_PENDING;

    for (int nRow = 0; g_engineTable[nRow].pszRegKey; ++nRow) {
        g_strIniPath.Empty();
        g_strActionsDir.Empty();
        g_strRestrictionsDir.Empty();
        if (!FindEngine(nRow))
            continue;
        if (bActions && GetActionsDir()) {
            CopyTree(g_strActionsDir, strActionsSource, flags);
            flags &= ~SETUP_ACTIONS_PENDING;
        }
        if (bRestrictions && GetRestrictionsDir()) {
            CopyTree(g_strRestrictionsDir, strRestrictionsSource, flags);
            flags &= ~SETUP_RESTRICTIONS_PENDING;
        }
    }
}
