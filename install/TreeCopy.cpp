#include "install/TreeCopy.h"

#include "install/FailureBox.h"
#include "install/InstallFlags.h"
#include "install/NewFolder.h"
#include "install/OwnTempFiles.h"
#include "install/ProgressReport.h"
#include "install/TreeFiles.h"
#include "platform/FileFind.h"
#include "platform/Path.h"
#include "platform/PathLimit.h"
#include "platform/StringConvert.h"

namespace {
// A folder on the way down from the top of the tree. The chain of them,
// headed by the target folder, tells a folder that is already being copied
// (a link back up) or that is the copy itself (the target inside the source).
struct COPY_LEVEL {
    FOLDER_ID id;
    const COPY_LEVEL* pParent;
};

// One copy of a tree into a target folder. It works on its own copies of the
// folder paths, so nothing that happens while a report or a box is shown can
// change where it writes.
class CTreeCopy {
public:
    CTreeCopy(HWND hMainWnd, DWORD& flags) : m_hMainWnd(hMainWnd), m_flags(flags), m_pNewFolder(NULL) {}
    void Copy(const CStringW& strTarget, const CStringW& strSource);

private:
    bool IsHeldOrAbsent(const CFolderHold& hold, const CStringW& strFolder);
    void CopyFolder(const CStringW& strTarget, const CStringW& strSource, const COPY_LEVEL& level);
    bool CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level);
    void CopyNewFolder(const CStringW& strFolder, const CStringW& strSource, const COPY_LEVEL& level);
    void CopyFolderInPlace(const CStringW& strFolder, const CStringW& strSource, const COPY_LEVEL& level);
    bool GiveNewFolderItsName();
    bool CopyOneFile(const CStringW& strTargetFile, const CStringW& strSourceFile, ULONGLONG nBytes);
    static bool IsBeingCopied(const FOLDER_ID& id, const COPY_LEVEL& level);
    void Report(LPCSTR pszFormat, const CStringW& strPath, DWORD dwError);

    HWND m_hMainWnd;
    DWORD& m_flags;
    // The new folder whose own entries are being copied while it is still
    // under its temporary name; NULL everywhere else.
    CNewFolder* m_pNewFolder;
};

void CTreeCopy::Copy(const CStringW& strTarget, const CStringW& strSource) {
    COPY_LEVEL target = {GetFolderId(strTarget), NULL};
    COPY_LEVEL top = {GetFolderId(strSource), &target};
    // A target that is the source itself already holds every file.
    if (IsBeingCopied(top.id, target))
        return;
    CFolderHold hold(strTarget);
    if (IsHeldOrAbsent(hold, strTarget))
        CopyFolder(strTarget, strSource, top);
}

// A target folder that is there but cannot be held could be swapped while
// its files are copied: nothing is copied into it. One that is not there, or
// not within the path limit, takes no file either, and each of its files
// tells the user so.
bool CTreeCopy::IsHeldOrAbsent(const CFolderHold& hold, const CStringW& strFolder) {
    DWORD dwError = hold.GetError();
    if (dwError == ERROR_SUCCESS || dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ||
        dwError == ERROR_FILENAME_EXCED_RANGE)
        return true;
    Report(SETUP_TEXT_FOLDER_FAILED, strFolder, dwError);
    return false;
}

// strTarget is held by the caller until this returns.
void CTreeCopy::CopyFolder(const CStringW& strTarget, const CStringW& strSource, const COPY_LEVEL& level) {
    // What a killed pass left here goes before this pass copies into it; a
    // folder being built is new.
    if (!m_pNewFolder)
        RemoveLeftoverTempFiles(strTarget);
    CFileFind finder;
    if (finder.FindFile(JoinPath(strSource, L"*.*"))) {
        BOOL bMore;
        do {
            bMore = finder.FindNextFile();
            if (!finder.IsDots() && !CopyEntry(strTarget, finder, level))
                return;  // the folder could not take its name: it got its box
        } while (bMore);
    } else if (finder.GetListingError() == ERROR_FILE_NOT_FOUND) {
        return;  // nothing matched: nothing to copy, nothing hidden
    }
    // A folder that cannot be read, or a listing cut short, hides what it
    // did not list.
    if (finder.GetListingError() != ERROR_NO_MORE_FILES)
        Report(SETUP_TEXT_READ_FAILED, strSource, finder.GetListingError());
}

