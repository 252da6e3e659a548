// The axes of the flat graph types (0, 1, 3, 4, 20, 21): axis lines where the quadrant puts them, captions,
// value ticks with their labels and grid lines, and the category ticks and labels.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <climits>
#include <cmath>

using namespace platform;

namespace {

void Segment(DrawContext* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

// Draws both axes with a 2-pixel black pen, then the captions, value ticks and category labels.
// The font current on entry is passed to each helper and selected again at the end, because the
// helpers change fonts as they draw.
void CGraph::DrawFlatAxes(DrawContext* dc)
{
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    const Pen previous = dc->SelectObject(Pen::Create(PS_SOLID, 2, RGB(0, 0, 0)));
    // Quadrants 1 and 2 run the value axis up from the bottom by H. Quadrants 3 and 4 centre it on
    // B: with H = 200 it runs from B+100 to B-100.
    if (m_quadrant <= 2)
        Segment(dc, L, B, L, B - H);
    else
        Segment(dc, L, B + H / 2, L, B - H / 2);
    // Quadrants 1 and 3 start the category axis at L. Quadrants 2 and 4 centre it on L, with half
    // the width on each side.
    if (m_quadrant == 1 || m_quadrant == 3)
        Segment(dc, L, B, L + W, B);
    else
        Segment(dc, L - W / 2, B, L + W / 2, B);
    dc->SelectObject(previous);

    const Font entryFont = dc->GetCurrentFont();
    DrawCaptions(dc, false, entryFont);
    DrawFlatValueTicks(dc, entryFont);
    DrawFlatCategories(dc, entryFont);
    dc->SelectObject(entryFont);
}

// Applies only to a quadrant-1 flat graph other than type 3 whose labels are slanted by
// escapement. It moves the plot's left edge right until the leftmost label stops at the frame's
// inner edge and adds each shift to m_slantedLabelRoom. The room is reset first, so calling this
// again does not add to an earlier result.
void CGraph::KeepSlantedLabelsInFrame(DrawContext* dc)
{
    m_slantedLabelRoom = 0;
    const int count = GetSeriesCount();
    if (AxesOfType() != Axes::Flat || m_graphType == 3 || m_quadrant != 1 || m_xTickAngle != 0 ||
        m_xTickEscapement == 0 || count == 0)
        return;
    // A label slanted up to its right end at its category's middle reaches left by its length across.
    const double across = std::abs(std::cos(m_xTickEscapement * 3.14159265358979 / 1800.0));
    // The margin is half the least text gap, rounded up, when printing, and 2 pixels on screen.
    const int inside = m_frameInnerLeft + (dc->IsPrinting() ? (m_leastTextGap + 1) / 2 : 2);
    const Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(m_xTickFontSize), m_xTickEscapement));
    const int widestChar = dc->GetTextMetrics().tmMaxCharWidth;
    // The plot narrows as it moves: its categories come nearer, so it is measured again.
    for (int pass = 0; pass < 3; ++pass) {
        int needed = 0;
        for (int m = 1; m <= count; ++m) {
            const int x = SeriesCentre(m);
            const QString& text = m_series[size_t(m - 1)]->GetLabel();
            // A label that could not reach the frame whatever its glyphs is not measured.
            if (text.isEmpty() || x - int(text.size()) * widestChar * across >= inside)
                continue;
            // Example: inside = 20, x = 50, extent 60 at 45° gives ceil(42.4) = 43, so needed = 20
            // - 50 + 43 = 13 pixels of shift.
            needed = std::max(needed, inside - x + int(std::ceil(dc->GetTextExtent(text).cx * across)));
        }
        if (needed <= 0)
            break;
        m_plotLeft += needed;
        m_plotWidth -= needed;
        m_slantedLabelRoom += needed;
        // On a whole-pixel step the width is reset to a whole number of SeriesSpacing() steps,
        // measured on the narrowed plot.
        if (!FractionalStep())
            m_plotWidth = count * SeriesSpacing();
    }
    dc->SelectObject(entry);
}

