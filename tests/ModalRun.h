#pragma once
// Runs one of the program's dialogs modally on the test's thread while a
// script on a thread of its own plays the user.
#include <functional>

#include "platform/Dialog.h"

namespace testing_support {

// Whatever the script left open when it ended (a failed check returns early)
// is closed, so that no test hangs.
INT_PTR RunWithUser(CDialog& dlg, const std::function<void()>& script);

}  // namespace testing_support
