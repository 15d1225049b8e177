#pragma once
// The install pass's private window messages. The setup dialog's readme
// request is in ui/SetupDlg.h, numbered after these.
#include <windows.h>

// Sent to the main window before each file is copied; lParam is the target
// file's full path, valid only during the call.
#define WM_SETUP_PROGRESS (WM_APP + 2)
// Runs the setup dialog's install step, a pass and its outcome, whatever the
// button reads. The program itself never sends it, but any program can post
// it; while a pass runs it is ignored.
#define WM_SETUP_INSTALL (WM_APP + 3)
