#pragma once
// Start-up's one job besides running the dialog: finding the setup folder.
#include "platform/String.h"

// Fills g_strSetupDir with the folder of the running executable, or an empty
// text when the module path has no backslash or does not fit the path buffer.
// Where no ANSI path names the folder, g_dwSetupDirError says so.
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
