#pragma once
// Finds the installed engine editions and the folders their INI files name.
// The answers are left in g_strIniPath, g_strActionsDir and
// g_strRestrictionsDir; every failure is silent. Their paths are joined by
// MakePath (platform/Path.h).
#include "platform/Path.h"

struct ENGINE_ENTRY {
    LPCSTR pszRegKey;   // key below HKEY_LOCAL_MACHINE; null in the end row
    LPCSTR pszIniFile;  // INI file name in the edition's folder
};

// The editions, in the order the install pass serves them, and a null row.
extern const ENGINE_ENTRY g_engineTable[];

// TRUE when the edition of row nRow has a full path ("C:\...",
// "\\server\share\...") as the folder in its registry value "Directory";
// g_strIniPath then holds the path of its INI file. Any other folder is no
// edition, as a missing one is.
BOOL FindEngine(int nRow);
// TRUE when the INI file names an actions (restrictions) folder; the target
// string then holds it, ending with a backslash, its environment variables
// expanded and, where it is not a full path, taken from the edition's folder
// (the INI file's).
BOOL GetActionsDir();
BOOL GetRestrictionsDir();
