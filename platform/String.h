#pragma once
// CStringT: the program's string, one template for both character types.
// CString (CStringA) holds the program's 8-bit ANSI texts; CStringW holds the
// UTF-16 paths of the file calls that must name every file on disk. The
// conversions between them are in platform/StringConvert.h.
//
// A string owns a NUL-terminated heap buffer and copies on assignment; no
// reference counting, no exceptions. The buffer doubles when it grows, so a
// text built piece by piece is moved a few times, not once per piece. Any
// operation may take its source from the string's own buffer.
//
// Out of memory: a string that cannot get the memory an operation needs (or
// would pass 2^30 bytes) loses its text. A lost string reads as empty, and
// everything built from it is lost too: what is appended to it, a copy, a
// part, a conversion, a string it is appended to or assigned to, even when
// it is handed on as a plain pointer (its pointer is a text of its own that
// says so). A text with a missing piece is therefore never a shorter text
// that names another file (a folder without its name, or an empty folder
// that joins a name as the root of the drive): it is empty, and every file
// call fails on an empty path. Assigning a new text, Format, GetBuffer and
// Empty give the string a text again.
#include <windows.h>
#include <stdarg.h>

#include "platform/AnsiOnly.h"

// Lets the compiler check Format's arguments against its format text. The
// text goes to the system C run-time's formatter, whose rules gcc knows as
// ms_printf; clang applies the Microsoft rules to plain printf on Windows
// targets. Other compilers check nothing.
#if defined(__clang__)
#define CSTRING_PRINTF_FORMAT(nFormat, nFirstArg) __attribute__((format(printf, nFormat, nFirstArg)))
#elif defined(__GNUC__)
#define CSTRING_PRINTF_FORMAT(nFormat, nFirstArg) __attribute__((format(ms_printf, nFormat, nFirstArg)))
#else
#define CSTRING_PRINTF_FORMAT(nFormat, nFirstArg)
#endif

template <typename T>
class CStringT {
public:
    typedef const T* PCXSTR;

    CStringT();
    CStringT(const CStringT& other);
    CStringT(PCXSTR psz);        // a null pointer gives an empty string
    CStringT(T ch, int nRepeat); // nRepeat copies of ch
    ~CStringT();

    CStringT& operator=(const CStringT& other);
    CStringT& operator=(PCXSTR psz);
    CStringT& operator+=(const CStringT& other);
    CStringT& operator+=(PCXSTR psz);
    CStringT& operator+=(T ch);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    T GetAt(int nIndex) const { return m_pszData[nIndex]; }
    T operator[](int nIndex) const { return m_pszData[nIndex]; }
    operator PCXSTR() const { return m_pszData; }

    // The last (first) nCount characters, all of them when nCount is larger.
    CStringT Right(int nCount) const;
    CStringT Left(int nCount) const;
    int ReverseFind(T ch) const;

    // printf-style formatting of %s, %d, %u, %x and the like, for ANSI strings
    // only (the first argument of a member function is the object itself).
    void Format(const char* pszFormat, ...) CSTRING_PRINTF_FORMAT(2, 3);
    void FormatV(const char* pszFormat, va_list args);

    int Compare(PCXSTR psz) const;

    // Room for nMinLength characters and the terminator, to be filled in
    // place; ReleaseBuffer then takes the length (up to the first NUL when
    // -1). Null, and the string lost, when there is no room.
    T* GetBuffer(int nMinLength);
    void ReleaseBuffer(int nNewLength = -1);

    // The text of every string that lost its text: a string made from it is
    // lost too.
    static PCXSTR LostText() { return s_lost; }
    static bool IsLostText(PCXSTR psz) { return psz == s_lost; }

private:
    void Assign(PCXSTR psz, int nLength);
    void Append(PCXSTR psz, int nLength);
    bool Reserve(UINT nLength);
    void Lose();
    // nCount characters from nStart, nCount cut to what there is (0 at least).
    CStringT Part(int nStart, int nCount) const;
    // Frees this string's buffer and takes the other's, leaving it empty.
    void TakeOver(CStringT& other);

    T* m_pszData;     // never null: s_empty or s_lost while no buffer is held
    int m_nLength;
    int m_nCapacity;  // 0 while no buffer is held
    static T s_empty[1];
    static T s_lost[1];
};

// Formatting is the ANSI string's alone.
template <>
void CStringT<char>::Format(const char* pszFormat, ...) CSTRING_PRINTF_FORMAT(2, 3);
template <>
void CStringT<char>::FormatV(const char* pszFormat, va_list args);

// Both are compiled once, in String.cpp.
extern template class CStringT<char>;
extern template class CStringT<WCHAR>;

typedef CStringT<char> CStringA;
typedef CStringT<WCHAR> CStringW;
typedef CStringA CString;

// Compiled once for each character type, in String.cpp.
template <typename T>
CStringT<T> operator+(const CStringT<T>& left, const CStringT<T>& right);
template <typename T>
CStringT<T> operator+(const CStringT<T>& left, typename CStringT<T>::PCXSTR right);
template <typename T>
CStringT<T> operator+(typename CStringT<T>::PCXSTR left, const CStringT<T>& right);

template <typename T>
bool operator==(const CStringT<T>& left, typename CStringT<T>::PCXSTR right) {
    return left.Compare(right) == 0;
}
template <typename T>
bool operator==(const CStringT<T>& left, const CStringT<T>& right) {
    return left.Compare(right) == 0;
}
template <typename T>
bool operator!=(const CStringT<T>& left, typename CStringT<T>::PCXSTR right) {
    return left.Compare(right) != 0;
}
template <typename T>
bool operator!=(const CStringT<T>& left, const CStringT<T>& right) {
    return left.Compare(right) != 0;
}
