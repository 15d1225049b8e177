/*
 * Joins into a temporary before assigning, so strResult may own either input text.
 */
#include "platform/Path.h"

void MakePath(LPCSTR pszFolder, LPCSTR pszFileName, CString& strResult) {
    strResult = JoinPath(CString(pszFolder), pszFileName);
}
