// The day list drawn through the recording context: the pressure bars, the dates, the detail mark, the value
// columns and the selection outline, on wide and narrow devices, on screen and on paper.
#include <QRegularExpression>

#include "NotSupported.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/data/daylist/DayListFixture.h"

namespace daylisttest {
namespace {

using cardgen::events;
using cardgen::pressureRuns;
using cardgen::series;

constexpr int kX = 200;
constexpr int kY = 100;
constexpr int kWidth = 300;
constexpr int kBarHeight = 10;
constexpr int kPitch = 30;  // rows start at kY + (30 - 10) / 2 = 110, then every 24 units
constexpr int kValuesX = 600;

cardgen::DayData Day(int day, uint16_t minutes, uint8_t init, uint8_t mean, uint8_t p95)
{
    cardgen::DayData data = cardgen::marchDay(day, minutes);
    data.fields[5] = init;
    data.fields[6] = mean;
    data.fields[7] = p95;
    return data;
}

// Three days: one with short runs and a pressure beyond the colour scale, one whose runs overrun the day, one
// without use but with detail records of its own.
cardgen::CardSet ThreeDays(uint8_t deviceType)
{
    cardgen::CardSet set;
    set.user.device({.text = "DEV", .serial = "S1", .type = deviceType, .modelWord = 0x2000});
    cardgen::DayData first = Day(1, 90, 17, 0xFF, 16);
    first.blocks = {pressureRuns({{20, 1}, {0, 59}, {60, 240}, {16, 240}}),
                    series(0x86, {{0, 10, 1}, {1, 11, 1}})};
    cardgen::DayData second = Day(2, 420, 20, 21, 0xFF);
    second.blocks = {pressureRuns({{16, 255}, {16, 255}, {16, 255}, {16, 255}, {16, 255}, {24, 255}}),
                     events(0x83, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}), events(0x84, {{1, 5}, {2, 5}}),
                     events(0x87, {{5, 0}})};
    cardgen::DayData third = Day(3, 0, 0xFF, 16, 17);
    third.blocks = {cardgen::rawBlock(0x85, 30)};
    third.blocks[0].items.assign(30, 0);
    set.user.day(first).day(second).day(third);
    return set;
}

// Each filled rectangle with its colour.
QStringList Fills(const platform::RecordingContext& dc)
{
    return dc.calls(QStringLiteral("FillRect"));
}

// Each text from `fromY` down, with its colour.
QStringList Texts(const platform::RecordingContext& dc, int fromY = kY)
{
    static const QRegularExpression where(QStringLiteral("^TextOut\\((-?\\d+),(-?\\d+),"));
    static const QRegularExpression colour(QStringLiteral("color=(RGB\\([^)]*\\))"));
    QStringList texts;
    for (const auto& entry : dc.entries()) {
        const auto at = where.match(entry.call);
        if (at.hasMatch() && at.captured(2).toInt() >= fromY)
            texts << entry.call + u' ' + colour.match(entry.state).captured(1);
    }
    return texts;
}

const QStringList kBars = {
    // Day 1 (row top 110): a 1-minute run at minute 0 starts 2 units in and is 1 unit wide; the run at 30 units
    // takes the scale's last cell; the pause leaves its 59 minutes out.
    "FillRect(202,135,203,145,Brush(RGB(10,100,200)))",
    "FillRect(212,135,262,145,Brush(RGB(25,100,200)))",
    "FillRect(262,135,312,145,Brush(RGB(8,100,200)))",
    // Day 2 (row top 134): 255-minute runs are 54 units wide; the last one is cut at the bar's end.
    "FillRect(202,159,256,169,Brush(RGB(8,100,200)))",
    "FillRect(253,159,307,169,Brush(RGB(8,100,200)))",
    "FillRect(306,159,360,169,Brush(RGB(8,100,200)))",
    "FillRect(359,159,413,169,Brush(RGB(8,100,200)))",
    "FillRect(412,159,466,169,Brush(RGB(8,100,200)))",
    "FillRect(465,159,500,169,Brush(RGB(12,100,200)))",
};

const QString kBlack = QStringLiteral("RGB(0,0,0)");
const QString kBlue = QStringLiteral("RGB(0,0,64)");
const QString kGreen = QStringLiteral("RGB(0,64,0)");

QString Text(int x, int y, const QString& text, const QString& colour)
{
    return QStringLiteral("TextOut(%1,%2,\"%3\") %4").arg(x).arg(y).arg(text, colour);
}

// The value texts of the three days, given the columns' x positions of each value in the order initial,
// mean, 95th percentile, leak, use, AHI (mean -1 when not drawn) and their colours.
QStringList Values(const std::array<int, 6>& x, const std::array<QString, 6>& colours, bool printing = false)
{
    const std::array<std::array<QString, 6>, 3> values = {{
        {"8.5", "-----", "8", "11", "01:30", "0.0"},
        {"10", "10.5", "-----", "", "07:00", "1.0"},
        {"-----", "8", "8.5", "", "00:00", "-----"},
    }};
    QStringList texts;
    for (int day = 0; day < 3; ++day) {
        const int top = 140 + 24 * day;
        texts << Text(kX - 7, top, QStringLiteral("2012-03-0%1").arg(day + 1), kBlack);
        for (size_t column = 0; column < 6; ++column) {
            if (x[column] >= 0)
                texts << Text(x[column], printing ? top : top - 1, values[day][column], colours[column]);  // on the screen a pixel over the date's line
        }
    }
    return texts;
}

struct ColumnCase
{
    const char* name;
    uint8_t deviceType;
    std::array<int, 6> x;
    std::array<QString, 6> colours;
};

TEST_F(DayListTest, DrawsBarsDatesAndValueColumnsOnWideAndNarrowDevices)
{
    // Seven columns of 60 units from x 600.
    const ColumnCase cases[] = {
        {"wide (type 0x80)", 0x80, {610, 660, 720, 785, 850, 910}, {kBlue, kGreen, kBlue, kGreen, kBlue, kGreen}},
        {"wide (type 0x20)", 0x20, {610, 660, 720, 785, 850, 910}, {kBlue, kGreen, kBlue, kGreen, kBlue, kGreen}},
        {"narrow (type 0x41)", 0x41, {610, -1, 660, 725, 790, 850}, {kBlue, {}, kGreen, kBlue, kBlue, kGreen}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenList(ThreeDays(c.deviceType)));
        platform::RecordingContext dc;
        EXPECT_TRUE(m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, false));
        EXPECT_EQ(Fills(dc), kBars);
        QStringList expected = Values(c.x, c.colours);
        EXPECT_EQ(Texts(dc), expected);
        // The day with detail records of its own carries the detail mark left of its date.
        EXPECT_EQ(dc.calls(QStringLiteral("DrawIconEx")), QStringList{"DrawIconEx(114,188,16,16,16,16)"});
        EXPECT_TRUE(dc.calls(QStringLiteral("Rectangle")).isEmpty()) << "nothing is selected";
    }
}

