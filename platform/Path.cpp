#include "platform/Path.h"

void MakePath(LPCSTR pszFolder, LPCSTR pszFileName, CString& strResult) {
    strResult = pszFolder;
    AppendBackslash(strResult);
    strResult += pszFileName;
}
