// The two axis captions (the value caption reading upward at the left, the category caption under the plot)
// and the slanted category labels; shared by the flat and the 3-D axes.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include "platform/draw/TextFit.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

// A text broken between words onto three lines whose widest is the narrowest, in the selected face or one
// smaller down to `smallestHeight`; no lines where that is still wider than the room.
TextFit ThreeLines(DrawContext& dc, const QString& text, int room, int smallestHeight)
{
    const Font entry = dc.GetCurrentFont();
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const qsizetype count = words.size();
    TextFit fit;
    for (int height = std::abs(entry.height); height >= smallestHeight && height > 0 && fit.lines.isEmpty(); --height) {
        Font font = entry;
        font.height = entry.height < 0 ? -height : height;
        dc.SelectObject(font);
        int narrowest = room + 1;
        for (qsizetype first = 1; first + 1 < count; ++first)
            for (qsizetype second = first + 1; second < count; ++second) {
                const QStringList lines = {words.mid(0, first).join(u' '), words.mid(first, second - first).join(u' '),
                                           words.mid(second).join(u' ')};
                int wider = 0;
                for (const QString& line : lines)
                    wider = std::max(wider, dc.GetTextExtent(line).cx);
                if (wider < narrowest) {
                    narrowest = wider;
                    fit = {height, lines};
                }
            }
        if (narrowest > room)
            fit = {};
    }
    dc.SelectObject(entry);
    return fit;
}

}  // namespace

// The smallest size of a chart's text on the screen: the size whose em is 8 points, and for a text with
// ideographs the one whose ideographs ink 11 pixels.
int CGraph::SmallestScreenSize(DrawContext* dc, const QString& text) const
{
    const Font entry = dc->SelectObject(chartstyle::LabelFont(kSmallestScreenTextSize));
    const int least = LeastScreenFaceHeight(*dc, text);
    dc->SelectObject(entry);
    return std::max(kSmallestScreenTextSize, least);
}

int CGraph::CaptionSize(DrawContext* dc, bool threeD) const
{
    // Shrink by 2 while the caption along the longer side does not fit it.
    int size = dc->IsPrinting() ? 25 : kScreenCaptionSize;
    const bool wide = m_availHeight < m_availWidth;
    const QString& measured = wide ? m_yAxisLabel : m_xAxisLabel;
    const int room = wide ? m_availHeight : m_availWidth;
    const auto tooLong = [&](int a) {
        return threeD ? int(measured.size() * (a / 2) * m_factor) > room : measured.size() * (a * m_factor / 2) > room;
    };
    while (size > 0 && tooLong(size))
        size -= 2;
    if (!dc->IsPrinting())
        size = std::max(size, SmallestScreenSize(dc, m_yAxisLabel + m_xAxisLabel));
    return size;
}

