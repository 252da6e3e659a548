// Types 30 and 320: 3-D bars side by side per category, and 3-D stacked columns, each with a front, a darker
// side and a lighter top face, and optional value labels above them.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"
#include "app/charts/graph/ValuePlacement.h"
#include "platform/draw/TurnedText.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

using namespace platform;

// The values over one bar or stack: the x they are centred on, the top of the bar, and the texts in the order
// they stand up from it, each in its colour and on its line (counted from 1) above the bar when lying.
struct BarValues {
    struct Text {
        QString text;
        COLORREF color;
        int line;
    };
    int x;
    int top;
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

// The places one above the other of `base`, nearest first (the base itself first), up to `reach` away, each
// moved into the room.
void AddHeights(std::vector<ValuePlace>& places, const ValuePlace& base, int reach, const ValuePlacement& placement)
{
    for (int k = 0; k <= reach; ++k)
        for (const int dy : {-k, k}) {
            if (k == 0 && dy > 0)
                continue;
            const ValuePlace place = base.Moved({0, dy});
            places.push_back(place.Moved(placement.IntoRoom(place.box)));
        }
}

// The index of the place taken: the first free one, else (where every value is to be written) the one that
// covers the values placed before least; none where the values are left out.
std::optional<size_t> Take(ValuePlacement& placement, const std::vector<ValuePlace>& places, bool writeEvery)
{
    std::vector<QRect> boxes;
    for (const ValuePlace& place : places)
        boxes.push_back(place.box);
    const std::optional<size_t> free = placement.TakeFree(boxes);
    if (free || !writeEvery)
        return free;
    return placement.TakeLeastCovering(boxes);
}

// The order in which the values of bars are placed: those over the highest bars first, as they have the least
// room above.
std::vector<size_t> HighestFirst(const std::vector<BarValues>& bars)
{
    std::vector<size_t> order(bars.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bars[a].top < bars[b].top; });
    return order;
}

} // namespace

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
    // A pixel clear of the frame's lines; on the left also of the value axis's ticks at the front.
    const QRect frame = PlotFrame();
    return QRect(QPoint(frame.left() + 2, frame.top() + 1), QPoint(frame.right() - 1, frame.bottom() - 1));
}

void CGraph::WriteBarValues(DrawContext* dc, const std::vector<BarValues>& bars, int fontHeight, int gap)
{
    const Font lyingFont = chartstyle::LabelFont(fontHeight, m_xTickEscapement);
    const Font uprightFont = chartstyle::LabelFont(fontHeight, 900);
    const Font entry = dc->SelectObject(lyingFont);
    const TEXTMETRIC metrics = dc->GetTextMetrics();
    const int uprightGap = fontHeight / 3;  // between the upright values of one bar, read one after the other
    ValuePlacement placement(ValueRoom(), gap);
    const int reach = ValueRoom().height();
    // A bar's values stand over it, one font height apart; where they would meet values placed before, they
    // stand upright on the bar, one after the other, or at the nearest other height where they are clear, lying
    // or else upright.
    std::vector<std::optional<ValuePlace>> chosen(bars.size());
    for (const size_t index : HighestFirst(bars)) {
        const BarValues& bar = bars[index];
        if (bar.texts.empty())
            continue;
        ValuePlace lying{{}, lyingFont.escapement, {}};
        ValuePlace upright{{}, uprightFont.escapement, {}};
        int uprightBottom = bar.top - m_depth - 1;
        for (const BarValues::Text& text : bar.texts) {
            const int width = dc->GetTextExtent(text.text).cx;
            const QPoint at(bar.x, bar.top - m_depth - fontHeight * text.line);
            lying.at.push_back(at);
            lying.box |= TextBox(at, lying.escapement, width, metrics);
            const QRect turned = TextBox({bar.x, 0}, upright.escapement, width, metrics);
            const QPoint move(bar.x - turned.center().x(), uprightBottom - turned.bottom());
            upright.at.push_back(QPoint(bar.x, 0) + move);
            upright.box |= turned.translated(move);
            uprightBottom = turned.translated(move).top() - uprightGap;
        }
        std::vector<ValuePlace> places{lying.Moved(placement.IntoRoom(lying.box))};
        // Where categories are narrower than a pixel, values stand only over their bars, or are left out.
        if (!FractionalStep()) {
            places.push_back(upright.Moved(placement.IntoRoom(upright.box)));
            AddHeights(places, lying, reach, placement);
            AddHeights(places, upright, reach, placement);
        }
        if (const std::optional<size_t> taken = Take(placement, places, !FractionalStep()))
            chosen[index] = places[*taken];
    }
    dc->SetTextAlign(TA_CENTER);
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!chosen[i])
            continue;
        dc->SelectObject(chosen[i]->escapement == lyingFont.escapement ? lyingFont : uprightFont);
        for (size_t j = 0; j < bars[i].texts.size(); ++j) {
            dc->SetTextColor(bars[i].texts[j].color);
            dc->TextOut(chosen[i]->at[j].x(), chosen[i]->at[j].y(), bars[i].texts[j].text);
        }
    }
    dc->SelectObject(entry);
}

