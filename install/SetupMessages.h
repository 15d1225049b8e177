#pragma once
// The program's private window messages.
#include <windows.h>

// Sent to the main window before each file is copied; lParam is the target
// file's full path, valid only during the call.
#define WM_SETUP_PROGRESS (WM_APP + 2)
// Routed to the setup dialog's install step; the program never sends it.
#define WM_SETUP_INSTALL (WM_APP + 3)
// Posted once by the start-up watcher when the setup dialog is visible.
#define WM_SETUP_SHOWREADME (WM_APP + 4)
