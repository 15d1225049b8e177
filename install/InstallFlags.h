#pragma once
// The install flags word: what an install pass leaves for the setup dialog.
#include <windows.h>

// A source tree exists and no edition received it.
#define SETUP_ACTIONS_PENDING 0x1u
#define SETUP_RESTRICTIONS_PENDING 0x2u
// Something the pass should have installed was not: a file that failed to
// copy, a folder that could not be read, a setup folder without a usable
// name or a package with neither tree; each was shown in its own box. With
// SETUP_FILE_IN_USE, a file failed because another program held it open.
#define SETUP_COPY_FAILED 0x4u
#define SETUP_FILE_IN_USE 0x8u
