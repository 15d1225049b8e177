#include "ui/PumpMessages.h"

#include "platform/Dialog.h"

void PumpMessages() {
    bool bKeysLookedAt = false;
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        // Every look at the keyboard is a round trip to the system: made only
        // for a message there is to judge.
        if (!bKeysLookedAt) {
            ForgetKeysLetGoElsewhere();
            bKeysLookedAt = true;
        }
        // During a pass every command a held key could reach is refused, so
        // what this drops changes nothing there; it runs so that the keys
        // that go down and up during the pass are known to the dialog's own
        // loop after it.
        if (IsHeldKeyRepeat(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
