#pragma once
// The start-up watcher: a thread that waits until the setup dialog is on the
// screen and then posts WM_SETUP_SHOWREADME to it, once.
#include <windows.h>

// Starts the watcher for hDialog; nobody waits for it, and a failure to start
// it only means no readme.
void StartStartupWatcher(HWND hDialog);
