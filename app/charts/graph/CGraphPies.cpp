// Types 2 and 32: one pie per category, slices from 9 o'clock counter-clockwise in group order, each with a
// label on a leader line; labels that would cover an earlier one are moved a line away. The flat pie places
// its points on the diamond through the ends of the diameters, the 3-D pie on the circle, over a lower face
// and a wall.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/CGraphPieLabel.h"
#include "app/charts/graph/ChartStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace platform;

namespace {

struct PieBox {
    int left;
    int cy;
    int r;
};

// The point at `angle` degrees (counted counter-clockwise on the screen from 9 o'clock) on the diamond
// through the ends of the pie's diameters; 360 is one pixel above the start.
POINT DiamondPoint(const PieBox& pie, int angle)
{
    // Each quarter walks one side of the diamond, b pixels across and b down or up. Seen from the
    // centre, a point matches its angle only at multiples of 45: at 30 degrees the point is (left
    // + r/3, cy + r/3), which lies about 26.6 degrees from 9 o'clock.
    const int b = angle * pie.r / 90;
    switch (angle / 90) {
    case 0: return {pie.left + b, pie.cy + b};
    case 1: return {pie.left + b, pie.cy + 2 * pie.r - b};
    case 2: return {pie.left + 4 * pie.r - b, pie.cy + 2 * pie.r - b};
    case 3: return {pie.left + 4 * pie.r - b, pie.cy + b - 4 * pie.r};
    default: return {pie.left, pie.cy - 1};
    }
}

// The point at `angle` degrees on the circle; 360 is one pixel above the start, as on the diamond.
POINT CirclePoint(int cx, int cy, int r, int angle)
{
    if (angle >= 360)
        return {cx - r, cy - 1};
    const double radians = angle * std::numbers::pi / 180.0;
    return {int(cx - r * std::cos(radians)), int(cy + r * std::sin(radians))};
}

// The share of a full turn in whole degrees, truncated: a part of 1 in a total of 3 gives 120, and
// a part equal to the total gives 360.
int Angle(double part, double total)
{
    return int(part / total * 100 * 360 / 100);
}

// The label of a slice whose middle lies at `mid` degrees: a leader line from between the centre and the
// slice's edge to half a radius beyond it, and the text beside the line's end.
CGraphPieLabel SliceLabel(const PieBox& pie, int mid, int cw, int lh, const QString& text)
{
    const int cx = pie.left + pie.r;
    const int cy = pie.cy;
    const int r = pie.r;
    const POINT m = DiamondPoint(pie, mid);
    const int c = mid * r / 90;
    CGraphPieLabel label;
    // A final slice of value 1 has v / 2 = 0, so its middle is at 360 and would give side 4; min
    // keeps it on side 3.
    label.m_side = std::min(mid / 90, 3);
    label.m_text = text;
    switch (label.m_side) {
    case 0:
        // The line starts halfway from the centre to the slice's middle m (m.y - c / 2 is that
        // midpoint, since m.y = cy + c here) and runs half a radius outwards on a diagonal. On the
        // left sides the text starts cw before the line's end; on the upper sides 2 and 3 it
        // stands one line height above it.
        label.m_lineStart = {m.x + (cx - m.x) / 2, m.y - c / 2};
        label.m_lineEnd = {m.x - r / 2, m.y + r / 2};
        label.m_textPos = {label.m_lineEnd.x - cw, label.m_lineEnd.y};
        break;
    case 1:
        label.m_lineStart = {m.x - (m.x - cx) / 2, m.y - (m.y - cy) / 2};
        label.m_lineEnd = {m.x + r / 2, m.y + r / 2};
        label.m_textPos = {label.m_lineEnd.x + 5, label.m_lineEnd.y};
        break;
    case 2:
        label.m_lineStart = {m.x - (m.x - cx) / 2, m.y + (cy - m.y) / 2};
        label.m_lineEnd = {m.x + r / 2, m.y - r / 2};
        label.m_textPos = {label.m_lineEnd.x + 5, label.m_lineEnd.y - lh};
        break;
    default:
        label.m_lineStart = {m.x + (cx - m.x) / 2, m.y + (cy - m.y) / 2};
        label.m_lineEnd = {m.x - r / 2, m.y - r / 2};
        label.m_textPos = {label.m_lineEnd.x - cw, label.m_lineEnd.y - lh};
        break;
    }
    return label;
}

int SeriesTotal(const CGraphSeries& series, int groups)
{
    int total = 0;
    for (int k = 0; k < groups; ++k)
        total += series.GetValue(k);
    return total;
}

} // namespace

