#pragma once
// The boxes that tell the user what could not be installed and why: one for
// each file that could not be copied, one for each folder that could not be
// read, and one for each target folder that nothing could be copied into
// (whatever lies below either was not copied).
#include <windows.h>

#define SETUP_TEXT_COPY_FAILED "It was not possible to copy file to %s\r\n\r\nerror: %s"
#define SETUP_TEXT_READ_FAILED "It was not possible to read folder %s\r\n\r\nerror: %s"
#define SETUP_TEXT_FOLDER_FAILED "It was not possible to copy folder to %s\r\n\r\nerror: %s"

// Sets SETUP_COPY_FAILED in flags, then shows pszFormat with the path and the
// system's text for the code in a box owned by hMainWnd, and returns when the
// user has closed it.
void ReportFailure(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, DWORD dwError, DWORD& flags);
