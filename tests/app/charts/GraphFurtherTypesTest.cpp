// The graph types no report view uses yet: pies, scatter, box-and-whisker; and every graph type drawn into
// an image.
#include "tests/app/charts/ChartFixture.h"

#include "platform/draw/ImageContext.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace platform;

namespace {


// Values 1, 1 and 2 make slices of 25%, 25% and 50%, all in the box from (213,111) to (381,279).
// The first runs from the left point (213,194) to the bottom (297,279), the next on to the right
// (381,195), and the last back to the left, so each slice begins where the one before ended.
TEST(PieGraph, SlicesRunFromNineOClockOnTheDiamondWithPercentLabels)
{
    auto chart = ChartOf(2, {{1, 1, 2}});
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    // Plot 585 x 330 from (5, 375); radius ((330 - 3 * 26) / 3) = 84 around (297, 195).
    EXPECT_EQ(CallsOf(dc, QStringLiteral("Pie")),
              QStringList({QStringLiteral("Pie(213,111,381,279,213,194,297,279)"),
                           QStringLiteral("Pie(213,111,381,279,297,279,381,195)"),
                           QStringLiteral("Pie(213,111,381,279,381,195,213,194)")}));
    // The text of each recorded TextOut lies between its first two double quotes, which section
    // takes out.
    QStringList texts;
    for (const QString& call : CallsOf(dc, QStringLiteral("TextOut")))
        texts << call.section(u'"', 1, 1);
    EXPECT_EQ(texts.filter(QStringLiteral("%")), QStringList({QStringLiteral("25%"), QStringLiteral("25%"), QStringLiteral("50%")}));

    // A single value gives one slice whose start and end are the same point, (213,194).
    auto whole = ChartOf(2, {{7}});
    RecordingContext disc;
    whole->DrawGraph(&disc, &screenRect, true);
    EXPECT_EQ(CallsOf(disc, QStringLiteral("Pie")), QStringList({QStringLiteral("Pie(213,111,381,279,213,194,213,194)")}))
        << "one slice closes into a whole disc";
}

// With 1 and 1999 the first share is 1 / 2000 = 0.05%, below one tenth, so its label is "<0.1%".
TEST(PieGraph, ThreeDPieLabelsTinySharesAsBelowOneTenth)
{
    auto chart = ChartOf(32, {{1, 1999}});
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    QStringList texts;
    for (const QString& call : CallsOf(dc, QStringLiteral("TextOut")))
        texts << call.section(u'"', 1, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("<0.1%")));
    EXPECT_EQ(CallsOf(dc, QStringLiteral("Pie")).size(), 4) << "each slice on the lower and the upper face";
}

// One point at (50,50) must sit halfway from the plot's left edge to the last x tick and halfway
// from its bottom up to the last y tick, so both axes end at the same value. The dot reaches 3
// pixels each way from that centre.
TEST(ScatterGraph, DotsShareTheAxisMaximumOnBothAxes)
{
    auto chart = std::make_unique<CGraph>(3);
    auto series = std::make_unique<CGraphSeries>();
    series->SetData(50, 50);
    chart->AddSeries(std::move(series));
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    const int x = chart->GetPlotLeft() + (chart->GetLastTickX() - chart->GetPlotLeft()) / 2;
    const int y = chart->GetPlotBottom() - (chart->GetPlotBottom() - chart->GetLastTickY()) / 2;
    EXPECT_EQ(CallsOf(dc, QStringLiteral("Ellipse")),
              QStringList({QStringLiteral("Ellipse(%1,%2,%3,%4)").arg(x - 3).arg(y - 3).arg(x + 3).arg(y + 3)}));
}

