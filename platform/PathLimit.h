#pragma once
// The program is not long-path aware. Windows then refuses paths of MAX_PATH
// characters or more, and folders to create of more than MAX_PATH - 12 (room
// for one 8.3 name inside); Wine's wide calls take longer ones. The program
// holds Windows' limits itself, so that it behaves the same on both.
#include <windows.h>

const int kPathLimit = MAX_PATH - 1;
const int kFolderLimit = MAX_PATH - 12;

// TRUE when the path is within nLimit characters; otherwise FALSE with
// ERROR_FILENAME_EXCED_RANGE as the last error, as Windows fails such a call.
inline BOOL FitsPathLimit(LPCWSTR pszPath, int nLimit = kPathLimit) {
    if (::lstrlenW(pszPath) <= nLimit)
        return TRUE;
    ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
}
