// The real setup.exe with a DLL planted beside it under the name of every DLL
// that it loads and that Windows does not always take from its system folder,
// and the platform told to prefer DLLs found there: driven through start-up,
// the readme, a failed and a good install and the download page, it never
// loads a planted DLL and still works.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <map>
#include <set>

#include "DialogDriver.h"
#include "SetupRun.h"

using namespace testing_support;

namespace {
// DLLs Windows always maps from its system folder (the KnownDLLs), and the two
// that every process has before any of its own code runs.
const char* const kKnownDlls[] = {
    "ntdll.dll",    "kernelbase.dll", "advapi32.dll", "clbcatq.dll",  "combase.dll",
    "comdlg32.dll", "coml2.dll",      "difxapi.dll",  "gdi32.dll",    "gdiplus.dll",
    "imagehlp.dll", "imm32.dll",      "kernel32.dll", "msctf.dll",    "msvcrt.dll",
    "normaliz.dll", "nsi.dll",        "ole32.dll",    "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll",   "sechost.dll",    "setupapi.dll", "shcore.dll",   "shell32.dll",
    "shlwapi.dll",  "user32.dll",     "wldap32.dll",  "ws2_32.dll",
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(tolower(c)); });
    return text;
}

// The modules loaded in a process: lower-case base name, full path.
std::map<std::string, std::string> LoadedModules(DWORD processId) {
    std::map<std::string, std::string> modules;
    HANDLE hSnapshot = INVALID_HANDLE_VALUE;
    // A snapshot taken while the process loads a module may fail: try again.
    WaitUntil([&] { return (hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId)) !=
                           INVALID_HANDLE_VALUE; }, 2000);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return modules;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Module32First(hSnapshot, &entry); bMore; bMore = Module32Next(hSnapshot, &entry))
        modules[Lower(entry.szModule)] = entry.szExePath;
    CloseHandle(hSnapshot);
    return modules;
}

// WINEDLLOVERRIDES for a program started with these overrides.
std::string DllOverrides(const std::string& overrides) {
    return "mscoree,mshtml=" + (overrides.empty() ? "" : ";" + overrides);
}

// What a program that imports user32 and runs none of it has loaded.
std::set<std::string> PlatformModules() {
    TempFolder folder;
    std::set<std::string> names;
    ChildProcess minimal("\"" + ModuleFolder() + "planted\\minimal_user32.exe\" " + folder / "modules.txt",
                         ModuleFolder(), -1, DllOverrides("").c_str());
    if (!minimal.Started())
        return names;
    minimal.Ended(30000);
    std::string list;
    ReadFile(folder / "modules.txt", &list);
    for (size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos; start = end + 1)
        names.insert(Lower(list.substr(start, end - start)));
    return names;
}

// Every module seen in setup.exe along the way, and those that came from the
// package folder.
struct ModuleLog {
    std::map<std::string, std::string> seen;
    std::vector<std::string> fromPackage;

    void Take(DWORD processId, const std::string& packageFolder, const char* state) {
        for (const auto& module : LoadedModules(processId)) {
            seen.insert(module);
            if (Lower(module.second).find(Lower(packageFolder)) == 0 && module.first != "setup.exe")
                fromPackage.push_back(std::string(state) + ": " + module.second);
        }
    }
};

// Runs setup.exe from the package through every path a user takes, noting
// its modules at each state; the walk checks that it does what it should.
void PlayEveryPath(const TempFolder& package, const std::string& overrides, ModuleLog& log) {
    SetupRun run(package, true, DllOverrides(overrides).c_str());
    WalkUserPath(run, [&](PathState state, HWND) {
        ASSERT_FALSE(run.Ended(0)) << "setup.exe ended at " << StateName(state);
        log.Take(run.Id(), package.Path(), StateName(state));
    });
}
}  // namespace

TEST(PlantedDll, NoneIsLoadedOnAnyPathAndTheProgramWorks) {
    // What setup.exe loads along the way, beyond what the platform always
    // loads and what Windows always takes from its system folder.
    TempFolder clean;
    ModuleLog cleanRun;
    PlayEveryPath(clean, "", cleanRun);
    ASSERT_FALSE(HasFatalFailure());
    std::set<std::string> platform = PlatformModules();
    ASSERT_TRUE(platform.count("user32.dll")) << "the minimal program listed its modules";
    platform.insert(std::begin(kKnownDlls), std::end(kKnownDlls));
    std::vector<std::string> planted;
    for (const auto& module : cleanRun.seen)
        if (!platform.count(module.first) && module.first != "setup.exe")
            planted.push_back(module.first);
    ASSERT_NE(planted.end(), std::find(planted.begin(), planted.end(), "comctl32.dll"))
        << "the list follows the program";
    // The manifest still gets the common controls of version 6, from the
    // side-by-side store rather than the system folder.
    const std::string& controls = cleanRun.seen["comctl32.dll"];
    EXPECT_NE(std::string::npos, Lower(controls).find("\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0."))
        << controls;
    EXPECT_TRUE(cleanRun.seen.count("ole32.dll")) << "COM was loaded to open the address through the desktop shell";

    // The same again with a marker planted under each of those names.
    TempFolder package;
    std::string overrides;
    for (const std::string& name : planted) {
        ASSERT_TRUE(CopyFileA((ModuleFolder() + "planted\\marker.dll").c_str(), (package / name).c_str(), FALSE));
        overrides += (overrides.empty() ? "" : ",") + name.substr(0, name.rfind('.'));
    }
    overrides += "=n,b";
    ModuleLog plantedRun;
    PlayEveryPath(package, overrides, plantedRun);
    for (const std::string& name : planted)
        EXPECT_FALSE(FileExists(package / (name + ".loaded"))) << name << " planted beside setup.exe was loaded";
    EXPECT_TRUE(plantedRun.fromPackage.empty()) << ::testing::PrintToString(plantedRun.fromPackage);
}
