#pragma once
// The temporary copies the tree copy writes beside a target before moving
// them into its place, and the new folders it builds before they take their
// names. Their names say whose they are: "~vsetup" and three hex digits, so
// that what a pass left when it was killed can be told from the files of
// other programs and removed. Ten characters, the room Windows leaves in the
// deepest folder the program may create (platform/PathLimit.h).
#include <windows.h>

#include "platform/String.h"

// The nth name a copy may take in the folder; names of neighbouring n differ.
CStringW OwnTempPath(const CStringW& strFolder, DWORD n);

// TRUE for a name of that form only, to the character.
bool IsOwnTempName(LPCWSTR pszName);

// TRUE for the codes of a name that is taken already.
bool IsNameTaken(DWORD dwError);

// Makes something new at a name of that form in the folder:
// pfnMake(pszSource, pszName) is tried at one name after another while it
// fails only because the name is taken. TRUE with the name in strName;
// otherwise FALSE with the last error, ERROR_FILENAME_EXCED_RANGE where a
// name would not fit within nLimit characters.
typedef BOOL (*MakeAtName)(LPCWSTR pszSource, LPCWSTR pszName);
BOOL MakeAtOwnTempName(const CStringW& strFolder, int nLimit, MakeAtName pfnMake, LPCWSTR pszSource,
                       CStringW& strName);

// Removes a file this program made, a read-only one too. What turns out to
// be a link or a second name of another file keeps its protection.
void RemoveOwnFile(LPCWSTR pszPath);

// Removes a folder this program made, with everything in it that can be
// removed as RemoveOwnFile removes a file. Links in it stay, and so does the
// folder then: nothing is removed through a link.
void RemoveOwnFolder(const CStringW& strFolder);

// Removes what a killed pass left in the folder: files and folders of the
// program's naming. Links of such a name and every other name stay as they
// are.
void RemoveLeftoverTempFiles(const CStringW& strFolder);
