#include "platform/String.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/SystemLibrary.h"

namespace {
// The longest buffer a string asks for, in bytes: a 32-bit program's heap
// never has more in one piece, and the doubling stays clear of overflow.
const UINT kMaxBufferBytes = 1u << 30;
// The first buffer, in characters.
const UINT kFirstCapacity = 16;

// 0 for a null pointer too.
int TextLength(const char* psz) { return lstrlenA(psz); }
int TextLength(const WCHAR* psz) { return lstrlenW(psz); }

// Character codes compare unsigned, as strcmp compares bytes.
int CodeOf(char ch) { return static_cast<unsigned char>(ch); }
int CodeOf(WCHAR ch) { return ch; }
}  // namespace

template <typename T>
T CStringT<T>::s_empty[1] = {0};
template <typename T>
T CStringT<T>::s_lost[1] = {0};

template <typename T>
CStringT<T>::CStringT() : m_pszData(s_empty), m_nLength(0), m_nCapacity(0) {}

template <typename T>
CStringT<T>::CStringT(const CStringT& other) : CStringT() {
    Assign(other.m_pszData, other.m_nLength);
}

template <typename T>
CStringT<T>::CStringT(PCXSTR psz) : CStringT() {
    *this = psz;
}

template <typename T>
CStringT<T>::CStringT(T ch, int nRepeat) : CStringT() {
    if (nRepeat <= 0)
        return;
    if (!Reserve(nRepeat)) {
        Lose();
        return;
    }
    for (int i = 0; i < nRepeat; ++i)
        m_pszData[i] = ch;
    m_nLength = nRepeat;
    m_pszData[m_nLength] = 0;
}

template <typename T>
CStringT<T>::~CStringT() {
    if (m_nCapacity)
        free(m_pszData);
}

template <typename T>
CStringT<T>& CStringT<T>::operator=(const CStringT& other) {
    if (this != &other)
        Assign(other.m_pszData, other.m_nLength);
    return *this;
}

template <typename T>
CStringT<T>& CStringT<T>::operator=(PCXSTR psz) {
    Assign(psz, TextLength(psz));
    return *this;
}

template <typename T>
CStringT<T>& CStringT<T>::operator+=(const CStringT& other) {
    Append(other.m_pszData, other.m_nLength);
    return *this;
}

template <typename T>
CStringT<T>& CStringT<T>::operator+=(PCXSTR psz) {
    Append(psz, TextLength(psz));
    return *this;
}

template <typename T>
CStringT<T>& CStringT<T>::operator+=(T ch) {
    Append(&ch, 1);
    return *this;
}

template <typename T>
void CStringT<T>::Empty() {
    if (m_pszData == s_lost)
        m_pszData = s_empty;
    m_nLength = 0;
    m_pszData[0] = 0;
}

template <typename T>
CStringT<T> CStringT<T>::Part(int nStart, int nCount) const {
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength - nStart)
        nCount = m_nLength - nStart;
    CStringT result;
    result.Assign(m_pszData + nStart, nCount);
    return result;
}

template <typename T>
CStringT<T> CStringT<T>::Right(int nCount) const {
    return Part(nCount < m_nLength ? m_nLength - (nCount < 0 ? 0 : nCount) : 0, nCount);
}

template <typename T>
CStringT<T> CStringT<T>::Left(int nCount) const {
    return Part(0, nCount);
}

template <typename T>
int CStringT<T>::ReverseFind(T ch) const {
    for (int i = m_nLength - 1; i >= 0; --i)
        if (m_pszData[i] == ch)
            return i;
    return -1;
}

template <typename T>
int CStringT<T>::Compare(PCXSTR psz) const {
    if (!psz)
        psz = s_empty;
    const T* p = m_pszData;
    while (*p && *p == *psz) {
        ++p;
        ++psz;
    }
    return CodeOf(*p) - CodeOf(*psz);
}

template <typename T>
T* CStringT<T>::GetBuffer(int nMinLength) {
    if (nMinLength < 0 || !Reserve(nMinLength)) {
        Lose();
        return NULL;
    }
    return m_pszData;
}

template <typename T>
void CStringT<T>::ReleaseBuffer(int nNewLength) {
    // Without a buffer every length is out of range, and the shared empty or
    // lost text keeps its length of 0 and its terminator.
    if (nNewLength < 0 || nNewLength >= m_nCapacity)
        nNewLength = TextLength(m_pszData);
    m_nLength = nNewLength;
    m_pszData[m_nLength] = 0;
}

template <typename T>
void CStringT<T>::Assign(PCXSTR psz, int nLength) {
    // The source may be part of this very text: Append moves it to the front.
    // A new text gives a lost string a text again, unless it is lost itself.
    if (m_pszData == s_lost)
        m_pszData = s_empty;
    m_nLength = 0;
    Append(psz, nLength);
    m_pszData[m_nLength] = 0;
}

