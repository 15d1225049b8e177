#pragma once
// The file-system calls of the tree copy, by the wide-character API (every
// name is the name on disk) and within the path limits of platform/PathLimit.h.
#include <windows.h>

#include "platform/Handles.h"
#include "platform/String.h"

// What makes a folder the same folder by whatever path it is reached, links
// included: its volume and its file index there. An identity that is not
// known matches nothing, not even itself.
struct FOLDER_ID {
    bool bKnown;
    DWORD dwVolume;
    DWORD nIndexHigh;
    DWORD nIndexLow;
};

// The identity the system reports for an open folder. A file system without
// file indexes reports 0, and one whose indexes do not fit 64 bits (ReFS)
// reports all ones for a folder it cannot number: neither is known.
FOLDER_ID FolderIdFromInfo(const BY_HANDLE_FILE_INFORMATION& info);

// The folder's identity; not known when the folder cannot be opened.
FOLDER_ID GetFolderId(LPCWSTR pszFolder);

// true only when both identities are known and the same.
bool IsSameFolder(const FOLDER_ID& left, const FOLDER_ID& right);

// Creates one folder, or every folder along the path (the drive root is never
// created alone); results are not looked at.
void CreateFolder(const CStringW& strFolder);
void CreateFolderPath(const CStringW& strPath);

// Holds a target folder open while its files are copied. Without delete
// sharing nobody can rename, remove or replace the folder meanwhile, so its
// path keeps leading to the folder that was checked; a link is held as
// itself where the system opens links so. Windows also refuses to rename a
// folder above it while it is held, Wine does not. The program's own rename
// or removal of the folder needs it let go first.
class CFolderHold {
public:
    CFolderHold() : m_dwError(ERROR_INVALID_HANDLE) {}
    explicit CFolderHold(LPCWSTR pszFolder) { Hold(pszFolder); }
    CFolderHold(const CFolderHold&) = delete;
    CFolderHold& operator=(const CFolderHold&) = delete;
    // Lets go of what was held and holds the folder; returns GetError().
    DWORD Hold(LPCWSTR pszFolder);
    // Hold, for a folder inside the target tree: a link at the name leads out
    // of it, wherever its owner chose, and is let go with
    // ERROR_CANT_ACCESS_FILE. Checked once held: what was checked stays at
    // its name.
    DWORD HoldNoLink(LPCWSTR pszFolder);
    void Release() {
        m_folder.Close();
        m_dwError = ERROR_INVALID_HANDLE;
    }
    // ERROR_SUCCESS while held, otherwise the system's reason.
    DWORD GetError() const { return m_dwError; }

private:
    CFileHandle m_folder;
    DWORD m_dwError;
};

// Puts the source file at the target's name; FALSE with the code to tell the
// user as the last error (which may be 0). Whatever is killed at any moment,
// the name holds the old file or the new one whole, or nothing if nothing
// was there: the new file is copied beside it under a temporary name and
// moved into place in one step. A target that is there already stays as it
// was, attributes included, when that fails; where there was none, a name
// taken meanwhile (a link planted there included) is not replaced.
// ERROR_CANT_ACCESS_FILE for a target that is a reparse point (nothing is
// written through it), ERROR_SHARING_VIOLATION whenever another program's
// open handle keeps the old file in place.
BOOL InstallFile(LPCWSTR pszSource, const CStringW& strTarget);

// Copies the source to a name where nothing stands yet, in a folder that is
// not at its own name (install/NewFolder.h): no rename is needed, whatever
// stands there makes the copy fail rather than be written through, and a
// failed copy leaves no fragment. FALSE with the code as the last error.
BOOL CopyNewFile(LPCWSTR pszSource, LPCWSTR pszTarget);