TEST_F(DayListTest, SelectedRowsAreOutlinedOnScreenOnly)
{
    ASSERT_TRUE(OpenList(ThreeDays(0x80)));
    m_source->SetDaySelected(1, true);
    platform::RecordingContext dc;
    m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, false);
    const QString white = QStringLiteral(" pen=Pen(PS_SOLID,1,RGB(255,255,255)) brush=Brush(NULL)");
    EXPECT_EQ(dc.calls(QStringLiteral("Rectangle"), true),
              (QStringList{"Rectangle(201,153,499,173)" + white, "Rectangle(575,153,1027,173)" + white}));

    // Without the value columns only the bar is outlined.
    dc.clear();
    m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, false, kValuesX, false);
    EXPECT_EQ(dc.calls(QStringLiteral("Rectangle")), QStringList{"Rectangle(201,153,499,173)"});
}

TEST_F(DayListTest, RowsFollowTheFirstDayAndTheRowCount)
{
    ASSERT_TRUE(OpenList(ThreeDays(0x80)));
    platform::RecordingContext dc;
    // From the second day, one row; a pitch smaller than the bar moves the first row up.
    m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, 4, 1, 1, false, kValuesX, false);
    EXPECT_EQ(Texts(dc, 0), QStringList{Text(193, 127, "2012-03-02", kBlack)});

    dc.clear();
    m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 2, 10, false, kValuesX, false);
    EXPECT_EQ(Texts(dc), QStringList{Text(193, 140, "2012-03-03", kBlack)});
}

TEST_F(DayListTest, NoValueColumnsWhileTheColumnLayoutIsUnset)
{
    ASSERT_TRUE(OpenList(ThreeDays(0x80)));
    m_host.dayListColumns.count = 0;
    platform::RecordingContext dc;
    EXPECT_TRUE(m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, false));
    EXPECT_EQ(Texts(dc).size(), 3) << Texts(dc).join('\n').toStdString();  // the dates alone
    EXPECT_EQ(Fills(dc), kBars);
}

TEST_F(DayListTest, OxygenColumnForADeviceWithOximetry)
{
    cardgen::CardSet set;
    set.user.version(0x20000200).device({.text = "DEV", .serial = "S2", .type = 0x80});
    std::array<uint8_t, 40> extended{};
    extended[26] = 1;  // oximetry
    set.user.deviceEx(extended);
    cardgen::DayData day = Day(1, 300, 20, 20, 20);
    day.longForm = true;
    day.fields[15] = 95;
    set.user.day(day);
    ASSERT_TRUE(OpenList(set));
    ASSERT_EQ(m_source->GetModelFamilyText(), "Kv2");
    platform::RecordingContext dc;
    m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, false);
    EXPECT_EQ(Texts(dc).last(), Text(960, 139, "95", kBlue));
}

TEST_F(DayListTest, OnPaperTheRowsUseThePrintedColumnsAndFontWithoutOutlineOrMark)
{
    ASSERT_TRUE(OpenList(ThreeDays(0x80)));
    m_source->SetDaySelected(0, true);
    platform::RecordingContext dc(1444, 2000, true);
    try {
        EXPECT_TRUE(m_source->DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, true));
    } catch (const quillon::NotSupported&) {
        GTEST_SKIP() << "the statistics summary drawn above the printed list is not there yet";
    }
    // Columns of 63 units from x 650.
    EXPECT_EQ(Texts(dc), Values({655, 713, 776, 844, 912, 975}, {kBlue, kGreen, kBlue, kGreen, kBlue, kGreen}, true));
    EXPECT_EQ(Fills(dc), kBars);
    EXPECT_TRUE(dc.calls(QStringLiteral("Rectangle")).isEmpty());
    EXPECT_TRUE(dc.calls(QStringLiteral("DrawIconEx")).isEmpty());
    const QString font = QStringLiteral("SelectObject(Font(\"text of SystemFont\",-20,w400,e0))");
    EXPECT_EQ(dc.calls(QStringLiteral("SelectObject")).filter(QStringLiteral("Font(")).count(font), 3);
}

TEST_F(DayListTest, NothingIsDrawnBeforeTheSourceIsOpen)
{
    CDataIOShell source(m_host);
    platform::RecordingContext dc;
    EXPECT_FALSE(source.DrawDayList(&dc, kX, kY, kWidth, kBarHeight, kPitch, 0, 10, true, kValuesX, false));
    EXPECT_TRUE(dc.entries().empty());
}

}  // namespace
}  // namespace daylisttest