template <typename T>
void CStringT<T>::Append(PCXSTR psz, int nLength) {
    // A lost string stays lost, and a lost source loses this one.
    if (psz == s_lost || m_pszData == s_lost) {
        Lose();
        return;
    }
    if (nLength <= 0)
        return;
    // The source may lie in this string's own buffer, which growing moves.
    bool bOwn = psz >= m_pszData && psz < m_pszData + m_nCapacity;
    INT_PTR nOffset = bOwn ? psz - m_pszData : 0;
    // Unsigned: two lengths under 2^31 never wrap.
    if (!Reserve(static_cast<UINT>(m_nLength) + nLength)) {
        Lose();
        return;
    }
    if (bOwn)
        psz = m_pszData + nOffset;
    memmove(m_pszData + m_nLength, psz, nLength * sizeof(T));
    m_nLength += nLength;
    m_pszData[m_nLength] = 0;
}

template <typename T>
bool CStringT<T>::Reserve(UINT nLength) {
    if (nLength < static_cast<UINT>(m_nCapacity))
        return true;
    UINT nCapacity = m_nCapacity ? m_nCapacity : kFirstCapacity;
    while (nCapacity <= nLength) {
        if (nCapacity >= kMaxBufferBytes / sizeof(T))
            return false;
        nCapacity *= 2;
    }
    // realloc of a null pointer is malloc: the first buffer is a new one.
    T* pNew = static_cast<T*>(realloc(m_nCapacity ? m_pszData : NULL, nCapacity * sizeof(T)));
    if (!pNew)
        return false;
    if (!m_nCapacity)
        pNew[0] = 0;
    m_pszData = pNew;
    m_nCapacity = nCapacity;
    return true;
}

template <typename T>
void CStringT<T>::Lose() {
    if (m_nCapacity)
        free(m_pszData);
    m_pszData = s_lost;
    m_nLength = m_nCapacity = 0;
}

template <typename T>
void CStringT<T>::TakeOver(CStringT& other) {
    if (m_nCapacity)
        free(m_pszData);
    m_pszData = other.m_pszData;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    other.m_pszData = s_empty;
    other.m_nLength = other.m_nCapacity = 0;
}

namespace {
#ifdef __MINGW32__
// mingw-w64's import library has no entry for msvcrt.dll's length count, only
// a stand-in that emulates it where it is missing (before Windows XP); the
// DLL's own is all the program needs. It is looked up at each use: the
// program formats a handful of texts, and msvcrt.dll stays loaded.
int CountFormatted(LPCSTR pszFormat, va_list args) {
    auto pfnCount = GetSystemProc<int __cdecl(LPCSTR, va_list)>("msvcrt.dll", "_vscprintf");
    return pfnCount ? pfnCount(pszFormat, args) : -1;
}
#else
int CountFormatted(LPCSTR pszFormat, va_list args) { return _vscprintf(pszFormat, args); }
#endif
}  // namespace

template <>
void CStringT<char>::FormatV(const char* pszFormat, va_list args) {
    // The system C run-time's formatter: the compiler's own would add its
    // floating-point machinery to the program. Formatted into a string of its
    // own, since the arguments may point into this one.
    va_list probe;
    va_copy(probe, args);
    int nLength = CountFormatted(pszFormat, probe);
    va_end(probe);
    CStringT result;
    if (nLength > 0 && result.GetBuffer(nLength)) {
        _vsnprintf(result.m_pszData, nLength + 1, pszFormat, args);
        result.m_pszData[nLength] = 0;
        result.m_nLength = nLength;
    }
    TakeOver(result);
}

template <>
CSTRING_PRINTF_FORMAT(2, 3) void CStringT<char>::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

template <typename T>
CStringT<T> operator+(const CStringT<T>& left, const CStringT<T>& right) {
    CStringT<T> result(left);
    result += right;
    return result;
}

template <typename T>
CStringT<T> operator+(const CStringT<T>& left, typename CStringT<T>::PCXSTR right) {
    CStringT<T> result(left);
    result += right;
    return result;
}

template <typename T>
CStringT<T> operator+(typename CStringT<T>::PCXSTR left, const CStringT<T>& right) {
    CStringT<T> result(left);
    result += right;
    return result;
}

template class CStringT<char>;
template class CStringT<WCHAR>;
template CStringA operator+(const CStringA&, const CStringA&);
template CStringA operator+(const CStringA&, LPCSTR);
template CStringA operator+(LPCSTR, const CStringA&);
template CStringW operator+(const CStringW&, const CStringW&);
template CStringW operator+(const CStringW&, LPCWSTR);
template CStringW operator+(LPCWSTR, const CStringW&);
