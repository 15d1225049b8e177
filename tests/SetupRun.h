#pragma once
// The real setup.exe, started beside a package of plug-ins in a temporary
// folder, and what the end-to-end tests ask of it from outside.
#include <windows.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "FileSystemSupport.h"
#include "TestSupport.h"

namespace testing_support {

class SetupRun {
public:
    // Puts setup.exe and a package (two actions, one restriction and, when
    // asked, a readme) into the folder and starts it from another folder;
    // dllOverrides, unless null, is its WINEDLLOVERRIDES.
    SetupRun(const TempFolder& package, bool withReadme, const char* dllOverrides = NULL);
    // package: the folder, ending with a backslash; any name, any length.
    SetupRun(const std::wstring& package, bool withReadme, const char* dllOverrides = NULL);
    // Started from the given current folder instead.
    SetupRun(const std::wstring& package, bool withReadme, const std::string& currentFolder,
             const char* dllOverrides = NULL);
    SetupRun(const SetupRun&) = delete;
    SetupRun& operator=(const SetupRun&) = delete;

    bool Started() const { return m_process.Started(); }
    DWORD Id() const { return m_process.Id(); }
    // The thread that runs the program's windows.
    DWORD ThreadId() const { return m_process.ThreadId(); }
    bool Ended(DWORD timeoutMs) const { return m_process.Ended(timeoutMs); }
    // The exit code once ended; STILL_ACTIVE before.
    DWORD ExitCode() const { return m_process.ExitCode(); }
    bool Kill() const { return m_process.Kill(); }
    // Where setup.exe's image lies in its own address space.
    DWORD_PTR ImageBase() const;
    // The start-up watcher's thread, the one besides ThreadId() that starts
    // in setup.exe's own code; 0 while there is none.
    DWORD WatcherThreadId() const;
    // The setup dialog once the program takes the user's input: its start-up
    // readme dialog has come, on the screen or ended unseen without a readme
    // (the setup dialog is disabled while it runs).
    HWND SetupDialog() const;
    // The readme dialog once it is on the screen, or null.
    HWND ReadmeDialog() const;

private:
    DialogEvents m_events;  // from before the start
    ChildProcess m_process;
};

// Waits for the readme dialog and closes it with "&Continue".
bool ContinuePastReadme(const SetupRun& run);
// Clicks the setup dialog's button for a pass that fails and waits for the
// failure box, checking that the box belongs to the dialog; null when no box
// came.
HWND ClickForFailureBox(const SetupRun& run, HWND hDlg);

// The states of the path a user takes through every dialog of the program:
// the setup dialog up, the readme over it, the setup dialog again, no engine,
// the download page opened, the box of a plug-in the mail client holds, the
// outcome of that, and success.
enum class PathState { Started, Readme, Setup, NoEngine, AfterDownload, FileInUseBox, FileInUse, Success };
// What a walk does at a state with the window that shows it, besides the
// walk's own checks.
using AtState = std::function<void(PathState state, HWND hWnd)>;
// The state's name, as its screenshots are named.
const char* StateName(PathState state);

// Walks a run of a package with a readme along that path, as a user does,
// checking the texts and files of each state, and ends it with "&Finish".
// The engine is registered once the download page was opened.
void WalkUserPath(const SetupRun& run, const AtState& atState);

}  // namespace testing_support
