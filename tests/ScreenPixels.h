#pragma once
// What the screen shows, read back as pixels: the client area of a window
// (of this process or another), what a font draws when the test draws it
// itself, and the measures the tests take of drawn text.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Tells the pixels that belong to drawn text.
using InkTest = std::function<bool(COLORREF)>;

class Pixels {
public:
    Pixels() : m_width(0), m_height(0) {}
    Pixels(int width, int height, std::vector<COLORREF> colours)
        : m_width(width), m_height(height), m_colours(std::move(colours)) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const { return m_colours[y * m_width + x]; }

private:
    int m_width, m_height;
    std::vector<COLORREF> m_colours;
};

// The window's client area as the screen shows it.
Pixels CaptureClient(HWND hWnd);
// The same, once ink of that kind shows and two captures in a row agree (the
// window has finished painting); the last capture when that never happens.
Pixels CaptureWhenDrawn(HWND hWnd, const InkTest& ink);
// The part of a capture that is measured.
using PartOf = std::function<Pixels(const Pixels&)>;
// The same, with the ink looked for in that part only: a caret or a frame
// elsewhere shows before the text is drawn.
Pixels CaptureWhenDrawn(HWND hWnd, const InkTest& ink, const PartOf& part);
// The text drawn with the font, the colour and the DrawText format on a
// background of bkColour, in an area of the given size.
Pixels DrawnText(const std::string& text, HFONT hFont, COLORREF textColour, COLORREF bkColour, int width,
                 int height, UINT format);

// Each channel within tolerance.
bool ColourNear(COLORREF a, COLORREF b, int tolerance);
// Ink of a colour (anti-aliased edges count as long as they stay near it).
InkTest InkOf(COLORREF colour, int tolerance = 90);
// Anything clearly different from the background.
InkTest InkOn(COLORREF background, int tolerance = 60);

struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};
InkBox FindInk(const Pixels& pixels, const InkTest& ink);
// The part from column left on (the rest of the width, every row).
Pixels RightOf(const Pixels& pixels, int left);
// The longest unbroken horizontal run of ink on any row (the first such row).
struct InkRun {
    int row = -1, left = 0, length = 0;
    int Right() const { return left + length - 1; }
};
InkRun FindLongestInkRun(const Pixels& pixels, const InkTest& ink);
int LongestInkRun(const Pixels& pixels, const InkTest& ink);
// The rows above row (all of the width).
Pixels RowsAbove(const Pixels& pixels, int row);
// An underline (the longest run of ink) against the text above it: by how
// many pixels it starts before the text's first column and ends after its
// last (negative: inside the text).
struct UnderlineFit {
    bool found = false;
    int startsBefore = 0, endsAfter = 0;
};
UnderlineFit FitOfUnderline(const Pixels& pixels, const InkTest& ink);
// The height of the first line of text: the first band of rows with ink,
// leaving out rows that are a line across most of the text (an underline).
int FirstLineHeight(const Pixels& pixels, const InkTest& ink);
// How many pixels are ink in one picture and not in the other.
int InkDifference(const Pixels& a, const Pixels& b, const InkTest& ink);
int InkCount(const Pixels& pixels, const InkTest& ink);

// The contrast of two colours as the accessibility guidelines (WCAG 2)
// measure it: from 1 (alike) to 21 (black and white).
double Contrast(COLORREF a, COLORREF b);
// The colours of text drawn on a plain background: the background is the
// commonest colour, the text the colour that stands out most from it among
// those common enough to be more than the edges of smoothed letters.
struct TextColours {
    COLORREF text = CLR_INVALID, background = CLR_INVALID;
    double Contrast() const;
};
TextColours ColoursOfText(const Pixels& pixels);
// An edit's text beside its caret, which stands at the start of its first line.
Pixels BesideCaret(const Pixels& pixels);
// The colours of a control's text on the background once the screen shows
// the text; with a caret, the text beside it (the caret shows first).
TextColours ShownTextColours(HWND hControl, COLORREF background, bool hasCaret);

}  // namespace testing_support
