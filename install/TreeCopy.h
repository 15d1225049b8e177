#pragma once
// Copies a folder tree into a target folder: creates the target folders
// (a sub-folder that was not there is built under a temporary name and takes
// its name whole, install/NewFolder.h), reports every target file to the main
// window before copying it, replaces what is there, and shows a message box
// for each file that fails and for each target sub-folder that is a link
// (nothing is written through one) or cannot take its name.
#include <windows.h>

// pszTarget ends with a backslash; pszSource may or may not. Failures set
// SETUP_COPY_FAILED (and SETUP_FILE_IN_USE for a sharing violation) in flags.
void CopyTree(LPCSTR pszTarget, LPCSTR pszSource, DWORD& flags);

// Creates every folder along the path; the drive root is never created alone.
void CreatePath(LPCSTR pszPath);
