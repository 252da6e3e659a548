// The whole hours that cover a day's use, and the time window of the detail charts.
#include "tests/app/data/charts/ChartFixture.h"

using namespace charttest;
using cardgen::rawBlock;

class UsageWindowTest : public ChartSourceTest
{
};

TEST_F(UsageWindowTest, UsageTimeRangeCoversTheRunsWithPressureInWholeHours)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> runs;  // pressure, minutes
        int start;
        int length;
    };
    const Case cases[] = {
        // First use at minute 95, end at 500: hours 1 to 9 (a run holds at most 255 minutes).
        {"pause, therapy, pause, therapy", {0, 95, 20, 255, 20, 45, 0, 45, 24, 60}, 60, 480},
        {"no run with pressure", {0, 100}, 0, 60},
        {"no pressure block", {}, 0, 60},
        {"use within one hour", {0, 130, 16, 20}, 120, 60},
        // Use that starts and ends in hour 23 keeps inside the day by starting an hour earlier.
        {"a run of no minutes in the last hour", {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 105, 20, 0}, 1320, 60},
        {"through the next noon", {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 100, 18, 65}, 1320, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cardgen::DayData day = cardgen::marchDay(1, 300);
        if (!c.runs.empty())
            day.blocks.push_back(rawBlock(0x81, 2, c.runs));
        cardgen::CardSet set;
        set.user.day(day);
        OpenAtDay(set);
        m_source->SetTimeWindow(7, 7);
        int start = -1;
        int length = -1;
        m_source->GetUsageTimeRange(&start, &length);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(length, c.length);
        // The window follows: its length in hours, not its start hour again.
        EXPECT_EQ(m_source->DetailCharts().WindowStartHour(), c.start / 60);
        EXPECT_EQ(m_source->DetailCharts().WindowHours(), c.length / 60);
    }
}

TEST_F(UsageWindowTest, WithoutACurrentDayTheRangeIsEmptyAndTheWindowStays)
{
    cardgen::CardSet set;
    set.user.day(cardgen::marchDay(1, 300));
    EXPECT_TRUE(Open(set));
    int start = -1;
    int length = -1;
    m_source->GetUsageTimeRange(&start, &length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    m_source->SetTimeWindow(3, 4);
    EXPECT_EQ(m_source->DetailCharts().WindowHours(), 0);

    CDataIOShell closed(m_host);
    closed.GetUsageTimeRange(&start, &length);
    EXPECT_EQ(length, 0);

    ASSERT_TRUE(m_source->SelectDayAtRow(0));
    m_source->SetTimeWindow(3, 4);
    EXPECT_EQ(m_source->DetailCharts().WindowStartHour(), 3);
    EXPECT_EQ(m_source->DetailCharts().WindowHours(), 4);
}
