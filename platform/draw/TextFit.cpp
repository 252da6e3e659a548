/*
 * Fits a label to a fixed width by trying the selected font's cell height downward one unit at a
 * time. At each height it tries one line, then the best two-line break between words, then breaks
 * inside words taken from the scripts and the hyphenation patterns. Each smaller font is selected
 * on the context, and the entry font is restored before returning. LeastScreenFaceHeight works out
 * a readable floor for the smallest height, and DrawCutShort draws one ellipsised line and reports
 * what it hid.
 */
#include "platform/draw/TextFit.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/IdeographicText.h"
#include "platform/hyphen/Hyphenation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool WrittenWithoutBlanks(QChar c)
{
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana ||
           c.script() == QChar::Script_Katakana;
}

// The two lines of every break inside a word of the text, in the order of the breaks: between two characters of
// a script without blanks, and with a hyphen where the patterns let a word break.
std::vector<std::pair<QString, QString>> BreaksInsideWords(const QString& text, const Hyphenation& patterns)
{
    const QList<qsizetype> hyphenated = patterns.BreaksInsideWords(text);
    std::vector<std::pair<QString, QString>> breaks;
    // Cuts run in ascending order. FitText relies on this so that, among equally wide breaks, the
    // later one with the longer first line wins.
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        const QChar before = text[cut - 1];
        const QChar after = text[cut];
        if (before.isSpace() || after.isSpace())
            continue;  // a break between words
        // A character of a script without blanks on either side allows a bare break; anywhere else
        // a break needs a position from the patterns and gets a hyphen.
        if (WrittenWithoutBlanks(before) || WrittenWithoutBlanks(after))
            breaks.emplace_back(text.left(cut).trimmed(), text.mid(cut).trimmed());
        else if (hyphenated.contains(cut))
            breaks.emplace_back(text.left(cut).trimmed() + u'-', text.mid(cut).trimmed());
    }
    return breaks;
}

}  // namespace

int LeastScreenFaceHeight(const DrawContext& dc, const QString& text)
{
    constexpr int kLeastScreenPoints = 8;
    constexpr int kLeastIdeographPoints = 9;
    if (dc.IsPrinting())
        return 0;
    if (!HasIdeographs(text))
        return (kLeastScreenPoints * dc.GetDeviceCaps(LOGPIXELSY) + 71) / 72;
    const int em = (kLeastIdeographPoints * dc.GetDeviceCaps(LOGPIXELSY) + 71) / 72;
    // A negative height sizes the font by its em, so the em needs no conversion to a cell.
    if (dc.GetCurrentFont().height < 0)
        return em;
    const TEXTMETRIC metrics = dc.GetTextMetrics();
    const int faceEm = metrics.tmHeight - metrics.tmInternalLeading;
    // Scales the em up to a cell height, rounding up. Example at 96 dpi: em 12, tmHeight 16 and
    // internal leading 2 give (12 * 16 + 13) / 14 = 14. A face with no em left falls back to the
    // em itself.
    return faceEm > 0 ? (em * metrics.tmHeight + faceEm - 1) / faceEm : em;
}

TextFit FitText(DrawContext& dc, const QString& text, int room, int maxLines, int smallestHeight,
                const Hyphenation* insideWords)
{
    const Font entry = dc.GetCurrentFont();
    const int entryHeight = std::abs(entry.height);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Asked only where no break between words fits: the language may have to read its patterns for them.
    std::optional<std::vector<std::pair<QString, QString>>> insideBreaks;
    TextFit fit;
    // The height > 0 test keeps a non-positive smallestHeight from selecting zero or negative
    // heights. A selected height of 0 makes no pass at all and so returns an empty fit.
    for (int height = entryHeight; height >= smallestHeight && height > 0 && fit.lines.isEmpty(); --height) {
        if (height != entryHeight) {
            Font smaller = entry;
            // Keeps the entry height's sign, so an em-sized font stays em-sized.
            smaller.height = entry.height < 0 ? -height : height;
            dc.SelectObject(smaller);
        }
        if (dc.GetTextExtent(text).cx <= room) {
            fit = {height, {text}};
            break;
        }
        if (maxLines < 2)
            continue;
        // Starting one past the room means only a between-word break whose wider line fits is
        // kept.
        int narrowest = room + 1;
        for (qsizetype cut = 1; cut < words.size(); ++cut) {
            const QString first = words.mid(0, cut).join(u' ');
            const QString second = words.mid(cut).join(u' ');
            const int wider = std::max(dc.GetTextExtent(first).cx, dc.GetTextExtent(second).cx);
            if (wider < narrowest) {
                narrowest = wider;
                fit = {height, {first, second}};
            }
        }
        if (narrowest > room && insideWords) {
            if (!insideBreaks)
                insideBreaks = BreaksInsideWords(text, *insideWords);
            for (const auto& [first, second] : *insideBreaks) {
                // Of breaks alike, the last: the longer first line.
                const int wider = std::max(dc.GetTextExtent(first).cx, dc.GetTextExtent(second).cx);
                // Using <= rather than < lets the later of equally wide breaks replace the earlier
                // one.
                if (wider <= narrowest) {
                    narrowest = wider;
                    fit = {height, {first, second}};
                }
            }
        }
        // Clears any break left over when none fit, so the loop goes on to the next smaller height
        // with empty lines.
        if (narrowest > room)
            fit = {};
    }
    // Restores the caller's font, since the passes above may have selected smaller ones.
    dc.SelectObject(entry);
    return fit;
}

std::optional<CutText> DrawCutShort(DrawContext& dc, const RECT& box, const QString& text)
{
    RECT drawn = box;
    dc.DrawText(text, drawn, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    // Compares the full width with the box, so the text reported is the whole string for a tip.
    // The box becomes an inclusive QRect, its right and bottom edges one pixel in.
    if (dc.GetTextExtent(text).cx <= box.right - box.left)
        return std::nullopt;
    return CutText{QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), text};
}

} // namespace platform