void CGraph::Draw3DBarGraph(DrawContext* dc)
{
    const int s = SeriesSpacing();
    const int barWidth = FigureWidth(int(s * 0.8 / m_maxDataSets));
    const int groupWidth = m_maxDataSets * barWidth;
    const double scale = ValueScale(m_plotHeight);
    // The values are written once every bar stands, so that no bar covers its neighbour's value.
    std::vector<BarValues> values;
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int raw = series.GetValue(k);
            if (raw < 0)
                continue;
            int v = raw;
            int divisor = 1;
            for (int n = 0; n < m_valueDecimals; ++n) {
                v /= 10;
                divisor *= 10;
            }
            int h = int((v - m_yMin) * scale);
            if (h == 0 && raw > 0)
                h = 1;
            const int left = SeriesCentre(i) - groupWidth / 2 + k * barWidth;
            const int bottom = m_plotBottom;
            int top = bottom;
            if (h > 0) {
                top = bottom - std::min(h, m_plotHeight);
                Draw3DBox(dc, left, top, left + barWidth, bottom, GetColor(k));
            }
            if (m_showValues) {
                const QString text = m_valueDecimals == 0 ? QString::number(v) : DecimalLabel(raw, divisor, m_valueDecimals);
                values.push_back({left + barWidth / 2 + m_depth, top, {{text, RGB(0, 0, 255), 1}}});
            }
        }
    }
    if (values.empty())
        return;
    const int fontHeight = FractionalStep() ? TextHeight(m_xTickFontSize) : ValueFontHeight(dc, (m_maxDataSets == 1 ? s : barWidth) - 2);
    // On the screen values keep a pixel apart; on paper they may touch.
    WriteBarValues(dc, values, fontHeight, dc->IsPrinting() ? 0 : 1);
}

void CGraph::Draw3DStackedBarGraph(DrawContext* dc)
{
    const int barWidth = FigureWidth(int(SeriesSpacing() * 0.8));
    const double scale = ValueScale(m_plotHeight);
    std::vector<BarValues> stacks;  // each stack's values, written once every stack stands
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int left = SeriesCentre(i) - barWidth / 2;
        int stackTop = m_plotBottom;
        BarValues stack{left + barWidth / 2 + m_depth, 0, {}};
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v < 0)
                continue;
            stack.texts.push_back({QString::number(v), GetColor(k), k + 1});
            int h = int((v - m_yMin) * scale);
            if (h == 0 && v > 0)
                h = 1;
            if (h <= 0)
                continue;
            const int bottom = stackTop;
            stackTop = bottom - std::min(h, m_plotHeight);
            Draw3DBox(dc, left, stackTop, left + barWidth, bottom, GetColor(k));
        }
        stack.top = stackTop;
        stacks.push_back(std::move(stack));
    }
    if (!m_showValues)
        return;
    // The values of neighbouring stacks can stand at one height: they keep a gap of a few pixels.
    const int fontHeight = FractionalStep() ? TextHeight(m_xTickFontSize) : ValueFontHeight(dc, SeriesSpacing() - Scaled(6));
    WriteBarValues(dc, stacks, fontHeight, Scaled(2));
}
