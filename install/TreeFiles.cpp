#include "install/TreeFiles.h"

#include "install/OwnTempFiles.h"
#include "platform/Handles.h"
#include "platform/PathLimit.h"
#include "platform/Path.h"

// "C:\" is three characters: the first backslash that ends a folder worth
// creating on its own comes after the drive root.
const int kDriveRootLength = 3;

// The identity of a folder that could not be asked.
const FOLDER_ID kUnknownFolder = {false, 0, 0, 0};

FOLDER_ID FolderIdFromInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    FOLDER_ID id = {false, info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    bool bNone = info.nFileIndexHigh == 0 && info.nFileIndexLow == 0;
    bool bTooWide = info.nFileIndexHigh == 0xFFFFFFFF && info.nFileIndexLow == 0xFFFFFFFF;
    id.bKnown = !bNone && !bTooWide;
    return id;
}

FOLDER_ID GetFolderId(LPCWSTR pszFolder) {
    if (!FitsPathLimit(pszFolder))
        return kUnknownFolder;
    // Backup semantics: the only way to open a folder itself.
    CFileHandle folder(::CreateFileW(pszFolder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.IsValid() || !::GetFileInformationByHandle(folder.Get(), &info))
        return kUnknownFolder;
    return FolderIdFromInfo(info);
}

bool IsSameFolder(const FOLDER_ID& left, const FOLDER_ID& right) {
    return left.bKnown && right.bKnown && left.dwVolume == right.dwVolume && left.nIndexHigh == right.nIndexHigh &&
           left.nIndexLow == right.nIndexLow;
}

namespace {
// TRUE when a junction or a symbolic link stands at the path itself: whatever
// is written there would land wherever it points.
BOOL IsReparsePoint(LPCWSTR pszPath) {
    // The attributes of the name itself: the system does not follow a link
    // to answer this.
    DWORD dwAttributes = ::GetFileAttributesW(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Creates the folder named by the first nLength characters of the path. The
// limit is the folder's path: the backslash that ends a folder path here is
// not part of it.
void CreateFolderOfLength(const CStringW& strPath, int nLength) {
    if (nLength > kDriveRootLength && strPath[nLength - 1] == L'\\')
        --nLength;
    if (nLength <= kFolderLimit)
        ::CreateDirectoryW(strPath.Left(nLength), NULL);
}
}  // namespace

void CreateFolder(const CStringW& strFolder) { CreateFolderOfLength(strFolder, strFolder.GetLength()); }

void CreateFolderPath(const CStringW& strPath) {
    for (int i = kDriveRootLength; i < strPath.GetLength(); ++i)
        if (strPath[i] == L'\\')
            CreateFolderOfLength(strPath, i);
    CreateFolderOfLength(strPath, strPath.GetLength());
}

// Asked to list the folder: a handle that may only read its attributes takes
// no part in sharing, on Windows as under Wine.
DWORD CFolderHold::Hold(LPCWSTR pszFolder) {
    Release();
    HANDLE hFolder = FitsPathLimit(pszFolder) ? ::CreateFileW(pszFolder, FILE_LIST_DIRECTORY,
                                                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                                              NULL)
                                              : INVALID_HANDLE_VALUE;
    m_dwError = hFolder != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : ::GetLastError();
    m_folder.Attach(hFolder);
    return m_dwError;
}

DWORD CFolderHold::HoldNoLink(LPCWSTR pszFolder) {
    if (Hold(pszFolder) == ERROR_SUCCESS && IsReparsePoint(pszFolder)) {
        Release();
        m_dwError = ERROR_CANT_ACCESS_FILE;
    }
    return m_dwError;
}

namespace {
// FALSE with dwError as the last error, for the caller to read.
BOOL Fail(DWORD dwError) {
    ::SetLastError(dwError);
    return FALSE;
}

// Copies to a name that must not exist yet: whatever stands there makes the
// copy fail rather than be written through. What a failed copy leaves is
// only a fragment.
BOOL CopyToNewName(LPCWSTR pszSource, LPCWSTR pszTarget) {
    if (::CopyFileW(pszSource, pszTarget, TRUE))
        return TRUE;
    DWORD dwError = ::GetLastError();
    if (!IsNameTaken(dwError))
        RemoveOwnFile(pszTarget);
    return Fail(dwError);
}

// Copies the source beside the target under a temporary name of the
// program's own.
BOOL CopyBeside(LPCWSTR pszSource, const CStringW& strTarget, CStringW& strTemp) {
    return MakeAtOwnTempName(FolderOf(strTarget), kPathLimit, CopyToNewName, pszSource, strTemp);
}

// TRUE when another program holds the file open in a way that keeps it from
// being replaced. The replacing call may say only "access denied" then; the
// user is to hear that the file is in use.
BOOL IsHeldOpen(LPCWSTR pszTarget) {
    CFileHandle file(::CreateFileW(pszTarget, GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, NULL));
    return !file.IsValid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// One rename, on the disk before it returns. Without bReplace a name that
// was taken meanwhile, by a file or a link, makes it fail.
BOOL MoveInPlace(LPCWSTR pszTemp, LPCWSTR pszTarget, bool bReplace) {
    return ::MoveFileExW(pszTemp, pszTarget, MOVEFILE_WRITE_THROUGH | (bReplace ? MOVEFILE_REPLACE_EXISTING : 0));
}

// A second try at replacing a file that the first try did not replace, for
// the reason in dwError: TRUE once replaced, otherwise dwError is the code to
// tell the user.
BOOL RetryReplace(LPCWSTR pszTemp, const CStringW& strTarget, DWORD dwOldAttributes, DWORD& dwError) {
    // Windows refuses to replace a protected file: its protection is lifted
    // for a second try and put back if the file stays. Where the first try
    // works (Wine), nothing is reset at all, not even through a link to a
    // file, which Wine shows as a plain file. A folder in the file's place is
    // not the program's to change.
    const DWORD dwProtective = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    bool bReset = dwError == ERROR_ACCESS_DENIED && (dwOldAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                  (dwOldAttributes & dwProtective) != 0;
    if (bReset) {
        ::SetFileAttributesW(strTarget, FILE_ATTRIBUTE_ARCHIVE);
        if (MoveInPlace(pszTemp, strTarget, true))
            return TRUE;
        dwError = ::GetLastError();
    }
    if (IsHeldOpen(strTarget))
        dwError = ERROR_SHARING_VIOLATION;
    if (bReset)
        ::SetFileAttributesW(strTarget, dwOldAttributes);
    return FALSE;
}

// The new file is complete beside the target before it takes the target's
// name; the old file, if any (dwOldAttributes not INVALID_FILE_ATTRIBUTES),
// is not touched until then.
BOOL CopyIntoPlace(LPCWSTR pszSource, const CStringW& strTarget, DWORD dwOldAttributes) {
    bool bReplace = dwOldAttributes != INVALID_FILE_ATTRIBUTES;
    CStringW strTemp;
    if (!CopyBeside(pszSource, strTarget, strTemp))
        return FALSE;
    if (MoveInPlace(strTemp, strTarget, bReplace))
        return TRUE;
    DWORD dwError = ::GetLastError();
    if (bReplace && RetryReplace(strTemp, strTarget, dwOldAttributes, dwError))
        return TRUE;
    RemoveOwnFile(strTemp);
    return Fail(dwError);
}
}  // namespace

BOOL CopyNewFile(LPCWSTR pszSource, LPCWSTR pszTarget) {
    return FitsPathLimit(pszSource) && FitsPathLimit(pszTarget) && CopyToNewName(pszSource, pszTarget);
}

BOOL InstallFile(LPCWSTR pszSource, const CStringW& strTarget) {
    if (!FitsPathLimit(pszSource) || !FitsPathLimit(strTarget))
        return FALSE;
    DWORD dwAttributes = ::GetFileAttributesW(strTarget);
    // Where nothing is, a new file goes. A folder that is not there takes no
    // file, and any other reason is the system's, still the last error.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Fail(ERROR_CANT_ACCESS_FILE);
    return CopyIntoPlace(pszSource, strTarget, dwAttributes);
}
