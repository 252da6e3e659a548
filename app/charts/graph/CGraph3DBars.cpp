// Types 30 and 320: 3-D bars side by side per category, and 3-D stacked columns, each with a front, a darker
// side and a lighter top face, and optional value labels above them, all lying or all upright.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"
#include "app/charts/graph/ValuePlacement.h"
#include "platform/draw/TurnedText.h"

#include <algorithm>
#include <array>

using namespace platform;

// A bar or stack of a 3-D bar chart: its front's left and right edges, its top (the plot's bottom where nothing
// stands), the boxes it is drawn with from the bottom up, whether it is cut at the plot's top, and the texts of
// its values in the order they stand up from it, each in its colour and on its line (counted from 1) above the
// bar when lying.
struct BarValues {
    struct Text {
        QString text;
        COLORREF color;
        int line;
    };
    struct Box {
        int top;
        int bottom;
        COLORREF color;
    };
    int left;
    int right;
    int top;
    bool cut = false;
    std::vector<Box> boxes;
    std::vector<Text> texts;
};

namespace {

// "%d.%d%%" of a value kept in units of 1/divisor, its fraction zero-padded to the number of decimals.
QString DecimalLabel(int raw, int divisor, int decimals)
{
    if (raw <= 0)
        return QStringLiteral("<0.1%");
    return QStringLiteral("%1.%2%").arg(raw / divisor).arg(raw % divisor, decimals, 10, QLatin1Char('0'));
}

// The box a text `width` wide covers when it is written centred and top-aligned at `at` in a font of this
// slant: its em box (the cell below the internal leading), turned about `at`.
QRect TextBox(QPoint at, int escapement, int width, const TEXTMETRIC& metrics)
{
    const int left = at.x() - width / 2;
    const int top = at.y() + metrics.tmInternalLeading;
    const int bottom = at.y() + metrics.tmHeight;
    const QRect box(QPoint(left, top), QPoint(left + width - 1, bottom - 1));
    return escapement == 0 ? box : TurnedTextArea(box, at, escapement).boundingRect().adjusted(0, 0, -1, -1);
}

// How far right of the middle of its front face a bar's values stand: a depth, over the middle of its top face's
// back edge, where every value so stands `gap` clear of the next bar's front face and nearer the middle of its
// own bar's front than of the next one's by `gap` and a pixel to spare; else as far as every value does (where
// the faces are deep beside the bars' spacing, the back edge lies over the next bar or nearer it, and a reader
// would take the value for that bar's).
int ValueOffset(const std::vector<BarValues>& bars, int depth, int gap)
{
    int offset = depth;
    for (size_t i = 0; i + 1 < bars.size(); ++i) {
        const int middle = (bars[i].left + bars[i].right) / 2;
        // Twice the middles of the two fronts, each drawn up to the pixel before its right edge.
        const int twiceOwn = bars[i].left + bars[i].right - 1;
        const int twiceNext = bars[i + 1].left + bars[i + 1].right - 1;
        const int nearest = (twiceOwn + twiceNext - 2 * gap) / 4 - 1;
        offset = std::min({offset, bars[i + 1].left - 1 - gap - middle, nearest - middle});
    }
    return std::max(0, offset);
}

} // namespace

// The values of a chart in one orientation, each bar's at its place, and how that went.
struct CGraph::BarValuePlaces {
    // A place of the values over a bar: the points their texts are written at, their font's slant and the box
    // they cover together.
    struct ValuePlace {
        std::vector<QPoint> at;
        int escapement = 0;
        QRect box;

        ValuePlace Moved(QPoint by) const
        {
            ValuePlace moved{at, escapement, box.translated(by)};
            for (QPoint& point : moved.at)
                point += by;
            return moved;
        }
    };

    valueplacement::Outcome outcome = valueplacement::Outcome::Crowded;
    platform::Font font;
    std::vector<ValuePlace> places;
};

