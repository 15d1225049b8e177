#include <gtest/gtest.h>

#include <string>

#include "install/SystemError.h"

namespace {
// The system's own English text for the code, as the user reads it.
std::string SystemText(DWORD code) {
    char* text = NULL;
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, NULL,
                   code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPSTR>(&text), 0, NULL);
    std::string result = text ? text : "";
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}
}  // namespace

TEST(FormatSystemError, SystemTextThenTheCodeInLowerCaseHex) {
    const struct {
        DWORD code;
        const char* suffix;
    } cases[] = {{32, " (0x20)"}, {5, " (0x5)"}, {1223, " (0x4c7)"}, {0xDEADBEEF, " (0xdeadbeef)"}};
    for (const auto& c : cases) {
        char buffer[300];
        FormatSystemError(c.code, buffer, 300);
        EXPECT_EQ(SystemText(c.code) + c.suffix, buffer) << c.code;
    }
    char buffer[300];
    FormatSystemError(32, buffer, 300);
    EXPECT_FALSE(SystemText(32).empty()) << "the system has a text for a sharing violation";
    EXPECT_EQ(std::string::npos, std::string(buffer).find('\n'));
}

TEST(FormatSystemError, NeverOverflowsAndKeepsTheSuffix) {
    std::string full = SystemText(32) + " (0x20)";
    for (int size : {1, 2, 8, 10, 12, static_cast<int>(full.size()), static_cast<int>(full.size()) + 1}) {
        std::string buffer(size + 16, '#');
        FormatSystemError(32, &buffer[0], size);
        std::string written(buffer.c_str());
        EXPECT_LT(static_cast<int>(written.size()), size) << size;
        EXPECT_EQ(std::string(16, '#'), buffer.substr(size)) << "nothing past the buffer, size " << size;
        if (size > 7) {
            EXPECT_EQ(" (0x20)", written.substr(written.size() - 7)) << size;
        }
    }
}
