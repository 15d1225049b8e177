#pragma once
#include <windows.h>

// Asks the shell to "open" the address (no parameters, no working folder, no
// owner window, SW_SHOWNORMAL); the result is not looked at. The shell is
// loaded on the first call rather than at start-up: it is large, and most
// runs never open an address.
void ShellOpen(LPCSTR pszAddress);
