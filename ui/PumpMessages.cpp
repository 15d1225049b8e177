#include "ui/PumpMessages.h"

#include "platform/Dialog.h"

void PumpMessages() {
    ForgetKeysLetGoElsewhere();
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (IsHeldKeyRepeat(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
