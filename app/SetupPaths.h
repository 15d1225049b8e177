#pragma once
// The paths the install pass and the readme dialog share. Every folder ends
// with a backslash.
#include "platform/String.h"

extern CString g_strSetupDir;         // the executable's folder, fixed at start-up
extern CString g_strIniPath;          // INI file of the edition being handled
extern CString g_strActionsDir;       // its actions target folder
extern CString g_strRestrictionsDir;  // its restrictions target folder

// The folder of the running executable, or an empty text when the module
// path has no backslash or does not fit the path buffer.
void InitSetupDir();

// The folder part of a module path, backslash kept. nLength is what
// GetModuleFileNameA returned for a buffer of nBufferSize characters: 0 or a
// full buffer means the path is missing or cut, and gives an empty text.
CString SetupDirFromModulePath(LPCSTR pszPath, DWORD nLength, DWORD nBufferSize);
