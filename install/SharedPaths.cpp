/*
 * Holds the install pass's shared paths and builds file paths only once the setup folder passes
 * its check.
 */
#include "install/SharedPaths.h"

#include "install/EngineDiscovery.h"

CString g_strSetupDir;
DWORD g_dwSetupDirError = 0;
CString g_strIniPath;
CString g_strActionsDir;
CString g_strRestrictionsDir;

DWORD SetupDirError() {
    if (g_dwSetupDirError)
        return g_dwSetupDirError;
    return g_strSetupDir.IsEmpty() ? ERROR_BAD_PATHNAME : 0;
}

BOOL SetupFilePath(LPCSTR pszFileName, CString& strPath) {
    // On failure strPath keeps its previous value.
    if (SetupDirError())
        return FALSE;
    MakePath(g_strSetupDir, pszFileName, strPath);
    return TRUE;
}
