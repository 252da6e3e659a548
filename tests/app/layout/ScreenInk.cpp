/*
 * Measures how ideographs and upward texts recorded on a screen drawing ink, by redrawing each
 * text level in its own face on an image and comparing the two. FlatInk draws a text alone, black
 * on white, and counts its ink. IdeographInkFaults compares the ink height of a script sample with
 * kLeastIdeographInk, and compares a bold face's solid pixels with the regular face's, caching
 * each face-and-text measurement. TurnedInkFaults compares an upward text's recorded ink with its
 * flat ink turned, and both add one line per fault, built by DescribeInk.
 */
#include "tests/app/layout/ScreenInk.h"

#include "platform/draw/GdiConstants.h"
#include "platform/draw/ImageContext.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

using platform::Font;
using platform::ImageContext;

namespace {

bool IsIdeograph(QChar c)
{
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hangul;
}

// The ink of a text written alone, flat, black on white: the rectangle it inks, how many pixels are ink
// (darker than three quarters of white, as the recording context counts ink) and how many are solid (darker
// than half grey).
struct Ink {
    QRect rect;
    int pixels = 0;
    int solid = 0;
};

Ink FlatInk(const Font& font, const QString& text)
{
    // Zeroing the slant measures the text level whatever its recorded escapement, which
    // TurnedInkFaults needs to compare an upward text with itself flat.
    Font flat = font;
    flat.escapement = 0;
    flat.orientation = 0;
    // The canvas leaves an em of margin all round and two ems a character: a face of height -13
    // gives em 14, and three characters get a 140 x 56 image drawn from 14,14.
    const int em = std::abs(font.height) + 1;
    ImageContext dc(em * (4 + int(text.size()) * 2), em * 4);
    dc.SelectObject(flat);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    dc.TextOut(em, em, text);
    Ink ink;
    const QImage& image = dc.image();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Two grey thresholds: below 192 matches the count InkedPixels makes of recorded ink,
            // below 128 keeps only dark cores, so anti-aliased fringes add to pixels but not to
            // solid.
            if (grey < 192) {
                // Uniting an empty rectangle with a pixel yields that pixel, so rect ends as the
                // bounding box of all ink, empty if nothing inks.
                ink.rect |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
            ink.solid += grey < 128;
        }
    }
    return ink;
}

// Reads the recorded ink image one byte a pixel with the same 192 threshold as FlatInk, so the two
// counts compare.
int InkedPixels(const platform::RecordingContext::TextBox& text)
{
    int pixels = 0;
    for (int y = 0; y < text.ink.height(); ++y) {
        const uchar* line = text.ink.constScanLine(y);
        for (int x = 0; x < text.ink.width(); ++x)
            pixels += line[x] < 192;
    }
    return pixels;
}

QString DescribeInk(const platform::RecordingContext::TextBox& text)
{
    const QRect& i = text.inked;
    // Escapement is in tenths of a degree: 900 prints as turned 90, and level texts get no turn.
    return QStringLiteral("\"%1\" in %2%3 inking %4,%5 %6x%7")
        .arg(text.text, platform::RecordingContext::describe(text.font))
        .arg(text.escapement ? QStringLiteral(" turned %1").arg(text.escapement / 10) : QString())
        .arg(i.x()).arg(i.y()).arg(i.width()).arg(i.height());
}

// Tall ideographs of the script: the tallest ink among them is the height of the face's ideographs.
QString TallIdeographs(QChar c)
{
    return c.script() == QChar::Script_Hangul ? QStringLiteral("\ud55c\uad6d\ucd9c") : QStringLiteral("\u56fe\u56fd\u5973");
}

}  // namespace

QStringList IdeographInkFaults(const TextBoxes& texts)
{
    // Each face's sample or ideograph is drawn once across all texts; insert returns an iterator
    // to the stored Ink.
    QHash<QString, Ink> inks;  // by the face and the text written
    const auto inkOf = [&inks](const Font& font, const QString& text) {
        const QString key = platform::RecordingContext::describe(font) + text;
        const auto found = inks.constFind(key);
        return found != inks.constEnd() ? *found : *inks.insert(key, FlatInk(font, text));
    };
    QStringList faults;
    for (const auto& text : texts) {
        const auto first = std::find_if(text.text.begin(), text.text.end(), IsIdeograph);
        if (first == text.text.end())
            continue;
        // The sample follows the script of the text's first ideograph only, so a text mixing Han
        // and Hangul is measured by whichever comes first.
        const int height = inkOf(text.font, TallIdeographs(*first)).rect.height();
        if (height < kLeastIdeographInk)
            faults << QStringLiteral("ideographs ink %1 px, below %2: ").arg(height).arg(kLeastIdeographInk) +
                          DescribeInk(text);
        QString blots;
        Font regular = text.font;
        regular.weight = platform::FW_NORMAL;
        for (const QChar c : text.text) {
            // Only faces heavier than normal are compared, each distinct ideograph once, so a text
            // gets a single fault naming all its blotted ideographs.
            if (!IsIdeograph(c) || blots.contains(c) || text.font.weight <= platform::FW_NORMAL)
                continue;
            // With 40 solid pixels at regular weight, 51 bold gives 204 > 200 and blots; 50 gives
            // 200 and passes.
            if (inkOf(text.font, QString(c)).solid * 4 > inkOf(regular, QString(c)).solid * 5)
                blots += c;
        }
        if (!blots.isEmpty())
            faults << QStringLiteral("the strokes of \"%1\" run together: ").arg(blots) + DescribeInk(text);
    }
    return faults;
}

QStringList TurnedInkFaults(const TextBoxes& texts)
{
    QStringList faults;
    for (const auto& text : texts) {
        // Only upward texts at escapement 900 are compared; blank texts and those that inked
        // nothing are skipped.
        if (text.escapement != 900 || text.inked.isNull() || text.text.trimmed().isEmpty())
            continue;
        // Turned a quarter, the flat ink's width becomes the recorded height and its height the
        // recorded width, hence the crosswise comparison below.
        const Ink flat = FlatInk(text.font, text.text);
        // With 200 flat ink pixels, 241 turned ones differ by 41, and 41 * 5 = 205 > 200 is a
        // fault; 240 passes.
        const int turned = InkedPixels(text);
        // Turned, a glyph is hinted across the other axis: two pixels either way, a fifth of the ink.
        if (std::abs(text.inked.height() - flat.rect.width()) > 2 || std::abs(text.inked.width() - flat.rect.height()) > 2 ||
            std::abs(turned - flat.pixels) * 5 > flat.pixels)
            faults << QStringLiteral("turned, it inks %1 pixels over %2 x %3, flat %4 over %5 x %6: ")
                          .arg(turned).arg(text.inked.height()).arg(text.inked.width())
                          .arg(flat.pixels).arg(flat.rect.width()).arg(flat.rect.height()) +
                          DescribeInk(text);
    }
    return faults;
}
