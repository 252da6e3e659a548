// The axes of the flat and the 3-D families: ticks, labels, separators and grid lines where the worked
// examples put them.
#include "tests/app/charts/ChartFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {


std::vector<std::vector<int>> SeriesOfOne(int count, int value = 10)
{
    return std::vector<std::vector<int>>(size_t(count), std::vector<int>{value});
}

QStringList Expected(const QString& pattern, const std::vector<int>& numbers)
{
    QStringList list;
    for (int n : numbers)
        list << pattern.arg(n);
    return list;
}

TEST(FlatAxes, WorkedExample)
{
    auto chart = ChartOf(1, SeriesOfOne(14));
    chart->SetXTickEscapement(250);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);

    // Value ticks every (290 - 10) / 10 = 28 from the axis at 330.
    EXPECT_EQ(CallsOf(dc, QStringLiteral("MoveTo"), QStringLiteral("(65,")),
              Expected(QStringLiteral("MoveTo(65,%1)"), {302, 274, 246, 218, 190, 162, 134, 106, 78, 50}));
    const QStringList labels = CallsOf(dc, QStringLiteral("TextOut"));
    EXPECT_TRUE(labels.contains(QStringLiteral("TextOut(46,296,\"10\")")));
    EXPECT_TRUE(labels.contains(QStringLiteral("TextOut(40,44,\"100\")")));
    EXPECT_FALSE(labels.contains(QStringLiteral("TextOut(52,324,\"0\")"))) << "no label at the crossing";
    EXPECT_EQ(chart->GetLastTickY(), 50);

    // Category labels right-aligned at 68 + 37m - 18, six pixels under the axis (clear of the ticks to 333), in
    // the slanted category font.
    const QStringList categories = dc.calls(QStringLiteral("TextOut"), true).filter(QStringLiteral("\"S"));
    ASSERT_EQ(categories.size(), 14);
    for (int m = 1; m <= 14; ++m) {
        const QString& call = categories[m - 1];
        EXPECT_TRUE(call.startsWith(QStringLiteral("TextOut(%1,336,\"S%2\")").arg(68 + 37 * m - 18).arg(m))) << call.toStdString();
        EXPECT_TRUE(call.contains(QStringLiteral("e250"))) << call.toStdString();
        EXPECT_TRUE(call.contains(QStringLiteral("align=TA_RIGHT|TA_TOP"))) << call.toStdString();
    }
    EXPECT_EQ(chart->GetLastTickX(), 68 + 37 * 14 - 18);
}

TEST(FlatAxes, DividedLabelsGridLinesAndNoCategoriesWithoutSeries)
{
    auto hours = ChartOf(1, SeriesOfOne(2));
    hours->SetYAxisScale(0, 600, 60);
    hours->SetYLabelDivisor(60);
    hours->SetGridLines(1);
    RecordingContext dc;
    hours->DrawGraph(&dc, &screenRect, true);
    QStringList texts;
    for (const QString& call : CallsOf(dc, QStringLiteral("TextOut")))
        texts << call.section(u'"', 1, 1);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(texts.contains(QString::number(n))) << n;
    EXPECT_FALSE(texts.contains(QStringLiteral("60")));
    EXPECT_EQ(dc.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(128,128,128)")).size(), 10)
        << "one grey line per tick across the plot";
    EXPECT_TRUE(CallsOf(dc, QStringLiteral("LineTo"), QStringLiteral("(590,302)")).size() == 1) << "from the axis to the plot's right";

    auto empty = ChartOf(1, {});
    empty->SetXAxisLabel(QStringLiteral("Date"));
    empty->SetYAxisLabel(QStringLiteral("Hours"));
    RecordingContext bare;
    empty->DrawGraph(&bare, &screenRect, true);
    const QStringList bareTexts = CallsOf(bare, QStringLiteral("TextOut"));
    EXPECT_EQ(bareTexts.filter(QStringLiteral("\"Date\"")).size(), 1);
    EXPECT_EQ(bareTexts.filter(QStringLiteral("\"Hours\"")).size(), 1);
    EXPECT_EQ(bareTexts.filter(QStringLiteral("\"100\"")).size(), 1);
    EXPECT_TRUE(bare.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(128,128,128)")).isEmpty());
}

TEST(ThreeDAxes, WorkedExample)
{
    auto chart = ChartOf(320, SeriesOfOne(8));
    chart->SetDepthRatio(0.1);
    chart->SetYAxisScale(0, 100, 20);
    chart->SetGridLines(1);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    EXPECT_EQ(chart->GetDepth(), 29);
    EXPECT_EQ(chart->GetPlotWidth(), 493);
    EXPECT_EQ(chart->GetPlotHeight(), 261);
    EXPECT_EQ(chart->GetPlotLeft(), 68);
    EXPECT_EQ(chart->GetPlotBottom(), 330);

    // The category axis, then the tick marks (major and minor) from 68 - (int)(0.2 * 29) to the axis.
    EXPECT_EQ(CallsOf(dc, QStringLiteral("MoveTo"), QStringLiteral("(63,")),
              Expected(QStringLiteral("MoveTo(63,%1)"), {330, 278, 304, 226, 252, 174, 200, 122, 148, 70, 96}));
    // Floor lines: grey at the major ticks, light grey at the minor ones, along the back wall with the grid on.
    EXPECT_EQ(dc.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(128,128,128)")).first(),
              QStringLiteral("LineTo(97,249) pen=Pen(PS_SOLID,1,RGB(128,128,128))"));
    EXPECT_EQ(dc.calls(QStringLiteral("LineTo"), true).filter(QStringLiteral("RGB(225,225,225)")).size(), 10);
    EXPECT_TRUE(CallsOf(dc, QStringLiteral("LineTo"), QStringLiteral("(590,249)")).size() == 1);
    EXPECT_EQ(chart->GetLastTickY(), 70);

    // The value axis' foot, then separators every 61 from 129 to 556, each with a depth line.
    std::vector<int> separators{68};  // the value axis' foot comes first
    for (int z = 1; z <= 8; ++z)
        separators.push_back(68 + 61 * z);
    EXPECT_EQ(CallsOf(dc, QStringLiteral("MoveTo"), QStringLiteral(",335)")), Expected(QStringLiteral("MoveTo(%1,335)"), separators));
    EXPECT_EQ(chart->GetLastTickX(), 68 + 61 * 8 - 30);
    EXPECT_TRUE(CallsOf(dc, QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(%1,338,\"S1\")").arg(68 + 61 - 30 - 8)));
}

} // namespace