// Places m_tickCount ticks s apart. Each tick draws a 6-pixel mark across the value axis, an
// optional grey grid line across the plot and its number, and stores its y in m_lastTickY. A tick
// count of zero or less draws nothing, which also keeps the division below from dividing by zero.
void CGraph::DrawFlatValueTicks(DrawContext* dc, const Font& entryFont)
{
    if (m_tickCount <= 0)
        return;
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    // Example: H = 210 and 5 ticks give s = 40.
    const int s = (H - 10) / m_tickCount;
    const bool split = m_quadrant == 2 || m_quadrant == 4;
    const int X = split ? L - W / 2 : L;
    const int fontHeight = TextHeight(m_yTickFontSize);
    const Font tickFont = chartstyle::LabelFont(fontHeight);

    const auto label = [&](int y, int value) {
        const QString text = QString::number(value);
        dc->SelectObject(tickFont);
        // The label's width is estimated at half the font height per digit: "120" at height 16
        // starts 24 pixels plus the 10-pixel gap left of X.
        dc->TextOut(X - Scaled(10) - int(text.size()) * (fontHeight / 2), y - Scaled(6), text);
        dc->SelectObject(entryFont);
    };
    const auto tick = [&](int y, int value) {
        Segment(dc, L - 3, y, L + 3, y);
        if (m_gridLines) {
            const Pen previous = dc->SelectObject(Pen::Create(PS_SOLID, 1, RGB(128, 128, 128)));
            Segment(dc, split ? L - W / 2 : L, y, split ? L + W / 2 : L + W, y);
            dc->SelectObject(previous);
        }
        label(y, value);
        m_lastTickY = y;
    };
    // Writes "0" at height B, left of the category axis's left end, where the two axes cross in
    // quadrants 2 and 4.
    const auto zeroAtCrossing = [&] {
        dc->SelectObject(tickFont);
        dc->TextOut(L - W / 2 - Scaled(10) - int(m_factor * m_yTickFontSize) / 2, B - Scaled(6), QStringLiteral("0"));
        dc->SelectObject(entryFont);
    };

    switch (m_quadrant) {
    case 1:
        for (int i = 1; i <= m_tickCount; ++i) {
            int value = i * m_yStep + m_yMin;
            // This is integer division: step 500, minimum 0 and divisor 1000 label the third tick
            // 1500 / 1000 = 1.
            if (m_yLabelDivisor >= 2)
                value /= m_yLabelDivisor;
            tick(B - i * s, value);
        }
        break;
    case 2:
        for (int i = 1; i <= m_tickCount; ++i)
            tick(B - i * s, i * m_yStep + m_yMin);
        zeroAtCrossing();
        break;
    // Ticks start 5 pixels below the top and go down. With 4 ticks, step 10, min -20 and max 20,
    // the labels are 20, 10, 0 and then -10, -20.
    case 3:
        for (int i = 0; i <= m_tickCount / 2; ++i)
            tick(B - H / 2 + 5 + i * s, m_yMax - i * m_yStep);
        for (int i = m_tickCount / 2 + 1; i <= m_tickCount; ++i)
            tick(B - H / 2 + 5 + i * s, (m_tickCount - i) * m_yStep + m_yMin);
        break;
    default:
        for (int i = 1; i <= m_tickCount / 2; ++i)
            tick(B - i * s, i * m_yStep + m_yMin);
        zeroAtCrossing();
        for (int i = m_tickCount / 2 + 1; i <= m_tickCount; ++i)
            tick(B - H / 2 + i * s, (m_tickCount - i) * m_yStep + m_yMin);
        break;
    }
}

