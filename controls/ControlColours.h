#pragma once
// The colours a control draws with. The program's own colours come in pairs:
// its own text colour belongs with its own background, the system's text
// colour with the system's background. The program's colours are made for a
// light scheme like the standard one, and they are kept while the user's
// scheme is of that kind: each of them stands out from the system colour of
// the other half, the one it meets where the other half is the system's.
// Under high contrast, and whenever one of them would not stand out (a dark
// scheme, say), the whole pair yields to the system's. Nothing is kept from
// one choice to the next, so that a change of the scheme shows at the next
// paint.
#include <windows.h>

// A half of a pair that the program leaves to the system.
const COLORREF kSystemColour = CLR_INVALID;

// What accessibility guidelines ask of text against its background.
const double kReadableContrast = 4.5;

// The contrast of two colours as those guidelines measure it: the ratio of
// their relative luminances, each plus 0.05; from 1 (alike) to 21.
double ContrastRatio(COLORREF crA, COLORREF crB);

// The user asked for high contrast.
bool IsHighContrast();

struct DRAWN_COLOURS {
    COLORREF crText;
    COLORREF crBk;
    bool bOwnBk;  // the background is the program's own, not the system's
};

// The colours to draw with now: crText and crBk, where not kSystemColour,
// while they may be drawn, else the system colours nSystemText and
// nSystemBk (COLOR_ indices).
DRAWN_COLOURS ChooseColours(COLORREF crText, COLORREF crBk, int nSystemText, int nSystemBk);