int CGraph::ValueFontHeight(DrawContext* dc, int room) const
{
    const int height = TextHeight(m_xTickFontSize);
    if (!m_showValues || room <= 0)
        return height;
    int widest = 0;
    const Font entry = dc->SelectObject(chartstyle::LabelFont(height, m_xTickEscapement));
    for (const auto& series : m_series)
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int raw = series->GetValue(k);
            if (raw < 0)
                continue;
            int divisor = 1;
            for (int n = 0; n < m_valueDecimals; ++n)
                divisor *= 10;
            const QString text = m_valueDecimals == 0 ? QString::number(raw / divisor) : DecimalLabel(raw, divisor, m_valueDecimals);
            widest = std::max(widest, dc->GetTextExtent(text).cx);
        }
    dc->SelectObject(entry);
    if (widest <= room)
        return height;
    // On the screen a value keeps at least 8 points; where it then meets its neighbour's, it stands elsewhere.
    const int smallest = dc->IsPrinting() ? m_leastTextHeight : kSmallestScreenTextSize;
    return std::max(smallest, height * room / widest);
}

void CGraph::Draw3DBox(DrawContext* dc, int left, int top, int right, int bottom, COLORREF color)
{
    const int d = m_depth;
    const Pen previousPen = dc->SelectObject(Pen::Create(PS_SOLID, 1, color));
    const Brush previousBrush = dc->SelectObject(Brush::Solid(color));
    dc->Rectangle(left, top, right, bottom);
    const COLORREF side = chartstyle::SideColor(color);
    dc->SelectObject(Pen::Create(PS_SOLID, 1, side));
    dc->SelectObject(Brush::Solid(side));
    const std::array<POINT, 4> sideFace{{{right, top}, {right, bottom}, {right + d, bottom - d}, {right + d, top - d}}};
    dc->Polygon(sideFace);
    const COLORREF topColor = chartstyle::TopColor(color);
    dc->SelectObject(Pen::Create(PS_SOLID, 1, topColor));
    dc->SelectObject(Brush::Solid(topColor));
    const std::array<POINT, 4> topFace{{{left, top}, {right, top}, {right + d, top - d}, {left + d, top - d}}};
    dc->Polygon(topFace);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

QRect CGraph::ValueRoom() const
{
    // Two blank pixels (on paper a quarter of a millimetre) inside the back wall's lines: its left edge stands a
    // depth right of the front box's, and the floor's lines run between them.
    const int clear = 1 + std::max(2, (m_leastTextGap + 1) / 2);
    const QRect frame = PlotFrame();
    return frame.adjusted(clear + m_depth, clear, -clear, -clear - m_depth);
}

std::vector<BarValues> CGraph::ValueBars() const
{
    const double scale = ValueScale(m_plotHeight);
    const auto height = [&](int v, bool positive) {
        const int h = int((v - m_yMin) * scale);
        return h == 0 && positive ? 1 : h;
    };
    std::vector<BarValues> bars;
    if (m_graphType == 320) {
        const int barWidth = FigureWidth(int(SeriesSpacing() * 0.8));
        for (int i = 1; i <= GetSeriesCount(); ++i) {
            const CGraphSeries& series = *m_series[size_t(i - 1)];
            const int left = SeriesCentre(i) - barWidth / 2;
            BarValues stack{left, left + barWidth, m_plotBottom, false, {}, {}};
            for (int k = 0; k < m_maxDataSets; ++k) {
                const int v = series.GetValue(k);
                if (v < 0)
                    continue;
                stack.texts.push_back({QString::number(v), GetColor(k), k + 1});
                const int h = height(v, v > 0);
                if (h <= 0)
                    continue;
                stack.cut = stack.cut || h > m_plotHeight;
                const int bottom = stack.top;
                stack.top = bottom - std::min(h, m_plotHeight);
                stack.boxes.push_back({stack.top, bottom, GetColor(k)});
            }
            bars.push_back(std::move(stack));
        }
        return bars;
    }
    const int barWidth = FigureWidth(int(SeriesSpacing() * 0.8 / m_maxDataSets));
    const int groupWidth = m_maxDataSets * barWidth;
    int divisor = 1;
    for (int n = 0; n < m_valueDecimals; ++n)
        divisor *= 10;
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int raw = series.GetValue(k);
            if (raw < 0)
                continue;
            const int v = raw / divisor;
            const int h = height(v, raw > 0);
            const int left = SeriesCentre(i) - groupWidth / 2 + k * barWidth;
            BarValues bar{left, left + barWidth, m_plotBottom, h > m_plotHeight, {}, {}};
            if (h > 0) {
                bar.top = m_plotBottom - std::min(h, m_plotHeight);
                bar.boxes.push_back({bar.top, m_plotBottom, GetColor(k)});
            }
            const QString text = m_valueDecimals == 0 ? QString::number(v) : DecimalLabel(raw, divisor, m_valueDecimals);
            bar.texts.push_back({text, RGB(0, 0, 255), 1});
            bars.push_back(std::move(bar));
        }
    }
    return bars;
}

