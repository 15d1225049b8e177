/*
 * Turns windows and test drawings into Pixels and measures the ink in them. Screen captures and
 * text drawn off-screen both pass through a DibCanvas, whose Read gives an independent copy, so
 * measuring never touches GDI. The measures take an InkTest predicate that decides which colours
 * count as ink, and the larger ones build on FindInk, FindLongestInkRun and the cropping helpers.
 * ShownTextColours chains the whole path: wait for a settled capture, crop it, then count its
 * colours.
 */
#include "ScreenPixels.h"

#include "DialogDriver.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <map>

namespace testing_support {

namespace {
// The pixels of a 32-bit top-down DIB section the size of the area.
class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // The negative height puts the top row first in memory, so index y * width + x means the
        // same in m_bits as in Pixels::At.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_hDC = CreateCompatibleDC(NULL);
        m_hBitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), NULL, 0);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
    }
    ~DibCanvas() {
        // A bitmap can't be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC DC() const { return m_hDC; }
    Pixels Read() const {
        // GDI may batch drawing calls; without the flush the bits read directly below could lack
        // the last ones.
        GdiFlush();
        std::vector<COLORREF> colours(static_cast<size_t>(m_width) * m_height);
        for (size_t i = 0; i < colours.size(); ++i) {
            DWORD bgr = m_bits ? m_bits[i] : 0;
            // A DIB pixel holds red in bits 16-23, a COLORREF holds it in bits 0-7. For example
            // 0x00FF8000 becomes 0x000080FF. The unused top byte is dropped, so equal colours
            // compare equal.
            colours[i] = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
        }
        return Pixels(m_width, m_height, std::move(colours));
    }

private:
    int m_width, m_height;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_bits = NULL;
};
}  // namespace

