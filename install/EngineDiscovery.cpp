#include "install/EngineDiscovery.h"

#include "install/SharedPaths.h"
#include "platform/Handles.h"

const ENGINE_ENTRY g_engineTable[] = {
    {"SOFTWARE\\TAVEN\\VX2LB", "vx2lb.ini"},
    {"SOFTWARE\\TAVEN\\VX2QM7T", "vx2qm7t.ini"},
    {"SOFTWARE\\TAVEN\\VX2DN", "vx2dn.ini"},
    {NULL, NULL},
};

namespace {
const char kDirectoryValue[] = "Directory";

// Environment variables in a folder (%SystemDrive%\...) give way to their
// values. Empty when the expansion fails.
CString ExpandFolder(LPCSTR pszFolder) {
    DWORD nSize = ::ExpandEnvironmentStringsA(pszFolder, NULL, 0);
    if (!nSize)
        return CString();
    // The ANSI form wants one character more than the expanded text and its
    // terminator, and may fail where it is offered only those.
    DWORD nBuffer = nSize + 1;
    CHeapBuffer buffer(nBuffer);
    DWORD nExpanded = buffer.Get() ? ::ExpandEnvironmentStringsA(pszFolder, buffer.Get(), nBuffer) : 0;
    // A result larger than the buffer is the size a changed variable needs.
    if (nExpanded == 0 || nExpanded > nBuffer)
        return CString();
    buffer.Get()[nBuffer - 1] = 0;
    return CString(buffer.Get());
}

// The text of the registry value, up to its first NUL or, stored without
// one, all of its bytes; empty when it cannot be read.
CString ReadDirectoryValue(HKEY hKey) {
    DWORD nSize = 0;
    if (::RegQueryValueExA(hKey, kDirectoryValue, NULL, NULL, NULL, &nSize) != ERROR_SUCCESS)
        return CString();
    CHeapBuffer buffer(nSize + 1);
    DWORD dwType;  // filled by every successful read
    if (!buffer.Get() ||
        ::RegQueryValueExA(hKey, kDirectoryValue, NULL, &dwType, reinterpret_cast<BYTE*>(buffer.Get()), &nSize) !=
            ERROR_SUCCESS)
        return CString();
    buffer.Get()[nSize] = 0;
    return dwType == REG_EXPAND_SZ ? ExpandFolder(buffer.Get()) : CString(buffer.Get());
}

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

bool HasDrive(LPCSTR psz) {
    return ((psz[0] >= 'A' && psz[0] <= 'Z') || (psz[0] >= 'a' && psz[0] <= 'z')) && psz[1] == ':';
}

// The length of the drive or share a full folder lies on, without the
// backslash that ends it ("C:", "\\server\share"); 0 for any other text.
int RootLength(LPCSTR psz) {
    if (HasDrive(psz) && IsSeparator(psz[2]))
        return 2;
    if (!IsSeparator(psz[0]) || !IsSeparator(psz[1]))
        return 0;
    int nEnd = 2;
    for (int nPart = 0; nPart < 2; ++nPart) {  // the server, then the share
        while (psz[nEnd] && !IsSeparator(psz[nEnd]))
            ++nEnd;
        if (nPart == 0 && psz[nEnd])
            ++nEnd;
    }
    return nEnd;
}

// "C:\..." or "\\server\share\...": a path that names the same folder
// whatever the current folder is.
bool IsFullPath(LPCSTR psz) { return RootLength(psz) != 0; }

// The folder that strRelative names when strBase is the current folder, the
// way the system resolves it: "\x" lies on strBase's drive (or share); "D:x"
// lies in strBase when D: is its drive, else in the root of D:.
CString Resolve(const CString& strBase, const CString& strRelative) {
    LPCSTR pszRelative = strRelative;
    if (IsSeparator(pszRelative[0])) {
        int nRoot = RootLength(strBase);
        return nRoot ? JoinPath(strBase.Left(nRoot), pszRelative + 1) : strRelative;
    }
    if (HasDrive(pszRelative)) {
        LPCSTR pszBase = strBase;
        bool bSameDrive = HasDrive(pszBase) && (pszBase[0] | 0x20) == (pszRelative[0] | 0x20);
        return JoinPath(bSameDrive ? strBase : strRelative.Left(2), pszRelative + 2);
    }
    return JoinPath(strBase, pszRelative);
}

// The engine reads its INI folders from its own folder, the one that holds
// the INI file: a folder that is not a full path is taken from there, with
// its "." and ".." steps walked. A full path is used as it is written.
CString FolderBesideIni(const CString& strFolder) {
    if (IsFullPath(strFolder))
        return strFolder;
    CString strPath = Resolve(FolderOf(g_strIniPath), strFolder);
    if (!IsFullPath(strPath))
        return strPath;
    // A full path already: the current folder plays no part here.
    char szFull[MAX_PATH];
    DWORD nFull = ::GetFullPathNameA(strPath, MAX_PATH, szFull, NULL);
    return nFull && nFull < MAX_PATH ? CString(szFull) : strPath;
}

// An INI folder is taken as at most 254 characters and cut after that: the
// call is offered 255, the terminator included. With its closing backslash
// such a folder still fits a path of MAX_PATH characters.
const DWORD kIniFolderSize = 255;

BOOL GetIniDirectory(LPCSTR pszSection, CString& strTarget) {
    char szBuffer[kIniFolderSize];
    szBuffer[0] = 0;
    ::GetPrivateProfileStringA(pszSection, kDirectoryValue, "", szBuffer, kIniFolderSize, g_strIniPath);
    if (!szBuffer[0])
        return FALSE;
    CString strFolder = ExpandFolder(szBuffer);
    if (strFolder.IsEmpty())
        return FALSE;
    strTarget = FolderBesideIni(strFolder);
    AppendBackslash(strTarget);
    return TRUE;
}
}  // namespace

BOOL FindEngine(int nRow) {
    const ENGINE_ENTRY& entry = g_engineTable[nRow];
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, entry.pszRegKey, KEY_READ) != ERROR_SUCCESS)
        return FALSE;
    // The registry names the edition's folder: a folder that is not a full
    // path (an empty one included) would be taken from the current folder,
    // which is no edition's.
    CString strFolder = ReadDirectoryValue(key);
    if (!IsFullPath(strFolder))
        return FALSE;
    MakePath(strFolder, entry.pszIniFile, g_strIniPath);
    return TRUE;
}

BOOL GetActionsDir() { return GetIniDirectory("Actions", g_strActionsDir); }

BOOL GetRestrictionsDir() { return GetIniDirectory("Restrictions", g_strRestrictionsDir); }
