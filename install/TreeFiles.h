#pragma once
// The file-system calls of the tree copy, by the wide-character API (every
// name is the name on disk) and within the path limits of platform/PathLimit.h.
#include <windows.h>

// What makes a folder the same folder by whatever path it is reached, links
// included: its volume and its file index there.
struct FOLDER_ID {
    DWORD dwVolume;
    DWORD nIndexHigh;
    DWORD nIndexLow;
};

bool operator==(const FOLDER_ID& left, const FOLDER_ID& right);

// FALSE when the folder cannot be opened.
BOOL GetFolderId(LPCWSTR pszFolder, FOLDER_ID& id);

// Creates one folder, or every folder along the path (the drive root is never
// created alone); results are not looked at.
void CreateFolder(LPCWSTR pszFolder);
void CreateFolderPath(LPCWSTR pszFolder);

// What is at a target file's place before it is copied: bAbsent only when the
// system says there is nothing; nSize is the size of a file found there.
struct TARGET_STATE {
    bool bAbsent;
    bool bSizeKnown;
    ULONGLONG nSize;
};
TARGET_STATE ProbeTarget(LPCWSTR pszTarget);

// The cluster size of the volume that holds the path; 1 where the system
// does not tell it.
ULONGLONG ClusterSize(LPCWSTR pszPath);

// The size rounded up to a whole number of clusters.
ULONGLONG WholeClusters(ULONGLONG nBytes, ULONGLONG nCluster);

// FALSE when the target's volume is known to lack the room for a file of
// nNewSize bytes in place of one of nOldSize bytes, in whole clusters.
BOOL HasRoomToReplace(LPCWSTR pszTarget, ULONGLONG nNewSize, ULONGLONG nOldSize, ULONGLONG nCluster);
