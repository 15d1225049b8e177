#include "install/FailureBox.h"

#include "install/InstallFlags.h"
#include "install/SystemError.h"
#include "platform/String.h"
#include "res/Settings.h"

namespace {
// Room for a system text of a few lines and its " (0x...)" suffix; a longer
// text is cut there, the suffix kept.
const int kErrorTextSize = 300;

void FlagAndShow(HWND hMainWnd, const CString& strMessage, DWORD& flags) {
    flags |= SETUP_COPY_FAILED;
    ::MessageBoxA(hMainWnd, strMessage, SETUP_MESSAGE_CAPTION, MB_OK);
}
}  // namespace

void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, DWORD dwError, DWORD& flags) {
    char szError[kErrorTextSize];
    FormatSystemError(dwError, szError, kErrorTextSize);
    CString strMessage;
    strMessage.Format(pszFormat, pszPath, szError);
    FlagAndShow(hMainWnd, strMessage, flags);
}

void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, LPCSTR pszSecondPath, DWORD dwError,
                           DWORD& flags) {
    char szError[kErrorTextSize];
    FormatSystemError(dwError, szError, kErrorTextSize);
    CString strMessage;
    strMessage.Format(pszFormat, pszPath, pszSecondPath, szError);
    FlagAndShow(hMainWnd, strMessage, flags);
}
