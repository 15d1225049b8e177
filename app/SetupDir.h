#pragma once
// Start-up's one job besides running the dialog: finding the setup folder.
#include "platform/String.h"

// Fills g_strSetupDir with the folder of the running executable. Where no
// ANSI path of MAX_PATH characters names it (a module path that does not
// fit, one without a backslash, a name outside the code page),
// g_dwSetupDirError says why and g_strSetupDir holds the name to show.
void InitSetupDir();

// The folder part of a module path, backslash kept. nLength is what
// GetModuleFileNameW returned for a buffer of nBufferSize characters: 0 or a
// full buffer means the path is missing or cut, and gives an empty text.
CStringW SetupDirFromModulePath(LPCWSTR pszPath, DWORD nLength, DWORD nBufferSize);

// The ANSI path of a folder: its own name where the ANSI code page holds it,
// else its short name where that one does. 0 on success; otherwise
// ERROR_NO_UNICODE_TRANSLATION, and strDir shows the folder with '?' for
// what the code page lacks, which names no folder at all.
DWORD AnsiFolderPath(const CStringW& strFolder, CString& strDir);
