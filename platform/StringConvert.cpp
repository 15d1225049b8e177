#include "platform/StringConvert.h"

namespace {
// The text in the code page, without a look-alike for what it lacks; FALSE
// when there is no memory for it or the text is lost (strAnsi is then lost).
BOOL ConvertToAnsi(LPCWSTR psz, CStringA& strAnsi) {
    if (CStringW::IsLostText(psz)) {
        strAnsi = CStringA::LostText();
        return FALSE;
    }
    int nLength = lstrlenW(psz);
    // UTF-8 as the ANSI code page holds everything and takes no flags.
    DWORD dwFlags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // An empty text is refused with 0 bytes, the size it has.
    int nBytes = ::WideCharToMultiByte(CP_ACP, dwFlags, psz, nLength, NULL, 0, NULL, NULL);
    char* pszAnsi = strAnsi.GetBuffer(nBytes);
    if (!pszAnsi)
        return FALSE;
    ::WideCharToMultiByte(CP_ACP, dwFlags, psz, nLength, pszAnsi, nBytes, NULL, NULL);
    strAnsi.ReleaseBuffer(nBytes);
    return nBytes || !nLength;
}
}  // namespace

CStringW AnsiToWide(LPCSTR psz) {
    CStringW strWide;
    // With the terminator. A lost text asks for no room at all, and so does
    // one the code page cannot convert: the result is lost too.
    int nChars = CStringA::IsLostText(psz) ? 0 : ::MultiByteToWideChar(CP_ACP, 0, psz ? psz : "", -1, NULL, 0);
    WCHAR* pszWide = strWide.GetBuffer(nChars - 1);
    if (pszWide) {
        ::MultiByteToWideChar(CP_ACP, 0, psz ? psz : "", -1, pszWide, nChars);
        strWide.ReleaseBuffer(nChars - 1);
    }
    return strWide;
}

CStringA WideToAnsi(LPCWSTR psz) {
    CStringA strAnsi;
    ConvertToAnsi(psz, strAnsi);
    return strAnsi;
}

BOOL WideToAnsiExact(LPCWSTR psz, CStringA& strAnsi) {
    // Exact when the ANSI text reads back as the same characters.
    return ConvertToAnsi(psz, strAnsi) && AnsiToWide(strAnsi) == psz;
}
