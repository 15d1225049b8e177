#pragma once
// CStaticEx: a static label with a font and a text colour of its own on the
// dialog's face, that can also act as a hyperlink (underlined, a hand cursor,
// a click that opens an address through the shell). Its colour yields to the
// system's button text, or for a link the system's link colour, where it
// would not stand out (see ControlColours.h). It is attached to a static
// control of a dialog template and never creates a window itself. Its font
// is selected in the colour request and also handed to the control, which
// some systems' static controls select over the first; its height follows
// the screen's DPI.
#include "platform/StandardControls.h"
#include "platform/Gdi.h"
#include "controls/ControlColours.h"

class CStaticEx : public CStatic {
public:
    CStaticEx();
    ~CStaticEx() override;

    // The setters act on the attached window and return the label so that
    // calls chain.
    // A null address empties it and removes SS_NOTIFY; any other text,
    // an empty one too, becomes the address and adds SS_NOTIFY, and the
    // label is a link.
    CStaticEx& SetLinkAddress(LPCSTR lpszAddress);
    // The label's own colour (kSystemColour: the system's); the label is
    // repainted before the call returns.
    CStaticEx& SetTextColor(COLORREF crText);
    CStaticEx& SetUnderline(BOOL bUnderline);
    // Shown while the mouse is over the label; null for the standard cursor.
    // The caller keeps ownership of the cursor.
    CStaticEx& SetHoverCursor(HCURSOR hCursor);
    // The text, at once for anything that reads it, and drawn with the next
    // RedrawNow or paint: some systems' static controls draw inside
    // SetWindowText, which costs more than the text when it changes faster
    // than the screen shows.
    void SetTextDrawnLater(LPCSTR pszText);
    void RedrawNow();

    // What the label draws with now.
    COLORREF GetTextColor() const;
    HBRUSH GetBkBrush() const { return ::GetSysColorBrush(COLOR_BTNFACE); }
    HFONT GetFont() const { return m_font; }
    const LOGFONTA& GetLogFont() const { return m_lf; }
    LPCSTR GetLinkAddress() const { return m_strLink; }

    // The height of the label's font: the stock GUI font's height scaled to a
    // dialog base unit height of nBaseUnitHeight pixels, in signed 32-bit
    // arithmetic truncating toward zero.
    static LONG ScaleFontHeight(LONG lfHeight, UINT nBaseUnitHeight);
    // The label's font height on a screen of nDpi: the rescaling above is
    // made for 96 DPI, so it runs on the 96-DPI figures (the stock font's
    // height and the base unit height as they are at 96 DPI) and its result
    // grows with the screen. At 96 DPI it is the rescaling itself.
    static LONG ScaleFontHeightForDpi(LONG lfHeightAt96, UINT nBaseUnitHeightAt96, int nDpi);

    // Remakes the font at the height for a window of nDpi (the dialog moved
    // to a monitor of another DPI), from the same 96-DPI figures. The dialog
    // has placed the label from its template for nDpi: it grows from there
    // to a line of its font, so that its height is made afresh each time.
    void FollowDpi(int nDpi);
    // The DPI the font is made for.
    int GetDpi() const { return m_nDpi; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH CtlColor(HDC hDC, UINT nCtlColor) override;
    void OnAttached() override;

private:
    void OnLButtonDown();
    // Remakes the font from m_lf, lets the label grow to a line of it and
    // repaints the label.
    void RemakeFont();
    // Gives the static control the font to draw with (null: its default).
    void HandFontToWindow(HFONT hFont, BOOL bRedraw);
    void GrowToOneLineOfFont();

    // The label's own colour, or kSystemColour, and the system colour it
    // yields to: COLOR_HOTLIGHT for a link, else COLOR_BTNTEXT.
    COLORREF m_crText;
    int m_nSystemText;
    // The font, an owning CFont remade with every change of m_lf.
    LOGFONTA m_lf;
    CFont m_font;
    CString m_strLink;
    HCURSOR m_hHoverCursor;
    int m_nDpi;
};
