// The bands drawn from a day's blocks: hour grid and labels, the pressure step curve (one pressure or the
// EPAP/IPAP pair), the leak curve and the event marks, through the recording context.
#include "tests/app/data/charts/ChartFixture.h"

using namespace charttest;
using cardgen::rawBlock;
using cardgen::series;
using platform::Pen;
using platform::PS_DOT;
using platform::PS_SOLID;
using platform::RecordingContext;
using platform::RGB;

namespace {

const Pen kGridPen = Pen::Create(PS_DOT, 1, RGB(208, 208, 208));
const Pen kEpapPen = Pen::Create(PS_SOLID, 2, RGB(0, 0, 192));
const Pen kIpapPen = Pen::Create(PS_SOLID, 2, RGB(0, 192, 192));
const Pen kLeakPen = Pen::Create(PS_SOLID, 2, RGB(0, 0, 192));

QStringList HourLabels(const RecordingContext& dc)
{
    QStringList labels;
    for (const QString& call : dc.calls(QStringLiteral("TextOut")))
        if (call.endsWith(QStringLiteral(":00\")")))
            labels.append(call);
    return labels;
}

cardgen::DayData DayWithBlocks(std::vector<cardgen::DayBlockData> blocks, uint8_t support = 0xFF)
{
    cardgen::DayData day = cardgen::marchDay(1, 300);
    day.fields[13] = support;
    day.blocks = std::move(blocks);
    return day;
}

class DayCurvesTest : public ChartSourceTest
{
};

TEST_F(DayCurvesTest, HourGridAndClockLabelsFollowTheWindow)
{
    struct Case
    {
        int start;
        int hours;
        QStringList grid;
        QStringList labels;
    };
    // The labels stand 23 above the band on the screen.
    const Case cases[] = {
        {0, 3, {"MoveTo(400,100)", "LineTo(400,220)", "MoveTo(600,100)", "LineTo(600,220)"},
         {"TextOut(200,77,\"12:00\")", "TextOut(400,77,\"13:00\")", "TextOut(600,77,\"14:00\")", "TextOut(800,77,\"15:00\")"}},
        {12, 2, {"MoveTo(500,100)", "LineTo(500,220)"},
         {"TextOut(200,77,\"00:00\")", "TextOut(500,77,\"01:00\")", "TextOut(800,77,\"02:00\")"}},
        // Fourteen hours or more: only the even clock hours.
        {10, 14, {}, {"TextOut(200,77,\"22:00\")", "TextOut(285,77,\"00:00\")", "TextOut(371,77,\"02:00\")",
                      "TextOut(457,77,\"04:00\")", "TextOut(542,77,\"06:00\")", "TextOut(628,77,\"08:00\")",
                      "TextOut(714,77,\"10:00\")", "TextOut(800,77,\"12:00\")"}},
        {0, 0, {}, {}},
    };
    cardgen::CardSet set;
    set.user.day(DayWithBlocks({}));
    OpenAtDay(set);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", hours " << c.hours);
        m_source->SetTimeWindow(c.start, c.hours);
        RecordingContext dc;
        EXPECT_TRUE(m_source->DrawApneaChart(&dc, 200, 0, 600, 0, 100, 120, 244, false));
        if (c.hours < 14)
            EXPECT_EQ(CurveCalls(dc, kGridPen), c.grid);
        else
            EXPECT_EQ(CurveCalls(dc, kGridPen).size(), 26u);
        EXPECT_EQ(HourLabels(dc), c.labels);
    }
}

TEST_F(DayCurvesTest, LeakBandOfNoHeightDrawsNoFrameButKeepsThePlotRectangle)
{
    cardgen::CardSet set;
    set.user.day(DayWithBlocks({series(0x86, {{60, 20, 30}})}));
    OpenAtDay(set);
    m_source->SetTimeWindow(1, 2);
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawLeakChart(&dc, 200, 100, 600, 200, 100, 0, 244, false));
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).isEmpty());
    EXPECT_TRUE(CurveCalls(dc, kGridPen).isEmpty());
    // The readout maps the mouse from the stored rectangle: x = 350 is minute 30 of a two-hour window.
    EXPECT_TRUE(m_source->UpdateCursorReadout(350, 0, 3));
    EXPECT_EQ(m_host.readout.time, QStringLiteral("13:30"));
}

TEST_F(DayCurvesTest, SinglePressureStepsAcrossTheWindowStart)
{
    cardgen::CardSet set;
    set.user.day(DayWithBlocks({rawBlock(0x81, 2, {0, 60, 20, 30, 24, 90})}));
    OpenAtDay(set);
    m_source->SetTimeWindow(1, 2);
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawPressureChart(&dc, 200, 100, 600, 200, 0, 0, 244, false));
    // Full scale 40 half units over 200 pixels: 20 → row 200, 24 → row 180; the run before the window is
    // left out and the last one is cut at the band's right edge.
    EXPECT_EQ(CurveCalls(dc, kEpapPen),
              QStringList({"MoveTo(200,200)", "LineTo(350,200)", "LineTo(350,180)", "LineTo(800,180)"}));
    EXPECT_TRUE(CurveCalls(dc, kIpapPen).isEmpty());
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(208,60,\"text of Pressurehpa text of UnKnowUnit\")")));
}

