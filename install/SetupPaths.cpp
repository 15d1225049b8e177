#include "install/SetupPaths.h"

CString g_strSetupDir;
CString g_strIniPath;
CString g_strActionsDir;
CString g_strRestrictionsDir;
