#include "controls/EditEx.h"

#include <new>
#include <stdlib.h>

const CRuntimeClass CEditEx::classCEditEx = {"CEditEx", &CEdit::classCEdit};

CEditEx::CEditEx() : m_pFont(NULL) {
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crBk = ::GetSysColor(COLOR_WINDOW);
    CreateBkBrush();
}

namespace {
// The font object lives on the heap; made and freed here without the C++
// run-time's allocator, whose failure path is an exception.
CFont* NewFont() {
    void* pMemory = malloc(sizeof(CFont));
    return pMemory ? new (pMemory) CFont : NULL;
}

void DeleteFont(CFont* pFont) {
    if (!pFont)
        return;
    pFont->~CFont();
    free(pFont);
}
}  // namespace

CEditEx::~CEditEx() { DeleteFont(m_pFont); }

COLORREF CEditEx::SetBkColor(COLORREF crBk) {
    COLORREF crPrevious = m_crBk;
    m_crBk = crBk;
    m_brBk.DeleteObject();
    CreateBkBrush();
    InvalidateRect(NULL, TRUE);
    return crPrevious;
}

void CEditEx::SetEditFont(int nHeight, int nWeight, BYTE nPitchAndFamily, LPCSTR lpszFaceName) {
    DeleteFont(m_pFont);
    m_pFont = NewFont();
    if (!m_pFont)
        return;
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfPitchAndFamily = nPitchAndFamily;
    ::lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    m_pFont->CreateFromLogFont(&lf);
    SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*m_pFont)), TRUE);
}

void CEditEx::CreateBkBrush() { m_brBk.CreateSolidBrush(m_crBk); }

HBRUSH CEditEx::CtlColor(HDC hDC, UINT) {
    ::SetTextColor(hDC, m_crText);
    ::SetBkColor(hDC, m_crBk);
    return m_brBk;
}
