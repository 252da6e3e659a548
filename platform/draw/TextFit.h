// How a text fits a room of a given width: in the selected face as it is, else broken onto two lines (between
// words, or inside a word where the caller allows it), else in a smaller face, for boxes whose size is fixed by the page and texts whose length is the
// language's.
#pragma once

#include "platform/draw/GdiTypes.h"

#include <QRect>
#include <QStringList>

#include <optional>

namespace platform {

class DrawContext;
class Hyphenation;

// A text cut short with an ellipsis, and the box it was cut to, for a tip that shows it whole.
struct CutText {
    QRect box;
    QString text;
};

struct TextFit {
    int height = 0;     // the cell height of the face it fits in
    QStringList lines;  // empty: it does not fit even in the smallest face
};

// The least face height a text fitted to its room takes on a screen, so that it stays readable: 8 points at the
// device's resolution; for a text with ideographs, which ink nearly their whole em, 9 points (their ink 11 pixels
// tall at 96 dots an inch), given as a cell height where the selected font is sized by its cell. 0 on paper,
// where the caller's own least holds.
int LeastScreenFaceHeight(const DrawContext& dc, const QString& text);

// Tries the selected font's cell height down to `smallestHeight`; at each height one line, then (with
// `maxLines` 2) the break between words that makes the wider line narrowest. With `insideWords` (the word breaks
// of the text's language), where no break between words fits, a word too long for a line may also break:
// between two characters of a script written without blanks, such as Chinese, and with a hyphen where the
// language lets the word break (nowhere, for a language without patterns); the language is asked only then. The
// selected font is left as it was.
TextFit FitText(DrawContext& dc, const QString& text, int room, int maxLines, int smallestHeight,
                const Hyphenation* insideWords = nullptr);

// Draws the text on one line from the box's top left, cut short with an ellipsis where it is wider than the box;
// then returns what was cut.
std::optional<CutText> DrawCutShort(DrawContext& dc, const RECT& box, const QString& text);

} // namespace platform
