// Text drawn from shaped glyph runs kept between paints: the same pixels as the painter's own text whatever the
// font, rotation, alignment, colour or background, and a cache that stays within its cap.
#include "platform/draw/ImageContext.h"
#include "platform/draw/ThreadTextCaches.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One row: the font's height, weight and escapement, the alignment, colour, background mode and
// text.
struct ShapedCase {
    const char* name;
    int height;
    int weight;
    int escapement;
    unsigned align;
    COLORREF color;
    int bkMode;
    const char* text;
};

// The context and the reference painter both get their font from this one function, so they draw
// with the same font.
Font shapedCaseFont(const ShapedCase& c)
{
    Font font;
    font.faceName = QStringLiteral("DejaVu Sans");
    font.height = c.height;
    font.weight = c.weight;
    font.escapement = c.escapement;
    return font;
}

// The text as the painter draws it itself: the cell placed around the reference point by the alignment (a centred
// text from the whole unit half its rounded advance before it), turned by the escapement about that point.
QImage paintedByThePainter(const ShapedCase& c, const QFont& qfont, int x, int y)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(qfont);
    painter.setPen(QColor(GetRValue(c.color), GetGValue(c.color), GetBValue(c.color)));
    painter.setBackgroundMode(c.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    // Yellow, the same background colour the context gets, so opaque cases can match.
    painter.setBackground(QColor(255, 255, 0));
    const QFontMetricsF metrics(qfont);
    const QString text = QString::fromLatin1(c.text);
    const double advance = metrics.horizontalAdvance(text);
    // Ascent and descent are rounded to whole pixels before placing the baseline.
    const double ascent = std::lround(metrics.ascent());
    const double descent = std::lround(metrics.descent());
    const unsigned horizontal = c.align & TA_HORIZONTAL_MASK;
    const unsigned vertical = c.align & TA_VERTICAL_MASK;
    // Centring halves the rounded advance in integer division: 25.4 rounds to 25, halves to 12, so
    // dx is -12. Right alignment uses the unrounded advance.
    const double dx = horizontal == TA_CENTER  ? -double(std::lround(advance) / 2)
                      : horizontal == TA_RIGHT ? -advance
                                               : 0;
    // Top alignment moves the baseline down by the ascent and bottom alignment up by the descent;
    // baseline alignment leaves it.
    const double baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -descent : ascent;
    QTransform transform(1, 0, 0, 1, x, y);
    // Escapement is in tenths of a degree. 900 rotates by -90 degrees, which on a y-down image
    // turns the text upward.
    transform.rotate(-c.escapement / 10.0);
    painter.setWorldTransform(transform);
    painter.drawText(QPointF(dx, baseline), text);
    return image;
}

TEST(ShapedText, DrawsTheSamePixelsAsThePainterAtEveryPaint)
{
    const ShapedCase cases[] = {
        {"date", 13, FW_NORMAL, 0, TA_LEFT | TA_TOP, RGB(0, 0, 0), TRANSPARENT, "12/31"},
        {"centred value", 13, FW_NORMAL, 0, TA_CENTER | TA_TOP, RGB(200, 30, 30), TRANSPARENT, "12.5"},
        {"right, bold, bottom", 16, FW_BOLD, 0, TA_RIGHT | TA_BOTTOM, RGB(0, 90, 0), TRANSPARENT, "Hypopnea"},
        {"turned date", 13, FW_NORMAL, 250, TA_RIGHT | TA_TOP, RGB(0, 0, 160), TRANSPARENT, "01/07"},
        {"upright title", 15, FW_NORMAL, 900, TA_CENTER | TA_BASELINE, RGB(0, 0, 0), TRANSPARENT, "Value (cm)"},
        {"opaque label", 13, FW_NORMAL, 0, TA_CENTER | TA_TOP, RGB(0, 0, 0), OPAQUE, "95% Wy"},
        {"opaque turned", 13, FW_NORMAL, 450, TA_LEFT | TA_TOP, RGB(60, 60, 60), OPAQUE, "Mean"},
        {"opaque, trailing spaces", 14, FW_BOLD, 0, TA_LEFT | TA_TOP, RGB(0, 0, 0), OPAQUE, "AVA To  "},
    };
    for (const ShapedCase& c : cases) {
        // Twice: shaped at the first paint, from the cache at the second.
        for (int paint = 0; paint < 2; ++paint) {
            // A fresh context each paint, so only the cache carries over between the two paints.
            ImageContext dc(160, 120);
            dc.SetBkMode(c.bkMode);
            dc.SetBkColor(RGB(255, 255, 0));
            dc.SetTextColor(c.color);
            dc.SetTextAlign(c.align);
            dc.SelectObject(shapedCaseFont(c));
            dc.TextOut(80, 60, QString::fromLatin1(c.text));

            // The reference painter gets the QFont this thread's font cache resolves for the same
            // Font.
            const QFont qfont = ThreadTextCaches::forThisThread().fonts.resolve(shapedCaseFont(c))->font;
            // Whole-image equality: every pixel must match.
            EXPECT_EQ(dc.image(), paintedByThePainter(c, qfont, 80, 60))
                << c.name << " paint " << paint;
        }
    }
}

