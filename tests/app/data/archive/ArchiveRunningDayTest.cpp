// Building the running day from its record and event stream.
#include <gtest/gtest.h>

#include "app/data/archive/ArchiveDay.h"
#include "tests/support/archivegen.h"

namespace archivetest {
namespace {

using archivegen::RunningDay;
using archivegen::Stream;
using Archive::LevelItem;

// Makes an empty day and lets BuildRunningDay fill it from the stream's bytes and the device's
// running-day record.
Archive::ArchiveDay Build(const RunningDay& running)
{
    Archive::ArchiveDay day;
    const auto area = running.stream.area();
    day.BuildRunningDay(area, running.record);
    return day;
}

TEST(ArchiveRunningDay, UnsummarisedDayIsSummarisedFromItsStream)
{
    RunningDay running = RunningDay::unsummarised(2012, 6, 30);
    // Two runs give usage 30 + 70 = 100 and mean pressure (10*30 + 20*70) / 100 = 17; the snore
    // index comes from the two counts.
    running.stream.pressure(10, 30).count(0x0102).pressure(20, 70).skipped(1, 2).count(0x0003);
    const Archive::ArchiveDay day = Build(running);
    EXPECT_EQ(day.summary[0], 20);
    EXPECT_EQ(day.GetDate(), archivegen::packedDate(2012, 6, 30));
    EXPECT_EQ(day.summary[4], 0x7F);
    EXPECT_EQ(day.GetStartPressure(), 8);
    EXPECT_EQ(day.GetMeanPressure(), 17);
    EXPECT_EQ(day.GetP95Pressure(), 20);
    EXPECT_EQ(day.GetUsage(), 100);
    EXPECT_EQ(day.GetSnoreIndex(), ((0x0102 + 3) * 60 + 50) / 100);  // the counts are stored high byte first
    EXPECT_EQ(day.summary[9], 0);
    EXPECT_EQ(day.summary[17], 0);
    // The last therapy minute is the end of the second run, 30 + 70 = 100.
    EXPECT_EQ(day.LastTherapyMinute(), 100);
}

TEST(ArchiveRunningDay, SummarisedDayKeepsTheDeviceValuesAndItsStepsAbove40)
{
    RunningDay running = RunningDay::unsummarised(2012, 6, 30);
    running.record[4] = 18;  // the device has summarised the day
    running.record[5] = 22;
    running.record[7] = 0x2C;
    running.record[8] = 0x01;
    running.stream.pressure(45, 30).pressure(0, 10).apnea(0, 5, 12).hypopnea(0, 20, 11).hypopnea(0, 25, 15);
    const Archive::ArchiveDay day = Build(running);
    // With record bytes 4 and 5 set, mean and 95th-percentile pressure come from the record, not
    // the stream.
    EXPECT_EQ(day.GetMeanPressure(), 18);
    EXPECT_EQ(day.GetP95Pressure(), 22);
    // Usage is read little-endian from record bytes 7 and 8: 0x012C = 300, though the stream's
    // runs add up to 40.
    EXPECT_EQ(day.GetUsage(), 300);
    // Runs keep their stream steps as given, 45 included.
    EXPECT_EQ(day.Runs().Items(), (std::vector<Archive::PressureRun>{{45, 30}, {0, 10}}));
    EXPECT_EQ(day.Apneas().items.Items(), (std::vector<Archive::EventItem>{{0, 5, 12}}));
    EXPECT_EQ(day.Hypopneas().items.size(), 2u);
}

TEST(ArchiveRunningDay, LevelsArePlacedOnTheTherapyTimeLine)
{
    RunningDay running = RunningDay::unsummarised(2012, 6, 30);
    running.stream.pressure(10, 30).pressure(0, 10).pressure(12, 40).leak(120, 50).snore(30, 20).snore(101, 10).snore(5, 5);
    const Archive::ArchiveDay day = Build(running);
    // The 50 leak minutes fill therapy minutes 0 to 30, skip the 10-minute run at pressure 0, then
    // go on for 20 from minute 40; the value 120 is held as 100.
    EXPECT_EQ(day.Leak().items.Items(), (std::vector<LevelItem>{{0, 100, 30}, {40, 100, 20}}));
    EXPECT_EQ(day.GetHighLeakMinutes(), 50);
    // A snore value above 100 ends the placing of snore.
    EXPECT_EQ(day.Snore().items.Items(), (std::vector<LevelItem>{{0, 30, 20}}));
    // Snore of 30 covers minutes 0 to 19, so minute 20 reads 0.
    EXPECT_EQ(day.Snore().ValueAtMinute(19), 30);
    EXPECT_EQ(day.Snore().ValueAtMinute(20), 0);
    EXPECT_EQ(day.GetMeanLeak(), 100);
}

TEST(ArchiveRunningDay, AtMost1440LevelsArePlaced)
{
    RunningDay running = RunningDay::unsummarised(2012, 6, 30);
    // Twelve runs of 250 give 3000 therapy minutes, so the 1500 leak minutes would all fit, yet
    // only 1440 items are kept.
    for (int run = 0; run < 12; ++run)
        running.stream.pressure(10, 250);
    for (int pair = 0; pair < 1500; ++pair)
        running.stream.leak(5, 1);
    const Archive::ArchiveDay day = Build(running);
    EXPECT_EQ(day.Leak().items.size(), 1440u);
}

TEST(ArchiveRunningDay, UnknownTypeEndsTheStream)
{
    RunningDay running = RunningDay::unsummarised(2012, 6, 30);
    // Type 7 is not known, so nothing after it is read: one run, usage 30.
    running.stream.pressure(10, 30).raw({7, 1, 2, 3}).pressure(12, 30);
    const Archive::ArchiveDay day = Build(running);
    EXPECT_EQ(day.Runs().size(), 1u);
    EXPECT_EQ(day.GetUsage(), 30);
}

TEST(ArchiveRunningDay, EmptyDetailSeriesHasRangesOfOne)
{
    Archive::DayDetailSeries detail;
    // An empty view still reports ranges of 1 with lowest values of 0.
    detail.View({});
    EXPECT_EQ(detail.Extremes().lowestFlow, 0);
    EXPECT_EQ(detail.Extremes().flowRange, 1);
    EXPECT_EQ(detail.Extremes().lowestSnore, 0);
    EXPECT_EQ(detail.Extremes().snoreRange, 1);
    // A record with no samples leaves the same extremes as no record.
    const auto noSample = archivegen::detailRecord(2048, 0);
    detail.View(noSample);
    EXPECT_EQ(detail.Extremes().lowestFlow, 0);
    EXPECT_EQ(detail.Extremes().flowRange, 1);
}

}  // namespace
}  // namespace archivetest
