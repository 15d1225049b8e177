#include "DialogDriver.h"

#include <stdio.h>
#include <stdlib.h>

#include "ScreenPixels.h"

namespace testing_support {

namespace {
// A keyboard's fastest repeat rate: 30 a second.
const DWORD kKeyRepeatMs = 33;
}  // namespace

HWND FindProgramDialog(DWORD processId, int markerId) { return FindVisibleDialog(processId, kDialogTitle, markerId); }

HWND WaitForProgramDialog(DWORD processId, int markerId, DWORD timeoutMs) {
    // Wine's first start in a fresh prefix is slow.
    HWND hDlg = NULL;
    WaitUntil([&] { return (hDlg = FindProgramDialog(processId, markerId)) != NULL; }, timeoutMs);
    return hDlg;
}

HWND FindMessageBox(DWORD processId, const char* caption) { return FindVisibleDialog(processId, caption, 0xFFFF); }

HWND WaitForFailureBox(DWORD processId, DWORD timeoutMs) {
    HWND hBox = NULL;
    WaitUntil([&] { return (hBox = FindMessageBox(processId, kBoxCaption)) != NULL; }, timeoutMs);
    return hBox;
}

std::string ItemText(HWND hDlg, int id) { return ControlText(GetDlgItem(hDlg, id)); }

bool ButtonReads(HWND hDlg, const char* caption, DWORD timeoutMs) {
    return WaitUntil([&] { return ItemText(hDlg, IDOK) == caption && ItemEnabled(hDlg, IDOK); }, timeoutMs);
}

bool ItemVisible(HWND hDlg, int id) { return IsWindowVisible(GetDlgItem(hDlg, id)) != FALSE; }

bool ItemEnabled(HWND hDlg, int id) { return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE; }

void Press(HWND hDlg, int id) { PostMessageA(GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

namespace {
// The program's dialogs share a title: a window is named by its handle too.
std::string NameOf(HWND hWnd) {
    if (!hWnd)
        return "none";
    char handle[16];
    snprintf(handle, sizeof(handle), "%p", static_cast<void*>(hWnd));
    return std::string(handle) + " \"" + WindowText(hWnd) + "\"";
}

POINT MiddleOf(HWND hWnd) {
    RECT rect;
    GetWindowRect(hWnd, &rect);
    POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return middle;
}
}  // namespace

void Click(HWND hDlg, int id) {
    // A user clicks what is there and enabled, and the click activates the
    // window first.
    HWND hButton = GetDlgItem(hDlg, id);
    WaitUntil([&] { return IsWindowEnabled(hDlg) && IsWindowEnabled(hButton); }, 5000);
    BringToFront(hDlg);
    // The mouse goes to whatever the screen shows at the point: the button
    // is clicked only where no other window covers it.
    POINT middle = MiddleOf(hButton);
    if (!WaitUntil([&] { return WindowFromPoint(middle) == hButton; }, 5000))
        ReportFailure(NameOf(WindowFromPoint(middle)) + " covers the button " + NameOf(hButton) +
                      " that was to be clicked");
    ClickAt(middle.x, middle.y);
}

namespace {
// WaitForInputIdle's answer for the window's process, or WAIT_FAILED; the
// system's error stays for the caller.
DWORD InputIdleOf(HWND hWnd) {
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!hProcess)
        return WAIT_FAILED;
    DWORD answer = WaitForInputIdle(hProcess, 0);
    DWORD error = GetLastError();
    CloseHandle(hProcess);
    SetLastError(error);
    return answer;
}

bool WaitsForInput(HWND hWnd) {
    DWORD answer = InputIdleOf(hWnd);
    if (answer != WAIT_FAILED)
        return answer == 0;
    // Wine never answers for the caller's own process, and may refuse to for
    // another: the window's thread then shows it takes messages by answering
    // one sent to it.
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result) != 0;
}

// The window is active in its thread, nothing holds the mouse or runs a menu
// or move loop there, and the program has handled what was sent to it and
// waits for input.
bool ReadyForInput(HWND hWnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (GetForegroundWindow() != hWnd || !GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, NULL), &info) ||
        info.hwndActive != hWnd || info.hwndCapture ||
        (info.flags & (GUI_INMENUMODE | GUI_INMOVESIZE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)))
        return false;
    return WaitsForInput(hWnd);
}
}  // namespace