TEST(ShapedText, CacheKeepsTheMostRecentTextsWithinItsCap)
{
    // A cache of its own, apart from the thread's caches.
    ShapedTextCache cache;
    Font font;
    font.faceName = QStringLiteral("DejaVu Sans");
    font.height = 13;
    const QFont qfont = ThreadTextCaches::forThisThread().fonts.resolve(font)->font;
    const QImage device(10, 10, QImage::Format_RGB32);
    for (int n = 0; n < ShapedTextCache::capacity + 50; ++n)
        ASSERT_NE(cache.shape(font, qfont, device, Qt::LeftToRight, QString::number(n)), nullptr);
    // After capacity + 50 distinct texts, the size is held at the cap.
    EXPECT_EQ(cache.size(), ShapedTextCache::capacity);
    const QString latest = QString::number(ShapedTextCache::capacity + 49);
    const ShapedText* kept = cache.shape(font, qfont, device, Qt::LeftToRight, latest);
    EXPECT_EQ(cache.size(), ShapedTextCache::capacity);
    // Asking again gives the very same entry, so the latest text was kept.
    EXPECT_EQ(cache.shape(font, qfont, device, Qt::LeftToRight, latest), kept);

    // Another size is another shape; a turned font shapes as the unturned one.
    Font larger = font;
    larger.height = 20;
    const QFont largerQfont = ThreadTextCaches::forThisThread().fonts.resolve(larger)->font;
    const ShapedText* large = cache.shape(larger, largerQfont, device, Qt::LeftToRight, latest);
    ASSERT_NE(large, nullptr);
    // A larger height yields a wider shape for the same text.
    EXPECT_GT(large->width, kept->width);
    Font turned = font;
    turned.escapement = 900;
    // Escapement does not change the shape: the turned font gets the same entry as the unturned
    // one.
    EXPECT_EQ(cache.shape(turned, qfont, device, Qt::LeftToRight, latest), kept);
}

TEST(ShapedText, TextsBeyondOneSimpleLineAreLeftToThePainter)
{
    ShapedTextCache cache;
    Font font;
    font.faceName = QStringLiteral("DejaVu Sans");
    font.height = 13;
    const QFont qfont = ThreadTextCaches::forThisThread().fonts.resolve(font)->font;
    const QImage device(10, 10, QImage::Format_RGB32);
    for (const QString& text : {QString(), QStringLiteral("a\tb"), QStringLiteral("two\nlines"),
                                QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), QString::fromUtf8("e\u0301")})
        EXPECT_EQ(cache.shape(font, qfont, device, Qt::LeftToRight, text), nullptr) << text.toStdString();
    Font underlined = font;
    underlined.underline = true;
    // An underlined font gives null even for plain text.
    EXPECT_EQ(cache.shape(underlined, qfont, device, Qt::LeftToRight, QStringLiteral("Date")), nullptr);
}

} // namespace
