// The two axis captions (the value caption reading upward at the left, the category caption under the plot)
// and the slanted category labels; shared by the flat and the 3-D axes.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include "platform/draw/TextFit.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

void CGraph::DrawCaptions(DrawContext* dc, bool threeD, const Font& entryFont)
{
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    const RECT& r = *m_drawRect;
    m_captionBelowPlot = false;

    // Size: shrink by 2 while the caption along the longer side does not fit it.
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
        size = std::max(size, kSmallestScreenTextSize);
    const Font upright = chartstyle::LabelFont(Scaled(size));
    const Font upward = chartstyle::LabelFont(Scaled(size), 900);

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
        // On the screen, where the face stops at 8 points, a caption too long for its span beside the plot
        // breaks onto two lines (they fit between the chart's edge and the value labels) rather than reach
        // down beside the category labels and take the place of the first; lines still too long reach down.
        TextFit fit;
        if (screen) {
            const int top = B - H - Scaled(10);
            for (const int bottom : {B, int(r.bottom) - Scaled(5)})
                if (fit.lines.isEmpty())
                    fit = FitText(*dc, m_yAxisLabel, bottom - top, 2, kSmallestScreenTextSize, LineBreaks::InsideWords);
        }
        if (fit.lines.size() == 2) {
            // Two lines that read upward from one start, the second to the right of the first.
            Font fitted = upward;
            fitted.height = fit.height;
            const QString& longer = dc->GetTextExtent(fit.lines[0]).cx >= dc->GetTextExtent(fit.lines[1]).cx
                                        ? fit.lines[0]
                                        : fit.lines[1];
            y = UprightCaptionStart(dc, fitted, y, longer);
            dc->TextOut(x, y, fit.lines[0]);
            dc->TextOut(x + dc->GetTextMetrics().tmHeight, y, fit.lines[1]);
        } else {
            y = UprightCaptionStart(dc, upward, y, m_yAxisLabel);
            dc->TextOut(x, y, m_yAxisLabel);
        }
        if (screen)
            dc->SetTextAlign(align);
    }
    if (!m_xAxisLabel.isEmpty()) {
        dc->SelectObject(upright);
        const int cw = dc->GetTextMetrics().tmAveCharWidth;
        const int y = r.top + m_availHeight - Scaled(11);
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
    const int top = m_plotBottom - m_plotHeight - Scaled(10);
    const int floor = dc->IsPrinting() ? 0 : kSmallestScreenTextSize;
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

void CGraph::DrawSlantedLabel(DrawContext* dc, int x, int y, const QString& text, const Font& entryFont)
{
    dc->SelectObject(chartstyle::LabelFont(Scaled(m_xTickFontSize), m_xTickAngle * 10));
    const int cw = dc->GetTextMetrics().tmAveCharWidth;
    if (m_xTickAngle < 180)
        dc->TextOut(x - Scaled(8), y + Scaled(8) + m_xAxisLabelLen * cw, text);
    else
        dc->TextOut(x + Scaled(2), y + Scaled(8) + int(m_xTickEscapement / 25.0 * m_factor), text);
    dc->SelectObject(entryFont);
}
