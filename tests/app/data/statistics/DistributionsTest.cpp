// The distributions of the selected days over the pressure steps, and the values of one selected day.
#include "tests/app/data/statistics/StatisticsFixture.h"

#include "app/data/model/TherapyDays.h"

namespace statisticstest {
namespace {

using cardgen::events;
using cardgen::pressureRuns;
using cardgen::series;
using Steps = CIDataIO::PressureSteps;

Steps With(std::initializer_list<std::pair<size_t, int>> values)
{
    Steps steps{};
    for (const auto& [step, value] : values)
        steps[step] = value;
    return steps;
}

// Day 1: 480 minutes of use; runs of 300 minutes at 10 units, a 60-minute pause, 120 minutes at 22 units (beyond
// the steps). Day 2: 60 minutes of use at 8.5 units (step 8).
cardgen::CardSet TwoDays()
{
    cardgen::CardSet set;
    cardgen::DayData first = cardgen::marchDay(1, 480);
    first.fields[6] = 19;
    first.fields[7] = 46;  // beyond the steps
    first.fields[18] = 255;  // snore index that reads as 0
    first.blocks = {
        pressureRuns({{20, 150}, {20, 150}, {0, 60}, {44, 120}}),
        events(0x83, {{0, 10}, {5, 5}, {6, 0}}),  // minutes 10 and 305 (pause: pressure 0), 360 (22 units)
        events(0x84, {{2, 0}}),
        events(0x83, {{1, 0}}),  // a second obstructive block: minute 60
        events(0x87, {{4, 59}}),
        series(0x86, {{0, 8, 2}, {299, 12, 3}, {10, 0, 5}}),  // minutes 0-1 and 299 at step 10, 300-301 in the pause
        series(0x82, {{100, 30, 9}, {400, 20, 1}, {0, 0, 9}}),
    };
    cardgen::DayData second = cardgen::marchDay(2, 60);
    second.fields[6] = 0xFF;
    second.fields[7] = 17;
    second.fields[18] = 12;
    second.blocks = {pressureRuns({{17, 60}})};
    set.user.day(first).day(second);
    return set;
}

TEST_F(StatisticsTest, DistributionsOverThePressureSteps)
{
    ASSERT_TRUE(OpenAllSelected(TwoDays()));
    Steps pressure{};
    m_source->GetPressureDistribution(pressure);
    // Per-mille of all use (540 minutes), rounded; the 120 minutes at 22 units count only in the total.
    EXPECT_EQ(pressure, With({{10, (300 * 10000 / 540 + 5) / 10}, {8, (60 * 10000 / 540 + 5) / 10}}));

    Steps obstructive{}, hypopnea{}, central{};
    m_source->GetEventPressureDistribution(obstructive, hypopnea, central);
    EXPECT_EQ(obstructive, With({{10, 2}, {0, 1}})) << "the event at 22 units falls outside";
    EXPECT_EQ(hypopnea, With({{10, 1}}));
    EXPECT_EQ(central, With({{10, 1}}));

    Steps leak{};
    m_source->GetLeakPressureDistribution(leak);
    EXPECT_EQ(leak, With({{10, 8 + 8 + 12}, {0, 12 + 12}}));

    Steps aux{};
    m_source->GetAuxPressureDistribution(aux);
    EXPECT_EQ(aux, With({{10, 30}}));

    Steps p95{};
    m_source->GetP95DayDistribution(p95);
    EXPECT_EQ(p95, With({{8, 1}}));

    // Only the second day.
    m_source->SetDaySelected(0, false);
    m_source->GetPressureDistribution(pressure);
    EXPECT_EQ(pressure, With({{8, 1000}}));
}

TEST_F(StatisticsTest, ValuesOfOneSelectedDay)
{
    ASSERT_TRUE(OpenAllSelected(TwoDays()));
    const PackedDate first = VelkData::MakePackedDate(2012, 3, 1);
    int p95 = -1, mean = -1, minutes = -1, leak = -1, high = -1, ahi = -1, sni = -1, ai = -1, cai = -1;
    PackedDate date = 1;

    m_source->GetDayPressures(0, &p95, &mean, &date);
    EXPECT_EQ(std::tuple(p95, mean, date), std::tuple(46, 19, first));
    m_source->GetDayUsage(0, &minutes, &date);
    EXPECT_EQ(std::tuple(minutes, date), std::tuple(480, first));
    m_source->GetDayLeak(0, &leak, &date);
    EXPECT_EQ(leak, (8 * 2 + 12 * 3) / (2 + 3 + 5)) << "truncated mean of the leak values";
    m_source->GetDayHighLeakMinutes(0, &high, &date);
    EXPECT_EQ(high, 3);
    // The second obstructive block's count stands for the day.
    m_source->GetDayEventIndices(0, &ahi, &sni, &ai, &cai, &date);
    const auto index = [](int events) { return (events * 600 + 240) / 480; };
    EXPECT_EQ(std::tuple(ahi, ai, cai, sni, date), std::tuple(index(1 + 1 + 1), index(1 + 1), index(1), 0, first));
    EXPECT_EQ(m_source->DayValues().FormatDayAHI(m_source->CardSet().Days()[0]), "0.8") << "the day list sums every block: 6 events";

    m_source->GetDayPressures(1, &p95, &mean, &date);
    EXPECT_EQ(std::tuple(p95, mean), std::tuple(17, 0)) << "0xFF reads as 0";
    m_source->GetDayEventIndices(1, &ahi, &sni, &ai, &cai, &date);
    EXPECT_EQ(std::tuple(ahi, ai, cai, sni), std::tuple(0, 0, 0, 12));

    // A day not selected, or not in the list.
    m_source->SetDaySelected(0, false);
    for (int day : {0, 2, -1}) {
        m_source->GetDayPressures(day, &p95, &mean, &date);
        EXPECT_EQ(std::tuple(p95, mean, date), std::tuple(0, 0, PackedDate{0}));
        m_source->GetDayUsage(day, &minutes, &date);
        EXPECT_EQ(std::tuple(minutes, date), std::tuple(0, PackedDate{0xFFFF}));
        m_source->GetDayLeak(day, &leak, &date);
        EXPECT_EQ(std::tuple(leak, date), std::tuple(0, PackedDate{0xFFFF}));
        m_source->GetDayEventIndices(day, &ahi, &sni, &ai, &cai, &date);
        EXPECT_EQ(std::tuple(ahi, sni, ai, cai, date), std::tuple(0, 0, 0, 0, PackedDate{0}));
    }
}

TEST_F(StatisticsTest, PressureAtAMinuteOfTheDay)
{
    ASSERT_TRUE(Open(TwoDays()));
    const auto day = m_source->CardSet().Days()[0];
    const std::pair<int, int> cases[] = {{0, 20}, {149, 20}, {150, 20}, {299, 20}, {300, 0}, {360, 44},
                                         {479, 44}, {480, 0}, {-1, 0}};
    for (const auto& [minute, pressure] : cases)
        EXPECT_EQ(m_source->CardSet().PressureAtMinute(day, minute), pressure) << minute;
}

}  // namespace
}  // namespace statisticstest
