#pragma once
// The temporary copies the tree copy writes beside a target before moving
// them into its place. Their names say whose they are: "~vsetup" and three
// hex digits, so that what a pass left when it was killed can be told from
// the files of other programs and removed. Ten characters, the room Windows
// leaves in the deepest folder the program may create (platform/PathLimit.h).
#include <windows.h>

#include "platform/String.h"

// The nth name a copy may take in the folder; names of neighbouring n differ.
CStringW OwnTempPath(const CStringW& strFolder, DWORD n);

// TRUE for a name of that form only, to the character.
bool IsOwnTempName(LPCWSTR pszName);

// Removes a file this program made, a read-only one too. What turns out to
// be a link or a second name of another file keeps its protection.
void RemoveOwnFile(LPCWSTR pszPath);

// Removes what a killed pass left in the folder (ending with a backslash):
// plain files of the program's naming. Folders and links of such a name and
// every other name stay as they are.
void RemoveLeftoverTempFiles(const CStringW& strFolder);
