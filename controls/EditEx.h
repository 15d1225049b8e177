#pragma once
// CEditEx: an edit control with a text colour, a background colour and a font
// of its own. Editing, selection and scrolling stay the edit control's.
#include "platform/StandardControls.h"
#include "platform/Gdi.h"

class CEditEx : public CEdit {
public:
    static const CRuntimeClass classCEditEx;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCEditEx; }

    CEditEx();
    ~CEditEx() override;

    // Returns the previous background colour. The brush is remade and the
    // edit repaints at its next paint cycle.
    COLORREF SetBkColor(COLORREF crBk);
    // Replaces the font the edit draws with (nothing else of it is set:
    // ANSI character set, default precision and quality).
    void SetEditFont(int nHeight, int nWeight, BYTE nPitchAndFamily, LPCSTR lpszFaceName);

    COLORREF GetBkColor() const { return m_crBk; }
    COLORREF GetTextColor() const { return m_crText; }
    HBRUSH GetBkBrush() const { return m_brBk; }
    const CFont* GetEditFont() const { return m_pFont; }

protected:
    // Makes m_brBk from m_crBk. SetBkColor calls it through the virtual
    // table, so a derived class's brush takes over from the first change of
    // colour on; the constructor always makes this class's solid brush.
    virtual void CreateBkBrush();
    HBRUSH CtlColor(HDC hDC, UINT nCtlColor) override;

    // The edit's layout of long standing: the brush an owner object, the font
    // an owner object on the heap, made by the first SetEditFont and replaced
    // whole by each later one (null until then: the template's font shows).
    CBrush m_brBk;
    COLORREF m_crBk;
    COLORREF m_crText;
    CFont* m_pFont;
};
