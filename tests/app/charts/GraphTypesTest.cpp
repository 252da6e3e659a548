// The renderers of the daily view's graph types (1, 30, 320), the legend on paper and an unknown type.
#include "tests/app/charts/ChartFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {


TEST(BarGraph3D, ScalesValuesWithDecimalsAndLabelsThem)
{
    auto chart = ChartOf(30, {{235, 5, 0}});
    chart->SetDepthRatio(0.1);
    chart->SetShowValues(1);
    chart->SetValueDecimals(1);
    for (int k = 0; k < 3; ++k)
        chart->AddColor(k, RGB(128, 128, 128));
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);

    // Plot 493 x 261 after the depth of 29; bars (int)(493 * 0.8 / 3) = 131 wide around 315.
    const QStringList bars = dc.calls(QStringLiteral("Rectangle"), true).filter(QStringLiteral("RGB(128,128,128)"));
    ASSERT_EQ(bars.size(), 2) << "23 units and one pixel; nothing for 0";
    EXPECT_TRUE(bars[0].startsWith(QStringLiteral("Rectangle(119,270,250,330)")));
    EXPECT_TRUE(bars[1].startsWith(QStringLiteral("Rectangle(250,329,381,330)")));
    const QStringList faces = dc.calls(QStringLiteral("Polygon"), true);
    ASSERT_EQ(faces.size(), 4);
    EXPECT_EQ(faces[0], QStringLiteral("Polygon((250,270),(250,330),(279,301),(279,241)) pen=Pen(PS_SOLID,1,RGB(93,93,93)) brush=Brush(RGB(93,93,93))"));
    EXPECT_EQ(faces[1], QStringLiteral("Polygon((119,270),(250,270),(279,241),(148,241)) pen=Pen(PS_SOLID,1,RGB(163,163,163)) brush=Brush(RGB(163,163,163))"));

    const QStringList labels = dc.calls(QStringLiteral("TextOut"), true).filter(QStringLiteral("%\""));
    ASSERT_EQ(labels.size(), 3);
    EXPECT_TRUE(labels[0].startsWith(QStringLiteral("TextOut(213,227,\"23.5%\")")));
    EXPECT_TRUE(labels[1].startsWith(QStringLiteral("TextOut(344,286,\"0.5%\")")));
    EXPECT_TRUE(labels[2].startsWith(QStringLiteral("TextOut(475,287,\"<0.1%\")")));
    EXPECT_TRUE(labels[0].contains(QStringLiteral("align=TA_CENTER|TA_TOP color=RGB(0,0,255)")));
}

TEST(BarGraph3D, LabelFormatsByDecimals)
{
    struct Case {
        int decimals;
        int value;
        const char* label;
    };
    const Case cases[] = {{0, 42, "42"}, {0, 0, "0"}, {1, 7, "0.7%"}, {2, 105, "1.05%"}, {2, 1, "0.01%"}, {3, 12345, "12.345%"}};
    for (const Case& c : cases) {
        auto chart = ChartOf(30, {{c.value}});
        chart->SetYAxisScale(0, 100000, 10000);
        chart->SetShowValues(1);
        chart->SetValueDecimals(c.decimals);
        RecordingContext dc;
        chart->DrawGraph(&dc, &screenRect, true);
        EXPECT_EQ(CallsOf(dc, QStringLiteral("TextOut"), QStringLiteral("\"%1\"").arg(QLatin1String(c.label))).size(), 1)
            << c.decimals << " decimals of " << c.value;
    }
}

