#pragma once
// The paths the install pass works with. Every folder ends with a backslash.
#include "platform/String.h"

extern CString g_strSetupDir;         // the executable's folder, filled once at start-up
extern DWORD g_dwSetupDirError;       // why no ANSI path names it (then g_strSetupDir is only
                                      // the name to show); 0 when one does
extern CString g_strIniPath;          // INI file of the edition being handled
extern CString g_strActionsDir;       // its actions target folder
extern CString g_strRestrictionsDir;  // its restrictions target folder

// Why nothing may be taken from the setup folder: g_dwSetupDirError, or
// ERROR_BAD_PATHNAME when no folder is known at all (an empty folder would
// mean the current folder or the root of its drive). 0 when it can be used.
DWORD SetupDirError();

// The path of a file beside the program; FALSE, and nothing looked for
// anywhere else, when the setup folder cannot be used.
BOOL SetupFilePath(LPCSTR pszFileName, CString& strPath);
