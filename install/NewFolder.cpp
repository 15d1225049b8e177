#include "install/NewFolder.h"

#include "install/OwnTempFiles.h"
#include "platform/Path.h"
#include "platform/PathLimit.h"

namespace {
BOOL CreateNewFolder(LPCWSTR, LPCWSTR pszFolder) { return ::CreateDirectoryW(pszFolder, NULL); }
}  // namespace

CNewFolder::CNewFolder(const CStringW& strFolder) : m_strFolder(strFolder) {
    // Both names must be folders Windows lets the program create.
    CStringW strTemp;
    if (!FitsPathLimit(strFolder, kFolderLimit) ||
        !MakeAtOwnTempName(FolderOf(strFolder), kFolderLimit, CreateNewFolder, NULL, strTemp))
        return;
    if (m_hold.HoldNoLink(strTemp) == ERROR_SUCCESS)
        m_strTemp = strTemp;
}

CStringW CNewFolder::WrittenPath(const CStringW& strPath) const {
    return m_strTemp + strPath.Right(strPath.GetLength() - m_strFolder.GetLength());
}

DWORD CNewFolder::TakeName() {
    CStringW strTemp = m_strTemp;
    m_strTemp.Empty();
    m_hold.Release();
    // Without replacing: a name taken meanwhile, by a folder, a file or a
    // link, makes it fail.
    if (!::MoveFileExW(strTemp, m_strFolder, MOVEFILE_WRITE_THROUGH)) {
        DWORD dwError = ::GetLastError();
        RemoveOwnFolder(strTemp);
        return dwError;
    }
    // What stands at the name now is held and looked at as any target folder
    // that was there already.
    return m_hold.HoldNoLink(m_strFolder);
}
