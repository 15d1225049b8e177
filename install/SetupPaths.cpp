/*
 * Defines the install pass's shared paths, empty with no error initially.
 */
#include "install/SetupPaths.h"

CString g_strSetupDir;
DWORD g_dwSetupDirError = 0;
CString g_strIniPath;
CString g_strActionsDir;
CString g_strRestrictionsDir;
