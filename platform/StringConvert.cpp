#include "platform/StringConvert.h"

namespace {
// The text in the code page, without a look-alike for what it lacks; FALSE
// when there is no memory for it (strAnsi is then lost).
BOOL ConvertToAnsi(LPCWSTR psz, CStringA& strAnsi) {
    if (CStringW::IsLostText(psz)) {
        strAnsi = CStringA::LostText();
        return FALSE;
    }
    strAnsi.Empty();
    int nLength = psz ? lstrlenW(psz) : 0;
    if (!nLength)
        return TRUE;
    // UTF-8 as the ANSI code page holds everything and takes no flags.
    DWORD dwFlags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int nBytes = ::WideCharToMultiByte(CP_ACP, dwFlags, psz, nLength, NULL, 0, NULL, NULL);
    char* pszAnsi = nBytes > 0 ? strAnsi.GetBuffer(nBytes) : NULL;
    if (!pszAnsi)
        return FALSE;
    ::WideCharToMultiByte(CP_ACP, dwFlags, psz, nLength, pszAnsi, nBytes, NULL, NULL);
    strAnsi.ReleaseBuffer(nBytes);
    return TRUE;
}
}  // namespace

CStringW AnsiToWide(LPCSTR psz) {
    if (CStringA::IsLostText(psz))
        return CStringW(CStringW::LostText());
    CStringW strWide;
    int nLength = psz ? lstrlenA(psz) : 0;
    if (!nLength)
        return strWide;
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, psz, nLength, NULL, 0);
    WCHAR* pszWide = nChars > 0 ? strWide.GetBuffer(nChars) : NULL;
    if (pszWide && ::MultiByteToWideChar(CP_ACP, 0, psz, nLength, pszWide, nChars) == nChars)
        strWide.ReleaseBuffer(nChars);
    else
        strWide.ReleaseBuffer(0);
    return strWide;
}

CStringA WideToAnsi(LPCWSTR psz) {
    CStringA strAnsi;
    ConvertToAnsi(psz, strAnsi);
    return strAnsi;
}

BOOL WideToAnsiExact(LPCWSTR psz, CStringA& strAnsi) {
    if (!ConvertToAnsi(psz, strAnsi))
        return FALSE;
    // Exact when the ANSI text reads back as the same characters.
    return AnsiToWide(strAnsi) == (psz ? psz : L"");
}
