/*
 * Keeps an edit control's own colours and font and, at each colour request, chooses afresh between
 * its colours and the system's, returning the brush that matches the background chosen.
 */
#include "controls/EditEx.h"

const CRuntimeClass CEditEx::classCEditEx = {"CEditEx", &CEdit::classCEdit};

CEditEx::CEditEx() : m_crBk(kSystemColour), m_crText(kSystemColour) {}

COLORREF CEditEx::SetBkColor(COLORREF crBk) {
    // Reports the colour that was set, even while the system's is being drawn in its place.
    COLORREF crPrevious = m_crBk == kSystemColour ? ::GetSysColor(COLOR_WINDOW) : m_crBk;
    m_crBk = crBk;
    m_brBk.DeleteObject();
    // Reads m_crBk, so the new colour must be stored by now.
    CreateBkBrush();
    InvalidateRect(NULL, TRUE);
    return crPrevious;
}

void CEditEx::SetTextColor(COLORREF crText) {
    m_crText = crText;
    InvalidateRect(NULL, TRUE);
}

// A null face name becomes an empty one; a name over 31 characters is cut.
void CEditEx::SetEditFont(int nHeight, int nWeight, BYTE nPitchAndFamily, LPCSTR lpszFaceName) {
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfPitchAndFamily = nPitchAndFamily;
    ::lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    // The edit no longer draws with the font before.
    m_font.Attach(hFont);
}

void CEditEx::CreateBkBrush() { m_brBk.CreateSolidBrush(m_crBk); }

DRAWN_COLOURS CEditEx::Colours() const { return ChooseColours(m_crText, m_crBk, COLOR_WINDOWTEXT, COLOR_WINDOW); }

HBRUSH CEditEx::BrushOf(const DRAWN_COLOURS& colours) const {
    // The system's brush is shared and must not be deleted.
    return colours.bOwnBk ? static_cast<HBRUSH>(m_brBk) : ::GetSysColorBrush(COLOR_WINDOW);
}

HBRUSH CEditEx::CtlColor(HDC hDC, UINT) {
    // One choice serves text, background and brush, so the three agree.
    DRAWN_COLOURS colours = Colours();
    ::SetTextColor(hDC, colours.crText);
    ::SetBkColor(hDC, colours.crBk);
    return BrushOf(colours);
}
