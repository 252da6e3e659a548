// The day model over opened archives: the limits on stored series, selection and deletion (with the marks
// written into the file in place), the usage window, the distributions and the last summarised day.
#include "app/data/archive/ArchiveMarkWriter.h"
#include "tests/app/data/archive/ArchiveFixture.h"

namespace archivetest {
namespace {

using archivegen::ArchiveFile;
using archivegen::Day;
using archivegen::level;

Day DayOf(int date, uint16_t usage = 420)
{
    Day day;
    day.day = date;
    day.usage = usage;
    return day;
}

class ArchiveDayModelTest : public ArchiveTest
{
protected:
    void OpenDays(const std::vector<Day>& days, bool withRunningDay = false)
    {
        ArchiveFile file;
        file.days = days;
        if (withRunningDay) {
            auto running = archivegen::RunningDay::unsummarised(2012, 3, 28);
            running.stream.pressure(60, 30).pressure(10, 30);  // 60: a step beyond whole units 0 to 20
            running.stream.apnea(0, 10, 10).leak(50, 30).snore(20, 30);
            file.runningDay = running;
        }
        ASSERT_TRUE(WriteAndOpen(file).ok());
    }
};

TEST_F(ArchiveDayModelTest, StoredStepsAreLimitedTo40AndSeriesToTheDeviceBlock)
{
    Day stepped = DayOf(1);
    stepped.runs({{45, 30}, {40, 30}});
    Day longDay = DayOf(2);
    std::vector<std::pair<uint8_t, uint8_t>> runs(1200, {10, 1});
    longDay.runs(runs).apneas({{1, 1, 10}}).snore({level(0, 5, 10)});
    ArchiveFile file;
    file.days = {stepped, longDay};
    file.device->type = 0x02;  // a device that keeps a day in 2048 bytes
    ASSERT_TRUE(WriteAndOpen(file).ok());
    EXPECT_EQ(m_days.Days()[0].Runs().Items(), (std::vector<Archive::PressureRun>{{40, 30}, {40, 30}}));
    EXPECT_EQ(m_days.Days()[1].Runs().size(), 1008u);
    EXPECT_TRUE(m_days.Days()[1].Apneas().items.empty());
    EXPECT_TRUE(m_days.Days()[1].Snore().items.empty());
}

// A step above 40 anywhere in a day's runs (checked four runs at a time, then one by one) is read as 40; 40 itself
// and the minutes stay as stored.
TEST_F(ArchiveDayModelTest, EveryStoredStepAbove40IsReadAs40)
{
    const std::vector<std::pair<uint8_t, uint8_t>> stored = {{40, 1}, {0, 2}, {10, 3}, {40, 4}, {20, 5}, {39, 6}, {0, 7}};
    std::vector<Day> days;
    for (size_t at = 0; at <= stored.size(); ++at) {
        auto runs = stored;
        if (at < stored.size())
            runs[at].first = at % 2 == 0 ? 41 : 255;
        Day day = DayOf(static_cast<int>(at) + 1);
        day.runs(runs);
        days.push_back(day);
    }
    OpenDays(days);
    for (size_t at = 0; at < days.size(); ++at) {
        std::vector<Archive::PressureRun> expected;
        for (size_t run = 0; run < stored.size(); ++run)
            expected.push_back({run == at ? uint8_t{40} : stored[run].first, stored[run].second});
        EXPECT_EQ(m_days.Days()[at].Runs().Items(), expected) << "step above 40 at run " << at;
    }
}

// The therapy bounds are those of the runs as the file stores them: pauses before and after do not count, and the
// device block's cut of a long day does not move its end.
TEST_F(ArchiveDayModelTest, TherapyBoundsComeFromTheStoredRuns)
{
    Day paused = DayOf(1);
    paused.runs({{0, 95}, {45, 200}, {0, 45}, {24, 60}, {0, 20}});
    Day longDay = DayOf(2);
    std::vector<std::pair<uint8_t, uint8_t>> runs(1200, {10, 1});
    longDay.runs(runs);
    Day pausesOnly = DayOf(3);
    pausesOnly.runs({{0, 30}, {0, 40}});
    OpenDays({paused, longDay, pausesOnly});
    EXPECT_EQ(m_days.Days()[0].FirstTherapyMinute(), 95);
    EXPECT_EQ(m_days.Days()[0].LastTherapyMinute(), 400);
    EXPECT_EQ(m_days.Days()[1].Runs().size(), 240u);  // a 512-byte device block
    EXPECT_EQ(m_days.Days()[1].FirstTherapyMinute(), 0);
    EXPECT_EQ(m_days.Days()[1].LastTherapyMinute(), 1200);
    EXPECT_EQ(m_days.Days()[2].FirstTherapyMinute(), 0);
    EXPECT_EQ(m_days.Days()[2].LastTherapyMinute(), 0);
}

TEST_F(ArchiveDayModelTest, ChannelBlockWithAWrongTagLeavesItsSeriesEmpty)
{
    Day day = DayOf(1);
    day.runs({{10, 30}}).apneas({{0, 1, 10}});
    day.channels[1].tagAtTarget = 0x84;
    OpenDays({day});
    EXPECT_EQ(m_days.Days()[0].Runs().size(), 1u);
    EXPECT_TRUE(m_days.Days()[0].Apneas().items.empty());
}

TEST_F(ArchiveDayModelTest, DeleteSelectedMarksEveryDayButTheRunningDayAndWritesOnlyTheFlags)
{
    OpenDays({DayOf(1), DayOf(2), DayOf(3)}, true);
    m_days.SelectAll(true);
    EXPECT_EQ(m_days.SelectedCount(), 4);
    Archive::ArchiveMarkWriter file(Path());
    EXPECT_EQ(m_days.DeleteSelected(&file), 3);
    EXPECT_EQ(m_days.SelectedCount(), 1);  // the running day stays selected and undeleted
    EXPECT_FALSE(m_days.Days().back().deleted);

    std::vector<uint8_t> expected = m_written.bytes;
    for (const uint32_t entry : m_written.entries)
        expected[entry + 5 + 4] &= 0xFE;
    EXPECT_EQ(ReadFileBytes(m_path), expected);

    EXPECT_TRUE(m_days.Restore(1, &file));
    EXPECT_FALSE(m_days.Restore(1, &file));  // no longer deleted
    expected[m_written.entries[1] + 5 + 4] |= 0x01;
    EXPECT_EQ(ReadFileBytes(m_path), expected);

    // Reopened, the file gives the same marks.
    ASSERT_TRUE(Open().ok());
    EXPECT_TRUE(m_days.Days()[0].deleted);
    EXPECT_FALSE(m_days.Days()[1].deleted);
}

TEST_F(ArchiveDayModelTest, WithoutARunningDayTheNewestDayCanBeDeleted)
{
    OpenDays({DayOf(1), DayOf(2)});
    m_days.SelectAll(true);
    EXPECT_EQ(m_days.DeleteSelected(nullptr), 2);
    EXPECT_EQ(m_days.SelectedCount(), 0);
    // Deleted days are left alone by select-all.
    m_days.SelectAll(true);
    EXPECT_EQ(m_days.SelectedCount(), 0);
}

TEST_F(ArchiveDayModelTest, MarkThatCannotBeWrittenLeavesTheDayAsItWas)
{
    OpenDays({DayOf(1), DayOf(2)});
    m_days.SetDaySelected(0, true);
    std::vector<uint8_t> bytes = m_written.bytes;
    bytes[m_written.entries[0]] = 0xE2;  // the entry is not where the day says any more
    archivegen::writeFile(m_path, bytes);
    Archive::ArchiveMarkWriter file(Path());
    EXPECT_EQ(m_days.DeleteSelected(&file), 0);
    EXPECT_FALSE(m_days.Days()[0].deleted);
    EXPECT_TRUE(m_days.Days()[0].selected);
    EXPECT_EQ(ReadFileBytes(m_path), bytes);
}

TEST_F(ArchiveDayModelTest, UsageWindowCoversTheTherapyHoursAndStoresItsLength)
{
    Day day = DayOf(1);
    day.runs({{0, 150}, {10, 100}, {0, 20}, {12, 50}});  // therapy from minute 150 to 320
    Day single = DayOf(2);
    single.runs({{0, 60}, {10, 0}});  // starts and ends at 13:00
    Day late = DayOf(3);
    late.runs({{0, 240}, {0, 240}, {0, 240}, {0, 240}, {0, 240}, {0, 180}, {10, 0}});  // starts and ends at 11:00 of the next day
    OpenDays({day, single, late});
    int start = 0;
    int length = 0;
    m_days.GetUsageTimeRange(start, length);
    EXPECT_EQ(length, 0);  // no current day
    m_days.SetVisibleRows(3);
    ASSERT_TRUE(m_days.SelectRow(0));
    m_days.GetUsageTimeRange(start, length);
    EXPECT_EQ(start, 120);
    EXPECT_EQ(length, 240);
    EXPECT_EQ(m_days.Current()->windowStartHour, 2);
    EXPECT_EQ(m_days.Current()->windowHours, 4);
    EXPECT_EQ(m_days.CurrentDayMinutes(), 320);

    ASSERT_TRUE(m_days.SelectRow(1));
    m_days.GetUsageTimeRange(start, length);
    EXPECT_EQ(start, 60);
    EXPECT_EQ(length, 60);
    ASSERT_TRUE(m_days.SelectRow(2));
    m_days.GetUsageTimeRange(start, length);
    EXPECT_EQ(start, 22 * 60);
    EXPECT_EQ(length, 60);
    EXPECT_FALSE(m_days.SelectRow(3));
    EXPECT_EQ(m_days.CurrentDay(), -1);
}

TEST_F(ArchiveDayModelTest, PagingFollowsTheVisibleRows)
{
    OpenDays({DayOf(1), DayOf(2), DayOf(3), DayOf(4), DayOf(5)});
    EXPECT_EQ(m_days.FirstVisibleRow(), 5);  // no rows set yet
    m_days.SetVisibleRows(2);
    EXPECT_EQ(m_days.FirstVisibleRow(), 3);
    ASSERT_TRUE(m_days.SelectRow(1));
    EXPECT_EQ(m_days.CurrentDay(), 4);
    m_days.SetVisibleRows(10);
    EXPECT_EQ(m_days.FirstVisibleRow(), 0);
}

TEST_F(ArchiveDayModelTest, DistributionsOverTheSelectedDays)
{
    Day first = DayOf(1, 100);
    first.runs({{10, 40}, {0, 20}, {21, 60}})
        .apneas({{0, 10, 10}, {1, 5, 10}})
        .hypopneas({{0, 45, 10}})
        .leak({level(0, 4, 2), level(60, 6, 1)})
        .snore({level(100, 3, 1)});
    first.p95Pressure = 21;
    Day unselected = DayOf(2, 50);
    unselected.runs({{30, 50}});
    OpenDays({first, unselected}, true);
    m_days.SetDaySelected(0, true);
    m_days.SetDaySelected(2, true);  // the running day with its step of 60

    const auto pressure = m_days.GetPressureDistribution();
    // 100 + 30 minutes of use; 40 + 30 minutes at unit 5, 60 at unit 10; the running day's step 60 is left out
    EXPECT_EQ(pressure[5], (70 * 10000 / 130 + 5) / 10);
    EXPECT_EQ(pressure[10], (60 * 10000 / 130 + 5) / 10);
    EXPECT_EQ(pressure[15], 0);

    Archive::Distribution apneas{};
    Archive::Distribution hypopneas{};
    m_days.GetEventPressureDistribution(apneas, hypopneas);
    EXPECT_EQ(apneas[5], 1);   // minute 10
    EXPECT_EQ(apneas[10], 1);  // minute 65
    EXPECT_EQ(hypopneas[0], 1);  // minute 45 lies in the pause

    const auto leak = m_days.GetLeakPressureDistribution();
    EXPECT_EQ(leak[5], 8);   // two minutes of 4
    EXPECT_EQ(leak[10], 6);
    EXPECT_EQ(m_days.GetSnorePressureDistribution()[10], 3);
    const auto p95 = m_days.GetP95DayDistribution();
    EXPECT_EQ(p95[10], 1);
}

TEST_F(ArchiveDayModelTest, PressureDistributionWithoutUseStaysZero)
{
    Day day = DayOf(1, 0xFFFF);
    day.runs({{10, 60}});
    OpenDays({day, day});
    m_days.SelectAll(true);
    EXPECT_EQ(m_days.GetPressureDistribution(), Archive::Distribution{});
}

TEST_F(ArchiveDayModelTest, EventIndicesOfSelectedDaysOnly)
{
    Day day = DayOf(1, 120);
    day.snoreIndex = 35;
    day.apneas({{0, 1, 10}, {0, 2, 10}}).hypopneas({{0, 3, 10}});
    OpenDays({day, DayOf(2, 0xFFFF)});
    EXPECT_EQ(m_days.GetDayEventIndices(0).date, 0xFFFF);
    m_days.SelectAll(true);
    const auto indices = m_days.GetDayEventIndices(0);
    EXPECT_EQ(indices.ahi, (3 * 600 + 60) / 120);
    EXPECT_EQ(indices.snoreIndex, 35);
    EXPECT_EQ(indices.date, Packed(2012, 3, 1));
    EXPECT_EQ(m_days.GetDayEventIndices(1).ahi, -1);
}

struct LastDayCase
{
    const char* name;
    std::vector<int> days;  // days of March 2012; the last one is the running day when `running`
    bool running;
    int asked;  // day of March 2012, or 0 for 0xFFFF
    int expected;  // day of March 2012, or 0 for none
};

class LastSummarisedDayTest : public ArchiveDayModelTest, public testing::WithParamInterface<LastDayCase>
{
};

TEST_P(LastSummarisedDayTest, AnswersTheLastDayTheDeviceHasSummarised)
{
    const LastDayCase& row = GetParam();
    ArchiveFile file;
    const size_t stored = row.days.size() - (row.running ? 1 : 0);
    for (size_t i = 0; i < stored; ++i)
        file.days.push_back(DayOf(row.days[i]));
    if (row.running)
        file.runningDay = archivegen::RunningDay::unsummarised(2012, 3, row.days.back());
    ASSERT_TRUE(WriteAndOpen(file).ok());
    const uint16_t asked = row.asked == 0 ? 0xFFFF : Packed(2012, 3, row.asked);
    EXPECT_EQ(m_days.LastSummarisedDay(asked), row.expected == 0 ? 0 : Packed(2012, 3, row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastSummarisedDayTest,
    testing::Values(LastDayCase{"NoDay", {}, false, 5, 0},
                    LastDayCase{"NoRunningDayDate", {1, 2, 3}, false, 0, 3},
                    LastDayCase{"LastDayBeforeTheRunningDay", {1, 2, 3}, false, 5, 3},
                    LastDayCase{"LastStoredDayOnTheDate", {1, 2, 5}, false, 5, 5},
                    LastDayCase{"RunningDayLast", {1, 2, 5}, true, 5, 2},
                    LastDayCase{"StoredAndRunningDayShareTheDate", {1, 5, 5}, true, 5, 5},
                    LastDayCase{"OnlyTheRunningDay", {5}, true, 5, 0},
                    LastDayCase{"DaysAfterTheDate", {1, 4, 6, 7}, false, 5, 4}),
    [](const testing::TestParamInfo<LastDayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archivetest
