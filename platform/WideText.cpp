/*
 * Holds UTF-16 text and converts it to and from the ANSI code page. Text enters through Assign or
 * Append, which fill a new buffer before they free the old one and keep pointer, length and
 * terminator in step. An object without a buffer of its own points at the shared s_empty, which
 * must not be written or freed. ToAnsiExact runs both conversions, there and back, and compares.
 */
#include "platform/WideText.h"

#include <stdlib.h>
#include <string.h>

WCHAR CWideText::s_empty[1] = {0};

CWideText::CWideText() : m_pszData(s_empty), m_nLength(0) {}

CWideText::CWideText(LPCWSTR psz) : CWideText() {
    if (psz)
        Assign(psz, lstrlenW(psz));
}

CWideText::CWideText(const CWideText& other) : CWideText() { Assign(other.m_pszData, other.m_nLength); }

CWideText::~CWideText() {
    if (m_pszData != s_empty)
        free(m_pszData);
}

CWideText& CWideText::operator=(const CWideText& other) {
    if (this != &other)
        Assign(other.m_pszData, other.m_nLength);
    return *this;
}

CWideText CWideText::FromAnsi(LPCSTR psz) {
    CWideText text;
    if (!psz || !*psz)
        return text;
    // With -1 for the length the count includes the terminator: "abc" gives 4, and Assign below
    // gets 3.
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, NULL, 0);
    WCHAR* pBuffer = nChars > 0 ? static_cast<WCHAR*>(malloc(nChars * sizeof(WCHAR))) : NULL;
    if (pBuffer && ::MultiByteToWideChar(CP_ACP, 0, psz, -1, pBuffer, nChars) == nChars)
        text.Assign(pBuffer, nChars - 1);
    free(pBuffer);
    return text;
}

CWideText& CWideText::operator+=(LPCWSTR psz) {
    if (psz)
        Append(psz, lstrlenW(psz));
    return *this;
}

CWideText& CWideText::operator+=(WCHAR ch) {
    Append(&ch, 1);
    return *this;
}

CWideText CWideText::Left(int nCount) const {
    CWideText text;
    // The count is clamped to the text: of "abc", Left(-1) is empty and Left(5) is all three
    // characters.
    text.Assign(m_pszData, nCount < 0 ? 0 : (nCount < m_nLength ? nCount : m_nLength));
    return text;
}

int CWideText::ReverseFind(WCHAR ch) const {
    for (int i = m_nLength - 1; i >= 0; --i)
        if (m_pszData[i] == ch)
            return i;
    return -1;
}

CString CWideText::ToAnsi() const {
    CString strAnsi;
    ConvertToAnsi(strAnsi);
    return strAnsi;
}

BOOL CWideText::ToAnsiExact(CString& strAnsi) const {
    if (!ConvertToAnsi(strAnsi))
        return FALSE;
    // Exact when the ANSI text reads back as the same characters.
    CWideText readBack = FromAnsi(strAnsi);
    // The lengths are compared first, so memcmp stays inside both buffers.
    return readBack.m_nLength == m_nLength && memcmp(readBack.m_pszData, m_pszData, m_nLength * sizeof(WCHAR)) == 0;
}

BOOL CWideText::ConvertToAnsi(CString& strAnsi) const {
    strAnsi.Empty();
    if (IsEmpty())
        return TRUE;
    // UTF-8 as the ANSI code page holds everything and takes no flags.
    DWORD dwFlags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // The length is passed without the terminator, so nBytes does not count one either, and
    // ReleaseBuffer gets the bare text length.
    int nBytes = ::WideCharToMultiByte(CP_ACP, dwFlags, m_pszData, m_nLength, NULL, 0, NULL, NULL);
    char* pszAnsi = nBytes > 0 ? strAnsi.GetBuffer(nBytes) : NULL;
    if (!pszAnsi)
        return FALSE;
    ::WideCharToMultiByte(CP_ACP, dwFlags, m_pszData, m_nLength, pszAnsi, nBytes, NULL, NULL);
    strAnsi.ReleaseBuffer(nBytes);
    return TRUE;
}

void CWideText::Assign(LPCWSTR psz, int nLength) {
    WCHAR* pNew = static_cast<WCHAR*>(malloc((nLength + 1) * sizeof(WCHAR)));
    if (pNew) {
        memcpy(pNew, psz, nLength * sizeof(WCHAR));
        pNew[nLength] = 0;
    }
    // Freed only after the copy, since psz may point into this very buffer.
    if (m_pszData != s_empty)
        free(m_pszData);
    m_pszData = pNew ? pNew : s_empty;
    m_nLength = pNew ? nLength : 0;
}

void CWideText::Append(LPCWSTR psz, int nLength) {
    WCHAR* pNew = static_cast<WCHAR*>(malloc((m_nLength + nLength + 1) * sizeof(WCHAR)));
    // Without memory for the longer text, what was held so far is dropped as well.
    if (!pNew) {
        Assign(L"", 0);
        return;
    }
    memcpy(pNew, m_pszData, m_nLength * sizeof(WCHAR));
    memcpy(pNew + m_nLength, psz, nLength * sizeof(WCHAR));
    m_nLength += nLength;
    pNew[m_nLength] = 0;
    if (m_pszData != s_empty)
        free(m_pszData);
    m_pszData = pNew;
}