void CGraph::DrawPieLabels(DrawContext* dc, std::vector<CGraphPieLabel>& labels, int cw, int lh)
{
    const Brush previous = dc->SelectObject(Brush::Solid(RGB(0, 0, 0)));
    for (size_t j = 0; j < labels.size(); ++j) {
        CGraphPieLabel& label = labels[j];
        for (size_t e = 0; e < j; ++e) {
            const CGraphPieLabel& earlier = labels[e];
            // Only the text's top-left corner is tested, and it must lie strictly inside the
            // earlier text's cw by lh box: with cw 30 and lh 20, a text at (100, 50) covers one at
            // (110, 60) but not one at the same point.
            const bool covered = label.m_textPos.x > earlier.m_textPos.x && label.m_textPos.x < earlier.m_textPos.x + cw &&
                                 label.m_textPos.y > earlier.m_textPos.y && label.m_textPos.y < earlier.m_textPos.y + lh;
            if (!covered)
                continue;
            // Labels on the lower sides move down a line and those on the upper sides move up,
            // away from the centre; the line's end follows the end of the covering label, not its
            // own.
            const int step = label.m_side >= 2 ? -lh : lh;
            label.m_textPos.y += step;
            label.m_lineEnd.y = earlier.m_lineEnd.y + step;
            // e wraps to 0 on ++e, so after each move the label is tested against every earlier
            // label again, since the move may put it on one already passed.
            e = size_t(-1);  // test again from the first label
        }
        dc->MoveTo(label.m_lineStart.x, label.m_lineStart.y);
        dc->LineTo(label.m_lineEnd.x, label.m_lineEnd.y);
        dc->TextOut(label.m_textPos.x, label.m_textPos.y, label.m_text);
    }
    dc->SelectObject(previous);
}

void CGraph::DrawPieGraph(DrawContext* dc)
{
    const TEXTMETRIC metrics = dc->GetTextMetrics();
    const int cw = metrics.tmMaxCharWidth + 10;
    const int lh = metrics.tmHeight + 6;
    const int count = GetSeriesCount();
    // Each pie's radius is the shorter plot side divided among the series, less three label
    // widths, over three: a 600 by 400 plot with 2 series and cw 20 gives (200 - 60) / 3 = 46.
    const int r = ((std::min(m_plotHeight, m_plotWidth) / count) - 3 * cw) / 3;
    const int cy = (m_plotHeight + 60) / 2 + m_drawRect->top;
    // Too many series or too small a plot leaves no radius, and then nothing is drawn.
    if (r <= 0)
        return;
    for (int i = 1; i <= count; ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int total = SeriesTotal(series, m_maxDataSets);
        if (total <= 0)
            continue;
        // A single pie centres on the plot; several pies centre on equal columns moved 15 pixels
        // right: with plotLeft 50, width 600 and 2 series, the second centre is at 50 + 3 * 150 +
        // 15 = 515.
        const int left = count == 1 ? m_plotWidth / 2 + m_plotLeft - r
                                    : m_plotLeft + (2 * i - 1) * (m_plotWidth / count / 2) - r + 15;
        const PieBox pie{left, cy, r};
        const int cx = left + r;
        const QString name = series.GetLabel();
        dc->TextOut(cx - 4 * int(name.size()), cy + int(r * 1.5) + lh + 15, name);

        std::vector<CGraphPieLabel> labels;
        int cumulative = 0;
        POINT start{left, cy};
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v <= 0)
                continue;
            cumulative += v;
            const POINT end = DiamondPoint(pie, Angle(cumulative, total));
            // Only when group 0 has a value does the first slice start one pixel above 9 o'clock,
            // at the point DiamondPoint gives for 360, where the last slice ends.
            if (k == 0)
                start.y = cy - 1;
            const COLORREF color = GetColor(k);
            const Pen previousPen = dc->SelectObject(Pen::Create(PS_SOLID, 1, color));
            const Brush previousBrush = dc->SelectObject(Brush::Solid(color));
            dc->Pie(left, cy - r, left + 2 * r, cy + r, start.x, start.y, end.x, end.y);
            dc->SelectObject(previousBrush);
            dc->SelectObject(previousPen);
            start = end;
            // The percentage is truncated, so 1 of 3 reads 33% and the shown figures may add up to
            // less than 100.
            labels.push_back(SliceLabel(pie, Angle(cumulative - v / 2, total), cw, lh,
                                        QStringLiteral("%1%").arg(v * 100 / total)));
        }
        DrawPieLabels(dc, labels, cw, lh);
    }
}