std::pair<int, int> CGraph::ValueFontAndGap(DrawContext* dc) const
{
    if (m_graphType == 320) {
        // The values of neighbouring stacks can stand at one height: they keep a gap of a few pixels, on paper at
        // least half a millimetre.
        const int font = FractionalStep() ? TextHeight(m_xTickFontSize) : ValueFontHeight(dc, SeriesSpacing() - Scaled(6));
        return {font, std::max(Scaled(2), m_leastTextGap)};
    }
    const int s = SeriesSpacing();
    const int barWidth = FigureWidth(int(s * 0.8 / m_maxDataSets));
    const int font = FractionalStep() ? TextHeight(m_xTickFontSize) : ValueFontHeight(dc, (m_maxDataSets == 1 ? s : barWidth) - 2);
    // On the screen values keep a pixel apart; on paper half a millimetre.
    return {font, dc->IsPrinting() ? m_leastTextGap : 1};
}

CGraph::BarValuePlaces CGraph::PlaceBarValues(DrawContext* dc, const std::vector<BarValues>& bars, bool upright) const
{
    const int escapement = upright ? 900 : m_xTickEscapement;
    const auto [fontHeight, gap] = ValueFontAndGap(dc);
    BarValuePlaces result;
    result.font = chartstyle::LabelFont(fontHeight, escapement);
    const Font entry = dc->SelectObject(result.font);
    const TEXTMETRIC metrics = dc->GetTextMetrics();
    const int uprightGap = fontHeight / 3;  // between the upright values of one bar, read one after the other
    const QRect room = ValueRoom();
    std::vector<valueplacement::Bar> boxes;
    const int offset = ValueOffset(bars, m_depth, gap);
    for (const BarValues& bar : bars) {
        const int x = (bar.left + bar.right) / 2 + offset;
        BarValuePlaces::ValuePlace place{{}, escapement, {}};
        // An upright value's text begins at the end of its box, where a lying value has the blank of its
        // descent under its digits: it keeps the gap from its own bar as from the others.
        int uprightBottom = bar.top - m_depth - 1 - gap;
        for (const BarValues::Text& text : bar.texts) {
            const int width = dc->GetTextExtent(text.text).cx;
            if (!upright) {
                const QPoint at(x, bar.top - m_depth - fontHeight * text.line);
                place.at.push_back(at);
                place.box |= TextBox(at, escapement, width, metrics);
                continue;
            }
            // Upright values stand one after the other up from the bar.
            const QRect turned = TextBox({x, 0}, escapement, width, metrics);
            const QPoint move(x - turned.center().x(), uprightBottom - turned.bottom());
            place.at.push_back(QPoint(x, 0) + move);
            place.box |= turned.translated(move);
            uprightBottom = turned.translated(move).top() - uprightGap;
        }
        // Over a bar cut at the plot's top there is no room: its values come down into the plot frame. Over a bar
        // of no height their digits (above the blank of a lying value's descent) keep clear of the floor's back
        // line.
        if (bar.cut && place.box.top() < room.top())
            place = place.Moved({0, room.top() - place.box.top()});
        const int digitsBottom = place.box.bottom() - (upright ? 0 : metrics.tmDescent);
        if (digitsBottom > room.bottom())
            place = place.Moved({0, room.bottom() - digitsBottom});
        result.places.push_back(place);
        const int bottom = bar.boxes.empty() ? m_plotBottom : bar.boxes.front().bottom;
        // Beside upright digits lies the blank of their descent, right of their baseline. The front face ends a
        // pixel before the right edge it is drawn to, where the side face begins.
        const QRect figure(QPoint(bar.left, bar.top - m_depth), QPoint(bar.right + m_depth, bottom));
        boxes.push_back({figure, place.box, escapement == 900 ? metrics.tmDescent : 0, figure.right() - (bar.right - 1)});
    }
    dc->SelectObject(entry);
    const valueplacement::Placement placement = valueplacement::Place(room, gap, boxes);
    result.outcome = placement.outcome;
    if (placement.outcome == valueplacement::Outcome::Placed)
        for (size_t i = 0; i < result.places.size(); ++i)
            result.places[i] = result.places[i].Moved(placement.moves[i]);
    return result;
}

