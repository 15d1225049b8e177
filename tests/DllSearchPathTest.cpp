// The two pieces of the protection on their own, in a probe program: a DLL
// planted beside it is not loaded once the search path is restricted, nor by
// the loader of the program's run-time DLLs (also on a system whose loader
// knows no search flags), even where the system would prefer a native DLL of
// that name. PlantedDllTest checks setup.exe itself.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {
DWORD RunProbe(const std::string& folder, const char* argument) {
    // Prefer a native dwmapi.dll: without protection the copy beside the
    // probe is the first one found.
    return ChildProcess("\"" + folder + "dll_probe.exe\" " + argument, folder, -1, "dwmapi=n,b").Wait(30000);
}
}  // namespace

TEST(DllSearchPath, PlantedDllIsLoadedOnlyWithoutProtection) {
    TempFolder folder;
    std::string planted = ModuleFolder() + "planted\\";
    ASSERT_TRUE(CopyFileA((planted + "dll_probe.exe").c_str(), (folder / "dll_probe.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((planted + "marker.dll").c_str(), (folder / "dwmapi.dll").c_str(), FALSE));

    const struct {
        const char* argument;
        DWORD planted;  // 1 when the copy beside the probe was loaded
        const char* why;
    } kCases[] = {
        {"", 1, "without protection the planted DLL is found first"},
        {"protect", 0, "a restricted search path takes the system's DLL"},
        {"system", 0, "the program's own run-time loads take the system's DLL"},
        {"system-old-loader", 0, "so do they where the loader refuses the search flags"},
    };
    for (const auto& row : kCases) {
        EXPECT_EQ(row.planted, RunProbe(folder.Path(), row.argument)) << row.why;
        EXPECT_EQ(row.planted == 1, FileExists(folder / "dwmapi.dll.loaded")) << row.why;
        DeleteFileA((folder / "dwmapi.dll.loaded").c_str());
    }
}
