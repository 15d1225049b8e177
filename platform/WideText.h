#pragma once
// CWideText: a UTF-16 text for the file-system calls that must name files the
// ANSI code page cannot hold. It owns a NUL-terminated heap buffer and copies
// on assignment; an allocation failure leaves it empty rather than half-built.
#include <windows.h>

#include "platform/String.h"

class CWideText {
public:
    CWideText();
    CWideText(LPCWSTR psz);  // a null pointer gives an empty text
    CWideText(const CWideText& other);
    ~CWideText();
    CWideText& operator=(const CWideText& other);

    // The ANSI text in the ANSI code page's characters.
    static CWideText FromAnsi(LPCSTR psz);

    CWideText& operator+=(LPCWSTR psz);
    CWideText& operator+=(WCHAR ch);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    bool EndsWith(WCHAR ch) const { return m_nLength > 0 && m_pszData[m_nLength - 1] == ch; }
    CWideText Left(int nCount) const;
    int ReverseFind(WCHAR ch) const;
    operator LPCWSTR() const { return m_pszData; }

    // The text for the user, in the ANSI code page; a character it cannot
    // hold shows as '?', never as a look-alike that names another file.
    CString ToAnsi() const;
    // TRUE when the ANSI code page holds every character, so that the ANSI
    // text names the same file; strAnsi gets the text either way.
    BOOL ToAnsiExact(CString& strAnsi) const;

private:
    // The text in the code page, without a look-alike for what it lacks;
    // FALSE when there is no memory for it.
    BOOL ConvertToAnsi(CString& strAnsi) const;
    void Assign(LPCWSTR psz, int nLength);
    void Append(LPCWSTR psz, int nLength);

    WCHAR* m_pszData;  // never null: points at s_empty while nothing is held
    int m_nLength;
    static WCHAR s_empty[1];
};
