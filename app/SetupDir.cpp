#include "app/SetupDir.h"

#include "install/SetupPaths.h"
#include "platform/WinApp.h"

CWideText SetupDirFromModulePath(LPCWSTR pszPath, DWORD nLength, DWORD nBufferSize) {
    // A cut path is not the executable's folder; nothing is better than a
    // wrong folder.
    if (!pszPath || nLength == 0 || nLength >= nBufferSize)
        return CWideText();
    CWideText strPath(pszPath);
    int nSlash = strPath.ReverseFind(L'\\');
    if (nSlash < 0)
        return CWideText();
    return strPath.Left(nSlash + 1);
}

DWORD AnsiFolderPath(const CWideText& strFolder, CString& strDir) {
    if (strFolder.ToAnsiExact(strDir))
        return 0;
    // The short name is made of characters every code page holds, where the
    // volume keeps short names at all.
    WCHAR szShort[MAX_PATH];
    DWORD nShort = ::GetShortPathNameW(strFolder, szShort, MAX_PATH);
    CString strShort;
    if (nShort && nShort < MAX_PATH && CWideText(szShort).ToAnsiExact(strShort)) {
        strDir = strShort;
        return 0;
    }
    return ERROR_NO_UNICODE_TRANSLATION;
}

void InitSetupDir() {
    WCHAR szPath[MAX_PATH] = L"";
    DWORD nLength = ::GetModuleFileNameW(AfxGetInstanceHandle(), szPath, MAX_PATH);
    szPath[MAX_PATH - 1] = 0;  // older systems leave a cut path unterminated
    g_dwSetupDirError = AnsiFolderPath(SetupDirFromModulePath(szPath, nLength, MAX_PATH), g_strSetupDir);
}
