#include <gtest/gtest.h>

#include <string>

#include "KernelImportPatch.h"
#include "TestSupport.h"
#include "install/SystemError.h"

using namespace testing_support;

TEST(FormatSystemError, SystemTextThenTheCodeInLowerCaseHex) {
    const struct {
        DWORD code;
        const char* suffix;
    } cases[] = {{32, " (0x20)"}, {5, " (0x5)"}, {1223, " (0x4c7)"}, {0xDEADBEEF, " (0xdeadbeef)"}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemText(c.code) + c.suffix, static_cast<LPCSTR>(FormatSystemError(c.code))) << c.code;
    EXPECT_FALSE(SystemText(32).empty()) << "the system has a text for a sharing violation";
    EXPECT_EQ(std::string::npos, std::string(FormatSystemError(32)).find('\n'));
}

namespace {
// A text as long as the longest Windows has (Wine's are all short), with
// the line end the system gives.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "The operation could not be completed in this state. ";
    return text + "\r\n";
}

// FormatMessageA as it answers the program's call (from the system, the
// buffer allocated), with that text for every code.
DWORD WINAPI LongFormatMessageA(DWORD, LPCVOID, DWORD, DWORD, LPSTR pszBuffer, DWORD, va_list*) {
    const std::string text = LongText();
    char* pszText = static_cast<char*>(LocalAlloc(LMEM_FIXED, text.size() + 1));
    memcpy(pszText, text.c_str(), text.size() + 1);
    *reinterpret_cast<char**>(pszBuffer) = pszText;
    return static_cast<DWORD>(text.size());
}
}  // namespace

TEST(FormatSystemError, ALongTextComesWhole) {
    KernelImportPatch patch("FormatMessageA", reinterpret_cast<ULONG_PTR>(&LongFormatMessageA));
    ASSERT_TRUE(patch.Patched());
    const std::string text = LongText();
    EXPECT_EQ(text.substr(0, text.size() - 2) + " (0x20)", static_cast<LPCSTR>(FormatSystemError(32)));
}
