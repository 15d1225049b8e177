#pragma once
// A target folder that was not there. It is built under a temporary name of
// the program's own beside where it belongs and takes its name in one
// rename, so that nothing at its name is ever half-copied and its files need
// no rename each. A pass killed meanwhile leaves it under the temporary
// name, for the next pass to remove (install/OwnTempFiles.h).
#include <windows.h>

#include "install/TreeFiles.h"
#include "platform/String.h"

class CNewFolder {
public:
    // strFolder: the folder's path, without a backslash at the end. Makes and
    // holds the folder under a temporary name; where that cannot be done,
    // nothing is made and IsBuilding() is false.
    explicit CNewFolder(const CStringW& strFolder);
    CNewFolder(const CNewFolder&) = delete;
    CNewFolder& operator=(const CNewFolder&) = delete;

    bool IsBuilding() const { return !m_strTemp.IsEmpty(); }
    const CStringW& GetPath() const { return m_strFolder; }
    // Where a path inside the folder is written while it is being built.
    CStringW WrittenPath(const CStringW& strPath) const;
    // Gives the folder its name and holds it there: ERROR_SUCCESS, or the
    // reason it could not be, with what was built removed.
    DWORD TakeName();

private:
    CStringW m_strFolder;
    CStringW m_strTemp;
    CFolderHold m_hold;
};
