/*
 * Lets a test drive a modal dialog. DoModal blocks the calling thread, so the script runs on a
 * second one, which afterwards closes what is still open.
 */
#include "ModalRun.h"

#include "DialogDriver.h"
#include "resource.h"

namespace testing_support {

namespace {
// Plays the user on a thread of its own, then closes what the script left.
struct UserScript {
    const std::function<void()>* script;
    CDialog* dialog;
    static DWORD WINAPI Run(LPVOID parameter) {
        UserScript* self = static_cast<UserScript*>(parameter);
        (*self->script)();
        // Lasts about 2 seconds, 100 rounds of 20 ms. The first 25, about half a second, let the
        // dialog close by itself.
        for (int i = 0; i < 100 && self->dialog->m_hWnd; ++i) {
            if (i >= 25) {
                if (HWND hBox = FindMessageBox(GetCurrentProcessId(), kBoxCaption))
                    CloseMessageBox(hBox);
                if (HWND hReadme = FindProgramDialog(GetCurrentProcessId(), IDC_README_EDIT))
                    PostMessageA(hReadme, WM_COMMAND, IDCANCEL, 0);
                PostMessageA(self->dialog->m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(20);
        }
        return 0;
    }
};
}  // namespace

INT_PTR RunWithUser(CDialog& dlg, const std::function<void()>& script) {
    UserScript context = {&script, &dlg};
    HANDLE hThread = CreateThread(NULL, 0, &UserScript::Run, &context, 0, NULL);
    INT_PTR result = dlg.DoModal();
    // The thread uses context and dlg, so neither may go before it has ended.
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    return result;
}

}  // namespace testing_support
