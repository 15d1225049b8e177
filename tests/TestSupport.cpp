/*
 * Gives the end-to-end tests their tools for handling programs, windows, files and registry keys
 * from outside. A wait or a send that runs out of time gives up with a result the caller can test,
 * and helpers that find a window or thread stuck also pass a message to the failure report, which
 * a test program may replace. Messages to windows of other threads go through a helper thread and
 * a shared, counted record. The message box closer runs its own thread, which shares a list with
 * the test under a lock. Folders, keys, processes and held files belong to objects whose
 * destructors undo them.
 */
#include "TestSupport.h"

#include <stdio.h>

namespace testing_support {

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. The unsigned difference stays right when the tick count wraps:
// from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(pollMs);
    }
    return true;
}

namespace {
void PrintFailure(const std::string& what) { fprintf(stderr, "%s\n", what.c_str()); }

// Read and replaced without a lock, so set it before other threads may report.
FailureReport g_report = &PrintFailure;
}  // namespace

void SetFailureReport(FailureReport report) { g_report = report; }

void ReportFailure(const std::string& what) { g_report(what); }

// A code the system has no text for leaves the pointer null and gives an empty string.
std::string SystemText(DWORD code) {
    char* text = NULL;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer, hence
    // the cast, and the text must be freed with LocalFree. Inserts such as %1 stay as they are,
    // since there are no arguments to fill them.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, NULL,
                   code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPSTR>(&text), 0, NULL);
    std::string line = text ? text : "";
    LocalFree(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

namespace {
// A message sent from a thread of its own, so that the sender can stop
// waiting: under Wine even SendMessageTimeout waits without end for a
// program whose thread is stopped (a crashed program held by a debugger).
// The sender and the thread share it; whichever is last frees it.
struct SentMessage {
    SentMessage(HWND hTo, UINT msg, WPARAM w, LPARAM l) : hWnd(hTo), message(msg), wParam(w), lParam(l) {}
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<char> text;  // what a WM_GETTEXT fills, in place of lParam
    LRESULT result = 0;
    // Starts at 1 for the creator, who must call Release once, whether or not an answer came.
    LONG users = 1;
};

void Release(SentMessage* sent) {
    if (InterlockedDecrement(&sent->users) == 0)
        delete sent;
}

// Stores the result before giving up its share. If the sender has stopped waiting, this Release
// frees the record, however late the answer comes.
DWORD WINAPI SendFromThread(LPVOID parameter) {
    SentMessage* sent = static_cast<SentMessage*>(parameter);
    // A text buffer inside the record outlives a sender that gave up, so a late WM_GETTEXT still
    // writes into live memory.
    LPARAM lParam = sent->text.empty() ? sent->lParam : reinterpret_cast<LPARAM>(sent->text.data());
    sent->result = SendMessageA(sent->hWnd, sent->message, sent->wParam, lParam);
    Release(sent);
    return 0;
}

// Sends and waits at most kAnswerTimeoutMs; a window of this thread is sent
// to directly, since this thread cannot answer for it while it waits.
bool Send(SentMessage* sent) {
    if (GetWindowThreadProcessId(sent->hWnd, NULL) == GetCurrentThreadId()) {
        LPARAM lParam = sent->text.empty() ? sent->lParam : reinterpret_cast<LPARAM>(sent->text.data());
        sent->result = SendMessageA(sent->hWnd, sent->message, sent->wParam, lParam);
        return true;
    }
    // Must come before the thread starts: a quick thread could otherwise release the last share
    // and free the record while this function still uses it.
    InterlockedIncrement(&sent->users);  // the thread's share
    HANDLE hThread = CreateThread(NULL, 0, &SendFromThread, sent, 0, NULL);
    // No thread will give back its share, so it is given back here; the caller's own share keeps
    // the record alive.
    if (!hThread)
        Release(sent);
    bool answered = hThread && WaitForSingleObject(hThread, kAnswerTimeoutMs) == WAIT_OBJECT_0;
    if (hThread)
        CloseHandle(hThread);
    // A window that is gone has nothing to answer; one that stays has not answered.
    if (!answered && IsWindow(sent->hWnd)) {
        char what[160];
        snprintf(what, sizeof(what), "window %p did not answer message 0x%x within %lu ms",
                 static_cast<void*>(sent->hWnd), sent->message, kAnswerTimeoutMs);
        ReportFailure(what);
    }
    return answered;
}
}  // namespace

// Returns false when no answer came and then leaves *result untouched, because the helper thread
// may still be writing the record's result.
bool SendAndWait(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    SentMessage* sent = new SentMessage(hWnd, message, wParam, lParam);
    bool answered = Send(sent);
    if (answered && result)
        *result = sent->result;
    Release(sent);
    return answered;
}

// Leaves the handle open for the caller to close. The second wait matters because TerminateThread
// returns before the thread is gone, and callers go on to free what it uses.
void EndThread(HANDLE hThread, const char* what) {
    if (WaitForSingleObject(hThread, 10000) == WAIT_OBJECT_0)
        return;
    ReportFailure(std::string(what) + " did not end within 10 s: ended");
    TerminateThread(hThread, 1);
    WaitForSingleObject(hThread, 10000);
}

// The length of -1 makes the count include the terminator: "abc" gives 4. If the conversion fails,
// the count is 0 and the single zeroed element yields an empty string.
std::wstring Widen(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, NULL, 0);
    std::vector<wchar_t> buffer(n > 0 ? n : 1);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, buffer.data(), n);
    return buffer.data();
}

