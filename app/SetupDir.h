#pragma once
// Start-up's one job besides running the dialog: finding the setup folder.
#include "platform/String.h"

// Fills g_strSetupDir with the folder of the running executable, or an empty
// text when the module path has no backslash or does not fit the path buffer.
void InitSetupDir();

// The folder part of a module path, backslash kept. nLength is what
// GetModuleFileNameA returned for a buffer of nBufferSize characters: 0 or a
// full buffer means the path is missing or cut, and gives an empty text.
CString SetupDirFromModulePath(LPCSTR pszPath, DWORD nLength, DWORD nBufferSize);
