// The program's own start-up code does what the toolchain's start-up objects
// did: the same probe, built with each, constructs and destroys its static
// objects in the same order, gets the same WinMain arguments and ends with
// the same exit code.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "TestSupport.h"

using namespace testing_support;

namespace {
struct ProbeRun {
    DWORD exitCode = 99;
    std::string log;
};

// Starts the probe in a fresh folder as a shell would, with the show command
// in its start-up information when one is given, and reads what it logged.
ProbeRun RunProbe(const char* exeName, const std::string& arguments, int nShow) {
    TempFolder folder;
    ProbeRun run;
    run.exitCode = ChildProcess("\"" + ModuleFolder() + exeName + "\" " + arguments, folder.Path(), nShow).Wait(30000);
    ReadFile(folder / "startup.log", &run.log);
    return run;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
}  // namespace

TEST(ProcessStart, RunsTheProgramAsTheToolchainsStartUpDid) {
    const struct {
        const char* arguments;
        int nShow;  // -1: no show command in the start-up information
    } cases[] = {
        {"0", -1},
        {"42 more \"quoted words\"", SW_SHOWMINNOACTIVE},
        {" \t 7\ttabbed", SW_HIDE},
    };
    for (const auto& c : cases) {
        ProbeRun own = RunProbe("startup_probe.exe", c.arguments, c.nShow);
        ProbeRun toolchain = RunProbe("startup_probe_crt.exe", c.arguments, c.nShow);
        EXPECT_EQ(static_cast<DWORD>(atoi(c.arguments)), own.exitCode) << c.arguments;
        EXPECT_EQ(toolchain.exitCode, own.exitCode) << c.arguments;
        EXPECT_EQ(toolchain.log, own.log) << c.arguments;
        // All three objects built before WinMain runs and destroyed after it.
        size_t winMain = own.log.find("WinMain:");
        ASSERT_NE(std::string::npos, winMain) << own.log;
        EXPECT_EQ(3u, Count(own.log.substr(0, winMain), "constructed ")) << own.log;
        EXPECT_EQ(3u, Count(own.log.substr(winMain), "destroyed ")) << own.log;
    }
}
