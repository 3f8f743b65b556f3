// High contrast. A user who turns it on has chosen the colours of the whole
// desktop to be able to read it at all, so the skinned windows then draw in
// the user's system colours instead of their own fixed ones, each part in
// the colour of its role:
//   dialog background                      COLOR_WINDOW
//   text, frame, button border             COLOR_WINDOWTEXT
//   title bar and its text                 COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT
//   button caption, hovered or focused     COLOR_HOTLIGHT
//   button caption, pressed                COLOR_HIGHLIGHT
// (disabled text is COLOR_GRAYTEXT in any case). The bevel of a bevelled
// title bar is left out: its lines mix a fixed light into the title colour.
#pragma once

#include <windows.h>

// Whether the user has high contrast on (SPI_GETHIGHCONTRAST answers with
// HCF_HIGHCONTRASTON). Asked at each use: the user may switch at any time.
BOOL SkinHighContrastOn();

// The colour a part is drawn in: its fixed colour, or under high contrast
// the system colour of its role.
inline COLORREF SkinContrastColor(BOOL bHighContrast, COLORREF crFixed, int nSysColor) {
    return bHighContrast ? ::GetSysColor(nSysColor) : crFixed;
}
