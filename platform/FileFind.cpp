/*
 * Walks a folder one entry behind the system: the search fills m_next, and each step copies it to
 * m_current, which the queries read. Before the first step the attribute tests answer FALSE and
 * the name is empty. Close, run by FindFile and the destructor, ends the search and clears both
 * flags.
 */
#include "platform/FileFind.h"

#include "platform/Path.h"
#include "platform/PathLimit.h"

// The entries are filled by the system before they are read: m_next by
// FindFile, m_current from m_next, each flag says when.
CFileFind::CFileFind()
    : m_hFind(INVALID_HANDLE_VALUE), m_bHasNext(false), m_bHasCurrent(false), m_dwError(ERROR_NO_MORE_FILES) {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasNext = false;
    m_bHasCurrent = false;
}

BOOL CFileFind::FindFile(const CStringW& strPattern) {
    Close();
    if (FitsPathLimit(strPattern))
        m_hFind = ::FindFirstFileW(strPattern, &m_next);
    // For an over-long pattern the handle is still invalid from Close and FitsPathLimit has set
    // the last error, so one branch serves both failures.
    if (m_hFind == INVALID_HANDLE_VALUE) {
        m_dwError = ::GetLastError();
        return FALSE;
    }
    m_bHasNext = true;
    m_dwError = ERROR_NO_MORE_FILES;
    m_strFolder = FolderOf(strPattern);
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_bHasNext)
        return FALSE;
    // Copied first, because the call below overwrites m_next.
    m_current = m_next;
    m_bHasCurrent = true;
    m_bHasNext = ::FindNextFileW(m_hFind, &m_next) != FALSE;
    if (!m_bHasNext)
        m_dwError = ::GetLastError();
    return m_bHasNext;
}

BOOL CFileFind::IsDots() const {
    if (!m_bHasCurrent)
        return FALSE;
    LPCWSTR pszName = m_current.cFileName;
    return pszName[0] == L'.' && (pszName[1] == 0 || (pszName[1] == L'.' && pszName[2] == 0));
}

BOOL CFileFind::IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return m_bHasCurrent && (m_current.dwFileAttributes & dwMask) != 0;
}

ULONGLONG CFileFind::GetLength() const {
    // High 1 and low 5 give 4294967301; the cast widens the high half before the shift by 32.
    return m_bHasCurrent ? (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow : 0;
}

LPCWSTR CFileFind::GetFileName() const { return m_bHasCurrent ? m_current.cFileName : L""; }

CStringW CFileFind::GetFilePath() const { return m_strFolder + GetFileName(); }
