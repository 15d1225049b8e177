#include "install/InstallPass.h"

#include "install/SharedPaths.h"
#include "install/EngineDiscovery.h"
#include "install/InstallFlags.h"
#include "install/FailureBox.h"
#include "install/TreeCopy.h"
#include "platform/Path.h"

DWORD MissingFolderError(LPCSTR pszPath) {
    DWORD dwAttributes = ::GetFileAttributesA(pszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        DWORD dwError = ::GetLastError();
        return dwError ? dwError : ERROR_PATH_NOT_FOUND;
    }
    // A file where the folder should be.
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_DIRECTORY;
}

BOOL DirectoryExists(LPCSTR pszPath) { return MissingFolderError(pszPath) == 0; }

void InstallPackages(DWORD& flags) {
    flags = 0;
    // Without a name for the setup folder neither tree can be found: that is
    // a failure, never "nothing to copy", and nothing is taken from elsewhere.
    if (DWORD dwError = SetupDirError()) {
        FlagFailureAndShowBox(MainWindow(), SETUP_TEXT_READ_FAILED, g_strSetupDir, dwError, flags);
        return;
    }
    CString strActionsSource = JoinPath(g_strSetupDir, "actions\\");
    CString strRestrictionsSource = JoinPath(g_strSetupDir, "restrictions\\");

    // Looked at once: the trees a pass copies do not change during it.
    DWORD dwActionsError = MissingFolderError(strActionsSource);
    if (dwActionsError == 0)
        flags |= SETUP_ACTIONS_PENDING;
    if (DirectoryExists(strRestrictionsSource))
        flags |= SETUP_RESTRICTIONS_PENDING;
    // A package of the program alone would install nothing and call that a
    // success.
    if (!(flags & (SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING))) {
        FlagFailureAndShowBox(MainWindow(), SETUP_TEXT_NO_PACKAGE, strActionsSource, strRestrictionsSource,
                              dwActionsError, flags);
        return;
    }
    // The trees the package holds, each copied into every edition that names a folder for it.
    const DWORD dwPackage = flags;

    for (int nRow = 0; g_engineTable[nRow].pszRegKey; ++nRow) {
        // Nothing found for an earlier edition may stand for this one.
        g_strIniPath.Empty();
        g_strActionsDir.Empty();
        g_strRestrictionsDir.Empty();
        if (!FindEngine(nRow))
            continue;
        if ((dwPackage & SETUP_ACTIONS_PENDING) && GetActionsDir()) {
            CopyTree(g_strActionsDir, strActionsSource, flags);
            flags &= ~SETUP_ACTIONS_PENDING;
        }
        if ((dwPackage & SETUP_RESTRICTIONS_PENDING) && GetRestrictionsDir()) {
            CopyTree(g_strRestrictionsDir, strRestrictionsSource, flags);
            flags &= ~SETUP_RESTRICTIONS_PENDING;
        }
    }
}
