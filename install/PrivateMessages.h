#pragma once
// The install pass's private window messages. The setup dialog's readme
// request is in ui/SetupDlg.h, numbered after these.
#include <windows.h>

// Sent to the main window before each file is copied; lParam is the target
// file's full path, valid only during the call. wParam is 0, or
// SETUP_PROGRESS_LONG_COPY when the copy may outlast a frame of the screen:
// then the path is shown before the copy starts.
#define WM_SETUP_PROGRESS (WM_APP + 2)
#define SETUP_PROGRESS_LONG_COPY 1
// Runs the setup dialog's install step, a pass and its outcome, whatever the
// button reads. The program itself never sends it, but any program can post
// it; while a pass runs it is ignored.
#define WM_SETUP_INSTALL (WM_APP + 3)
