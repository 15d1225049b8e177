#pragma once
#include <windows.h>

// The button's states: what its next press does.
enum SETUP_STATE {
    SETUP_STATE_READY = 0,     // runs an install pass
    SETUP_STATE_DONE = 1,      // a pass has run: ends the dialog
    SETUP_STATE_NO_ENGINE = 2  // opens the engine download page
};

// What the dialog shows after a pass: the message, the button's caption and
// its next state.
struct INSTALL_OUTCOME {
    LPCSTR pszText;
    LPCSTR pszCaption;
    int nState;
};

// The first matching rule wins; with a copy failure the pending bits are not
// looked at. A failure that is not a file in use also returns to "&Install",
// so that the button does what its caption says.
INSTALL_OUTCOME ChooseOutcome(DWORD flags);