TEST_F(DayCurvesTest, PressurePairOnTheDevicesScaleWithZeroOnTheUnmovedBottomLine)
{
    struct Case
    {
        uint8_t maxPressure;  // byte 28 of the extended device record
        uint8_t support;
        QStringList ipap;
    };
    const Case cases[] = {
        // No maximum in the device record: full scale 60, support 4 lifts the IPAP curve by 8 pixels.
        {0, 4, {"MoveTo(200,172)", "LineTo(500,172)", "LineTo(500,220)", "LineTo(800,220)"}},
        // A maximum of 20: full scale 40, lift 12.
        {20, 4, {"MoveTo(200,148)", "LineTo(500,148)", "LineTo(500,220)", "LineTo(800,220)"}},
        // No support recorded: the IPAP curve lies on the EPAP curve.
        {20, 0xFF, {"MoveTo(200,160)", "LineTo(500,160)", "LineTo(500,220)", "LineTo(800,220)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << int(c.maxPressure) << ", support " << int(c.support));
        std::array<uint8_t, 40> extended{};
        extended[28] = c.maxPressure;
        cardgen::CardSet set;
        set.user.version(0x20000200).deviceEx(extended).device(WideDevice(0xF2));
        set.user.day(DayWithBlocks({rawBlock(0x81, 2, {0, 60, 20, 30, 0, 30})}, c.support));
        OpenAtDay(set);
        m_source->SetTimeWindow(1, 1);
        RecordingContext dc;
        EXPECT_TRUE(m_source->DrawPressureChart(&dc, 200, 100, 600, 120, 0, 0, 244, true));
        EXPECT_EQ(CurveCalls(dc, kIpapPen, 1), c.ipap);
        const int epapRow = 100 + (c.maxPressure ? 40 - 20 : 60 - 20) * 120 / (c.maxPressure ? 40 : 60);
        EXPECT_EQ(CurveCalls(dc, kEpapPen, 1).value(0), QStringLiteral("MoveTo(200,%1)").arg(epapRow));
        EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(540,45,\"text of EP:\")")));
    }
}

TEST_F(DayCurvesTest, LeakCurveDropsInGapsSkipsContainedEntriesAndRunsOnToTheWindowsEdge)
{
    cardgen::CardSet set;
    set.user.day(DayWithBlocks({series(0x86, {{50, 40, 20}, {75, 60, 10}, {78, 10, 5}, {80, 100, 10}, {90, 20, 40}})}));
    OpenAtDay(set);
    m_source->SetTimeWindow(1, 1);
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawLeakChart(&dc, 200, 0, 600, 0, 100, 160, 244, false));
    // Ten pixels a minute from minute 60; a value v lies at 100 + (160 - v), the bottom line at 260.
    EXPECT_EQ(CurveCalls(dc, kLeakPen),
              QStringList({"MoveTo(200,220)", "LineTo(300,220)",                                          // 50-70
                           "LineTo(300,260)", "LineTo(350,260)", "LineTo(350,200)", "LineTo(450,200)",   // gap, 75-85
                           "LineTo(450,160)", "LineTo(500,160)",                                          // 80-90 past 85
                           "LineTo(500,240)", "LineTo(800,240)"}));  // 90-130 runs on past the window's edge

    // In a window of two hours the last level ends inside it, at minute 130, and the curve drops there.
    m_source->SetTimeWindow(1, 2);
    RecordingContext wide;
    EXPECT_TRUE(m_source->DrawLeakChart(&wide, 200, 0, 600, 0, 100, 160, 244, false));
    EXPECT_EQ(CurveCalls(wide, kLeakPen).mid(CurveCalls(wide, kLeakPen).size() - 2),
              QStringList({"LineTo(550,240)", "LineTo(550,260)"}));
}

TEST_F(DayCurvesTest, EventMarksInsideTheWindowWithCentralApneasOnlyWhenTheDataSplitsThem)
{
    const auto day = DayWithBlocks({rawBlock(0x83, 3, {1, 0, 30, 2, 0, 10, 1, 30, 90}), rawBlock(0x84, 3, {1, 10, 60}),
                                    rawBlock(0x87, 3, {1, 20, 30})});
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "not split");
        cardgen::CardSet set;
        cardgen::DeviceFields device = WideDevice();
        device.modelWord = 2 << 12;
        set.user.device(device).version(split ? 0x15000200 : 0x15000001);
        set.user.day(day);
        OpenAtDay(set);
        m_source->SetTimeWindow(1, 1);
        RecordingContext dc;
        EXPECT_TRUE(m_source->DrawApneaChart(&dc, 200, 0, 600, 0, 100, 120, 244, false));
        // After the two legend strokes. At the window start: at x, half the band for 30; at the window's end
        // minute: none; 90: full height.
        EXPECT_EQ(CurveCalls(dc, Pen::Create(PS_SOLID, 1, RGB(192, 0, 192)), 2),
                  QStringList({"MoveTo(200,220)", "LineTo(200,160)", "MoveTo(500,220)", "LineTo(500,100)"}));
        const QStringList hypopnea = CurveCalls(dc, Pen::Create(PS_SOLID, 1, RGB(192, 192, 0)), 6);
        ASSERT_EQ(hypopnea.size(), 12);
        EXPECT_EQ(hypopnea.first(), QStringLiteral("MoveTo(300,220)"));
        EXPECT_EQ(hypopnea.last(), QStringLiteral("LineTo(295,100)"));
        const QStringList central = CurveCalls(dc, Pen::Create(PS_SOLID, 1, RGB(0, 0, 255)), split ? 2 : 0);
        if (split)
            EXPECT_EQ(central, QStringList({"MoveTo(400,220)", "LineTo(400,160)"}));
        else
            EXPECT_TRUE(central.isEmpty());
        const QStringList texts = dc.calls(QStringLiteral("TextOut"));
        EXPECT_EQ(texts.contains(QStringLiteral("TextOut(630,60,\"text of Central\")")), split);
    }
}

}  // namespace
