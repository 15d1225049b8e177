#include "platform/String.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/SystemLibrary.h"

char CString::s_empty[1] = {0};

CString::CString() : m_pszData(s_empty), m_nLength(0), m_nCapacity(0) {}

CString::CString(const CString& other) : CString() { Assign(other.m_pszData, other.m_nLength); }

CString::CString(LPCSTR psz) : CString() {
    if (psz)
        Assign(psz, lstrlenA(psz));
}

CString::CString(char ch, int nRepeat) : CString() {
    if (nRepeat > 0 && Reserve(nRepeat)) {
        memset(m_pszData, ch, nRepeat);
        m_nLength = nRepeat;
        m_pszData[m_nLength] = 0;
    }
}

CString::~CString() {
    if (m_nCapacity)
        free(m_pszData);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pszData, other.m_nLength);
    return *this;
}

CString& CString::operator=(LPCSTR psz) {
    Assign(psz ? psz : "", psz ? lstrlenA(psz) : 0);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    Append(other.m_pszData, other.m_nLength);
    return *this;
}

CString& CString::operator+=(LPCSTR psz) {
    if (psz)
        Append(psz, lstrlenA(psz));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

void CString::Empty() {
    m_nLength = 0;
    m_pszData[0] = 0;
}

CString CString::Right(int nCount) const {
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    CString result;
    result.Assign(m_pszData + m_nLength - nCount, nCount);
    return result;
}

CString CString::Left(int nCount) const {
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    CString result;
    result.Assign(m_pszData, nCount);
    return result;
}

int CString::ReverseFind(char ch) const {
    for (int i = m_nLength - 1; i >= 0; --i)
        if (m_pszData[i] == ch)
            return i;
    return -1;
}

void CString::Format(LPCSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

namespace {
#ifdef __MINGW32__
// mingw-w64's import library has no entry for msvcrt.dll's length count, only
// a stand-in that emulates it where it is missing (before Windows XP); the
// DLL's own, looked up once, is all the program needs.
int CountFormatted(LPCSTR pszFormat, va_list args) {
    typedef int(__cdecl * CountFormattedFn)(LPCSTR, va_list);
    static CountFormattedFn s_pfnCount = NULL;
    if (!s_pfnCount)
        s_pfnCount = reinterpret_cast<CountFormattedFn>(
            reinterpret_cast<void*>(GetSystemProc("msvcrt.dll", "_vscprintf")));
    return s_pfnCount ? s_pfnCount(pszFormat, args) : -1;
}
#else
int CountFormatted(LPCSTR pszFormat, va_list args) { return _vscprintf(pszFormat, args); }
#endif
}  // namespace

void CString::FormatV(LPCSTR pszFormat, va_list args) {
    // The system C run-time's formatter: the compiler's own would add its
    // floating-point machinery to the program. Formatted into a string of its
    // own, since the arguments may point into this one.
    va_list probe;
    va_copy(probe, args);
    int nLength = CountFormatted(pszFormat, probe);
    va_end(probe);
    CString result;
    if (nLength > 0 && result.Reserve(nLength)) {
        _vsnprintf(result.m_pszData, nLength + 1, pszFormat, args);
        result.m_pszData[nLength] = 0;
        result.m_nLength = nLength;
    }
    TakeOver(result);
}

char* CString::GetBuffer(int nMinLength) {
    if (nMinLength < 0 || !Reserve(nMinLength))
        return NULL;
    return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (!m_nCapacity) {
        m_nLength = 0;
        return;
    }
    if (nNewLength < 0 || nNewLength >= m_nCapacity)
        nNewLength = lstrlenA(m_pszData);
    m_nLength = nNewLength;
    m_pszData[m_nLength] = 0;
}

int CString::Compare(LPCSTR psz) const { return strcmp(m_pszData, psz ? psz : ""); }

void CString::Assign(LPCSTR psz, int nLength) {
    // The source may be part of this very text: Append moves it to the front.
    m_nLength = 0;
    Append(psz, nLength);
    m_pszData[m_nLength] = 0;
}

void CString::Append(LPCSTR psz, int nLength) {
    // The source may lie in this string's own buffer, which growing moves.
    UINT_PTR nOffset = reinterpret_cast<UINT_PTR>(psz) - reinterpret_cast<UINT_PTR>(m_pszData);
    bool bOwn = nOffset < static_cast<UINT_PTR>(m_nCapacity);
    if (nLength <= 0 || !Reserve(m_nLength + nLength))
        return;
    if (bOwn)
        psz = m_pszData + nOffset;
    memmove(m_pszData + m_nLength, psz, nLength);
    m_nLength += nLength;
    m_pszData[m_nLength] = 0;
}

bool CString::Reserve(int nLength) {
    if (nLength < m_nCapacity)
        return true;
    int nCapacity = m_nCapacity ? m_nCapacity : 16;
    while (nCapacity <= nLength)
        nCapacity *= 2;
    char* pNew = static_cast<char*>(m_nCapacity ? realloc(m_pszData, nCapacity) : malloc(nCapacity));
    if (!pNew)
        return false;
    if (!m_nCapacity)
        pNew[0] = 0;
    m_pszData = pNew;
    m_nCapacity = nCapacity;
    return true;
}

void CString::TakeOver(CString& other) {
    if (m_nCapacity)
        free(m_pszData);
    m_pszData = other.m_pszData;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    other.m_pszData = s_empty;
    other.m_nLength = other.m_nCapacity = 0;
}

CString operator+(const CString& left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, LPCSTR right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(LPCSTR left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator!=(const CString& left, LPCSTR right) { return left.Compare(right) != 0; }
bool operator!=(const CString& left, const CString& right) { return left.Compare(right) != 0; }
