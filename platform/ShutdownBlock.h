#pragma once
// CShutdownBlock: while it lives, Windows shows the reason beside the window
// when the user logs off or shuts down and the window refuses to let the
// session end (its WM_QUERYENDSESSION answer). Where the reason cannot be
// set, none shows; the refusal still holds.
#include <windows.h>

class CShutdownBlock {
public:
    CShutdownBlock(HWND hWnd, LPCWSTR pszReason);
    ~CShutdownBlock();

    CShutdownBlock(const CShutdownBlock&) = delete;
    CShutdownBlock& operator=(const CShutdownBlock&) = delete;

private:
    HWND m_hWnd;  // null when no reason was set
};