void BringToFront(HWND hWnd) {
    SetForegroundWindow(hWnd);
    // Input sent meanwhile may still reach the window; what kept it from
    // being ready is told, for when a later step fails.
    if (!WaitUntil([&] { return ReadyForInput(hWnd); }, 5000)) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, NULL), &info);
        DWORD idle = InputIdleOf(hWnd);
        DWORD error = GetLastError();
        fprintf(stderr, "%s not ready for input within 5 s: the foreground window is %s, the active one of its thread %s, "
                "the mouse held by %s, flags 0x%lx, input idle 0x%lx (error %lu)\n", NameOf(hWnd).c_str(),
                NameOf(GetForegroundWindow()).c_str(), NameOf(info.hwndActive).c_str(), NameOf(info.hwndCapture).c_str(),
                info.flags, idle, error);
    }
    // A window that has just come up takes clicks and keys once the screen
    // shows it, as a user sees it before acting.
    CaptureWhenDrawn(hWnd, InkOn(GetSysColor(COLOR_BTNFACE)));
}

void ClickNow(HWND hWnd, int nClicks) {
    POINT middle = MiddleOf(hWnd);
    ClickAt(middle.x, middle.y, nClicks);
}

namespace {
// The screen's size once the system reports one: a prefix that is still
// starting its desktop reports 0 x 0 for a while. False, reported, when no
// size came.
bool ScreenSize(SIZE* size) {
    bool usable = WaitUntil([&] {
        size->cx = GetSystemMetrics(SM_CXSCREEN);
        size->cy = GetSystemMetrics(SM_CYSCREEN);
        return size->cx > 0 && size->cy > 0;
    });
    if (!usable)
        ReportFailure("the screen reported no size (" + std::to_string(size->cx) + " x " + std::to_string(size->cy) +
                      ") within 10 s: no mouse input sent");
    return usable;
}

// A mouse event at a point of the screen; each event carries the point, since
// the cursor the system reports may still lag behind a move.
INPUT MouseAt(const SIZE& screen, int x, int y, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + screen.cx - 1) / screen.cx;
    input.mi.dy = (y * 65536 + screen.cy - 1) / screen.cy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}
}  // namespace

bool ClickAt(int x, int y, int nClicks) {
    SIZE screen;
    if (!ScreenSize(&screen))
        return false;
    SetCursorPos(x, y);
    std::vector<INPUT> inputs;
    for (int i = 0; i < nClicks; ++i) {
        inputs.push_back(MouseAt(screen, x, y, MOUSEEVENTF_LEFTDOWN));
        inputs.push_back(MouseAt(screen, x, y, MOUSEEVENTF_LEFTUP));
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

namespace {
// The window that holds the mouse in the window's thread, or null.
HWND CaptureOf(HWND hWnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, NULL), &info) ? info.hwndCapture : NULL;
}
}  // namespace

bool QueuedInputHandled(HWND hDlg, int id) {
    SIZE screen;
    if (!ScreenSize(&screen))
        return false;
    HWND hButton = GetDlgItem(hDlg, id);
    RECT rect;
    GetWindowRect(hButton, &rect);
    int y = (rect.top + rect.bottom) / 2;
    INPUT press = MouseAt(screen, (rect.left + rect.right) / 2, y, MOUSEEVENTF_LEFTDOWN);
    SendInput(1, &press, sizeof(INPUT));
    // A button takes the mouse when it handles the press, after everything
    // queued before it.
    bool handled = WaitUntil([&] { return CaptureOf(hDlg) == hButton; });
    // Let go off the button: a press that ends there presses nothing.
    INPUT off[] = {MouseAt(screen, rect.left - (rect.right - rect.left), y, 0),
                   MouseAt(screen, rect.left - (rect.right - rect.left), y, MOUSEEVENTF_LEFTUP)};
    SendInput(2, off, sizeof(INPUT));
    if (handled)
        handled = WaitUntil([&] { return CaptureOf(hDlg) == NULL; });
    return handled;
}