// false when nothing more can go into the folder being copied.
bool CTreeCopy::CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level) {
    // The entry's name in the target folder, a file's or a sub-folder's.
    CStringW strSubTarget = JoinPath(strTarget, finder.GetFileName());
    CStringW strSource = finder.GetFilePath();
    if (!finder.IsDirectory())
        return CopyOneFile(strSubTarget, strSource, finder.GetLength());
    COPY_LEVEL sub = {GetFolderId(strSource), &level};
    // A link back up the tree, or the target inside the source: everything in
    // it is copied already or is the copy itself, so nothing is hidden.
    if (IsBeingCopied(sub.id, level))
        return true;
    // A sub-folder goes into a folder that has its name already.
    if (m_pNewFolder && !GiveNewFolderItsName())
        return false;
    if (::GetFileAttributesW(strSubTarget) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        CopyNewFolder(strSubTarget, strSource, sub);
    else
        CopyFolderInPlace(strSubTarget, strSource, sub);
    return true;
}

void CTreeCopy::CopyNewFolder(const CStringW& strFolder, const CStringW& strSource, const COPY_LEVEL& level) {
    CNewFolder folder(strFolder);
    if (!folder.IsBuilding()) {
        CopyFolderInPlace(strFolder, strSource, level);
        return;
    }
    m_pNewFolder = &folder;
    CopyFolder(strFolder, strSource, level);
    // Unless something in it needed its name earlier.
    if (m_pNewFolder)
        GiveNewFolderItsName();
}

// Into the folder at its own name, made there if it is not there.
void CTreeCopy::CopyFolderInPlace(const CStringW& strFolder, const CStringW& strSource, const COPY_LEVEL& level) {
    // Before listing, so that an empty folder is recreated too.
    CreateFolder(strFolder);
    CFolderHold hold;
    hold.HoldNoLink(strFolder);
    if (IsHeldOrAbsent(hold, strFolder))
        CopyFolder(strFolder, strSource, level);
}

// From here on the new folder's entries go in at its own name; false, after
// the folder's box, when it could not take it.
bool CTreeCopy::GiveNewFolderItsName() {
    CNewFolder* pFolder = m_pNewFolder;
    m_pNewFolder = NULL;
    DWORD dwError = pFolder->TakeName();
    if (dwError == ERROR_SUCCESS)
        return true;
    Report(SETUP_TEXT_FOLDER_FAILED, pFolder->GetPath(), dwError);
    return false;
}

// false when the new folder the file is in could not take its name.
bool CTreeCopy::CopyOneFile(const CStringW& strTargetFile, const CStringW& strSourceFile, ULONGLONG nBytes) {
    CStringW strWritten;
    if (m_pNewFolder) {
        strWritten = m_pNewFolder->WrittenPath(strTargetFile);
        // A path too long for the temporary name needs the folder at its own.
        if (!FitsPathLimit(strWritten) && !GiveNewFolderItsName())
            return false;
    }
    CString strShown = WideToAnsi(strTargetFile);
    ReportProgress(m_hMainWnd, strShown, nBytes);
    BOOL bCopied = m_pNewFolder ? CopyNewFile(strSourceFile, strWritten) : InstallFile(strSourceFile, strTargetFile);
    if (bCopied)
        return true;
    DWORD dwError = ::GetLastError();
    if (dwError == ERROR_SHARING_VIOLATION)
        m_flags |= SETUP_FILE_IN_USE;
    // Even a failure the system gives no code for is a failure.
    FlagFailureAndShowBox(m_hMainWnd, SETUP_TEXT_COPY_FAILED, strShown, dwError, m_flags);
    return true;
}

bool CTreeCopy::IsBeingCopied(const FOLDER_ID& id, const COPY_LEVEL& level) {
    for (const COPY_LEVEL* pLevel = &level; pLevel; pLevel = pLevel->pParent)
        if (IsSameFolder(id, pLevel->id))
            return true;
    return false;
}

void CTreeCopy::Report(LPCSTR pszFormat, const CStringW& strPath, DWORD dwError) {
    FlagFailureAndShowBox(m_hMainWnd, pszFormat, WideToAnsi(strPath), dwError, m_flags);
}
}  // namespace

void CopyTree(LPCSTR pszTarget, LPCSTR pszSource, DWORD& flags) {
    CStringW strTarget = AnsiToWide(pszTarget);
    // Before listing, so that an empty source still gets its target folder.
    CreateFolderPath(strTarget);
    CTreeCopy copy(MainWindow(), flags);
    copy.Copy(strTarget, AnsiToWide(pszSource));
}

void CreatePath(LPCSTR pszPath) { CreateFolderPath(AnsiToWide(pszPath)); }