// A value caption too long for its span beside the plot breaks onto two lines, else three, rather than reach
// down beside the category labels and take the place of the first; two lines still too long reach down. On the
// screen, where the face stops at 8 points, that is where it does not fit in one line at 8 points; on paper
// where it does not fit over the plot in one line at four fifths of its face, the lines then going no smaller
// than that (and staying one where that fits from the frame's top line). The lines stand from the frame's top
// line down to the plot's bottom, between the frame and the value labels, the plot moving right where they need
// more room.
void CGraph::PlanUprightCaption(DrawContext* dc)
{
    m_captionLines.clear();
    m_captionFaceHeight = 0;
    if (AxesOfType() == Axes::None || m_yAxisLabel.isEmpty())
        return;
    const bool threeD = AxesOfType() == Axes::ThreeD;
    const bool printing = dc->IsPrinting();
    const Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(CaptionSize(dc, threeD)), 900));
    const int smallest = printing ? std::max(std::abs(dc->GetCurrentFont().height) * 4 / 5, m_leastTextHeight)
                                  : SmallestScreenSize(dc, m_yAxisLabel);
    // The 3-D axes take the depth off the plot's height before the caption is drawn.
    const int plotHeight = threeD ? m_plotHeight - int(m_plotHeight * m_depthRatio) : m_plotHeight;
    // The plot moves right where the caption's lines and their gap need more room than lies between the frame
    // and the value labels.
    const auto makeRoom = [&](int lines) {
        const int needed = int(m_drawRect->left) + 2 + lines * dc->GetTextMetrics().tmHeight + CaptionGap(dc) -
                           ValueLabelsLeft(threeD);
        if (needed > 0) {
            m_plotLeft += needed;
            m_plotWidth -= needed;
        }
    };
    if (printing &&
        !FitText(*dc, m_yAxisLabel, m_plotBottom - UprightCaptionTop(dc, plotHeight), 1, smallest).lines.isEmpty()) {
        makeRoom(1);
        dc->SelectObject(entry);
        return;
    }
    const int top = std::min(UprightCaptionTop(dc, plotHeight), m_frameTop + 3);
    TextFit fit = FitText(*dc, m_yAxisLabel, m_plotBottom - top, 2, smallest, m_hyphenation);
    if (fit.lines.isEmpty())
        fit = ThreeLines(*dc, m_yAxisLabel, m_plotBottom - top, smallest);
    if (fit.lines.isEmpty())
        fit = FitText(*dc, m_yAxisLabel, int(m_drawRect->bottom) - Scaled(5) - top, 2, smallest, m_hyphenation);
    if (fit.lines.size() >= 2 || (printing && !fit.lines.isEmpty())) {
        Font fitted = dc->GetCurrentFont();
        fitted.height = fitted.height < 0 ? -fit.height : fit.height;
        dc->SelectObject(fitted);
        m_captionLines = fit.lines;
        m_captionFaceHeight = fitted.height;
        makeRoom(int(fit.lines.size()));
    }
    dc->SelectObject(entry);
}

void CGraph::DrawCaptions(DrawContext* dc, bool threeD, const Font& entryFont)
{
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    const RECT& r = *m_drawRect;
    m_captionBelowPlot = false;

    const int size = CaptionSize(dc, threeD);
    const Font upright = chartstyle::LabelFont(TextHeight(size));
    const Font upward = chartstyle::LabelFont(TextHeight(size), 900);

    if (!m_yAxisLabel.isEmpty()) {
        dc->SelectObject(upward);
        const int cw = dc->GetTextMetrics().tmAveCharWidth;
        const int half = int(m_yAxisLabel.size()) * cw / 2;
        const bool screen = !dc->IsPrinting();
        const unsigned align = screen ? dc->SetTextAlign(TA_LEFT | TA_TOP) : dc->GetTextAlign();
        int x = r.left + Scaled(10);
        int y = B + half + 40;
        if (threeD) {
            x = int(r.left + 10 * m_factor);
            y = B + half - H / 2 + 30;
        } else if (m_quadrant <= 2) {
            y = B - H / 2 + half + 40;
        }
        if (!m_captionLines.isEmpty()) {
            // Lines that read upward from one start, each to the right of the one before; they move left, up
            // to the frame, where the last would otherwise meet the value labels.
            Font fitted = upward;
            fitted.height = m_captionFaceHeight;
            const QString* longer = &m_captionLines.front();
            for (const QString& line : m_captionLines)
                if (dc->GetTextExtent(line).cx > dc->GetTextExtent(*longer).cx)
                    longer = &line;
            y = UprightCaptionStart(dc, fitted, y, *longer);
            const int line = dc->GetTextMetrics().tmHeight;
            const int lines = int(m_captionLines.size());
            x = std::max(int(r.left) + 2, std::min(x, ValueLabelsLeft(threeD) - CaptionGap(dc) - lines * line));
            for (int k = 0; k < lines; ++k)
                dc->TextOut(x + k * line, y, m_captionLines[k]);
        } else {
            y = UprightCaptionStart(dc, upward, y, m_yAxisLabel);
            if (!screen)
                x = std::max(int(r.left) + 2,
                             std::min(x, ValueLabelsLeft(threeD) - CaptionGap(dc) - dc->GetTextMetrics().tmHeight));
            dc->TextOut(x, y, m_yAxisLabel);
        }
        if (screen)
            dc->SetTextAlign(align);
    }
    if (!m_xAxisLabel.isEmpty()) {
        dc->SelectObject(upright);
        const int cw = dc->GetTextMetrics().tmAveCharWidth;
        int y = r.top + m_availHeight - Scaled(11);
        // On paper the caption stands clear below the straight category labels, whose face keeps 6 points.
        if (threeD && dc->IsPrinting() && m_xTickAngle == 0 && m_xTickEscapement == 0)
            y = std::max(y, B + Scaled(8) + TextHeight(m_xTickFontSize) + Scaled(3));
        const int centre = (m_quadrant == 2 || m_quadrant == 4) ? L : L + W / 2;
        dc->TextOut(centre - (m_xAxisLabelLen / 2) * cw, y, m_xAxisLabel);
    }
    dc->SelectObject(entryFont);
}

