#include "app/SetupDir.h"

#include "install/SetupPaths.h"
#include "platform/Path.h"
#include "platform/StringConvert.h"
#include "platform/WinApp.h"

CStringW SetupDirFromModulePath(LPCWSTR pszPath, DWORD nLength, DWORD nBufferSize) {
    // A cut path is not the executable's folder; nothing is better than a
    // wrong folder.
    if (!pszPath || nLength == 0 || nLength >= nBufferSize)
        return CStringW();
    return FolderOf<WCHAR>(pszPath);
}

DWORD AnsiFolderPath(const CStringW& strFolder, CString& strDir) {
    if (WideToAnsiExact(strFolder, strDir))
        return 0;
    // The short name is made of characters every code page holds, where the
    // volume keeps short names at all.
    WCHAR szShort[MAX_PATH];
    DWORD nShort = ::GetShortPathNameW(strFolder, szShort, MAX_PATH);
    CString strShort;
    if (nShort && nShort < MAX_PATH && WideToAnsiExact(szShort, strShort)) {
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
