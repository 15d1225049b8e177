#pragma once
// Helpers the tests share: the program's texts and messages written out,
// waits, temporary folders, files, registry keys of the test prefix, the
// programs the tests start, files held open, and a helper thread that reads
// and closes message boxes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// The caption of the program's message boxes, written out.
const char kBoxCaption[] = "Vantrellis Setup";
// The program's private messages, written out: the progress report of the
// tree copy, the request to install and the start-up watcher's readme call.
const UINT kProgressMessage = 0x8002;
const UINT kInstallMessage = 0x8003;
const UINT kShowReadmeMessage = 0x8004;
// The readme dialog shows at most this much of a file, written out.
const size_t kShownBytes = 256 * 1024;

// Polls every pollMs until the condition holds; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000, DWORD pollMs = 20);

// What a helper could not do (a window that did not answer, a thread that did
// not end): each report is a failure of the running test in the test
// programs, and a line on the error output elsewhere.
using FailureReport = void (*)(const std::string& what);
void SetFailureReport(FailureReport report);
void ReportFailure(const std::string& what);

// The system's English text for the code, without its line end, as a box
// shows it before the code.
std::string SystemText(DWORD code);

// How long a helper waits for another program's window to answer a message.
const DWORD kAnswerTimeoutMs = 10000;
// Sends the message and waits at most kAnswerTimeoutMs for the answer; false
// when none came, reported unless the window is gone. lParam must not point
// at memory the answer fills: ControlText reads texts.
bool SendAndWait(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = NULL);
// Waits for the thread to end, at most 10 s; a thread that stays is reported
// and ended, so that nothing waits for it forever.
void EndThread(HANDLE hThread, const char* what);

// The ANSI text in wide characters.
std::wstring Widen(const std::string& text);

// The folder of the running test program, ending with a backslash.
std::string ModuleFolder();
// The setup.exe under test: this build's, or the one the environment variable
// SETUP_PROGRAM names (a signed copy, say).
std::string ProgramUnderTest();

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder, ending with a backslash.
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + relative; }

private:
    std::string m_path;
};

// Removes a folder and everything below it, whatever the names and depth;
// symbolic links in it must go first.
void RemoveTree(const std::string& path);
// Writes the bytes, creating the folders along the path.
void WriteFile(const std::string& path, const std::string& content);
bool ReadFile(const std::string& path, std::string* content);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
void MakeFolders(const std::string& path);

// A key below HKEY_LOCAL_MACHINE created for one test and deleted after it.
class TestRegKey {
public:
    explicit TestRegKey(const std::string& subKey);
    ~TestRegKey();
    TestRegKey(const TestRegKey&) = delete;
    TestRegKey& operator=(const TestRegKey&) = delete;
    void SetString(const char* name, const std::string& value);
    // Stores the bytes exactly as given, with no terminating NUL added.
    void SetRaw(const char* name, const std::string& bytes, DWORD type = REG_SZ);

private:
    std::string m_subKey;
    HKEY m_hKey;
};

// What a message box showed and who owned it.
struct SeenMessageBox {
    HWND hOwner;
    std::string caption;
    std::string text;
};

// Watches for message boxes of this process with the given caption, from a
// thread of its own, records each one and presses its OK button.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(const char* caption);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // Stops watching and returns what was seen.
    std::vector<SeenMessageBox> Stop();

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);
    void Run();

    std::string m_caption;
    HANDLE m_hStop;
    HANDLE m_hThread;
    CRITICAL_SECTION m_lock;
    std::vector<SeenMessageBox> m_seen;
};

// The text as UTF-16 bytes, little-endian unless asked otherwise, without a
// byte order mark.
std::string Utf16(const std::wstring& text, bool bigEndian = false);

// The whole text of a window, and of a control (also one of another process).
std::string WindowText(HWND hWnd);
std::string ControlText(HWND hControl);

// A program the test starts, with its process and thread handles; ended if
// it still runs when the object goes.
class ChildProcess {
public:
    // Starts the command line in the folder (this program's current folder
    // when empty). nShow, unless -1, is the show command of its start-up
    // information; dllOverrides, unless null, its WINEDLLOVERRIDES alone.
    ChildProcess(const std::wstring& commandLine, const std::wstring& folder, int nShow = -1,
                 const char* dllOverrides = NULL);
    ChildProcess(const std::string& commandLine, const std::string& folder, int nShow = -1,
                 const char* dllOverrides = NULL);
    // Takes over the handles of a process started otherwise; not started
    // when it has no process handle.
    explicit ChildProcess(const PROCESS_INFORMATION& process);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_started; }
    DWORD Id() const { return m_process.dwProcessId; }
    // The program's first thread, which runs its windows.
    DWORD ThreadId() const { return m_process.dwThreadId; }
    bool Ended(DWORD timeoutMs) const;
    // The exit code once ended; STILL_ACTIVE before.
    DWORD ExitCode() const;
    // Waits for the end: the exit code, or 99 when the program was not
    // started or did not end within the time.
    DWORD Wait(DWORD timeoutMs) const;
    // Ends the program at once, as the task manager does; true once it has.
    bool Kill() const;

private:
    bool m_started = false;
    // Null for a Unix program that Wine started: nothing tells its end.
    PROCESS_INFORMATION m_process = {};
};

// Runs the command line in the folder and waits for it to end; its exit code,
// or 99 when it could not be started or did not end within the time.
DWORD RunAndWait(const std::string& commandLine, const std::string& folder, DWORD timeoutMs = 30000);

// A file held open without sharing, as the mail client holds a plug-in it
// has loaded: copies onto it fail with a sharing violation until released.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) : HeldFile(path, DWORD(0)) {}
    // Held open sharing what share allows (FILE_SHARE_READ, say).
    HeldFile(const std::string& path, DWORD share);
    // Writes the file first, creating the folders along the path.
    HeldFile(const std::string& path, const std::string& content);
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // The user closed the mail client.
    void Release();

private:
    HANDLE m_hFile;
};

// A visible dialog of the process with that caption and, unless markerId is
// 0, a control with that id (0xFFFF: a message box's text); null when none.
HWND FindVisibleDialog(DWORD processId, const char* caption, int markerId);

}  // namespace testing_support
