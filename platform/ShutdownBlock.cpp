/*
 * Sets a window's shutdown reason on construction and withdraws it on destruction, if setting it
 * succeeded.
 */
#include "platform/ShutdownBlock.h"

CShutdownBlock::CShutdownBlock(HWND hWnd, LPCWSTR pszReason)
    : m_hWnd(::ShutdownBlockReasonCreate(hWnd, pszReason) ? hWnd : NULL) {}

CShutdownBlock::~CShutdownBlock() {
    if (m_hWnd)
        ::ShutdownBlockReasonDestroy(m_hWnd);
}
