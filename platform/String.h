#pragma once
// CString: the program's 8-bit ANSI string. It owns a NUL-terminated heap
// buffer and copies on assignment; no reference counting, no exceptions.
// An allocation failure leaves the string empty rather than half-built.
// Any operation may take its source from the string's own buffer.
#include <windows.h>
#include <stdarg.h>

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

class CString {
public:
    CString();
    CString(const CString& other);
    CString(LPCSTR psz);                 // a null pointer gives an empty string
    CString(char ch, int nRepeat);       // nRepeat copies of ch
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(LPCSTR psz);
    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    char GetAt(int nIndex) const { return m_pszData[nIndex]; }
    char operator[](int nIndex) const { return m_pszData[nIndex]; }
    operator LPCSTR() const { return m_pszData; }

    // The last nCount characters (all of them when nCount is larger).
    CString Right(int nCount) const;
    CString Left(int nCount) const;
    int ReverseFind(char ch) const;

    // printf-style formatting of %s, %d, %u, %x and the like (the first
    // argument of a member function is the object itself).
    void Format(LPCSTR pszFormat, ...) CSTRING_PRINTF_FORMAT(2, 3);
    void FormatV(LPCSTR pszFormat, va_list args);

    int Compare(LPCSTR psz) const;

    // Room for nMinLength characters and the terminator, to be filled in
    // place; ReleaseBuffer then takes the length (up to the first NUL when -1).
    char* GetBuffer(int nMinLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    void Assign(LPCSTR psz, int nLength);
    void Append(LPCSTR psz, int nLength);
    bool Reserve(int nLength);
    // Frees this string's buffer and takes the other's, leaving it empty.
    void TakeOver(CString& other);

    char* m_pszData;   // never null: points at s_empty while nothing is held
    int m_nLength;
    int m_nCapacity;   // 0 while m_pszData is s_empty
    static char s_empty[1];
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, LPCSTR right);
CString operator+(LPCSTR left, const CString& right);
bool operator==(const CString& left, LPCSTR right);
bool operator==(const CString& left, const CString& right);
bool operator!=(const CString& left, LPCSTR right);
bool operator!=(const CString& left, const CString& right);
