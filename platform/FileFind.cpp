#include "platform/FileFind.h"

#include <string.h>

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_current(), m_next(), m_bHasNext(false), m_bHasCurrent(false) {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasNext = false;
    m_bHasCurrent = false;
}

BOOL CFileFind::FindFile(LPCSTR pszPattern) {
    Close();
    if (!pszPattern)
        pszPattern = "*.*";
    m_hFind = ::FindFirstFileA(pszPattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHasNext = true;

    // The root is the pattern's folder part, without its last backslash.
    CString strPattern(pszPattern);
    int nSlash = strPattern.ReverseFind('\\');
    m_strRoot = nSlash >= 0 ? strPattern.Left(nSlash) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_bHasNext)
        return FALSE;
    m_current = m_next;
    m_bHasCurrent = true;
    m_bHasNext = ::FindNextFileA(m_hFind, &m_next) != FALSE;
    return m_bHasNext;
}

BOOL CFileFind::IsDots() const {
    if (!m_bHasCurrent)
        return FALSE;
    const char* pszName = m_current.cFileName;
    return strcmp(pszName, ".") == 0 || strcmp(pszName, "..") == 0;
}

BOOL CFileFind::IsDirectory() const {
    return m_bHasCurrent && (m_current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString CFileFind::GetFileName() const { return m_bHasCurrent ? CString(m_current.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
    LPCSTR pszName = m_bHasCurrent ? m_current.cFileName : "";
    if (m_strRoot.IsEmpty())
        return CString(pszName);
    CString strPath(m_strRoot);
    if (strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    strPath += pszName;
    return strPath;
}
