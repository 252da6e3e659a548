#include "platform/draw/TextFit.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/IdeographicText.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

bool WrittenWithoutBlanks(QChar c)
{
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana ||
           c.script() == QChar::Script_Katakana;
}

bool IsVowel(QChar c)
{
    static const QString vowels = QStringLiteral("aeiouy\u00e4\u00f6\u00fc\u00e0\u00e1\u00e2\u00e8\u00e9\u00ea"
                                                 "\u00ec\u00ed\u00ee\u00f2\u00f3\u00f4\u00f9\u00fa\u00fb"
                                                 "\u0430\u0435\u0451\u0438\u043e\u0443\u044b\u044d\u044e\u044f");
    return vowels.contains(c.toLower());
}

// A break between syllables, as far as letters show it: between two consonants, or after a vowel before a
// consonant and a vowel.
bool BetweenSyllables(const QString& text, qsizetype cut)
{
    const QChar before = text[cut - 1];
    const QChar after = text[cut];
    if (!IsVowel(before) && !IsVowel(after))
        return true;
    return IsVowel(before) && !IsVowel(after) && cut + 1 < text.size() && IsVowel(text[cut + 1]);
}

// The two lines of a break inside the text at `cut` (a character index), or none where no break belongs there
// (with `syllables`, only between syllables).
std::optional<std::pair<QString, QString>> BreakInside(const QString& text, qsizetype cut, bool syllables)
{
    const QChar before = text[cut - 1];
    const QChar after = text[cut];
    if (before.isSpace() || after.isSpace())
        return std::nullopt;  // a break between words
    if (WrittenWithoutBlanks(before) || WrittenWithoutBlanks(after))
        return std::pair{text.left(cut).trimmed(), text.mid(cut).trimmed()};
    if (before.isLetter() && after.isLetter() && cut >= 2 && text.size() - cut >= 2 &&
        text[cut - 2].isLetter() && text[cut + 1].isLetter() && (!syllables || BetweenSyllables(text, cut)))
        return std::pair{text.left(cut).trimmed() + u'-', text.mid(cut).trimmed()};
    return std::nullopt;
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
    if (dc.GetCurrentFont().height < 0)
        return em;
    const TEXTMETRIC metrics = dc.GetTextMetrics();
    const int faceEm = metrics.tmHeight - metrics.tmInternalLeading;
    return faceEm > 0 ? (em * metrics.tmHeight + faceEm - 1) / faceEm : em;
}

TextFit FitText(DrawContext& dc, const QString& text, int room, int maxLines, int smallestHeight, LineBreaks breaks)
{
    const Font entry = dc.GetCurrentFont();
    const int entryHeight = std::abs(entry.height);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    TextFit fit;
    for (int height = entryHeight; height >= smallestHeight && height > 0 && fit.lines.isEmpty(); --height) {
        if (height != entryHeight) {
            Font smaller = entry;
            smaller.height = entry.height < 0 ? -height : height;
            dc.SelectObject(smaller);
        }
        if (dc.GetTextExtent(text).cx <= room) {
            fit = {height, {text}};
            break;
        }
        if (maxLines < 2)
            continue;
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
        // Between syllables first, then between any two letters.
        for (const bool syllables : {true, false}) {
            if (narrowest <= room || breaks != LineBreaks::InsideWords)
                break;
            for (qsizetype cut = 1; cut < text.size(); ++cut) {
                const auto lines = BreakInside(text, cut, syllables);
                if (!lines)
                    continue;
                // Of breaks alike, the last: the longer first line.
                const int wider = std::max(dc.GetTextExtent(lines->first).cx, dc.GetTextExtent(lines->second).cx);
                if (wider <= narrowest) {
                    narrowest = wider;
                    fit = {height, {lines->first, lines->second}};
                }
            }
        }
        if (narrowest > room)
            fit = {};
    }
    dc.SelectObject(entry);
    return fit;
}

std::optional<CutText> DrawCutShort(DrawContext& dc, const RECT& box, const QString& text)
{
    RECT drawn = box;
    dc.DrawText(text, drawn, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (dc.GetTextExtent(text).cx <= box.right - box.left)
        return std::nullopt;
    return CutText{QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), text};
}

} // namespace platform
