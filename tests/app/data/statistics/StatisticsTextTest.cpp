// The statistics texts of the card source over the selected days. Every expected figure is worked out here
// from the written values.
#include "tests/app/data/statistics/StatisticsFixture.h"

namespace statisticstest {
namespace {

using cardgen::events;
using cardgen::pressureRuns;
using cardgen::series;
using cardgen::marchDay;

// Formats a non-negative count of tenths as whole and tenth digits: 8 gives "0.8", 25 gives "2.5".
QString Tenths(int value)
{
    return QString::asprintf("%d.%d", value / 10, value % 10);
}

// Events per hour in tenths, rounded: (events x 600 + minutes / 2) / minutes.
int Index(int events, int minutes)
{
    // Adding half the minutes before dividing rounds to the nearest tenth, and minutes must be
    // above zero. Example: 7 events over 540 minutes give (4200 + 270) / 540 = 8, shown as "0.8".
    return (events * 600 + minutes / 2) / minutes;
}

TEST_F(StatisticsTest, DaysOfUseComplianceAndAverageUse)
{
    cardgen::CardSet set;
    // Day 3's 0xFFFF and day 4's 0 both stay selected, so compliance divides by all four days,
    // while the mean use divides only by the three days that have a recorded value.
    set.user.day(marchDay(1, 300)).day(marchDay(2, 200)).day(marchDay(3, 0xFFFF)).day(marchDay(4, 0));
    ASSERT_TRUE(OpenAllSelected(set));
    // Adding 3 / 2 = 1 before dividing rounds the result: 501 / 3 = 167 minutes.
    const int meanUse = (3 / 2 + 300 + 200 + 0) / 3;  // the day without recorded use is left out
    const std::pair<QString, QString> texts[] = {
        {m_source->GetUsedDaysText(), "2"},  // a night of 00:00 is no day with use
        {m_source->GetDaysOver4hText(), "1"},
        {m_source->GetDaysUnder4hText(), "2"},
        {m_source->GetComplianceText(), QString::asprintf("%.1f%%", 1 * 100.0 / 4)},
        {m_source->GetAvgDailyUsageText(), QString::asprintf("%02d:%02d", meanUse / 60, meanUse % 60)},
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    // The literal strings pin the worked values: 1 of 4 days over four hours is 25.0%, and 167
    // minutes read as 02:47.
    EXPECT_EQ(m_source->GetComplianceText(), "25.0%");
    EXPECT_EQ(m_source->GetAvgDailyUsageText(), "02:47");

    // Nothing selected.
    m_source->SelectAllDays(false);
    // With no day selected, the counts read "0" and average use reads "00:00". The other figures
    // give empty text, but the leak percentile gives a single space rather than an empty string.
    const std::pair<QString, QString> empty[] = {
        {m_source->GetUsedDaysText(), "0"},      {m_source->GetDaysOver4hText(), "0"},
        {m_source->GetDaysUnder4hText(), "0"},   {m_source->GetComplianceText(), ""},
        {m_source->GetAvgDailyUsageText(), "00:00"}, {m_source->GetAvgAHIText(), ""},
        {m_source->GetMaxAHIText(), ""},         {m_source->GetAvgLeakText(), ""},
        {m_source->GetAvgTreatPressureText(), ""}, {m_source->GetLeakPercentileText(95), " "},
        {m_source->GetAvgRespRateText(), ""},    {m_source->GetAvgSpO2Text(), ""},
        {m_source->GetMinSpO2Text(), ""},        {m_source->GetODIText(), ""},
    };
    for (const auto& [actual, expected] : empty)
        EXPECT_EQ(actual, expected);
}

TEST_F(StatisticsTest, EventIndicesOverTheUsedSelectedDays)
{
    cardgen::CardSet set;
    cardgen::DayData night = marchDay(1, 480);
    // The expected sums below count 0x83 and 0x87 toward AI, 0x84 toward HI, 0x83 alone toward OAI
    // and 0x87 toward CAI. The unused day's two 0x83 events must not count, because its minutes
    // are left out.
    night.blocks = {events(0x83, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}), events(0x84, {{1, 30}, {2, 30}})};
    cardgen::DayData shortNight = marchDay(2, 60);
    shortNight.blocks = {events(0x87, {{0, 10}})};
    cardgen::DayData unused = marchDay(3, 0xFFFF);
    unused.blocks = {events(0x83, {{0, 1}, {0, 2}})};
    set.user.day(night).day(shortNight).day(unused);
    ASSERT_TRUE(OpenAllSelected(set));

    // Only the two used nights give minutes, so every index divides by 540. The AHI is (7 × 600 +
    // 270) / 540 = 8, shown as "0.8".
    const int minutes = 480 + 60;
    const std::pair<QString, QString> texts[] = {
        {m_source->GetAvgAHIText(), Tenths(Index(4 + 2 + 1, minutes))},
        {m_source->GetAvgAIText(), Tenths(Index(4 + 1, minutes))},
        {m_source->GetAvgHIText(), Tenths(Index(2, minutes))},
        {m_source->GetAvgOAIText(), Tenths(Index(4, minutes))},
        {m_source->GetAvgCAIText(), Tenths(Index(1, minutes))},
        {m_source->GetMaxAHIText(), Tenths(std::max(Index(6, 480), Index(1, 60)))},
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ(actual, expected);

    // The first night alone.
    m_source->SetDaySelected(1, false);
    // Deselecting index 1 leaves the first night and the unused day, which adds nothing. This
    // gives AHI (3600 + 240) / 480 = 8, AI (2400 + 240) / 480 = 5 and HI (1200 + 240) / 480 = 3
    // tenths.
    EXPECT_EQ(m_source->GetAvgAHIText(), "0.8");
    EXPECT_EQ(m_source->GetAvgAIText(), "0.5");
    EXPECT_EQ(m_source->GetAvgHIText(), "0.3");
    EXPECT_EQ(m_source->GetAvgCAIText(), "0.0");
}

TEST_F(StatisticsTest, PressureAndLeakFigures)
{
    cardgen::CardSet set;
    cardgen::DayData first = marchDay(1, 60);
    first.fields[6] = 17;
    first.fields[7] = 20;
    // The pressure runs hold a 5-minute pause at step 0. The 0x86 series gives 30 minutes at 10
    // and 10 minutes at 150, which is the only leak data of the two days.
    first.blocks = {pressureRuns({{20, 30}, {0, 5}, {18, 10}}), series(0x86, {{0, 10, 30}, {30, 150, 10}})};
    cardgen::DayData second = marchDay(2, 60);
    second.fields[6] = 18;
    second.fields[7] = 21;
    set.user.day(first).day(second);
    ASSERT_TRUE(OpenAllSelected(set));

    // Pressure figures are kept in half steps: 17 halves print as "8.5" and 18 as "9".
    const auto pressure = [](int halves) { return QString::asprintf(halves % 2 ? "%d.5" : "%d", halves / 2); };
    // Each day's field 6 is weighted by its 60 minutes of use and rounded: (60 + 1020 + 1080) /
    // 120 = 18 halves, shown as "9". Field 7 works the same way and gives 21 halves, "10.5".
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), pressure((120 / 2 + 17 * 60 + 18 * 60) / 120));
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), "9");
    EXPECT_EQ(m_source->GetP95PressureText(), pressure((120 / 2 + 20 * 60 + 21 * 60) / 120));
    // The leak mean weights the series by its 40 minutes: (20 + 300 + 1500) / 40 = 45.
    EXPECT_EQ(m_source->GetAvgLeakText(), QString::number((40 / 2 + 10 * 30 + 150 * 10) / 40));
    EXPECT_EQ(m_source->GetMaxLeakText(), "150");

    // Percentiles of 40 therapy minutes (the pause left out): 30 minutes at 10, 10 minutes at 150 (counted at
    // 120, the histogram's last cell).
    struct Case
    {
        uint32_t percent;
        const char* text;
    };
    // 30 of the 40 minutes are at 10, so up to 75 percent the answer is 10. From 77 percent the
    // 150-minute part answers with 120. Percentiles of 1 and 0 give empty text.
    const Case cases[] = {{95, "120"}, {75, "10"}, {77, "120"}, {3, "10"}, {1, ""}, {0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(m_source->GetLeakPercentileText(c.percent), c.text) << c.percent;

    // With only the second day left there is no leak series: the percentile gives one space, and
    // the mean and highest leak give empty text.
    m_source->SetDaySelected(0, false);
    EXPECT_EQ(m_source->GetLeakPercentileText(95), " ") << "no leak data";
    EXPECT_EQ(m_source->GetAvgLeakText(), "");
    EXPECT_EQ(m_source->GetMaxLeakText(), "");
}

TEST_F(StatisticsTest, PressureMeansLeaveOutDaysWithoutTheValue)
{
    cardgen::CardSet set;
    cardgen::DayData first = marchDay(1, 60);
    first.fields[6] = 17;
    first.fields[7] = 20;
    cardgen::DayData unknown = marchDay(2, 600);
    unknown.fields[6] = 0xFF;
    unknown.fields[7] = 0xFF;
    set.user.day(first).day(unknown);
    ASSERT_TRUE(OpenAllSelected(set));
    // Day 2's 0xFF fields are left out together with its 600 minutes, so the means equal day 1's
    // own 17 and 20 halves.
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), "8.5") << "0xFF is no value, not 127.5";
    EXPECT_EQ(m_source->GetP95PressureText(), "10");

    m_source->SetDaySelected(0, false);
    // Only the day with unknown values remains, so both texts are empty.
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), "");
    EXPECT_EQ(m_source->GetP95PressureText(), "");
}

