// The stack protector built into the program's code: an overrun buffer ends
// the process before the damaged frame returns, and the canary differs from
// run to run.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

using namespace testing_support;

namespace {
std::string SmashCommand(const std::string& arguments) {
    return "\"" + ModuleFolder() + "stack_smash.exe\" " + arguments;
}
}  // namespace

TEST(StackProtector, EndsTheProcessOnAnOverrunBuffer) {
    const struct {
        const char* bytes;
        DWORD exitCode;
    } cases[] = {
        {"16", 0},
        {"64", STATUS_STACK_BUFFER_OVERRUN},
        {"200", STATUS_STACK_BUFFER_OVERRUN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.exitCode, RunAndWait(SmashCommand(std::string("copy ") + c.bytes), ModuleFolder()))
            << c.bytes << " bytes into 16";
}

TEST(StackProtector, CanaryIsFreshForEveryRun) {
    TempFolder folder;
    std::string canaries[2];
    for (std::string& canary : canaries) {
        std::string path = folder / "canary.txt";
        ASSERT_EQ(0u, RunAndWait(SmashCommand("guard \"" + path + "\""), ModuleFolder()));
        ASSERT_TRUE(ReadFile(path, &canary));
        DeleteFileA(path.c_str());
    }
    EXPECT_NE(canaries[0], canaries[1]);
    for (const std::string& canary : canaries) {
        unsigned long value = strtoul(canary.c_str(), NULL, 10);
        EXPECT_NE(0u, value >> 8) << canary;
        EXPECT_EQ(0u, value & 0xFF) << "a zero byte stops string copies at the canary";
    }
}
