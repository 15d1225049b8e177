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

BOOL IsProgressReport(LPARAM lParam) {
    // A message sent from another thread or process never carries our report.
    return lParam != 0 && lParam == reinterpret_cast<LPARAM>(g_pszReporting) && !::InSendMessage();
}
