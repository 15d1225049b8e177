#include "install/TreeCopy.h"

#include "install/FailureBox.h"
#include "install/InstallFlags.h"
#include "install/ProgressReport.h"
#include "install/TreeFiles.h"
#include "platform/FileFind.h"
#include "platform/Path.h"
#include "platform/PathLimit.h"
#include "platform/StringConvert.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"

namespace {
// A source folder on the way down from the top of the tree. The chain of
// them tells a folder that is already being copied (a link back up).
struct COPY_LEVEL {
    FOLDER_ID id;
    bool bKnown;
    const COPY_LEVEL* pParent;
};

// One copy of a tree into a target folder. It works on its own copies of the
// folder paths, so nothing that happens while a report or a box is shown can
// change where it writes.
class CTreeCopy {
public:
    CTreeCopy(HWND hMainWnd, DWORD& flags)
        : m_hMainWnd(hMainWnd), m_flags(flags), m_targetId(), m_bTargetKnown(false), m_nCluster(1) {}
    void Copy(const CStringW& strTarget, const CStringW& strSource);

private:
    void CopyFolder(const CStringW& strTarget, const CStringW& strSource, const COPY_LEVEL& level);
    void CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level);
    void CopyTreeFile(const CStringW& strTarget, const CFileFind& finder);
    bool IsBeingCopied(const FOLDER_ID& id, const COPY_LEVEL& level) const;
    void ReportUnreadable(const CStringW& strFolder, DWORD dwError);

    HWND m_hMainWnd;
    DWORD& m_flags;
    FOLDER_ID m_targetId;
    bool m_bTargetKnown;
    ULONGLONG m_nCluster;  // of the target's volume
};

void CTreeCopy::Copy(const CStringW& strTarget, const CStringW& strSource) {
    // Before listing, so that an empty source still gets its target folder.
    CreateFolder(strTarget);
    CreateFolderPath(strTarget);
    m_bTargetKnown = GetFolderId(strTarget, m_targetId) != FALSE;
    m_nCluster = ClusterSize(strTarget);

    COPY_LEVEL top = {FOLDER_ID(), false, NULL};
    top.bKnown = GetFolderId(strSource, top.id) != FALSE;
    // A target that is the source itself already holds every file.
    if (top.bKnown && m_bTargetKnown && top.id == m_targetId)
        return;
    CopyFolder(strTarget, strSource, top);
}

void CTreeCopy::CopyFolder(const CStringW& strTarget, const CStringW& strSource, const COPY_LEVEL& level) {
    CFileFind finder;
    if (!finder.FindFile(JoinPath(strSource, L"*.*"))) {
        DWORD dwError = finder.GetListingError();
        if (dwError != ERROR_FILE_NOT_FOUND && dwError != ERROR_NO_MORE_FILES)
            ReportUnreadable(strSource, dwError);
        return;
    }
    BOOL bMore;
    do {
        bMore = finder.FindNextFile();
        if (!finder.IsDots())
            CopyEntry(strTarget, finder, level);
    } while (bMore);
    // A listing cut short hides what it did not list.
    if (finder.GetListingError() != ERROR_NO_MORE_FILES)
        ReportUnreadable(strSource, finder.GetListingError());
}

void CTreeCopy::CopyEntry(const CStringW& strTarget, const CFileFind& finder, const COPY_LEVEL& level) {
    if (!finder.IsDirectory()) {
        CopyTreeFile(strTarget, finder);
        return;
    }
    CStringW strSource = finder.GetFilePath();
    COPY_LEVEL sub = {FOLDER_ID(), false, &level};
    sub.bKnown = GetFolderId(strSource, sub.id) != FALSE;
    // A link back up the tree, or the target inside the source: everything in
    // it is copied already or is the copy itself, so nothing is hidden.
    if (sub.bKnown && IsBeingCopied(sub.id, level))
        return;
    CStringW strSubTarget = JoinPath(strTarget, finder.GetFileName());
    AppendBackslash(strSubTarget);
    // Before listing, so that an empty folder is recreated too.
    CreateFolder(strSubTarget);
    CopyFolder(strSubTarget, strSource, sub);
}

void CTreeCopy::CopyTreeFile(const CStringW& strTarget, const CFileFind& finder) {
    CStringW strTargetFile = JoinPath(strTarget, finder.GetFileName());
    CStringW strSourceFile = finder.GetFilePath();
    CString strShown = WideToAnsi(strTargetFile);
    ReportProgress(m_hMainWnd, strShown);

    // An old file stays whole unless the new one fits in its place.
    TARGET_STATE before = ProbeTarget(strTargetFile);
    if (before.bSizeKnown && !HasRoomToReplace(strTargetFile, finder.GetLength(), before.nSize, m_nCluster)) {
        ReportFailure(m_hMainWnd, SETUP_TEXT_COPY_FAILED, strShown, ERROR_DISK_FULL, m_flags);
        return;
    }
    // A target that is not there has no attributes to reset; asking would
    // cost a second search for a missing name, file after file.
    if (!before.bAbsent && FitsPathLimit(strTargetFile))
        ::SetFileAttributesW(strTargetFile, FILE_ATTRIBUTE_ARCHIVE);
    if (FitsPathLimit(strSourceFile) && FitsPathLimit(strTargetFile) &&
        ::CopyFileW(strSourceFile, strTargetFile, FALSE))
        return;

    DWORD dwError = ::GetLastError();
    // What the failed copy left where there was nothing is only a fragment.
    if (before.bAbsent)
        ::DeleteFileW(strTargetFile);
    if (dwError == ERROR_SHARING_VIOLATION)
        m_flags |= SETUP_FILE_IN_USE;
    // Even a failure the system gives no code for is a failure.
    ReportFailure(m_hMainWnd, SETUP_TEXT_COPY_FAILED, strShown, dwError, m_flags);
}

bool CTreeCopy::IsBeingCopied(const FOLDER_ID& id, const COPY_LEVEL& level) const {
    if (m_bTargetKnown && id == m_targetId)
        return true;
    for (const COPY_LEVEL* pLevel = &level; pLevel; pLevel = pLevel->pParent)
        if (pLevel->bKnown && pLevel->id == id)
            return true;
    return false;
}

void CTreeCopy::ReportUnreadable(const CStringW& strFolder, DWORD dwError) {
    ReportFailure(m_hMainWnd, SETUP_TEXT_READ_FAILED, WideToAnsi(strFolder), dwError, m_flags);
}
}  // namespace

void CopyTree(LPCSTR pszTarget, LPCSTR pszSource, DWORD& flags) {
    CWnd* pMainWnd = AfxGetMainWnd();
    CTreeCopy copy(pMainWnd ? pMainWnd->m_hWnd : NULL, flags);
    copy.Copy(AnsiToWide(pszTarget), AnsiToWide(pszSource));
}

void CreatePath(LPCSTR pszPath) { CreateFolderPath(AnsiToWide(pszPath)); }
