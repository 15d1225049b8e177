#include "platform/Path.h"

void MakePath(LPCSTR pszFolder, LPCSTR pszFileName, CString& strResult) {
    // Built in the caller's string itself, without a joined copy to assign.
    strResult = pszFolder;
    AppendBackslash(strResult);
    strResult += pszFileName;
}
