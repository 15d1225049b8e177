#include "platform/HeldKeyFilter.h"

#include "platform/Dialog.h"

namespace {
// The system's dialog loop hands the filter every message before the dialog
// sees it; TRUE drops it. A message box counts as a dialog box.
LRESULT CALLBACK DropHeldKeyRepeats(int nCode, WPARAM wParam, LPARAM lParam) {
    if ((nCode == MSGF_DIALOGBOX || nCode == MSGF_MESSAGEBOX) && IsHeldKeyRepeat(*reinterpret_cast<MSG*>(lParam)))
        return TRUE;
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}
}  // namespace

CHeldKeyFilter::CHeldKeyFilter() {
    // The box's loop starts after another one, which may have taken a key-up.
    ForgetKeysLetGoElsewhere();
    m_hHook = ::SetWindowsHookExA(WH_MSGFILTER, &DropHeldKeyRepeats, NULL, ::GetCurrentThreadId());
}

CHeldKeyFilter::~CHeldKeyFilter() {
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
}
