#include "install/ProgressReport.h"

#include "install/PrivateMessages.h"

namespace {
// The path being reported, while its report is being handled.
LPCSTR g_pszReporting = NULL;

// A disk that writes 64 MB a second copies a megabyte in about the 16 ms a
// screen shows one frame for. Faster disks make the rule err towards showing
// a path at once, which costs far less than copying a megabyte.
const ULONGLONG kBytesCopiedInAFrame = 1024 * 1024;
}  // namespace

void ReportProgress(HWND hMainWnd, LPCSTR pszTarget, ULONGLONG nBytes) {
    if (!hMainWnd)
        return;
    LPCSTR pszOuter = g_pszReporting;
    g_pszReporting = pszTarget;
    WPARAM wParam = nBytes >= kBytesCopiedInAFrame ? SETUP_PROGRESS_LONG_COPY : 0;
    ::SendMessageA(hMainWnd, WM_SETUP_PROGRESS, wParam, reinterpret_cast<LPARAM>(pszTarget));
    g_pszReporting = pszOuter;
}

// Only the program's own report carries the live path: a forged one, sent
// from another thread or process or posted, has some other lParam. A pass
// that itself runs inside a message sent by another program (a button
// pressed by an automation tool) reports through the same check.
BOOL IsProgressReport(LPARAM lParam) { return lParam != 0 && lParam == reinterpret_cast<LPARAM>(g_pszReporting); }
