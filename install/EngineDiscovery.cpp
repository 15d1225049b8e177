#include "install/EngineDiscovery.h"

#include "install/SetupPaths.h"
#include "platform/Handles.h"

const ENGINE_ENTRY g_engineTable[] = {
    {"SOFTWARE\\TAVEN\\VX2LB", "vx2lb.ini"},
    {"SOFTWARE\\TAVEN\\VX2QM7T", "vx2qm7t.ini"},
    {"SOFTWARE\\TAVEN\\VX2DN", "vx2dn.ini"},
    {NULL, NULL},
};

namespace {
const char kDirectoryValue[] = "Directory";

// A folder stored as REG_EXPAND_SZ names environment variables
// (%SystemDrive%\...): their values stand in its place. Empty when the
// expansion fails.
CString ExpandFolder(LPCSTR pszFolder) {
    DWORD nSize = ::ExpandEnvironmentStringsA(pszFolder, NULL, 0);
    if (!nSize)
        return CString();
    CHeapBuffer buffer(nSize);
    DWORD nExpanded = buffer.Get() ? ::ExpandEnvironmentStringsA(pszFolder, buffer.Get(), nSize) : 0;
    if (!nExpanded || nExpanded > nSize)
        return CString();
    return CString(buffer.Get());
}

// The text of the registry value, up to its first NUL or, stored without
// one, all of its bytes; empty when it cannot be read.
CString ReadDirectoryValue(HKEY hKey) {
    DWORD nSize = 0;
    if (::RegQueryValueExA(hKey, kDirectoryValue, NULL, NULL, NULL, &nSize) != ERROR_SUCCESS)
        return CString();
    CHeapBuffer buffer(nSize + 1);
    if (!buffer.Get())
        return CString();
    buffer.Get()[0] = 0;
    DWORD dwType = REG_NONE;
    if (::RegQueryValueExA(hKey, kDirectoryValue, NULL, &dwType, reinterpret_cast<BYTE*>(buffer.Get()), &nSize) !=
        ERROR_SUCCESS)
        return CString();
    buffer.Get()[nSize] = 0;
    return dwType == REG_EXPAND_SZ ? ExpandFolder(buffer.Get()) : CString(buffer.Get());
}

BOOL GetIniDirectory(LPCSTR pszSection, CString& strTarget) {
    char szBuffer[256];
    szBuffer[0] = 0;
    ::GetPrivateProfileStringA(pszSection, kDirectoryValue, "", szBuffer, 255, g_strIniPath);
    if (!szBuffer[0])
        return FALSE;
    strTarget = szBuffer;
    AppendBackslash(strTarget);
    return TRUE;
}
}  // namespace

BOOL FindEngine(int nRow) {
    const ENGINE_ENTRY& entry = g_engineTable[nRow];
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, entry.pszRegKey, KEY_READ) != ERROR_SUCCESS)
        return FALSE;
    CString strFolder = ReadDirectoryValue(key);
    if (strFolder.IsEmpty())
        return FALSE;
    MakePath(strFolder, entry.pszIniFile, g_strIniPath);
    return TRUE;
}

BOOL GetActionsDir() { return GetIniDirectory("Actions", g_strActionsDir); }

BOOL GetRestrictionsDir() { return GetIniDirectory("Restrictions", g_strRestrictionsDir); }
