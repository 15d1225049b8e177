#pragma once
#include <windows.h>

// One install pass: copies the "actions\" and "restrictions\" trees beside the
// program into every installed edition that names a folder for them. The
// outcome is the flags word alone (install/InstallFlags.h), reset first. A
// setup folder that cannot be used, or a package with neither tree, is a
// failure shown in a box.
void InstallPackages(DWORD& flags);

// TRUE when pszPath names an existing folder (with or without a trailing
// backslash). The process's current folder is neither used nor changed.
BOOL DirectoryExists(LPCSTR pszPath);
// 0 when pszPath names an existing folder; otherwise why not: the system's
// code for a path that is not there, ERROR_DIRECTORY for a file.
DWORD MissingFolderError(LPCSTR pszPath);