// The first group gives minimum 1, quartiles 1 and 4, median 3 and maximum 5, and the group
// holding only 9 draws no figure. The expected rectangles are the 3-pixel caps at 5 (330 - 5 * 28
// = 190) and at 1 (302), and the box from quartile 4 (218) down to 1.
TEST(BoxWhiskerGraph, DrawsOnTheValueScaleAndLeavesTheGroupCount)
{
    auto chart = ChartOf(4, {{5, 1, 4, 2, 3}, {9}});
    chart->SetYAxisScale(0, 10, 2);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    // The plot starts at 62 (labels up to "10"): two categories 264 apart, the figure (int)(264 * 0.8) = 211
    // wide around 194; the scale is
    // (290 - 10) / 10 = 28 per unit from 330: minimum 1 at 302, quartiles 1 and 4, median 3 at 246, maximum 5.
    EXPECT_EQ(CallsOf(dc, QStringLiteral("Rectangle"), QStringLiteral("(89,")),
              QStringList({QStringLiteral("Rectangle(89,190,300,193)"), QStringLiteral("Rectangle(89,302,300,299)"),
                           QStringLiteral("Rectangle(89,218,300,302)")}));
    // The stem is 4 pixels wide around the middle 194 and runs from 190 to 299, the top of the
    // minimum's cap.
    EXPECT_TRUE(dc.calls().contains(QStringLiteral("Rectangle(192,190,196,299)"))) << "the stem";
    // With pens listed, the red pen picks out the median line alone, which ends at the figure's
    // right edge 300.
    EXPECT_EQ(dc.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(255,0,0)")),
              QStringList({QStringLiteral("LineTo(300,246) pen=Pen(PS_SOLID,1,RGB(255,0,0))")}))
        << "one median; a single value makes no figure";
    EXPECT_EQ(chart->GetMaxDataSets(), 5) << "drawing changes no member";
}

// Each listed type is drawn, with titles, depth, values, grid, colours and legends, into an 800 x
// 600 image and saved as a PNG in a temporary folder. Pies get two groups of four values; the
// others get five groups, one holding -1 and one all zeros.
TEST(Graph, EveryTypeDrawsIntoAnImage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int types[] = {0, 1, 2, 3, 4, 20, 21, 30, 31, 32, 320};
    for (int type : types) {
        const bool pie = type == 2 || type == 32;
        auto chart = pie ? ChartOf(type, {{20, 35, 1, 40}, {55, 0, 10, 5}})
                         : ChartOf(type, {{20, 35, 0, 40}, {55, -1, 10, 5}, {70, 20, 30, 15}, {0, 0, 0, 0}, {90, 60, 45, 5}});
        chart->SetGraphTitle(QStringLiteral("Chart of type %1").arg(type));
        chart->SetXAxisLabel(QStringLiteral("Day"));
        chart->SetYAxisLabel(QStringLiteral("Value"));
        chart->SetDepthRatio(0.1);
        chart->SetShowValues(1);
        chart->SetGridLines(1);
        const COLORREF colors[] = {RGB(220, 60, 60), RGB(60, 160, 60), RGB(60, 60, 220), RGB(200, 160, 0)};
        for (int k = 0; k < 4; ++k) {
            chart->AddColor(k, colors[k]);
            chart->SetLegend(k, QStringLiteral("Group %1").arg(k));
        }
        ImageContext image(800, 600);
        const RECT rect{10, 10, 790, 590};
        chart->DrawGraph(&image, &rect, true);
        const QString path = QDir(folder.path()).filePath(QStringLiteral("type-%1.png").arg(type));
        EXPECT_TRUE(image.image().save(path)) << type;
        // Some coloured pixel in the plot, below the title and left of the legend (the scatter's dots are black).
        bool coloured = type == 3;
        // Every second pixel from row 60 and left of column 640 is checked. A pixel counts when
        // its highest and lowest channels differ by more than 60, so black, white and greys never
        // count, while RGB(220,60,60) differs by 160.
        for (int y = 60; y < 600 && !coloured; y += 2) {
            for (int x = 0; x < 640 && !coloured; x += 2) {
                const COLORREF pixel = image.GetPixel(x, y);
                const int high = std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
                const int low = std::min({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
                coloured = high - low > 60;
            }
        }
        EXPECT_TRUE(coloured) << "type " << type << " draws its data";
    }
}

} // namespace
