// The detail view's screen paint and printed pages over a real card set: the chart slots' arguments, the flow
// strip with and without detail data, its time labels, the scales and the page layout.
#include "app/detailview/DetailFlowStrip.h"
#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailScreen.h"
#include "app/globals/Globals.h"
#include "OperateXML.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/detailview/SpyCardSource.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tests/support/ScratchHome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Writes a one-night demo card set into a temporary folder and opens its first day through
// SpyCardSource, which records each chart-slot call as text for Of() to filter. gDayHasDetail is a
// global, so TearDown sets it back to 0.
class DetailPaintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto user = demo::DemoSingleNight(8).write(m_folder.path().toStdString());
        ASSERT_TRUE(m_source.Open(QString::fromStdString(user.string())));
        ASSERT_TRUE(m_source.SelectDayAtRow(0));
        gDayHasDetail = 1;
    }
    void TearDown() override { gDayHasDetail = 0; }

    // Each paint gets a new recording context. m_state is shared across calls and keeps the layout
    // the last paint worked out, which the tests then read.
    std::unique_ptr<platform::RecordingContext> Paint(int width = 1024, int height = 768)
    {
        auto dc = std::make_unique<platform::RecordingContext>(width, height);
        PaintDetailScreen(*dc, m_state, width, height, &m_source, m_store, gDayHasDetail != 0);
        return dc;
    }

    testsupport::ScratchHome m_home;
    QTemporaryDir m_folder;
    RecordingSourceHost m_host;
    SpyCardSource m_source{m_host};
    COperateXML m_store;
    DetailScreenState m_state;
};

TEST_F(DetailPaintTest, ScreenStripsGetTheChartSlotsWithTheirPlaces)
{
    const auto paint = Paint();
    const platform::RecordingContext& dc = *paint;
    const int shown = m_state.channels.shownCount;
    ASSERT_GE(shown, 4);
    // Strips split the height in fifths once five or more are shown, and in quarters otherwise.
    // With eight shown, h = 153 and half = 76, so leak is drawn at 208 and apnea at 361.
    const int h = shown >= 5 ? 768 / 5 : 768 / 4;
    const int half = h / 2;
    EXPECT_EQ(m_state.plotWidth, 779);
    EXPECT_EQ(m_source.Of("DrawPressureChart"),
              QStringList{QStringLiteral("DrawPressureChart(200,55,779,%1,40,%1,244,0)").arg(half)});
    EXPECT_EQ(m_source.Of("DrawLeakChart"),
              QStringList{QStringLiteral("DrawLeakChart(200,56,779,%1,%2,%1,244,0)").arg(half).arg(h + 55)});
    EXPECT_EQ(m_source.Of("DrawApneaChart"),
              QStringList{QStringLiteral("DrawApneaChart(200,56,779,%1,%2,%1,244,0)").arg(half).arg(2 * h + 55)});
    // The flow strip is the fourth: its top is kept for the step buttons, the waveform starts two minutes early.
    EXPECT_EQ(m_state.flowStripTop, 3 * h + 55);
    // The paint also publishes the flow strip's top in the gFlowStripTop global.
    EXPECT_EQ(gFlowStripTop, 3 * h + 55);
    const int cursor = m_state.window.CursorMinute();
    EXPECT_EQ(m_source.Of("DrawWaveform"),
              QStringList{QStringLiteral("DrawWaveform(%1,200,%2,779,%3)").arg(cursor - 2).arg(3 * h + 55).arg(half)});
    // The screen does not use the snore or flow-chart slots.
    EXPECT_TRUE(m_source.Of("DrawSnoreChart").isEmpty());
    EXPECT_TRUE(m_source.Of("DrawFlowChart").isEmpty());

    // The flow labels run four minutes from the cursor, centred above the strip.
    const QStringList texts = dc.calls(QStringLiteral("TextOut"));
    const QStringList labels = FlowTimeLabels(cursor);
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(texts.contains(QStringLiteral("TextOut(%1,%2,\"%3\")")
                                       .arg(200 + i * 779 / 8).arg(3 * h + 55 - 22).arg(labels[i])))
            << labels[i].toStdString();
    // The window covers the night's usage and the cursor starts inside it.
    EXPECT_TRUE(m_state.window.HasWindow());
    // The cursor is at least two minutes past the usage start, so the waveform, which begins two
    // minutes early, starts inside the usage.
    EXPECT_GE(cursor, m_state.window.UsageStart() + 2);
}

TEST_F(DetailPaintTest, TheLeftPanelEndsWithTheDeviceSetUpTable)
{
    gpData = &m_source;
    gLanguageMap["DeviceSetupInformation"] = QStringLiteral("Device set-up");
    const auto paint = Paint();
    // The globals are reset before checking, so a failed expectation cannot leave them pointing at
    // the fixture's source.
    gpData = nullptr;
    gLanguageMap.erase("DeviceSetupInformation");
    EXPECT_TRUE(paint->calls().contains(QStringLiteral("TextOut(10,450,\"Device set-up\")")));
}

TEST_F(DetailPaintTest, WithoutDetailDataTheFlowStripHasNoWaveform)
{
    gDayHasDetail = 0;
    const auto paint = Paint();
    const platform::RecordingContext& dc = *paint;
    EXPECT_TRUE(m_source.Of("DrawWaveform").isEmpty());
    // The half-minute time labels are still drawn without detail data.
    EXPECT_FALSE(dc.calls(QStringLiteral("TextOut")).filter(QStringLiteral(":30\"")).isEmpty());
}