// Keeps the trailing backslash, so callers append a file name directly.
std::string ModuleFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The call returns 0 for an unset variable and the needed size for one that does not fit; both
// fall back to the default beside the test's folder.
std::string ProgramUnderTest() {
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("SETUP_PROGRAM", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return path;
    return ModuleFolder() + "..\\setup.exe";
}

// The process id separates test programs running at once, and the interlocked counter separates
// folders within one. A name left over from an earlier run makes the creation fail, and the next
// number is tried.
TempFolder::TempFolder() {
    char base[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, base);
    static LONG counter = 0;
    for (;;) {
        char name[MAX_PATH];
        snprintf(name, sizeof(name), "%ssetup-test-%lu-%ld\\", base, GetCurrentProcessId(),
                 InterlockedIncrement(&counter));
        if (CreateDirectoryA(name, NULL)) {
            m_path = name;
            return;
        }
    }
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

namespace {
// Wide calls in the \\?\ form: names outside the code page and paths of any
// length are removed too.
void RemoveTreeWide(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            // These two entries stand for the folder itself and its parent; following them would
            // leave the tree or recurse without end.
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = folder + L"\\" + name;
            // A read-only file refuses deletion, so its attributes are reset first. The folder
            // test below still works because it reads the attributes found by the search.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTreeWide(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(hFind, &data));
        // The search handle must be closed before the folder is removed, since an open one keeps
        // the folder in use.
        FindClose(hFind);
    }
    RemoveDirectoryW(folder.c_str());
}
}  // namespace

void RemoveTree(const std::string& path) {
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    wchar_t wide[MAX_PATH * 2] = L"";
    MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, wide, MAX_PATH * 2);
    RemoveTreeWide(std::wstring(L"\\\\?\\") + wide);
}

// Starts at index 3 to skip a drive root such as "C:\". For "C:\a\b" the loop creates "C:\a" and
// the last call creates "C:\a\b". Folders that already exist just make the call fail, which is
// ignored.
void MakeFolders(const std::string& path) {
    for (size_t i = 3; i < path.size(); ++i)
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), NULL);
    CreateDirectoryA(path.c_str(), NULL);
}

// Replaces an existing file and writes the bytes without line-end translation. A file that cannot
// be opened is passed over silently, so a test that depends on it must check.
void WriteFile(const std::string& path, const std::string& content) {
    MakeFolders(path.substr(0, path.find_last_of('\\')));
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
}

// Leaves *content as it was when the file cannot be opened; an empty file clears it and returns
// true.
bool ReadFile(const std::string& path, std::string* content) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    content->clear();
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        content->append(buffer, n);
    fclose(file);
    return true;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TestRegKey::TestRegKey(const std::string& subKey) : m_subKey(subKey), m_hKey(NULL) {
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hKey, NULL);
}

// RegDeleteKey removes the key with its values but fails if it has subkeys, so keys made below
// this one must go first.
TestRegKey::~TestRegKey() {
    if (m_hKey)
        RegCloseKey(m_hKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, m_subKey.c_str());
}

