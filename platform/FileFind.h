#pragma once
// CFileFind: lists a folder. FindFile starts the listing and reads the first
// entry ahead; each FindNextFile makes the entry read ahead the current one
// and reads the next, returning FALSE when the current entry is the last (it
// stays current). Every entry is listed, hidden and system ones included.
#include <windows.h>

#include "platform/String.h"

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // FALSE when nothing matches or the folder cannot be read.
    BOOL FindFile(LPCSTR pszPattern);
    BOOL FindNextFile();
    void Close();

    BOOL IsDots() const;
    BOOL IsDirectory() const;
    CString GetFileName() const;
    // The listed folder, a backslash and the name.
    CString GetFilePath() const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_current;
    WIN32_FIND_DATAA m_next;
    bool m_bHasNext;
    bool m_bHasCurrent;
    CString m_strRoot;
};