void CGraph::Draw3DPieGraph(DrawContext* dc)
{
    const TEXTMETRIC metrics = dc->GetTextMetrics();
    const int cw = metrics.tmMaxCharWidth + 10;
    const int lh = metrics.tmHeight + 6;
    const int count = GetSeriesCount();
    const int r = ((std::min(m_plotHeight, m_plotWidth) / count) - 3 * cw) / 3;
    if (r <= 0)
        return;
    const int d = int(r * m_depthRatio);
    const int cy = (m_plotHeight + 60) / 2 + m_drawRect->top;
    // These are kept once and restored after all pies, because the loops below select pens and
    // brushes without putting the old ones back.
    const Pen entryPen = dc->SelectObject(Pen::Create(PS_SOLID, 1, RGB(0, 0, 0)));
    const Brush entryBrush = dc->SelectObject(Brush::Solid(RGB(255, 255, 255)));
    for (int i = 1; i <= count; ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int total = SeriesTotal(series, m_maxDataSets);
        if (total <= 0)
            continue;
        const int left = count == 1 ? m_plotWidth / 2 + m_plotLeft - r
                                    : m_plotLeft + (2 * i - 1) * (m_plotWidth / count / 2) - r + 15;
        const int cx = left + r;
        const QString name = series.GetLabel();
        dc->TextOut(cx - 4 * int(name.size()), cy + int(r * 1.5) + lh + 15, name);

        struct Slice {
            int from;
            int to;
            int value;
            COLORREF color;
        };
        std::vector<Slice> slices;
        int cumulative = 0;
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v <= 0)
                continue;
            const int from = Angle(cumulative, total);
            cumulative += v;
            slices.push_back({from, Angle(cumulative, total), v, GetColor(k)});
        }
        const auto pieOn = [&](int centreX, int centreY, const Slice& slice) {
            const POINT start = CirclePoint(centreX, centreY, r, slice.from);
            // A slice starting at 0 starts one pixel higher, where CirclePoint puts 360, the end
            // of the last slice.
            const POINT startLifted = slice.from == 0 ? POINT{start.x, start.y - 1} : start;
            const POINT end = CirclePoint(centreX, centreY, r, slice.to);
            dc->Pie(centreX - r, centreY - r, centreX + r, centreY + r, startLifted.x, startLifted.y, end.x, end.y);
        };

        // The lower face and the wall: the wall is drawn where a slice's rim lies in the front half.
        for (const Slice& slice : slices) {
            const COLORREF wall = chartstyle::Shade(slice.color, -35);
            dc->SelectObject(Pen::Create(PS_SOLID, 1, wall));
            dc->SelectObject(Brush::Solid(wall));
            // The lower face is the slice shifted by (d, d); the upper faces are painted over it
            // later.
            pieOn(cx + d, cy + d, slice);
            const int from = std::max(slice.from, 0);
            // Only 0 to 180 degrees, from 9 o'clock through 6 to 3 o'clock, faces the viewer; a
            // slice lying wholly past 180 gets no wall.
            const int to = std::min(slice.to, 180);
            if (from >= to)
                continue;
            std::vector<POINT> rim;
            // The wall is the upper rim every 5 degrees plus its end point, then the same points
            // in reverse shifted by (d, d): a slice from 0 to 20 gives ten points.
            for (int a = from; a < to; a += 5)
                rim.push_back(CirclePoint(cx, cy, r, a));
            rim.push_back(CirclePoint(cx, cy, r, to));
            for (size_t n = rim.size(); n-- > 0;)
                rim.push_back({rim[n].x + d, rim[n].y + d});
            dc->Polygon(rim);
        }
        // The upper face, and the labels.
        std::vector<CGraphPieLabel> labels;
        const PieBox box{left, cy, r};
        int running = 0;
        for (const Slice& slice : slices) {
            dc->SelectObject(Pen::Create(PS_SOLID, 1, slice.color));
            dc->SelectObject(Brush::Solid(slice.color));
            pieOn(cx, cy, slice);
            running += slice.value;
            const double share = slice.value * 100.0 / total;
            // Shares of 0.1 percent or less read <0.1%: 1 of 2000 is 0.05 and reads so, while 4 of
            // 2000 reads 0.2%.
            const QString text = share > 0.1 ? QString::asprintf("%3.1f%%", share) : QStringLiteral("<0.1%");
            // The labels use the flat pie's diamond points around the same centre, not points on
            // the circle.
            labels.push_back(SliceLabel(box, Angle(running - slice.value / 2, total), cw, lh, text));
        }
        // DrawPieLabels sets only the brush, so this pen draws the leader lines.
        dc->SelectObject(Pen::Create(PS_SOLID, 1, RGB(0, 0, 0)));
        DrawPieLabels(dc, labels, cw, lh);
    }
    dc->SelectObject(entryBrush);
    dc->SelectObject(entryPen);
}