// The size counts the terminating zero, as REG_SZ expects; SetRaw stores exactly the bytes given,
// for values without one.
void TestRegKey::SetString(const char* name, const std::string& value) {
    RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void TestRegKey::SetRaw(const char* name, const std::string& bytes, DWORD type) {
    RegSetValueExA(m_hKey, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
}

// Adds neither a byte order mark nor a terminator. 'A' (0x0041) becomes 41 00, or 00 41 when
// bigEndian is set.
std::string Utf16(const std::wstring& text, bool bigEndian) {
    std::string bytes;
    for (wchar_t c : text) {
        char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string WindowText(HWND hWnd) {
    // The whole text, however long: a cut here would hide a cut in the program.
    std::vector<char> text(GetWindowTextLengthA(hWnd) + 1, 0);
    GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string ControlText(HWND hControl) {
    // WM_GETTEXT, which also reaches a control of another process; a program
    // that does not answer is reported, never waited for without end.
    LRESULT length = 0;
    if (!SendAndWait(hControl, WM_GETTEXTLENGTH, 0, 0, &length))
        return std::string();
    // On the heap and counted rather than local, because the helper thread may still use it after
    // this function has returned.
    SentMessage* sent = new SentMessage(hControl, WM_GETTEXT, length + 1, 0);
    sent->text.assign(length + 1, 0);
    std::string text = Send(sent) ? sent->text.data() : "";
    Release(sent);
    return text;
}

MessageBoxCloser::MessageBoxCloser(const char* caption)
    : m_caption(caption), m_hStop(CreateEventA(NULL, TRUE, FALSE, NULL)), m_hThread(NULL) {
    // The lock must be ready before the thread starts, since the thread takes it for the first box
    // it sees.
    InitializeCriticalSection(&m_lock);
    m_hThread = CreateThread(NULL, 0, &MessageBoxCloser::ThreadProc, this, 0, NULL);
}

// The thread must have ended before the event and the lock it uses are destroyed.
MessageBoxCloser::~MessageBoxCloser() {
    Stop();
    CloseHandle(m_hStop);
    DeleteCriticalSection(&m_lock);
}

// May be called more than once: the handle is cleared the first time, and later calls just return
// the same list.
std::vector<SeenMessageBox> MessageBoxCloser::Stop() {
    if (m_hThread) {
        SetEvent(m_hStop);
        EndThread(m_hThread, "the message box closer");
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    EnterCriticalSection(&m_lock);
    std::vector<SeenMessageBox> seen = m_seen;
    LeaveCriticalSection(&m_lock);
    return seen;
}

DWORD WINAPI MessageBoxCloser::ThreadProc(LPVOID parameter) {
    static_cast<MessageBoxCloser*>(parameter)->Run();
    return 0;
}

namespace {
struct DialogSearch {
    DWORD processId;
    const char* caption;
    // 0 accepts a dialog whatever controls it has.
    int markerId;
    HWND found;
};

// Stops at the first match by returning FALSE. "#32770" is the window class of standard dialogs,
// message boxes included.
BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    char className[64] = "";
    GetClassNameA(hWnd, className, sizeof(className));
    if (processId == search->processId && std::string(className) == "#32770" && IsWindowVisible(hWnd) &&
        WindowText(hWnd) == search->caption && (!search->markerId || GetDlgItem(hWnd, search->markerId))) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND FindVisibleDialog(DWORD processId, const char* caption, int markerId) {
    DialogSearch search = {processId, caption, markerId, NULL};
    EnumWindows(&FindDialogProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void MessageBoxCloser::Run() {
    // The wait on the stop event is also the 10 ms pause between searches, so Stop ends the loop
    // promptly.
    while (WaitForSingleObject(m_hStop, 10) == WAIT_TIMEOUT) {
        // 0xFFFF is the control whose text is read below; requiring it leaves alone other dialogs
        // with the same caption.
        HWND hBox = FindVisibleDialog(GetCurrentProcessId(), m_caption.c_str(), 0xFFFF);
        if (!hBox)
            continue;
        SeenMessageBox seen;
        seen.hOwner = GetWindow(hBox, GW_OWNER);
        seen.caption = WindowText(hBox);
        seen.text = WindowText(GetDlgItem(hBox, 0xFFFF));
        // Recorded before OK is pressed, so the entry is in the list by the time the box has
        // returned to the code under test. The wait after the press keeps one box from being
        // recorded twice.
        EnterCriticalSection(&m_lock);
        m_seen.push_back(seen);
        LeaveCriticalSection(&m_lock);
        // As a user would: press the box's OK button, then wait until it is gone.
        PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));
        WaitUntil([&] { return !IsWindow(hBox); }, 5000, 10);
    }
}

namespace {
// Sets an environment variable for the programs started while it lives and
// puts the old value back after.
class EnvironmentSetting {
public:
    EnvironmentSetting(const wchar_t* name, const char* value) : m_name(name), m_active(value != NULL) {
        if (!m_active)
            return;
        // The size includes the terminator, and 0 means the variable was not set; the destructor
        // then deletes it by passing NULL instead of leaving an empty one.
        DWORD length = GetEnvironmentVariableW(name, NULL, 0);
        m_hadOld = length > 0;
        if (m_hadOld) {
            std::vector<wchar_t> old(length);
            GetEnvironmentVariableW(name, old.data(), length);
            m_old = old.data();
        }
        SetEnvironmentVariableW(name, Widen(value).c_str());
    }
    ~EnvironmentSetting() {
        if (m_active)
            SetEnvironmentVariableW(m_name, m_hadOld ? m_old.c_str() : NULL);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const wchar_t* m_name;
    bool m_active;
    bool m_hadOld = false;
    std::wstring m_old;
};
}  // namespace

ChildProcess::ChildProcess(const std::wstring& commandLine, const std::wstring& folder, int nShow,
                           const char* dllOverrides) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (nShow >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(nShow);
    }
    // CreateProcessW may write into its command line, so it gets a writable, terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    // Must be alive during CreateProcessW, which hands the child this process's environment; the
    // old value returns when the constructor ends.
    EnvironmentSetting overrides(L"WINEDLLOVERRIDES", dllOverrides);
    m_started = CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, folder.empty() ? NULL : folder.c_str(),
                               &startup, &m_process) != FALSE;
}

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& folder, int nShow,
                           const char* dllOverrides)
    : ChildProcess(Widen(commandLine), Widen(folder), nShow, dllOverrides) {}

// Takes over both handles: the destructor closes them and ends the process if it still runs.
ChildProcess::ChildProcess(const PROCESS_INFORMATION& process)
    : m_started(process.hProcess != NULL), m_process(process) {}

ChildProcess::~ChildProcess() {
    if (m_process.hProcess && !Ended(0))
        TerminateProcess(m_process.hProcess, 1);
    if (m_process.hThread)
        CloseHandle(m_process.hThread);
    if (m_process.hProcess)
        CloseHandle(m_process.hProcess);
}

// A timeout of 0 only asks. A process that was never started counts as not ended.
bool ChildProcess::Ended(DWORD timeoutMs) const {
    return Started() && WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (Started())
        GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

// 99 stands for a process that did not start or did not end in time, so a tested program should
// not use it as its own exit code.
DWORD ChildProcess::Wait(DWORD timeoutMs) const { return Ended(timeoutMs) ? ExitCode() : 99; }

// TerminateProcess only begins the ending, so success is reported once the process is really gone.
bool ChildProcess::Kill() const {
    return Started() && TerminateProcess(m_process.hProcess, 1) && Ended(10000);
}

// The temporary's destructor ends a program that outlasts the timeout, so none is left running.
DWORD RunAndWait(const std::string& commandLine, const std::string& folder, DWORD timeoutMs) {
    return ChildProcess(commandLine, folder).Wait(timeoutMs);
}

// The share mode decides what others may do with the file while it is held: 0 shuts out every
// other open, FILE_SHARE_READ still lets readers in.
HeldFile::HeldFile(const std::string& path, DWORD share)
    : m_hFile(CreateFileA(path.c_str(), GENERIC_READ, share, NULL, OPEN_EXISTING, 0, NULL)) {}

// The comma expression writes the file first and then passes on its path, so the file exists when
// the other constructor opens it.
HeldFile::HeldFile(const std::string& path, const std::string& content)
    : HeldFile((WriteFile(path, content), path)) {}

// Resetting the handle makes a second call harmless.
void HeldFile::Release() {
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

}  // namespace testing_support
