#pragma once
// CWnd: a C++ object bound to one window.
//
// Dispatch is plain: a window attached with SubclassWindow gets our
// window procedure, which finds the object in the process's list of attached
// windows and calls its virtual WindowProc. (A window property would cost a
// round trip to the window server on some systems for every message.) Each
// class overrides WindowProc with a switch over the messages it handles and
// passes everything else to its base class; at the bottom DefWindowProc hands
// the message to the window's original procedure.
//
// Colour requests (WM_CTLCOLOR*) that a window receives from a child are
// reflected: the child's object, when it has one, answers with CtlColor, and a
// non-null brush it returns is the answer to the request.
//
// A Unicode window (one created by CreateWindowExW) keeps its Unicode
// procedure when it is attached, so that its text keeps every character:
// its object then gets text messages in their W form and must not read
// their text as ANSI.
//
// A CWnd that was not attached only names the window and never destroys or
// detaches it.
//
// SetWindowText, GetWindowText and DefWindowProc keep MFC's names, which
// windows.h turns into their A names (see platform/AnsiOnly.h).
#include <windows.h>

#include "platform/AnsiOnly.h"
#include "platform/String.h"

class CWnd {
public:
    CWnd() : m_hWnd(NULL), m_pfnSuper(NULL) {}
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL) {}
    virtual ~CWnd();

    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object attached to hWnd, or null when there is none.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Routes the window's messages to this object until the window is destroyed.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Thin wrappers over the window functions of the same name (SendMsg:
    // SendMessageA).
    void SetWindowText(LPCSTR psz) { ::SetWindowTextA(m_hWnd, psz); }
    CString GetWindowText() const;
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    void GetClientRect(RECT* pRect) const { ::GetClientRect(m_hWnd, pRect); }
    void GetWindowRect(RECT* pRect) const { ::GetWindowRect(m_hWnd, pRect); }
    LONG GetStyle() const { return ::GetWindowLongA(m_hWnd, GWL_STYLE); }
    // Changes the style bits; with nFlags the frame is updated by SetWindowPos.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    LRESULT SendMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL RedrawWindow(const RECT* pRect, HRGN hRgn, UINT nFlags) {
        return ::RedrawWindow(m_hWnd, pRect, hRgn, nFlags);
    }
    void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, pRect, bErase); }
    // Centres the window over its owner, or over the work area when it has
    // none (or the owner is hidden or minimised), and keeps it on the work
    // area of the owner's monitor: one larger than the area keeps its
    // top-left corner there.
    void CenterWindow();

    HWND m_hWnd;

protected:
    // One handler per class: a switch over the messages the class handles.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whatever nobody handled: the window's original procedure.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called right after the window is attached: the place to hand the
    // window what the object made before it had one.
    virtual void OnAttached() {}
    // The answer to a colour request this window (a child) sent to its parent;
    // null lets the parent answer itself.
    virtual HBRUSH CtlColor(HDC hDC, UINT nCtlColor);

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();

    WNDPROC m_pfnSuper;
    bool m_bUnicode = false;  // the window takes its messages in UTF-16
    CWnd* m_pNextAttached = NULL;  // the process's list of attached windows
};