TEST_F(StatisticsTest, RespiratoryFiguresUseSessionsUntilTheFirstLongDayWithValues)
{
    cardgen::CardSet set;
    cardgen::DayData longDay = marchDay(2, 100);
    longDay.longForm = true;
    longDay.fields[32] = 20;
    longDay.fields[33] = 16;
    longDay.fields[34] = 40;
    longDay.fields[35] = 60;
    set.user.day(marchDay(1, 100)).day(longDay).day(marchDay(3, 100));
    set.index.emplace();
    // Cache offsets 390 and 391 feed the inspiration and expiration rate texts, as the expected
    // 35% and 55% below show.
    set.index->addRaw(CachedSession(1, {{kCacheMaxRespRate, 22}, {kCacheMeanRespRate, 14}, {390, 30}, {391, 50}}));
    set.index->addRaw(CachedSession(3, {{kCacheMaxRespRate, 30}, {kCacheMeanRespRate, 18}, {390, 90}, {391, 90}}));
    ASSERT_TRUE(OpenAllSelected(set));

    // Day 1 by its session, day 2 by its own values; day 3's session no longer counts.
    EXPECT_EQ(m_source->GetAvgRespRateText(), QString::number((200 / 2 + 14 * 100 + 16 * 100) / 200));
    // The integer expression gives 3100 / 200 = 15.
    EXPECT_EQ(m_source->GetAvgRespRateText(), "15");
    // The highest rate is day 1's session value of 22, which is above day 2's own field 32 value
    // of 20.
    EXPECT_EQ(m_source->GetMaxRespRateText(), "22");
    EXPECT_EQ(m_source->GetIRateText(), QString::number((200 / 2 + 30 * 100 + 40 * 100) / 200) + '%');
    EXPECT_EQ(m_source->GetERateText(), QString::number((200 / 2 + 50 * 100 + 60 * 100) / 200) + '%');

    // Without the long day, every day falls back on its session.
    m_source->SetDaySelected(1, false);
    // With the long day deselected, day 3's session counts again: (100 + 1400 + 1800) / 200 = 16,
    // and the highest rate becomes 30.
    EXPECT_EQ(m_source->GetAvgRespRateText(), QString::number((200 / 2 + 14 * 100 + 18 * 100) / 200));
    EXPECT_EQ(m_source->GetMaxRespRateText(), "30");
}