void TypeKey(WORD vk, WORD modifier) {
    std::vector<INPUT> inputs;
    for (WORD key : {modifier, vk})
        if (key) {
            INPUT down = {};
            down.type = INPUT_KEYBOARD;
            down.ki.wVk = key;
            inputs.push_back(down);
        }
    for (size_t i = inputs.size(); i-- > 0;) {
        INPUT up = inputs[i];
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendKey(WORD vk, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(INPUT));
}

void HoldKey(WORD vk, int nRepeats) {
    for (int i = 0; i <= nRepeats; ++i) {
        SendKey(vk);
        Sleep(kKeyRepeatMs);
    }
    SendKey(vk, KEYEVENTF_KEYUP);
}

ThreadFreeze::ThreadFreeze(DWORD threadId)
    : m_hThread(OpenThread(SYNCHRONIZE | THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, threadId)) {
    if (!m_hThread)
        return;
    SuspendThread(m_hThread);
    // Returns once the thread has really stopped.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(m_hThread, &context);
}

ThreadFreeze::~ThreadFreeze() {
    if (!m_hThread)
        return;
    ResumeThread(m_hThread);
    CloseHandle(m_hThread);
}

namespace {
// The watcher whose thread the hook calls back on.
thread_local DialogEvents* t_pWatcher = NULL;
}  // namespace

DialogEvents::DialogEvents()
    : m_hReady(CreateEventA(NULL, TRUE, FALSE, NULL)), m_hThread(NULL) {
    InitializeCriticalSection(&m_lock);
    m_hThread = CreateThread(NULL, 0, &DialogEvents::ThreadProc, this, 0, &m_threadId);
    if (WaitForSingleObject(m_hReady, 10000) != WAIT_OBJECT_0)
        ReportFailure("the dialog watcher did not start within 10 s");
}

DialogEvents::~DialogEvents() {
    // The thread takes WM_QUIT once its queue is there, which it says by
    // being ready.
    WaitForSingleObject(m_hReady, 10000);
    PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    EndThread(m_hThread, "the dialog watcher");
    CloseHandle(m_hThread);
    CloseHandle(m_hReady);
    DeleteCriticalSection(&m_lock);
}

std::vector<DialogEvents::Dialog> DialogEvents::Dialogs(DWORD processId) const {
    std::vector<Dialog> dialogs;
    EnterCriticalSection(&m_lock);
    for (auto& dialog : m_dialogs)
        if (dialog.first == processId) {
            // Wine 8 reports creations only: what the screen shows and which
            // handles are gone are looked at here as well.
            dialog.second.shown |= IsWindowVisible(dialog.second.hWnd) != FALSE;
            dialog.second.destroyed |= !IsWindow(dialog.second.hWnd);
            dialogs.push_back(dialog.second);
        }
    LeaveCriticalSection(&m_lock);
    return dialogs;
}

DWORD WINAPI DialogEvents::ThreadProc(LPVOID parameter) {
    DialogEvents* self = static_cast<DialogEvents*>(parameter);
    t_pWatcher = self;
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    HWINEVENTHOOK hHook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, NULL, &DialogEvents::OnEvent, 0, 0,
                                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    SetEvent(self->m_hReady);
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (hHook)
        UnhookWinEvent(hHook);
    return 0;
}

void CALLBACK DialogEvents::OnEvent(HWINEVENTHOOK, DWORD event, HWND hWnd, LONG idObject, LONG idChild, DWORD,
                                    DWORD) {
    if (t_pWatcher && idObject == OBJID_WINDOW && idChild == CHILDID_SELF)
        t_pWatcher->Note(event, hWnd);
}

void DialogEvents::Note(DWORD event, HWND hWnd) {
    DWORD processId = 0;
    EnterCriticalSection(&m_lock);
    if (event == EVENT_OBJECT_CREATE) {
        char className[64] = "";
        GetClassNameA(hWnd, className, sizeof(className));
        GetWindowThreadProcessId(hWnd, &processId);
        if (std::string(className) == "#32770")
            m_dialogs.push_back(std::make_pair(processId, Dialog{hWnd, false, false}));
    }
    // A handle may come again once its window is gone.
    for (auto& dialog : m_dialogs)
        if (dialog.second.hWnd == hWnd && !dialog.second.destroyed) {
            dialog.second.shown |= event == EVENT_OBJECT_SHOW;
            dialog.second.destroyed |= event == EVENT_OBJECT_DESTROY;
        }
    LeaveCriticalSection(&m_lock);
}

RECT CloseBoxRect(HWND hWnd) {
    RECT window;
    GetWindowRect(hWnd, &window);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    RECT box = {window.right - frame - GetSystemMetrics(SM_CXSIZE), window.top + frame, window.right - frame,
                window.top + frame + GetSystemMetrics(SM_CYCAPTION)};
    return box;
}


bool ClickToClose(HWND hDlg, int id) {
    Click(hDlg, id);
    if (WaitUntil([&] { return !IsWindow(hDlg); }))
        return true;
    // Where the click could have gone instead.
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, NULL), &info);
    ReportFailure("after the click on " + NameOf(GetDlgItem(hDlg, id)) + " of " + NameOf(hDlg) +
                  " the foreground window is " + NameOf(GetForegroundWindow()) + ", the active one of its thread " +
                  NameOf(info.hwndActive) +
                  (info.hwndCapture ? ", the mouse held by " + NameOf(info.hwndCapture) : std::string()) +
                  (IsWindowEnabled(hDlg) ? "" : ", the dialog disabled"));
    return false;
}

std::string CloseMessageBox(HWND hBox) {
    std::string text = ItemText(hBox, 0xFFFF);
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));
    if (!WaitUntil([&] { return !IsWindow(hBox); }))
        ReportFailure("the message box stayed on the screen after its OK: " + text);
    return text;
}

