// The checks of how texts in Chinese and Korean ink the screen, glyph by glyph: ideographs tall enough to read,
// each with its strokes apart, and turned texts that ink as their flat selves turned.
#pragma once

#include "tests/app/layout/DetailSurfaces.h"

#include <QStringList>

// The least height, in pixels, the ideographs of a text on the screen ink (Chinese and Korean alike).
inline constexpr int kLeastIdeographInk = 11;

// The texts of a screen drawing holding ideographs whose face inks an ideograph less than kLeastIdeographInk
// tall, or one of whose ideographs, written alone in its face, runs its strokes together: it inks solid
// (darker than half grey) more than a fifth more pixels than in the face at regular weight. The CJK face has no
// bold; one made up from it by thickening each stroke blots an ideograph at screen sizes.
QStringList IdeographInkFaults(const TextBoxes& texts);

// The upward texts of a screen drawing that ink otherwise than the same text written flat in the same face
// turned: longer or shorter along their line or across it, or with a fifth of the ink more or less (glyphs
// run into one another).
QStringList TurnedInkFaults(const TextBoxes& texts);