TEST_F(DetailPaintTest, ANarrowWindowDrawsNoCurvesAndNoCursorMarker)
{
    // At width 200 the plot, which starts at x 200, has no width, so no chart slot is called.
    const auto paint = Paint(200, 500);
    const platform::RecordingContext& dc = *paint;
    EXPECT_LE(m_state.plotWidth, 0);
    EXPECT_TRUE(m_source.Of("DrawPressureChart").isEmpty());
    EXPECT_TRUE(m_source.Of("DrawWaveform").isEmpty());
    // The zoom icon, the back icon and the step buttons; no marker.
    EXPECT_EQ(dc.calls(QStringLiteral("DrawIconEx")).filter(QStringLiteral(",20,22)")).size(), 2);
}

TEST_F(DetailPaintTest, TheCrossHairFollowsTheMouseInsideThePlot)
{
    m_state.crossX = 500;
    m_state.crossY = 300;
    const QStringList lines = Paint()->calls(QStringLiteral("LineTo"));
    // The vertical line runs to 748 and the horizontal one to 1004, each 20 pixels in from the
    // bottom and right edges.
    EXPECT_TRUE(lines.contains(QStringLiteral("LineTo(500,748)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("LineTo(1004,300)")));
    m_state.crossX = 150;
    // x 150 lies left of the plot's start at 200, so no vertical line is drawn there.
    EXPECT_FALSE(Paint()->calls(QStringLiteral("LineTo")).contains(QStringLiteral("LineTo(150,748)")));
}

TEST_F(DetailPaintTest, PrintedPageGetsTheChartSlotsWithPaperPlaces)
{
    // Painting first fills m_state's window and layout bits for the page, and clearing the calls
    // keeps only the print's calls.
    Paint();
    m_source.calls.clear();
    platform::RecordingContext paper(4960, 7016, true);
    const platform::RECT a4{0, 0, 4960, 7016};
    PrintDetailPage(paper, a4, 1, m_source, m_store, m_state.window, m_state.layoutBits, true);
    const PrintGeometry geometry = DetailPrintGeometry(a4);
    const int p = geometry.pitch;
    const int height = p / 2 + 20;
    EXPECT_EQ(m_source.Of("DrawPressureChart"),
              QStringList{QStringLiteral("DrawPressureChart(200,550,1084,%1,40,%1,244,1)").arg(height)});
    EXPECT_EQ(m_source.Of("DrawLeakChart"),
              QStringList{QStringLiteral("DrawLeakChart(200,56,1084,%1,%2,%1,244,1)").arg(height).arg(p + 550)});
    EXPECT_EQ(m_source.Of("DrawWaveform").size(), 1);
    // If either bit of mask 0xA0 is set in the device type code, the daily-report slots all move
    // down one pitch.
    const int wide = (m_source.GetDeviceTypeCode() & 0xA0) != 0 ? 1 : 0;
    const int firstSlot = wide ? p + 60 : 0;
    EXPECT_EQ(m_source.Of("DrawDailyReport"),
              QStringList{QStringLiteral("DrawDailyReport(200,600,1084,%1,%2,%1,%3,%1,%4,%1,200,1)")
                              .arg(p / 2)
                              .arg(firstSlot + 650)
                              .arg((wide ? 2 * p + 60 : p + 60) + 750)
                              .arg((wide ? 3 * p + 60 : 2 * p + 60) + 850)});
    const QStringList texts = paper.calls(QStringLiteral("TextOut"));
    EXPECT_TRUE(texts.contains(QStringLiteral("TextOut(80,%1,\"Page: 1 / 1\")").arg(geometry.footerY)));
    // The page maps a 1444-wide logical window over the paper, which is why its plot is 1084 wide
    // where the screen's is 779.
    EXPECT_TRUE(paper.calls().contains(QStringLiteral("SetWindowExt(1444,%1)").arg(geometry.pageHeight)));
}

TEST(DetailFlowLabels, RunFromTwoMinutesBeforeTheCursorAcrossNoonAndMidnight)
{
    // Labels start two minutes before the cursor but never before minute 0, so cursors 0 and 1
    // both begin at 12:00:00. Minute 0 is noon and minute 720 is midnight.
    EXPECT_EQ(FlowTimeLabels(0).first(), QStringLiteral("12:00:00"));
    EXPECT_EQ(FlowTimeLabels(1).first(), QStringLiteral("12:00:00"));
    EXPECT_EQ(FlowTimeLabels(722).first(), QStringLiteral("00:00:00"));
    EXPECT_EQ(FlowTimeLabels(720),
              (QStringList{"23:58:00", "23:58:30", "23:59:00", "23:59:30", "00:00:00", "00:00:30", "00:01:00",
                           "00:01:30", "00:02:00"}));
    // At the last minute the labels run past 12:00:00 without being held back.
    EXPECT_EQ(FlowTimeLabels(1439),
              (QStringList{"11:57:00", "11:57:30", "11:58:00", "11:58:30", "11:59:00", "11:59:30", "12:00:00",
                           "12:00:30", "12:01:00"}));
}

}  // namespace