// The value caption reads upward from its start beside the value axis, from the bottom of the plot up to the
// chart's title: moved up or down into that span where it would stand out of it, and drawn in a smaller face,
// down to four fifths, where it is longer. One still longer reaches down beside the category labels, which
// then keep out of its column (`m_captionBelowPlot`), in a face that fits that span, down to eight units on
// paper and to the smallest screen caption on the screen.
int CGraph::UprightCaptionStart(DrawContext* dc, const Font& upward, int start, const QString& text)
{
    const int top = UprightCaptionTop(dc, m_plotHeight);
    const int floor = dc->IsPrinting() ? m_leastTextHeight : SmallestScreenSize(dc, text);
    const auto fitted = [&](int bottom, int smallest) {
        smallest = std::max(smallest, floor);
        Font font = upward;
        dc->SelectObject(font);
        int length = dc->GetTextExtent(text).cx;
        while (length > bottom - top && std::abs(font.height) > smallest) {
            font.height = font.height > 0 ? font.height - 1 : font.height + 1;
            dc->SelectObject(font);
            length = dc->GetTextExtent(text).cx;
        }
        return length;
    };
    int bottom = m_plotBottom;
    int length = fitted(bottom, std::abs(upward.height) * 4 / 5);
    m_captionBelowPlot = length > bottom - top;
    if (m_captionBelowPlot) {
        bottom = m_drawRect->bottom - Scaled(5);
        length = fitted(bottom, Scaled(kSmallestCaptionSize));
    }
    if (start > bottom)
        start = bottom;
    if (start - length < top)
        start = std::min(bottom, top + length);
    return start;
}

int CGraph::UprightCaptionTop(const DrawContext* dc, int plotHeight) const
{
    const int overPlot = m_plotBottom - plotHeight - Scaled(10);
    return dc->IsPrinting() && m_captionLines.isEmpty() ? overPlot : std::min(overPlot, m_frameTop + 3);
}

int CGraph::ValueLabelsLeft(bool threeD) const
{
    int widest = 0;
    for (int i = 1; i <= m_tickCount; ++i) {
        int value = i * m_yStep + m_yMin;
        if (!threeD && m_quadrant == 1 && m_yLabelDivisor >= 2)
            value /= m_yLabelDivisor;
        widest = std::max(widest, int(QString::number(value).size()));
    }
    const int axis = m_quadrant == 2 || m_quadrant == 4 ? m_plotLeft - m_plotWidth / 2 : m_plotLeft;
    return axis - Scaled(10) - widest * (TextHeight(m_yTickFontSize) / 2);
}

void CGraph::DrawSlantedLabel(DrawContext* dc, int x, int y, const QString& text, const Font& entryFont)
{
    dc->SelectObject(chartstyle::LabelFont(TextHeight(m_xTickFontSize), m_xTickAngle * 10));
    const int cw = dc->GetTextMetrics().tmAveCharWidth;
    if (m_xTickAngle < 180)
        dc->TextOut(x - Scaled(8), y + Scaled(8) + m_xAxisLabelLen * cw, text);
    else
        dc->TextOut(x + Scaled(2), y + Scaled(8) + int(m_xTickEscapement / 25.0 * m_factor), text);
    dc->SelectObject(entryFont);
}