std::string WindowsPathOf(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

namespace {
// What the screen shows of an area, as a bottom-up 24-bit image.
class ScreenCapture {
public:
    explicit ScreenCapture(const RECT& area)
        : m_width(area.right - area.left), m_height(area.bottom - area.top), m_bits(NULL) {
        m_info.bmiHeader = BITMAPINFOHEADER();
        m_info.bmiHeader.biSize = sizeof(m_info.bmiHeader);
        m_info.bmiHeader.biWidth = m_width;
        m_info.bmiHeader.biHeight = m_height;
        m_info.bmiHeader.biPlanes = 1;
        m_info.bmiHeader.biBitCount = 24;
        HDC hScreen = GetDC(NULL);
        HDC hMemory = CreateCompatibleDC(hScreen);
        m_hBitmap = CreateDIBSection(hScreen, &m_info, DIB_RGB_COLORS, &m_bits, NULL, 0);
        HGDIOBJ hOld = SelectObject(hMemory, m_hBitmap);
        BitBlt(hMemory, 0, 0, m_width, m_height, hScreen, area.left, area.top, SRCCOPY);
        SelectObject(hMemory, hOld);
        DeleteDC(hMemory);
        ReleaseDC(NULL, hScreen);
    }
    ~ScreenCapture() { DeleteObject(m_hBitmap); }
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    DWORD Stride() const { return (m_width * 3 + 3) & ~3; }
    DWORD ImageSize() const { return Stride() * m_height; }
    const BITMAPINFOHEADER& Header() const { return m_info.bmiHeader; }
    const BYTE* Bits() const { return static_cast<const BYTE*>(m_bits); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    BITMAPINFO m_info;
    void* m_bits;
    HBITMAP m_hBitmap;
};
}  // namespace

int DarkPixelsOnScreen(const RECT& area) {
    ScreenCapture capture(area);
    int dark = 0;
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x) {
            const BYTE* pixel = capture.Bits() + y * capture.Stride() + x * 3;
            if (pixel[0] < 48 && pixel[1] < 48 && pixel[2] < 48)
                ++dark;
        }
    return dark;
}

namespace {
BOOL CALLBACK NoteUnpainted(HWND hChild, LPARAM lParam) {
    bool* unpainted = reinterpret_cast<bool*>(lParam);
    *unpainted = *unpainted || GetUpdateRect(hChild, NULL, FALSE);
    return !*unpainted;
}

// The window or one of its controls still has a part to paint.
bool NeedsPainting(HWND hWnd) {
    bool unpainted = GetUpdateRect(hWnd, NULL, FALSE) != FALSE;
    if (!unpainted)
        EnumChildWindows(hWnd, &NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return unpainted;
}
}  // namespace

void SaveScreenshot(HWND hWnd, const std::string& name) {
    const char* folder = getenv("SETUP_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::string target = WindowsPathOf(folder);
    MakeFolders(target);
    // Painted anew by its own thread: RDW_UPDATENOW would wait for another
    // program's painting without a limit.
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (!WaitUntil([&] { return !NeedsPainting(hWnd); }))
        ReportFailure("window " + WindowText(hWnd) + " was not painted within 10 s");
    CaptureWhenDrawn(hWnd, InkOn(GetSysColor(COLOR_BTNFACE)));

    RECT rect;
    GetWindowRect(hWnd, &rect);
    ScreenCapture capture(rect);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + capture.ImageSize();
    FILE* out = fopen((target + "\\" + name + ".bmp").c_str(), "wb");
    if (out) {
        fwrite(&file, sizeof(file), 1, out);
        fwrite(&capture.Header(), sizeof(BITMAPINFOHEADER), 1, out);
        fwrite(capture.Bits(), 1, capture.ImageSize(), out);
        fclose(out);
    }
}

BrowserRecorder::BrowserRecorder() {
    const char* recorder = getenv("SETUP_BROWSER_RECORDER");
    const char* log = getenv("SETUP_BROWSER_LOG");
    if (!recorder || !log)
        return;
    m_log = WindowsPathOf(log);
    DeleteFileA(m_log.c_str());
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey,
                        NULL) == ERROR_SUCCESS) {
        RegSetValueExA(hKey, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(recorder),
                       static_cast<DWORD>(strlen(recorder) + 1));
        RegCloseKey(hKey);
    }
}

std::vector<std::string> BrowserRecorder::Addresses() {
    std::vector<std::string> addresses;
    std::string content;
    if (m_log.empty() || !ReadFile(m_log, &content))
        return addresses;
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        addresses.push_back(content.substr(start, end - start));
    return addresses;
}

std::vector<std::string> BrowserRecorder::WaitForAddresses(size_t n, DWORD timeoutMs) {
    WaitUntil([&] { return Addresses().size() >= n; }, timeoutMs);
    return Addresses();
}

}  // namespace testing_support
