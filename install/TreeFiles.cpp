#include "install/TreeFiles.h"

#include "platform/Handles.h"
#include "platform/Path.h"
#include "platform/PathLimit.h"

bool operator==(const FOLDER_ID& left, const FOLDER_ID& right) {
    return left.dwVolume == right.dwVolume && left.nIndexHigh == right.nIndexHigh &&
           left.nIndexLow == right.nIndexLow;
}

BOOL GetFolderId(LPCWSTR pszFolder, FOLDER_ID& id) {
    if (!FitsPathLimit(pszFolder))
        return FALSE;
    // Backup semantics: the only way to open a folder itself.
    CFileHandle folder(::CreateFileW(pszFolder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.IsValid() || !::GetFileInformationByHandle(folder.Get(), &info))
        return FALSE;
    id.dwVolume = info.dwVolumeSerialNumber;
    id.nIndexHigh = info.nFileIndexHigh;
    id.nIndexLow = info.nFileIndexLow;
    return TRUE;
}

void CreateFolder(LPCWSTR pszFolder) {
    if (FitsPathLimit(pszFolder, kFolderLimit))
        ::CreateDirectoryW(pszFolder, NULL);
}

void CreateFolderPath(LPCWSTR pszFolder) {
    CStringW strPath(pszFolder);
    for (int i = 3; i < strPath.GetLength(); ++i)
        if (pszFolder[i] == L'\\')
            CreateFolder(strPath.Left(i));
    CreateFolder(pszFolder);
}

TARGET_STATE ProbeTarget(LPCWSTR pszTarget) {
    TARGET_STATE state = {false, false, 0};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (FitsPathLimit(pszTarget) && ::GetFileAttributesExW(pszTarget, GetFileExInfoStandard, &data)) {
        state.bSizeKnown = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        state.nSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return state;
    }
    DWORD dwError = ::GetLastError();
    state.bAbsent = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
    return state;
}

// The remainder is taken bit by bit: a 64-bit division would bring the
// compiler's division helpers, each larger than this, into the program.
ULONGLONG WholeClusters(ULONGLONG nBytes, ULONGLONG nCluster) {
    ULONGLONG nRoundedUp = nBytes + nCluster - 1;
    ULONGLONG nRemainder = 0;
    // Before the last bit the remainder has at most 63 bits: the shift never
    // loses one, whatever the cluster size.
    for (int nBit = 63; nBit >= 0; --nBit) {
        nRemainder = (nRemainder << 1) | ((nRoundedUp >> nBit) & 1);
        if (nRemainder >= nCluster)
            nRemainder -= nCluster;
    }
    return nRoundedUp - nRemainder;
}

ULONGLONG ClusterSize(LPCWSTR pszPath) {
    WCHAR szRoot[MAX_PATH];
    DWORD nSectorsPerCluster = 0, nBytesPerSector = 0, nFree = 0, nTotal = 0;
    if (!::GetVolumePathNameW(pszPath, szRoot, MAX_PATH) ||
        !::GetDiskFreeSpaceW(szRoot, &nSectorsPerCluster, &nBytesPerSector, &nFree, &nTotal) ||
        !nSectorsPerCluster || !nBytesPerSector)
        return 1;
    return static_cast<ULONGLONG>(nSectorsPerCluster) * nBytesPerSector;
}

BOOL HasRoomToReplace(LPCWSTR pszTarget, ULONGLONG nNewSize, ULONGLONG nOldSize, ULONGLONG nCluster) {
    if (!nCluster)
        nCluster = 1;
    // Overwriting truncates the old file first: its clusters are free again
    // before the new one is written, so a file no larger always fits (and the
    // volume need not be asked, file after file, on a reinstall).
    ULONGLONG nOldClusters = WholeClusters(nOldSize, nCluster);
    ULONGLONG nNewClusters = WholeClusters(nNewSize, nCluster);
    if (nNewClusters <= nOldClusters)
        return TRUE;
    CStringW strFolder = FolderOf<WCHAR>(pszTarget);
    ULARGE_INTEGER nAvailable, nTotal, nFree;
    // A volume that does not tell its free space is given the benefit of the
    // doubt: the copy itself then finds out.
    if (!::GetDiskFreeSpaceExW(strFolder, &nAvailable, &nTotal, &nFree))
        return TRUE;
    return nNewClusters <= nAvailable.QuadPart + nOldClusters;
}