CGraph::BarValuePlaces CGraph::ChooseBarValuePlaces(DrawContext* dc, const std::vector<BarValues>& bars) const
{
    BarValuePlaces lying = PlaceBarValues(dc, bars, false);
    if (lying.outcome == valueplacement::Outcome::Placed)
        return lying;
    BarValuePlaces upright = PlaceBarValues(dc, bars, true);
    if (upright.outcome == valueplacement::Outcome::Placed)
        return upright;
    return lying.outcome == valueplacement::Outcome::TooHigh ? std::move(lying) : std::move(upright);
}

bool CGraph::BarValuesCrowded(DrawContext* dc) const
{
    return m_showValues && (m_graphType == 30 || m_graphType == 320) && HasData() && HasScale() &&
           PlaceBarValues(dc, ValueBars(), false).outcome == valueplacement::Outcome::Crowded;
}

void CGraph::RaiseScaleForValues(DrawContext* dc)
{
    if (!m_showValues || (m_graphType != 30 && m_graphType != 320) || !HasData() || !HasScale())
        return;
    // The scale reaches a step higher, then on by steps twice as large, up to twice its range: the value axis
    // keeps about as many numbers. Where that is still too low, the scale stays as it was.
    const int range = m_yMax - m_yMin;
    const int step = m_yStep;
    std::vector<std::pair<int, int>> scales{{range + step, step}};
    for (int top = (range / (2 * step) + 1) * 2 * step; top <= 2 * range; top += 2 * step)
        scales.push_back({top, 2 * step});
    for (const auto& [top, scaleStep] : scales) {
        if (ChooseBarValuePlaces(dc, ValueBars()).outcome != valueplacement::Outcome::TooHigh)
            return;
        SetYAxisScale(m_yMin, m_yMin + top, scaleStep);
    }
    if (ChooseBarValuePlaces(dc, ValueBars()).outcome != valueplacement::Outcome::Placed)
        SetYAxisScale(m_yMin, m_yMin + range, step);
}

void CGraph::WriteBarValues(DrawContext* dc, const std::vector<BarValues>& bars)
{
    // Values that cannot all stand clear over their bars, lying or upright, are left out together.
    const BarValuePlaces chosen = ChooseBarValuePlaces(dc, bars);
    if (chosen.outcome != valueplacement::Outcome::Placed)
        return;
    const Font entry = dc->SelectObject(chosen.font);
    dc->SetTextAlign(TA_CENTER);
    for (size_t i = 0; i < bars.size(); ++i)
        for (size_t j = 0; j < bars[i].texts.size(); ++j) {
            dc->SetTextColor(bars[i].texts[j].color);
            dc->TextOut(chosen.places[i].at[j].x(), chosen.places[i].at[j].y(), bars[i].texts[j].text);
        }
    dc->SelectObject(entry);
}

void CGraph::Draw3DBarGraph(DrawContext* dc)
{
    // The values are written once every bar stands, so that no bar covers its neighbour's value.
    const std::vector<BarValues> bars = ValueBars();
    for (const BarValues& bar : bars)
        for (const BarValues::Box& box : bar.boxes)
            Draw3DBox(dc, bar.left, box.top, bar.right, box.bottom, box.color);
    if (m_showValues && !bars.empty())
        WriteBarValues(dc, bars);
}
