#include "TreeCopyFixture.h"

#include "install/TreeCopy.h"

namespace testing_support {

std::string SystemText(DWORD code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code,
                   MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof(text), NULL);
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string CopyFailedText(const std::string& target, DWORD code, const char* hex) {
    return "It was not possible to copy file to " + target + "\r\n\r\nerror: " + SystemText(code) + " (" + hex + ")";
}

CopyOutcome RunCopy(LPCSTR pszTarget, LPCSTR pszSource, DWORD flags) {
    MessageBoxCloser closer(kBoxCaption);
    CopyTree(pszTarget, pszSource, flags);
    return {flags, closer.Stop()};
}

}  // namespace testing_support
