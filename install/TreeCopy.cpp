#include "install/TreeCopy.h"

#include "install/EngineDiscovery.h"
#include "install/InstallFlags.h"
#include "install/ProgressReport.h"
#include "install/SystemError.h"
#include "platform/FileFind.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "res/Settings.h"

namespace {
// Tells the user which file could not be copied, and why.
void ReportCopyFailure(HWND hMainWnd, const CString& strTarget, DWORD dwError) {
    char szError[300];
    FormatSystemError(dwError, szError, 300);
    CString strMessage;
    strMessage.Format("It was not possible to copy file to %s\r\n\r\nerror: %s", static_cast<LPCSTR>(strTarget),
                      szError);
    ::MessageBoxA(hMainWnd, strMessage, SETUP_MESSAGE_CAPTION, MB_OK);
}

void CopyOneFile(HWND hMainWnd, LPCSTR pszTarget, const CFileFind& finder, DWORD& flags) {
    CString strTarget;
    MakePath(pszTarget, finder.GetFileName(), strTarget);
    CString strSource = finder.GetFilePath();

    ReportProgress(hMainWnd, strTarget);
    ::SetFileAttributesA(strTarget, FILE_ATTRIBUTE_ARCHIVE);
    if (::CopyFileA(strSource, strTarget, FALSE))
        return;

    DWORD dwError = ::GetLastError();
    if (dwError == ERROR_SHARING_VIOLATION)
        flags |= SETUP_FILE_IN_USE;
    // Even a failure the system gives no code for is a failure.
    flags |= SETUP_COPY_FAILED;
    ReportCopyFailure(hMainWnd, strTarget, dwError);
}
}  // namespace

void CopyTree(LPCSTR pszTarget, LPCSTR pszSource, DWORD& flags) {
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hMainWnd = pMainWnd ? pMainWnd->m_hWnd : NULL;

    // Before listing, so that an empty source still gets its target folder.
    ::CreateDirectoryA(pszTarget, NULL);
    CreatePath(pszTarget);

    CString strPattern;
    MakePath(pszSource, "*.*", strPattern);
    CFileFind finder;
    if (!finder.FindFile(strPattern))
        return;

    BOOL bMore;
    do {
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            CString strSubTarget;
            MakePath(pszTarget, finder.GetFileName(), strSubTarget);
            strSubTarget += '\\';
            CopyTree(strSubTarget, finder.GetFilePath(), flags);
        } else {
            CopyOneFile(hMainWnd, pszTarget, finder, flags);
        }
    } while (bMore);
}

void CreatePath(LPCSTR pszPath) {
    CString strPath(pszPath);
    for (int i = 3; i < strPath.GetLength(); ++i)
        if (strPath[i] == '\\')
            ::CreateDirectoryA(strPath.Left(i), NULL);
    ::CreateDirectoryA(pszPath, NULL);
}
