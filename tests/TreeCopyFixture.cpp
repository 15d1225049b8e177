/*
 * Runs one tree copy with its message boxes answered, and builds the failure text they should
 * show.
 */
#include "TreeCopyFixture.h"

#include "install/TreeCopy.h"

namespace testing_support {

std::string CopyFailedText(const std::string& target, DWORD code, const char* hex) {
    return "It was not possible to copy file to " + target + "\r\n\r\nerror: " + SystemText(code) + " (" + hex + ")";
}

CopyOutcome RunCopy(LPCSTR pszTarget, LPCSTR pszSource, DWORD flags) {
    // Must be watching before the copy starts, since an unanswered box would block it.
    MessageBoxCloser closer(kBoxCaption);
    // Changes flags in place, so the outcome carries the updated word.
    CopyTree(pszTarget, pszSource, flags);
    return {flags, closer.Stop()};
}

}  // namespace testing_support
