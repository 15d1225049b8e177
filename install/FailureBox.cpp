#include "install/FailureBox.h"

#include "install/InstallFlags.h"
#include "install/SystemError.h"
#include "platform/String.h"
#include "res/Settings.h"

void ReportFailure(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, DWORD dwError, DWORD& flags) {
    flags |= SETUP_COPY_FAILED;
    char szError[300];
    FormatSystemError(dwError, szError, 300);
    CString strMessage;
    strMessage.Format(pszFormat, pszPath, szError);
    ::MessageBoxA(hMainWnd, strMessage, SETUP_MESSAGE_CAPTION, MB_OK);
}