// Type 3 in quadrant 1 labels numeric ticks of n * m_yStep along the category axis. Quadrant 1
// otherwise labels each category at its centre. The other quadrants shift categories for a split
// axis. Every tick drawn updates m_lastTickX.
void CGraph::DrawFlatCategories(DrawContext* dc, const Font& entryFont)
{
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    const Font categoryFont = chartstyle::LabelFont(TextHeight(m_xTickFontSize), m_xTickEscapement);
    // Example: escapement 450 at factor 1 moves the labels 18 pixels lower.
    const int escapementDrop = int(m_xTickEscapement / 25.0 * m_factor);
    // A category without a label may still get its tick; there is nothing to write.
    const auto write = [&](int x, int y, const QString& text) {
        if (text.isEmpty())
            return;
        dc->SelectObject(categoryFont);
        dc->TextOut(x, y, text);
        dc->SelectObject(entryFont);
    };
    const auto tick = [&](int x) {
        Segment(dc, x, B - 3, x, B + 3);
        m_lastTickX = x;
    };

    if (m_quadrant == 1 && m_graphType == 3) {
        if (m_tickCount <= 0)
            return;
        // The ticks are spaced (W - 20) / m_tickCount apart, and each label is centred on its tick
        // using the font's average character width.
        const int xs = (W - 20) / m_tickCount;
        dc->SelectObject(categoryFont);
        const int cw = dc->GetTextMetrics().tmAveCharWidth;
        dc->SelectObject(entryFont);
        for (int n = 1; n <= m_tickCount; ++n) {
            const int x = L + n * xs;
            const QString text = QString::number(n * m_yStep);
            tick(x);
            write(x - int(text.size()) * cw / 2, B + Scaled(8) + escapementDrop, text);
        }
        return;
    }
    const int count = GetSeriesCount();
    if (count == 0)
        return;
    // A category gets a tick only with a label that keeps clear of the last one (or none on a whole-pixel step).
    int lastLabelX = INT_MIN;
    const auto labelled = [&](int x, const QString& text) {
        return TakeCategoryLabel(dc, x, text, categoryFont, entryFont, lastLabelX);
    };
    if (m_quadrant == 1) {
        // A slanted label is anchored at its right end on the category's centre, so it rises to
        // the left of the tick; this matches the reach measured in KeepSlantedLabelsInFrame.
        dc->SetTextAlign(m_xTickEscapement != 0 ? TA_RIGHT | TA_TOP : TA_CENTER | TA_TOP);
        for (int m = 1; m <= count; ++m) {
            const int x = SeriesCentre(m);
            const QString text = m_series[size_t(m - 1)]->GetLabel();
            if (!labelled(x, text))
                continue;
            tick(x);
            if (m_xTickAngle != 0)
                DrawSlantedLabel(dc, x, B, text, entryFont);
            else
                write(x, m_xTickEscapement != 0 ? B + SlantedLabelDrop(dc) : B + Scaled(8), text);
        }
        return;
    }
    const bool split = m_quadrant == 2 || m_quadrant == 4;
    // Labels sit at B in quadrant 2 and at the bottom of the plot (B + H/2) in quadrants 3 and 4.
    const int labelY = m_quadrant == 2 ? B : B + H / 2;
    for (int z = 1; z <= count; ++z) {
        const QString text = m_series[size_t(z - 1)]->GetLabel();
        const int len = int(text.size());
        int x = split ? SeriesCentre(z) - W / 2 : SeriesCentre(z);
        // The first half of the categories, rounded up, is offset by 4 pixels per character; the
        // rest use the same offset scaled by m_factor.
        const bool firstHalf = !split || z <= count / 2 + count % 2;
        // With an odd count on a split axis the middle category sits on the value axis: with 5
        // categories, the third lands at L.
        if (split && count % 2 == 1 && z == count / 2 + 1)
            x = L;
        if (!labelled(x, text))
            continue;
        tick(x);
        if (m_xTickAngle != 0)
            DrawSlantedLabel(dc, x, labelY, text, entryFont);
        else
            write(firstHalf ? x - len * 4 : x - int(len * 4 * m_factor), labelY + Scaled(8) + escapementDrop, text);
    }
}
