#pragma once
// The install flags word: what an install pass leaves for the setup dialog.
#include <windows.h>

// A source tree exists and no edition received it.
#define SETUP_ACTIONS_PENDING 0x1u
#define SETUP_RESTRICTIONS_PENDING 0x2u
// At least one file failed to copy; with SETUP_FILE_IN_USE, one because
// another program held it open.
#define SETUP_COPY_FAILED 0x4u
#define SETUP_FILE_IN_USE 0x8u
