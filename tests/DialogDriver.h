#pragma once
// Drives the program's dialogs from outside, as a user would: finds them on
// the screen, reads their labels, presses their buttons, closes message boxes,
// and records what the shell opened in the browser.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testing_support {

// The title of the program's dialogs, written out.
const char kDialogTitle[] = "Setup for Vantrellis Actions/Restrictions";

// The engine download page, written out: the address the user must reach,
// not the setting the program is built with.
const char kDownloadAddress[] = "https://vantrellis.com/products/downloads/engine.php";
// The home page as the browser is given it.
const char kHomePage[] = "https://vantrellis.com/";

// What the setup dialog's message label shows, written out as the user reads
// it.
const char kSuccessText[] =
    "Action/Restriction was installed successfully.\r\n\r\nPress 'Finish' button to close setup program";
const char kNoEngineText[] =
    "There was an error during installation.\r\nThere isn't installed any Vantrellis engine. Please press "
    "'Engine' button to download Vantrellis engine from our website.";
const char kNoSeEngineText[] =
    "There was an error during installation.\r\nThere isn't installed Vantrellis SE engine. Please press "
    "'Engine' button to download Vantrellis SE engine from our website.";
const char kCopyErrorText[] = "There was an error during copying some files.";
const char kInUseText[] =
    "There was an error during copying some files.\r\nPlease exit MS Outlook or stop Vantrellis service and "
    "exit Vantrellis admin (it depends on what version of Vantrellis is installed). Then try to press 'Install' "
    "button again.";
const char kAfterDownloadText[] =
    "Please install downloaded Vantrellis engine.\r\nThen try to press 'Install' button again.";

// A visible dialog of the process titled kDialogTitle that has a control
// with markerId (IDC_FILE for the setup dialog, IDC_README_EDIT for the
// readme dialog); null when there is none.
HWND FindProgramDialog(DWORD processId, int markerId);
HWND WaitForProgramDialog(DWORD processId, int markerId, DWORD timeoutMs = 10000);
// A visible message box of the process with the given caption, or null.
HWND FindMessageBox(DWORD processId, const char* caption);
// Waits for one of the program's failure boxes ("Vantrellis Setup"); null
// when none came.
HWND WaitForFailureBox(DWORD processId, DWORD timeoutMs = 20000);

// The whole text of a control.
std::string ItemText(HWND hDlg, int id);
// Waits until the dialog's push button shows the caption and is enabled.
bool ButtonReads(HWND hDlg, const char* caption, DWORD timeoutMs = 20000);
bool ItemVisible(HWND hDlg, int id);
bool ItemEnabled(HWND hDlg, int id);
// Presses a button: Press sends it the click message, Click moves the mouse
// onto it and clicks as a user does.
void Press(HWND hDlg, int id);
void Click(HWND hDlg, int id);
// Clicks the middle of a window n times in a row, at once, whatever its state:
// the events queue up for its thread as real mouse input.
void ClickNow(HWND hWnd, int nClicks = 1);
// Makes the window the foreground window and waits until the screen shows it.
void BringToFront(HWND hWnd);
// Clicks a point of the screen once the screen has a size; false, reported,
// when nothing was sent.
bool ClickAt(int x, int y, int nClicks = 1);
// Presses the mouse on the dialog's button and lets go beside it, which
// presses nothing: true once the button took the mouse, so once the program
// had handled all input queued before and took the user's input again.
bool QueuedInputHandled(HWND hDlg, int id);
// Types one key, with a modifier held (VK_MENU for Alt) when not 0.
void TypeKey(WORD vk, WORD modifier = 0);
// Sends one key event: the key goes down, or up with KEYEVENTF_KEYUP.
void SendKey(WORD vk, DWORD flags = 0);
// Holds a key down while the keyboard repeats it nRepeats times at its
// fastest rate, then lets it go: every repeat comes as a key-down message
// with the previous-state bit set, as from a real keyboard.
void HoldKey(WORD vk, int nRepeats);
// Clicks the button once and waits for its window to go; false when it
// stayed.
bool ClickToClose(HWND hDlg, int id);
// Reads a message box's text and presses its OK button.
std::string CloseMessageBox(HWND hBox);

// Records, from a thread of its own, the dialogs that other processes
// create, show and destroy while the object lives, as the system reports
// them: also a dialog that ends before it is ever shown.
class DialogEvents {
public:
    DialogEvents();
    ~DialogEvents();
    DialogEvents(const DialogEvents&) = delete;
    DialogEvents& operator=(const DialogEvents&) = delete;

    struct Dialog {
        HWND hWnd;
        bool shown;
        bool destroyed;
    };
    // The dialogs the process created so far, in order.
    std::vector<Dialog> Dialogs(DWORD processId) const;

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);
    static void CALLBACK OnEvent(HWINEVENTHOOK hHook, DWORD event, HWND hWnd, LONG idObject, LONG idChild,
                                 DWORD threadId, DWORD time);
    void Note(DWORD event, HWND hWnd);

    mutable CRITICAL_SECTION m_lock;
    mutable std::vector<std::pair<DWORD, Dialog>> m_dialogs;
    HANDLE m_hReady;
    HANDLE m_hThread;
    DWORD m_threadId = 0;
};

// Stops a thread of another program for the object's life, as if it were
// busy: what is sent, posted or typed to it meanwhile waits in its queue.
class ThreadFreeze {
public:
    explicit ThreadFreeze(DWORD threadId);
    ~ThreadFreeze();
    ThreadFreeze(const ThreadFreeze&) = delete;
    // True when it holds a thread that had not ended.
    bool Stopped() const { return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; }
    ThreadFreeze& operator=(const ThreadFreeze&) = delete;

private:
    HANDLE m_hThread;
};

// Where the screen shows the close box of a captioned window.
RECT CloseBoxRect(HWND hWnd);
// How many pixels of that part of the screen are nearly black: the glyph of
// an available close box is, a greyed one has none.
int DarkPixelsOnScreen(const RECT& area);

// Saves what the screen shows of the window as <screenshot folder>\name.bmp;
// the folder comes from SETUP_SCREENSHOT_DIR (a Unix path).
void SaveScreenshot(HWND hWnd, const std::string& name);

// A Unix path as the program sees it under Wine.
std::string WindowsPathOf(const std::string& unixPath);

// Points the prefix's browser at the recorder script and collects the
// addresses the shell asked it to open.
class BrowserRecorder {
public:
    BrowserRecorder();
    // Waits until n addresses have been opened and returns all of them.
    std::vector<std::string> WaitForAddresses(size_t n, DWORD timeoutMs = 15000);
    std::vector<std::string> Addresses();

private:
    std::string m_log;
};

}  // namespace testing_support
