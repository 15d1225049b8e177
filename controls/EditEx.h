#pragma once
// CEditEx: an edit control with a text colour, a background colour and a font
// of its own. Its colours are a pair that yields to the system's window text
// and window colours where they would not stand out (see ControlColours.h).
// Editing, selection and scrolling stay the edit control's.
#include "platform/StandardControls.h"
#include "platform/Gdi.h"
#include "controls/ControlColours.h"

class CEditEx : public CEdit {
public:
    static const CRuntimeClass classCEditEx;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCEditEx; }

    CEditEx();

    // The edit's own background colour; returns the previous one (the
    // system's window colour while it had none). The brush is remade and the
    // edit repaints at its next paint cycle.
    COLORREF SetBkColor(COLORREF crBk);
    // The edit's own text colour, the other half of the pair; the edit
    // repaints at its next paint cycle.
    void SetTextColor(COLORREF crText);
    // Replaces the font the edit draws with (nothing else of it is set:
    // ANSI character set, default precision and quality).
    void SetEditFont(int nHeight, int nWeight, BYTE nPitchAndFamily, LPCSTR lpszFaceName);

    // What the edit draws with now.
    COLORREF GetBkColor() const { return Colours().crBk; }
    COLORREF GetTextColor() const { return Colours().crText; }
    HBRUSH GetBkBrush() const { return BrushOf(Colours()); }
    // Null until SetEditFont: the template's font shows.
    HFONT GetEditFont() const { return m_font; }

protected:
    // Makes m_brBk from m_crBk. SetBkColor calls it through the virtual
    // table, so a derived class's brush takes over.
    virtual void CreateBkBrush();
    HBRUSH CtlColor(HDC hDC, UINT nCtlColor) override;
    DRAWN_COLOURS Colours() const;
    HBRUSH BrushOf(const DRAWN_COLOURS& colours) const;

    // The edit's own colours, kSystemColour until they are set, the brush of
    // its own background, made by SetBkColor, and its font, made by each
    // SetEditFont.
    CBrush m_brBk;
    COLORREF m_crBk;
    COLORREF m_crText;
    CFont m_font;
};
