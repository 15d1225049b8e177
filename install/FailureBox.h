#pragma once
// The boxes that tell the user what could not be installed and why: one for
// each file that could not be copied, one for each folder that could not be
// read, one for each target folder that nothing could be copied into
// (whatever lies below either was not copied), and one for a package that
// holds neither tree.
#include <windows.h>

#define SETUP_TEXT_COPY_FAILED "It was not possible to copy file to %s\r\n\r\nerror: %s"
#define SETUP_TEXT_READ_FAILED "It was not possible to read folder %s\r\n\r\nerror: %s"
#define SETUP_TEXT_FOLDER_FAILED "It was not possible to copy folder to %s\r\n\r\nerror: %s"
#define SETUP_TEXT_NO_PACKAGE "It was not possible to read folder %s or folder %s\r\n\r\nerror: %s"

// The main window's handle, which owns the boxes and receives the progress
// reports; NULL while there is none.
HWND MainWindow();

// Both steps of a failure: sets SETUP_COPY_FAILED in flags, so that the pass
// ends in the copy-error outcome, then shows pszFormat with the path (paths)
// and the system's text for the code in a box owned by hMainWnd, and returns
// when the user has closed it.
void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, DWORD dwError, DWORD& flags);
void FlagFailureAndShowBox(HWND hMainWnd, LPCSTR pszFormat, LPCSTR pszPath, LPCSTR pszSecondPath, DWORD dwError,
                           DWORD& flags);