Pixels CaptureClient(HWND hWnd) {
    RECT client;
    GetClientRect(hWnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    DibCanvas canvas(client.right, client.bottom);
    HDC hScreen = GetDC(NULL);
    // The source is the screen and not the window's own DC, so whatever covers the window is
    // captured too.
    BitBlt(canvas.DC(), 0, 0, client.right, client.bottom, hScreen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(NULL, hScreen);
    return canvas.Read();
}

namespace {
bool SamePixels(const Pixels& a, const Pixels& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}
}  // namespace

Pixels CaptureWhenDrawn(HWND hWnd, const InkTest& ink) {
    return CaptureWhenDrawn(hWnd, ink, [](const Pixels& pixels) { return pixels; });
}

Pixels CaptureWhenDrawn(HWND hWnd, const InkTest& ink, const PartOf& part) {
    Pixels last = CaptureClient(hWnd);
    WaitUntil(
        [&] {
            Pixels now = CaptureClient(hWnd);
            // The whole capture must hold still, while ink is sought only in the part. Two equal
            // blank captures therefore don't count as settled.
            bool settled = SamePixels(now, last) && InkCount(part(now), ink) > 0;
            last = now;
            return settled;
        },
        5000, 50);
    return last;
}

Pixels DrawnText(const std::string& text, HFONT hFont, COLORREF textColour, COLORREF bkColour, int width,
                 int height, UINT format) {
    DibCanvas canvas(width, height);
    RECT rect = {0, 0, width, height};
    HBRUSH hBrush = CreateSolidBrush(bkColour);
    FillRect(canvas.DC(), &rect, hBrush);
    DeleteObject(hBrush);
    HGDIOBJ hOldFont = SelectObject(canvas.DC(), hFont);
    SetTextColor(canvas.DC(), textColour);
    // In opaque mode DrawTextA would fill the cells behind the letters with the DC's own
    // background colour, not bkColour.
    SetBkMode(canvas.DC(), TRANSPARENT);
    DrawTextA(canvas.DC(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(canvas.DC(), hOldFont);
    return canvas.Read();
}

bool ColourNear(COLORREF a, COLORREF b, int tolerance) {
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

InkTest InkOf(COLORREF colour, int tolerance) {
    // Captured by value, since the returned test outlives this call's parameters.
    return [=](COLORREF c) { return ColourNear(c, colour, tolerance); };
}

InkTest InkOn(COLORREF background, int tolerance) {
    return [=](COLORREF c) { return !ColourNear(c, background, tolerance); };
}

InkBox FindInk(const Pixels& pixels, const InkTest& ink) {
    InkBox box;
    // The box starts inside out (left at the width, right at -1), so the first ink pixel sets
    // every edge, and a picture without ink leaves it Empty.
    box.left = pixels.Width();
    box.top = pixels.Height();
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            if (ink(pixels.At(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

Pixels RightOf(const Pixels& pixels, int left) {
    // Clamped, so a column past the right edge gives a picture of zero width.
    left = std::max(0, std::min(left, pixels.Width()));
    std::vector<COLORREF> colours;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = left; x < pixels.Width(); ++x)
            colours.push_back(pixels.At(x, y));
    return Pixels(pixels.Width() - left, pixels.Height(), std::move(colours));
}

InkRun FindLongestInkRun(const Pixels& pixels, const InkTest& ink) {
    InkRun longest;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0, run = 0; x < pixels.Width(); ++x) {
            run = ink(pixels.At(x, y)) ? run + 1 : 0;
            // Strictly longer, so among equal runs the topmost, then leftmost, is kept.
            if (run > longest.length) {
                longest.row = y;
                // x is the run's last column: a run of 3 ending at x = 7 starts at 5.
                longest.left = x - run + 1;
                longest.length = run;
            }
        }
    return longest;
}

int LongestInkRun(const Pixels& pixels, const InkTest& ink) { return FindLongestInkRun(pixels, ink).length; }

Pixels RowsAbove(const Pixels& pixels, int row) {
    row = std::max(0, std::min(row, pixels.Height()));
    std::vector<COLORREF> colours;
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            colours.push_back(pixels.At(x, y));
    return Pixels(pixels.Width(), row, std::move(colours));
}

int FirstLineHeight(const Pixels& pixels, const InkTest& ink) {
    InkBox box = FindInk(pixels, ink);
    if (box.Empty())
        return 0;
    int first = -1, last = -1;
    for (int y = box.top; y <= box.bottom; ++y) {
        int count = 0;
        for (int x = 0; x < pixels.Width(); ++x)
            count += ink(pixels.At(x, y)) ? 1 : 0;
        // Ink on at least 80% of the box's width: with a box 50 wide, 40 pixels make the row an
        // underline.
        bool underline = count * 10 >= box.Width() * 8;
        if (count == 0 || underline) {
            // Only a blank row ends the band. An underline row is passed over, so descenders below
            // it still count: text in rows 3-10, underline in 11, descenders in 12-13 give 11.
            if (first >= 0 && count == 0)
                break;
            continue;
        }
        if (first < 0)
            first = y;
        last = y;
    }
    return first < 0 ? 0 : last - first + 1;
}

UnderlineFit FitOfUnderline(const Pixels& pixels, const InkTest& ink) {
    UnderlineFit fit;
    InkRun line = FindLongestInkRun(pixels, ink);
    // Without ink line.row is -1, which RowsAbove clamps to no rows, so the text box is empty as
    // well.
    InkBox text = FindInk(RowsAbove(pixels, line.row), ink);
    if (line.length == 0 || text.Empty())
        return fit;
    fit.found = true;
    // With text in columns 10-40 and a line in 9-42, startsBefore is 1 and endsAfter is 2.
    fit.startsBefore = text.left - line.left;
    fit.endsAfter = line.Right() - text.right;
    return fit;
}

int InkDifference(const Pixels& a, const Pixels& b, const InkTest& ink) {
    // Only the overlap, from the top-left corner, is compared; a difference in size adds nothing.
    int width = std::min(a.Width(), b.Width());
    int height = std::min(a.Height(), b.Height());
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += ink(a.At(x, y)) != ink(b.At(x, y)) ? 1 : 0;
    return differing;
}

int InkCount(const Pixels& pixels, const InkTest& ink) {
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            count += ink(pixels.At(x, y)) ? 1 : 0;
    return count;
}

namespace {
double Luminance(COLORREF colour) {
    auto linear = [](int channel) {
        double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}
}  // namespace

double Contrast(COLORREF a, COLORREF b) {
    // The 0.05 keeps black from dividing by zero and sets the top of the scale: white on black is
    // 1.05 / 0.05 = 21.
    double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// The qualifier is needed because the member's name hides the free function.
double TextColours::Contrast() const { return testing_support::Contrast(text, background); }

TextColours ColoursOfText(const Pixels& pixels) {
    std::map<COLORREF, int> counts;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            ++counts[pixels.At(x, y)];
    TextColours colours;
    int most = 0;
    for (const auto& c : counts)
        if (c.second > most)
            most = c.second, colours.background = c.first;
    int others = pixels.Width() * pixels.Height() - most;
    double best = 0;
    for (const auto& c : counts) {
        // A colour needs at least a twentieth of the non-background pixels: with 1000 of those,
        // 50. If no colour qualifies, text stays CLR_INVALID.
        if (c.first == colours.background || c.second * 20 < others)
            continue;
        double contrast = Contrast(c.first, colours.background);
        if (contrast > best)
            best = contrast, colours.text = c.first;
    }
    return colours;
}

Pixels BesideCaret(const Pixels& pixels) { return RightOf(pixels, pixels.Width() / 20); }

TextColours ShownTextColours(HWND hControl, COLORREF background, bool hasCaret) {
    // One crop serves both the wait and the measure, so the caret can neither end the wait nor be
    // taken for the text colour.
    PartOf text = [hasCaret](const Pixels& shown) { return hasCaret ? BesideCaret(shown) : shown; };
    return ColoursOfText(text(CaptureWhenDrawn(hControl, InkOn(background), text)));
}

}  // namespace testing_support