// Bars in tenths of a percent on a chart of the daily view's size, in the Chinese title face: nineteen bars, the
// first value wider than the room left of its bar's middle, the middle one's upright value as long as the scale
// raised to twice its range leaves room for two blank pixels under the frame's top line; and three bars in a
// larger face, one reaching nearly to the top of the scale, so that its value over it would cross the plot frame's
// top line. Every value is written inside the plot frame, clear of its lines, of the axis numbers and of the other
// values. Where the middle one of the nineteen reaches nearly to the top of the scale, its upright value has no
// room under the frame's top line even on a scale of twice the range: the chart writes none of the values and
// keeps its scale. The nineteen bars stand on a chart a little wider than the others: on theirs the first value,
// kept inside the back wall, would stand as near the second bar's front as its own, and the chart writes none.
TEST(BarGraph3D, EveryValueStandsInsideTheFrameClearOfTheOthers)
{
    struct Case {
        const char* what;
        int bars;
        int tickFontSize;
        int middle;  // the middle bar's value
        bool written;
        int left = 600;  // of the chart
    };
    for (const Case& c : {Case{"nineteen narrow bars", 19, 14, 470, true, 560}, Case{"three bars in a larger face", 3, 24, 497, true},
                          Case{"nineteen narrow bars, the middle one nearly at the top", 19, 14, 497, false},
                          Case{"nineteen bars too narrow for the first value", 19, 14, 470, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<int>> rows;
        for (int i = 0; i < c.bars; ++i)
            rows.push_back({i == 0 ? 128 : i == c.bars / 2 ? c.middle : 60 + 23 * (i % 7)});
        auto chart = ChartOf(30, rows);
        chart->SetXTickAngle(0);
        chart->SetXTickFontSize(c.tickFontSize);
        chart->SetDepthRatio(0.1);
        chart->SetTitleFace(QStringLiteral("WenQuanYi Micro Hei"));
        chart->SetGraphTitle(QString::fromUtf8("\u538b\u529b\u5206\u5e03"));
        chart->SetShowValues(1);
        chart->SetValueDecimals(1);
        chart->SetYAxisScale(0, 50, 10);
        RecordingContext dc(1024, 768, false, RecordingContext::Metrics::Faces);
        const RECT rect{c.left, 100, 995, 290};
        chart->DrawGraph(&dc, &rect, true);

        const QRect room = chart->PlotFrame().adjusted(1, 1, -1, -1);
        int values = 0;
        for (const auto& value : dc.texts()) {
            if (!value.text.endsWith(u'%'))
                continue;
            ++values;
            const QRect area = CoveredArea(value);
            EXPECT_TRUE(room.contains(area)) << value.text.toStdString() << " covers " << area.x() << "," << area.y()
                                             << " " << area.width() << "x" << area.height();
            for (const auto& other : dc.texts())
                EXPECT_TRUE(&other == &value || other.text.trimmed().isEmpty() ||
                            !area.adjusted(-1, -1, 1, 1).intersects(CoveredArea(other)))
                    << value.text.toStdString() << " touches " << other.text.toStdString();
        }
        EXPECT_EQ(values, c.written ? c.bars : 0);
        EXPECT_EQ(CallsOf(dc, QStringLiteral("TextOut"), QStringLiteral("\"50\"")).size(), c.written ? 0 : 1)
            << "the value axis ends at 50 where no value is written";
    }
}

// A bar and a stack reaching to the top of the scale on a chart of the daily view's size: their values, which
// over them would cross the back wall's top line, stand wholly inside the plot frame, clear of its lines, the
// scale reaching higher for them. A column of stacks whose values are all missing writes nothing and keeps the
// others from none of theirs.
TEST(BarGraph3D, ValuesOverBarsAtTheTopOfTheScaleStayInsideThePlotFrame)
{
    struct Case {
        const char* what;
        int type;
        std::vector<std::vector<int>> rows;
        int values;
    };
    const Case cases[] = {{"bars side by side", 30, {{100}, {40}, {70}}, 3},
                          {"stacked bars", 320, {{60, 40}, {10, 20}, {30, 30}}, 6},
                          {"stacked bars with an empty column", 320, {{60, 40}, {-1, -1}, {30, 30}}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chart = ChartOf(c.type, c.rows);
        chart->SetXTickAngle(0);
        chart->SetDepthRatio(0.1);
        chart->SetShowValues(1);
        chart->SetYAxisScale(0, 100, 20);
        for (int k = 0; k < 3; ++k)
            chart->AddColor(k, RGB(40 + 80 * k, 0, 0));
        RecordingContext dc(1024, 768, false, RecordingContext::Metrics::Faces);
        const RECT rect{600, 100, 995, 316};
        chart->DrawGraph(&dc, &rect, true);

        // The values are written once every bar stands: the texts after the last face of a bar.
        size_t lastFace = 0;
        for (size_t i = 0; i < dc.entries().size(); ++i)
            if (dc.entries()[i].call.startsWith(QLatin1String("Polygon(")))
                lastFace = i;
        const QRect inside = chart->PlotFrame().adjusted(1, 1, -1, -1);
        int values = 0;
        for (const auto& text : dc.texts()) {
            if (text.callsBefore <= lastFace)
                continue;
            ++values;
            const QRect area = CoveredArea(text);
            EXPECT_TRUE(inside.contains(area)) << text.text.toStdString() << " covers " << area.x() << "," << area.y()
                                               << " " << area.width() << "x" << area.height() << " of the frame "
                                               << inside.x() << "," << inside.y() << " " << inside.width() << "x"
                                               << inside.height();
        }
        EXPECT_EQ(values, c.values);
    }
}

// Values in tenths of a percent on a chart of the daily view's size: a chart decides for all its values at once.
// Few bars write them lying; bars too narrow for lying values write them all upright; bars narrower than an
// upright value write none, however many there are, rather than pile them up, and so do bars where the first
// value, kept inside the back wall, would stand as near the second bar's front as its own; values that stand
// clear of each other but lack height over the highest bars get a scale that reaches higher.
TEST(BarGraph3D, AChartWritesAllItsValuesLyingAllUprightOrNone)
{
    struct Case {
        const char* what;
        int bars;
        int highest;  // of the bars, in tenths, on a scale of 0 to 50
        int written;
        int escapement;
        int scaleTop;
    };
    const Case cases[] = {{"five bars", 5, 300, 5, 0, 50},
                          {"fifteen bars", 15, 300, 15, 900, 50},
                          {"nineteen bars", 19, 300, 0, 0, 50},
                          {"a bar near the top of the scale", 5, 480, 5, 0, 60},
                          {"two hundred bars", 200, 300, 0, 0, 50},
                          {"a year of bars", 365, 300, 0, 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<int>> rows;
        for (int i = 0; i < c.bars; ++i)
            rows.push_back({i == c.bars / 2 ? c.highest : 100 + 37 * (i % 5)});
        auto chart = ChartOf(30, rows);
        chart->SetXTickAngle(0);
        chart->SetDepthRatio(0.1);
        chart->SetShowValues(1);
        chart->SetValueDecimals(1);
        chart->SetYAxisScale(0, 50, 10);
        RecordingContext dc(1024, 768, false, RecordingContext::Metrics::Faces);
        const RECT rect{580, 100, 1000, 316};
        chart->DrawGraph(&dc, &rect, true);

        std::vector<const RecordingContext::TextBox*> values;
        for (const auto& text : dc.texts())
            if (text.text.endsWith(u'%'))
                values.push_back(&text);
        EXPECT_EQ(int(values.size()), c.written);
        for (const auto* value : values)
            EXPECT_EQ(value->escapement, c.escapement) << value->text.toStdString();
        EXPECT_EQ(CallsOf(dc, QStringLiteral("TextOut"), QStringLiteral("\"%1\"").arg(c.scaleTop)).size(), 1)
            << "the value axis reaches " << c.scaleTop;
    }
}

TEST(StackedBarGraph3D, StacksSegmentsCutAtThePlotAndLabelsEveryGroupInsideTheFrame)
{
    auto chart = ChartOf(320, {{30, 0, 200}});
    chart->SetDepthRatio(0.1);
    chart->SetYAxisScale(0, 100, 20);
    chart->SetShowValues(1);
    chart->AddColor(0, RGB(200, 0, 0));
    chart->AddColor(1, RGB(0, 200, 0));
    chart->AddColor(2, RGB(0, 0, 200));
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);

    // Column (int)(493 * 0.8) = 394 wide around 315; 30 -> 78 pixels, 200 cut at the plot's 261.
    const QStringList fronts = CallsOf(dc, QStringLiteral("Rectangle"), QStringLiteral("(118,"));
    EXPECT_EQ(fronts, QStringList({QStringLiteral("Rectangle(118,252,512,330)"), QStringLiteral("Rectangle(118,-9,512,252)")}));
    const QStringList labels = dc.calls(QStringLiteral("TextOut"), true).filter(QStringLiteral("TextOut(344,"));
    ASSERT_EQ(labels.size(), 3) << "the zero group gets its label too";
    // Over the cut column they would stand from -80 down, above the chart: they come down together, one font
    // height apart, to two blank rows under the plot frame's top line, the back wall's top (40 + 3).
    EXPECT_TRUE(labels[0].startsWith(QStringLiteral("TextOut(344,71,\"30\")")));
    EXPECT_TRUE(labels[0].contains(QStringLiteral("color=RGB(200,0,0)")));
    EXPECT_TRUE(labels[1].startsWith(QStringLiteral("TextOut(344,57,\"0\")")));
    EXPECT_TRUE(labels[2].startsWith(QStringLiteral("TextOut(344,43,\"200\")")));
    EXPECT_TRUE(labels[2].contains(QStringLiteral("color=RGB(0,0,200)")));
}

TEST(LineGraph, BridgesMissingValuesAndKeepsValuesAboveTheScaleUnderTheTitle)
{
    auto chart = ChartOf(1, {{50}, {-1}, {80}, {150}});
    chart->AddColor(0, RGB(0, 128, 0));
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);

    // Centres at 68 + 130i - 65; scale 280 / 100.
    const QStringList markers = dc.calls(QStringLiteral("Ellipse"), true);
    ASSERT_EQ(markers.size(), 3) << "no marker for the missing value";
    EXPECT_EQ(markers[0], QStringLiteral("Ellipse(130,187,136,193) pen=Pen(PS_SOLID,0,RGB(0,0,0)) brush=Brush(RGB(0,128,0))"));
    EXPECT_TRUE(markers[1].startsWith(QStringLiteral("Ellipse(390,103,396,109)")));
    EXPECT_TRUE(markers[2].startsWith(QStringLiteral("Ellipse(520,42,526,48)"))) << "150 stands 5 above the top of 100";
    const QStringList segments = dc.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(0,128,0)"));
    EXPECT_EQ(segments, QStringList({QStringLiteral("LineTo(390,105) pen=Pen(PS_SOLID,1,RGB(0,128,0))"),
                                     QStringLiteral("LineTo(520,44) pen=Pen(PS_SOLID,1,RGB(0,128,0))")}));
    EXPECT_TRUE(dc.calls().contains(QStringLiteral("MoveTo(135,189)")));
}

TEST(Legend, OnPaper)
{
    auto chart = ChartOf(1, {{1, 2, 3}});
    chart->SetLegend(0, QStringLiteral("Mean"));
    chart->SetLegend(1, QStringLiteral("Peak"));
    RecordingContext printer(1024, 1448, true);  // an A4 page 1024 units across
    const RECT rect{0, 0, 1000, 800};
    chart->DrawGraph(&printer, &rect, false);

    // Box (int)((3 * 18 + 26) * 0.7) = 56 high, and 2 more under the last row, which keeps half a millimetre
    // from the box's bottom on paper, around the middle of 760, moved down by the rectangle's 20.
    // (int)(4 * 14 * 0.66 * 0.7) + 30 = 55 wide, its right edge 990 - (int)(5 * 0.7).
    EXPECT_EQ(CallsOf(printer, QStringLiteral("Rectangle"), QStringLiteral(",429)")).value(0), QStringLiteral("Rectangle(932,371,987,429)"));
    const QStringList entries = CallsOf(printer, QStringLiteral("TextOut"));
    EXPECT_TRUE(entries.filter(QStringLiteral(",389,\"Mean\"")).size() == 1);
    EXPECT_TRUE(entries.filter(QStringLiteral(",402,\"Peak\"")).size() == 1);
    // The legend's face keeps 6 points on a page 1024 units across: 11 units, its lines 13 apart from the third.
    EXPECT_TRUE(entries.filter(QStringLiteral(",415,\"\"")).size() == 1) << "a group without text keeps its line";
    EXPECT_TRUE(printer.calls().contains(QStringLiteral("SetBkMode(TRANSPARENT)")));
    EXPECT_EQ(printer.GetBkMode(), OPAQUE) << "restored for the caller";
}

TEST(Graph, UnknownTypeSaysSoInThePlot)
{
    auto chart = ChartOf(5, {{1, 2}});
    chart->SetGraphTitle(QStringLiteral("Title"));
    chart->SetLegend(0, QStringLiteral("one"));
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    const QStringList texts = CallsOf(dc, QStringLiteral("TextOut"));
    EXPECT_EQ(texts.filter(QStringLiteral("\"Title\"")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("\"Legend\"")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("\"No graph type to display\"")).size(), 1);
    EXPECT_TRUE(CallsOf(dc, QStringLiteral("LineTo")).isEmpty()) << "no axes";
}

} // namespace
