#include "install/ProgressReport.h"

#include "install/PrivateMessages.h"

namespace {
// The path being reported, while its report is being handled.
LPCSTR g_pszReporting = NULL;
}  // namespace

void ReportProgress(HWND hMainWnd, LPCSTR pszTarget) {
    if (!hMainWnd)
        return;
    LPCSTR pszOuter = g_pszReporting;
    g_pszReporting = pszTarget;
    ::SendMessageA(hMainWnd, WM_SETUP_PROGRESS, 0, reinterpret_cast<LPARAM>(pszTarget));
    g_pszReporting = pszOuter;
}

// Only the program's own report carries the live path: a forged one, sent
// from another thread or process or posted, has some other lParam. A pass
// that itself runs inside a message sent by another program (a button
// pressed by an automation tool) reports through the same check.
BOOL IsProgressReport(LPARAM lParam) { return lParam != 0 && lParam == reinterpret_cast<LPARAM>(g_pszReporting); }
