#include "app/SetupDir.h"

#include "install/SetupPaths.h"
#include "platform/WinApp.h"

CString SetupDirFromModulePath(LPCSTR pszPath, DWORD nLength, DWORD nBufferSize) {
    // A cut path is not the executable's folder; nothing is better than a
    // wrong folder.
    if (!pszPath || nLength == 0 || nLength >= nBufferSize)
        return CString();
    CString strPath(pszPath);
    int nSlash = strPath.ReverseFind('\\');
    if (nSlash < 0)
        return CString();
    return strPath.Left(nSlash + 1);
}

void InitSetupDir() {
    char szPath[MAX_PATH] = "";
    DWORD nLength = ::GetModuleFileNameA(AfxGetInstanceHandle(), szPath, MAX_PATH);
    szPath[MAX_PATH - 1] = 0;  // older systems leave a cut path unterminated
    g_strSetupDir = SetupDirFromModulePath(szPath, nLength, MAX_PATH);
}
