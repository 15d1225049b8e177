#pragma once
// CDpiDialog: a dialog that follows its window to a monitor of another DPI.
//
// On WM_DPICHANGED the dialog manager's own handling runs first: on Windows
// 10 1703 and later (per-monitor v2) it lays the controls out again for the
// new DPI and gives them the dialog's font at the new size. Per-monitor
// awareness before that (Windows 8.1, the first Windows 10 releases) leaves
// every control where it was: then the controls' rectangles are scaled here
// by the same factor. The window takes the rectangle Windows suggests, and
// the derived dialog makes its own fonts and pictures anew in FollowDpi.
#include "platform/Dialog.h"

class CDpiDialog : public CDialog {
public:
    explicit CDpiDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // The DPI the dialog's own fonts are made for.
    int GetDpi() const { return m_nDpi; }

protected:
    // Created on a monitor whose DPI is not the screen's, the dialog follows
    // the window's DPI at once.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The derived dialog's fonts and pictures for nDpi. Not pure: a pure
    // virtual would bring in the C++ run-time's handler for calling one.
    virtual void FollowDpi(int) {}

private:
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);

    int m_nDpi;
};