TEST_F(StatisticsTest, OximetryAndVentilationFromOwnValuesAndSessions)
{
    cardgen::CardSet set;
    // Day 1: short record, its session's figures.
    // Day 2: long record with trusted values of its own.
    cardgen::DayData trusted = marchDay(2, 400);
    trusted.longForm = true;
    trusted.fields[12] = 70;   // mean pulse
    trusted.fields[14] = 90;   // lowest SpO2
    trusted.fields[15] = 96;   // mean SpO2
    trusted.fields[16] = 15;   // ODI in tenths
    trusted.fields[26] = 360 & 0xFF;  // minutes of oximetry
    trusted.fields[27] = 360 >> 8;
    trusted.fields[32] = 0xFF;  // no respiratory values
    const std::pair<size_t, int> ventilation[] = {{36, 700}, {38, 500}, {40, 120}, {42, 75}};
    for (const auto& [offset, value] : ventilation) {
        trusted.fields[offset] = static_cast<uint8_t>(value);
        trusted.fields[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    // Day 3: long record whose check fails: its own values are not used, its session's are.
    cardgen::DayData untrusted = trusted;
    // This copy of the trusted day is given day 3 and a failing check, so any use of its own
    // values would change the results below.
    untrusted.day = 3;
    untrusted.badChecksum = true;
    // Changing the low byte of the mean tidal volume turns 500 into 400, so the expected 500 below
    // shows this record's own values are not read.
    untrusted.fields[38] = 0x90;
    set.user.day(marchDay(1, 200)).day(trusted).day(untrusted);
    set.index.emplace();
    set.index->addRaw(CachedSession(1, {{kCacheMinSpO2, 88}, {kCacheMeanSpO2, 93}, {kCacheMeanPulse, 60},
                                        {kCacheODI, 25}, {kCacheOximetryMinutes, 120}}));
    set.index->addRaw(CachedSession(3, {{kCacheMinSpO2, 85}, {kCacheMeanSpO2, 90}, {kCacheMeanPulse, 65},
                                        {kCacheODI, 40}, {kCacheOximetryMinutes, 240}}));
    ASSERT_TRUE(OpenAllSelected(set));

    // Each day is weighted by its minutes of oximetry: 120 from day 1's session, 360 from day 2's
    // fields 26-27 and 240 from day 3's session.
    const int weights = 120 + 360 + 240;
    const auto mean = [&](int session1, int own, int session3) {
        return (weights / 2 + session1 * 120 + own * 360 + session3 * 240) / weights;
    };
    // mean(93, 96, 90) = (360 + 11160 + 34560 + 21600) / 720 = 94. The lowest SpO2 is day 3's
    // session value of 85.
    EXPECT_EQ(m_source->GetAvgSpO2Text(), QString::number(mean(93, 96, 90)));
    EXPECT_EQ(m_source->GetMinSpO2Text(), "85");
    EXPECT_EQ(m_source->GetAvgPulseRateText(), QString::number(mean(60, 70, 65)));
    // ODI is in tenths: (360 + 3000 + 5400 + 9600) / 720 = 25, shown as "2.5".
    EXPECT_EQ(m_source->GetODIText(), Tenths(mean(25, 15, 40)));
    // Ventilation comes from trusted long records only.
    EXPECT_EQ(m_source->GetAvgTidalVolumeText(), "500");
    EXPECT_EQ(m_source->GetMaxTidalVolumeText(), "700");
    // Minute ventilation is kept in tenths: field 42's 75 prints as "7.5" and field 40's 120 as
    // "12.0".
    EXPECT_EQ(m_source->GetAvgMinuteVentText(), "7.5");
    EXPECT_EQ(m_source->GetMaxMinuteVentText(), "12.0");
}

}  // namespace
}  // namespace statisticstest
