#pragma once
// The paths the install pass works with. Every folder ends with a backslash.
//
// They are ANSI because everything they come from and go to is: the engine's
// registry values and INI files are read by the ANSI calls, the readme and
// the boxes show them as ANSI text, and the program's design keeps its paths
// in ANSI strings. Only the file calls go wide, to name every file on disk:
// the setup folder is found as a UTF-16 path, kept here as its ANSI name (or
// its short name, where the code page lacks a character of the long one;
// app/SetupDir.h), and the tree copy turns it back into UTF-16, which names
// the same folder because the ANSI name was checked to read back exactly.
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
