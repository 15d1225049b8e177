#include "ui/InstallOutcome.h"

#include "install/InstallFlags.h"
#include "ui/UserTexts.h"

INSTALL_OUTCOME ChooseOutcome(DWORD flags) {
    if (flags & SETUP_COPY_FAILED) {
        // A file in use adds the hint that says which programs to close.
        LPCSTR pszText =
            (flags & SETUP_FILE_IN_USE) ? SETUP_TEXT_COPY_ERROR SETUP_TEXT_IN_USE_HINT : SETUP_TEXT_COPY_ERROR;
        return {pszText, SETUP_CAPTION_INSTALL, SETUP_STATE_READY};
    }
    if (flags & (SETUP_ACTIONS_PENDING | SETUP_RESTRICTIONS_PENDING)) {
        // Actions without an edition to take them say so before restrictions do.
        LPCSTR pszText = (flags & SETUP_ACTIONS_PENDING) ? SETUP_TEXT_NO_ENGINE : SETUP_TEXT_NO_SE_ENGINE;
        return {pszText, SETUP_CAPTION_ENGINE, SETUP_STATE_NO_ENGINE};
    }
    return {SETUP_TEXT_SUCCESS, SETUP_CAPTION_FINISH, SETUP_STATE_DONE};
}
