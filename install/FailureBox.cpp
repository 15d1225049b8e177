#include "install/FailureBox.h"

#include "install/InstallFlags.h"
#include "install/SystemError.h"
#include "platform/HeldKeyFilter.h"
#include "platform/String.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "res/Settings.h"

namespace {
// The box for both forms: a format with one path and the system's text for
// the code or, with a second path, with two. A format takes what it names;
// the text for the code after a single path is its second argument, and the
// third then goes unread.
void FlagAndShow(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, LPCSTR pszSecondPath, DWORD dwError,
                 DWORD& flags) {
    CString strError = FormatSystemError(dwError);
    LPCSTR pszError = strError;
    CString strMessage;
    strMessage.Format(pszFormat, pszPath, pszSecondPath ? pszSecondPath : pszError, pszError);
    flags |= SETUP_COPY_FAILED;
    // The key that started the pass may still be held: its repeats must not
    // close the box before anyone could read it.
    CHeldKeyFilter onePress;
    ::MessageBoxA(hMainWnd, strMessage, SETUP_MESSAGE_CAPTION, MB_OK);
}
}  // namespace

HWND MainWindow() {
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd ? pMainWnd->m_hWnd : NULL;
}

void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, DWORD dwError, DWORD& flags) {
    FlagAndShow(hMainWnd, pszFormat, pszPath, NULL, dwError, flags);
}

void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, LPCSTR pszSecondPath, DWORD dwError,
                           DWORD& flags) {
    FlagAndShow(hMainWnd, pszFormat, pszPath, pszSecondPath, dwError, flags);
}
