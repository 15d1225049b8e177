#include "platform/ShutdownBlock.h"

#include "platform/SystemLibrary.h"

CShutdownBlock::CShutdownBlock(HWND hWnd, LPCWSTR pszReason) : m_hWnd(NULL) {
    auto pfnCreate = GetSystemProc<BOOL WINAPI(HWND, LPCWSTR)>("user32.dll", "ShutdownBlockReasonCreate");
    if (pfnCreate && pfnCreate(hWnd, pszReason))
        m_hWnd = hWnd;
}

CShutdownBlock::~CShutdownBlock() {
    if (!m_hWnd)
        return;
    auto pfnDestroy = GetSystemProc<BOOL WINAPI(HWND)>("user32.dll", "ShutdownBlockReasonDestroy");
    if (pfnDestroy)
        pfnDestroy(m_hWnd);
}
