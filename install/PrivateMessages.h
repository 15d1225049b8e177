#pragma once
// The program's private window messages.
#include <windows.h>

// Sent to the main window before each file is copied; lParam is the target
// file's full path, valid only during the call.
#define WM_SETUP_PROGRESS (WM_APP + 2)
// Runs the setup dialog's install step, a pass and its outcome, whatever the
// button reads. The program itself never sends it, but any program can post
// it; while a pass runs it is ignored.
#define WM_SETUP_INSTALL (WM_APP + 3)
// Posted by the start-up watcher when the setup dialog is visible; the
// readme is shown for the first one only.
#define WM_SETUP_SHOWREADME (WM_APP + 4)
