#pragma once
// The paths the install pass works with. Every folder ends with a backslash.
#include "platform/String.h"

extern CString g_strSetupDir;         // the executable's folder, filled once at start-up
extern DWORD g_dwSetupDirError;       // why no ANSI path names that folder; 0 when one does
extern CString g_strIniPath;          // INI file of the edition being handled
extern CString g_strActionsDir;       // its actions target folder
extern CString g_strRestrictionsDir;  // its restrictions target folder
