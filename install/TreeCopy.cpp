#include "install/TreeCopy.h"

#include "install/FailureBox.h"
#include "install/InstallFlags.h"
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
    CTreeCopy(HWND hMainWnd, DWORD& flags) : m_hMainWnd(hMainWnd), m_flags(flags) {}
    void Copy(const CStringW& strTarget, const CStringW& strSource);

private:
    bool IsHeldOrAbsent(const CFolderHold& hold, const CStringW& strFolder);
    void CopyFolder(const CStringW& strTarget, const CStringW& strSource, const COPY_LEVEL& level);
    void CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level);
    void CopyOneFile(const CStringW& strTargetFile, const CStringW& strSourceFile, ULONGLONG nBytes);
    static bool IsBeingCopied(const FOLDER_ID& id, const COPY_LEVEL& level);
    void Report(LPCSTR pszFormat, const CStringW& strPath, DWORD dwError);

    HWND m_hMainWnd;
    DWORD& m_flags;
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
    // What a killed pass left here goes before this pass copies into it.
    RemoveLeftoverTempFiles(strTarget);
    CFileFind finder;
    if (finder.FindFile(JoinPath(strSource, L"*.*"))) {
        BOOL bMore;
        do {
            bMore = finder.FindNextFile();
            if (!finder.IsDots())
                CopyEntry(strTarget, finder, level);
        } while (bMore);
    } else if (finder.GetListingError() == ERROR_FILE_NOT_FOUND) {
        return;  // nothing matched: nothing to copy, nothing hidden
    }
    // A folder that cannot be read, or a listing cut short, hides what it
    // did not list.
    if (finder.GetListingError() != ERROR_NO_MORE_FILES)
        Report(SETUP_TEXT_READ_FAILED, strSource, finder.GetListingError());
}

void CTreeCopy::CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level) {
    // The entry's name in the target folder, a file's or a sub-folder's.
    CStringW strSubTarget = JoinPath(strTarget, finder.GetFileName());
    CStringW strSource = finder.GetFilePath();
    if (!finder.IsDirectory()) {
        CopyOneFile(strSubTarget, strSource, finder.GetLength());
        return;
    }
    COPY_LEVEL sub = {GetFolderId(strSource), &level};
    // A link back up the tree, or the target inside the source: everything in
    // it is copied already or is the copy itself, so nothing is hidden.
    if (IsBeingCopied(sub.id, level))
        return;
    // Before listing, so that an empty folder is recreated too.
    CreateFolder(strSubTarget);
    CFolderHold hold(strSubTarget);
    if (!IsHeldOrAbsent(hold, strSubTarget))
        return;
    // A link in the target tree leads out of it, wherever its owner chose.
    // Checked once held: what was checked stays at its name.
    if (IsReparsePoint(strSubTarget)) {
        Report(SETUP_TEXT_FOLDER_FAILED, strSubTarget, ERROR_CANT_ACCESS_FILE);
        return;
    }
    AppendBackslash(strSubTarget);
    CopyFolder(strSubTarget, strSource, sub);
}

void CTreeCopy::CopyOneFile(const CStringW& strTargetFile, const CStringW& strSourceFile, ULONGLONG nBytes) {
    CString strShown = WideToAnsi(strTargetFile);
    ReportProgress(m_hMainWnd, strShown, nBytes);
    if (InstallFile(strSourceFile, strTargetFile))
        return;
    DWORD dwError = ::GetLastError();
    if (dwError == ERROR_SHARING_VIOLATION)
        m_flags |= SETUP_FILE_IN_USE;
    // Even a failure the system gives no code for is a failure.
    FlagFailureAndShowBox(m_hMainWnd, SETUP_TEXT_COPY_FAILED, strShown, dwError, m_flags);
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
