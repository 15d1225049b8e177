#include "controls/ControlColours.h"

namespace {
// t to the power 2.4 for t from 0 to 1: t squared times the square of its
// fifth root, which Newton's method finds from 1 in a few steps. The program
// links no maths library.
double Power24(double t) {
    double r = 1;
    for (int i = 0; i < 12; ++i) {
        double r4 = r * r * r * r;
        r -= (r4 * r - t) / (5 * r4);
    }
    return t * t * r * r;
}

// A channel of the sRGB colour space, 0 to 255, as linear light, 0 to 1.
double LinearChannel(BYTE value) {
    double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : Power24((c + 0.055) / 1.055);
}

double RelativeLuminance(COLORREF cr) {
    return 0.2126 * LinearChannel(GetRValue(cr)) + 0.7152 * LinearChannel(GetGValue(cr)) +
           0.0722 * LinearChannel(GetBValue(cr));
}

bool StandsOut(COLORREF crOwn, COLORREF crSystem) {
    return crOwn == kSystemColour || ContrastRatio(crOwn, crSystem) >= kReadableContrast;
}
}  // namespace

double ContrastRatio(COLORREF crA, COLORREF crB) {
    double lighter = RelativeLuminance(crA) + 0.05;
    double darker = RelativeLuminance(crB) + 0.05;
    return lighter > darker ? lighter / darker : darker / lighter;
}

bool IsHighContrast() {
    HIGHCONTRASTA info = {};
    info.cbSize = sizeof(info);
    return ::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(info), &info, 0) &&
           (info.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

DRAWN_COLOURS ChooseColours(COLORREF crText, COLORREF crBk, int nSystemText, int nSystemBk) {
    COLORREF crSystemText = ::GetSysColor(nSystemText);
    COLORREF crSystemBk = ::GetSysColor(nSystemBk);
    DRAWN_COLOURS drawn = {crSystemText, crSystemBk, false};
    if (IsHighContrast() || !StandsOut(crText, crSystemBk) || !StandsOut(crBk, crSystemText))
        return drawn;
    if (crText != kSystemColour)
        drawn.crText = crText;
    if (crBk != kSystemColour) {
        drawn.crBk = crBk;
        drawn.bOwnBk = true;
    }
    return drawn;
}
