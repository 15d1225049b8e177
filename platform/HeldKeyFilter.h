#pragma once
// CHeldKeyFilter: while it lives, the dialog boxes that the system runs on
// this thread in loops of its own (a message box) keep the program's
// one-press rule: a repeat of a held key that IsHeldKeyRepeat names never
// reaches them, so a key held down presses a box's button at most once, and
// a fresh press still does. Made right before such a box and ended when it
// returns; the program's own dialogs, whose loop drops the repeats itself,
// never run meanwhile.
#include <windows.h>

class CHeldKeyFilter {
public:
    CHeldKeyFilter();
    ~CHeldKeyFilter();

    CHeldKeyFilter(const CHeldKeyFilter&) = delete;
    CHeldKeyFilter& operator=(const CHeldKeyFilter&) = delete;

private:
    HHOOK m_hHook;
};
