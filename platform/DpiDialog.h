#pragma once
// CDpiDialog: a dialog that follows its window to a monitor of another DPI
// and looks there as it does when it starts there.
//
// On a real change of DPI the dialog's font is made anew for the new DPI and
// handed to every control that draws with it, and every control is placed
// from its template's dialog units with that font, as the dialog manager
// places them when it creates the dialog; the window takes the rectangle
// Windows suggests, and the derived dialog makes its own fonts and pictures
// anew in FollowDpi. The dialog manager of Windows 10 1703 and later scales a
// per-monitor (v2) dialog by itself when WM_DPICHANGED reaches it: the
// message stops here, so that nothing is scaled twice and every Windows
// takes this one path. (WM_GETDPISCALEDSIZE, which sizes the rectangle
// Windows suggests, is still the dialog manager's to answer.)
//
// Any program can post WM_DPICHANGED with made-up figures: only a message
// that names the DPI the system gives the window now, one Windows uses and
// not the one the layout is made for, is acted on. Where the system gives
// no DPI per window or monitor (Windows 8 and before), no message is.
#include "platform/Dialog.h"
#include "platform/Gdi.h"

class CDpiDialog : public CDialog {
public:
    explicit CDpiDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // The DPI the dialog's layout and fonts are made for.
    int GetDpi() const { return m_nDpi; }

protected:
    // Created on a monitor whose DPI is not the screen's, the dialog follows
    // the window's DPI at once.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The derived dialog's fonts and pictures for nDpi, once the controls are
    // in their places for it and draw with the dialog's font made for it:
    // controls with fonts of their own take them again here. Not pure: a
    // pure virtual would bring in the C++ run-time's handler for calling one.
    virtual void FollowDpi(int) {}

private:
    bool IsRealDpiChange(WPARAM wParam) const;
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // The layout, the fonts and the pictures for nDpi.
    void MoveToDpi(int nDpi);
    // The template's layout and font at nDpi.
    void LayOutFor(int nDpi);

    int m_nDpi;
    // The dialog's font as made for a DPI it moved to; empty until then, while
    // the controls draw with the font the dialog manager made.
    CFont m_font;
};
