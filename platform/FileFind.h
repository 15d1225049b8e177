#pragma once
// CFileFind: lists a folder by the wide-character calls, so that every name
// is the name on disk. FindFile starts the listing and reads the first entry
// ahead; each FindNextFile makes the entry read ahead the current one and
// reads the next, returning FALSE when the current entry is the last (it
// stays current). Every entry is listed, hidden and system ones included.
// FindNextFile keeps MFC's name (see platform/AnsiOnly.h).
#include <windows.h>

#include "platform/AnsiOnly.h"
#include "platform/String.h"

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // FALSE when nothing matches or the folder cannot be read.
    BOOL FindFile(const CStringW& strPattern);
    BOOL FindNextFile();
    void Close();
    // Why the listing stopped: ERROR_NO_MORE_FILES after the last entry,
    // ERROR_FILE_NOT_FOUND when nothing matched, any other code when the
    // folder could not be read (whole or in part).
    DWORD GetListingError() const { return m_dwError; }

    BOOL IsDots() const;
    BOOL IsDirectory() const;
    // TRUE when the entry has any of the attributes in the mask.
    BOOL MatchesMask(DWORD dwMask) const;
    ULONGLONG GetLength() const;
    // The current entry's name, held by the finder until the next entry.
    LPCWSTR GetFileName() const;
    // The pattern's folder and the name.
    CStringW GetFilePath() const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAW m_current;
    WIN32_FIND_DATAW m_next;
    bool m_bHasNext;
    bool m_bHasCurrent;
    DWORD m_dwError;
    CStringW m_strFolder;  // the pattern's folder, with its backslash
};
