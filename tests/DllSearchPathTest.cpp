// A DLL planted beside the program must not be loaded once the search path is
// restricted, even where the system would prefer a native DLL of that name.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {
DWORD RunProbe(const std::string& folder, const char* argument) {
    std::string command = "\"" + folder + "dll_probe.exe\" " + argument;
    // Prefer a native dwmapi.dll: without protection the copy beside the
    // probe is the first one found.
    SetEnvironmentVariableA("WINEDLLOVERRIDES", "dwmapi=n,b");
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    BOOL started = CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup, &process);
    SetEnvironmentVariableA("WINEDLLOVERRIDES", NULL);
    if (!started)
        return 99;
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}
}  // namespace

TEST(DllSearchPath, PlantedDllIsLoadedOnlyWithoutProtection) {
    TempFolder folder;
    std::string planted = ModuleFolder() + "planted\\";
    ASSERT_TRUE(CopyFileA((planted + "dll_probe.exe").c_str(), (folder / "dll_probe.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((planted + "marker.dll").c_str(), (folder / "dwmapi.dll").c_str(), FALSE));

    EXPECT_EQ(1u, RunProbe(folder.Path(), "")) << "the planted DLL should load without protection";
    EXPECT_EQ(0u, RunProbe(folder.Path(), "protect")) << "the system's DLL should load with protection";
}
