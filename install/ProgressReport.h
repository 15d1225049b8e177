#pragma once
// The progress report of the tree copy: WM_SETUP_PROGRESS with the target
// path, sent to the main window on the copying thread. Another program can
// send or post the same message number with any lParam; the receiver reads the
// path only when IsProgressReport says that lParam is the report in progress.
#include <windows.h>

// Sends the report for pszTarget, a file of nBytes, to hMainWnd and returns
// when it was handled; nothing is sent without a window. wParam is
// SETUP_PROGRESS_LONG_COPY for a file whose copy may take longer than the
// screen shows a frame, 0 otherwise.
void ReportProgress(HWND hMainWnd, LPCSTR pszTarget, ULONGLONG nBytes);

// TRUE when lParam is the path that ReportProgress is sending right now:
// then it may be read, by whichever message it came in.
BOOL IsProgressReport(LPARAM lParam);
