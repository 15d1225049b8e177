// The floor for start-up and memory: a program that only shows an empty
// dialog from a template, with the same static linking as setup.exe. Built
// twice: plain, and with setup.exe's manifest and common controls.
#include <windows.h>
#include <commctrl.h>

namespace {
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
#ifdef MINIMAL_STYLED
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
#endif
    return static_cast<int>(DialogBoxParamA(hInstance, MAKEINTRESOURCEA(1), NULL, &DialogProc, 0));
}
