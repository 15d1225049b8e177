#include "app/SetupDir.h"

#include "install/SharedPaths.h"
#include "platform/Handles.h"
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

namespace {
// The longest path a module can have, in characters, with its terminator.
const DWORD kLongestModulePath = 32768;

// The module's path in full however long it is, only to name it to the user;
// empty when it cannot be read.
CStringW WholeModulePath(HINSTANCE hInstance) {
    CHeapBuffer buffer(kLongestModulePath * sizeof(WCHAR));
    WCHAR* pszPath = reinterpret_cast<WCHAR*>(buffer.Get());
    DWORD nLength = pszPath ? ::GetModuleFileNameW(hInstance, pszPath, kLongestModulePath) : 0;
    return nLength && nLength < kLongestModulePath ? CStringW(pszPath) : CStringW();
}
}  // namespace

void InitSetupDir() {
    HINSTANCE hInstance = AfxGetInstanceHandle();
    // Read only where the call filled it: a length of 0 or a cut path makes
    // no folder of it.
    WCHAR szPath[MAX_PATH];
    DWORD nLength = ::GetModuleFileNameW(hInstance, szPath, MAX_PATH);
    szPath[MAX_PATH - 1] = 0;  // older systems leave a cut path unterminated
    CStringW strFolder = SetupDirFromModulePath(szPath, nLength, MAX_PATH);
    if (!strFolder.IsEmpty()) {
        g_dwSetupDirError = AnsiFolderPath(strFolder, g_strSetupDir);
        return;
    }
    // No folder the ANSI calls can reach: a failure that names the folder
    // (or, without a backslash, the path) as far as the system tells it.
    g_dwSetupDirError = nLength >= MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : ERROR_BAD_PATHNAME;
    CStringW strWhole = WholeModulePath(hInstance);
    CStringW strWholeFolder = FolderOf(strWhole);  // the path is whole or empty
    g_strSetupDir = WideToAnsi(strWholeFolder.IsEmpty() ? strWhole : strWholeFolder);
}
