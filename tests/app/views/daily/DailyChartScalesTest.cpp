// The daily charts' scale steps and day arithmetic.
#include "app/views/daily/CDailyChart.h"

#include "platform/clock/Clock.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Packs years since 2000 from bit 9 upward, the month into bits 5 to 8 and the day into bits 0 to
// 4. For example, 2024-03-07 packs to (24<<9)|(3<<5)|7 = 12391.
PackedDate PackedOf(int year, int month, int day)
{
    return PackedDate(((year - 2000) << 9) | (month << 5) | day);
}

TEST(DailyChartScales, ValueAndMinuteSteps)
{
    // The returned step is the first of 5, 10, 20, 50, … 500000 that lies above the value, so 5
    // gives 10 and 20 gives 50. From 500000 up, the value itself comes back. Minute steps are
    // instead the first of 60, 120, 240, … 1440 that is at least the value.
    const std::pair<int, int> valueSteps[] = {{0, 5},          {4, 5},        {5, 10},          {19, 20},
                                              {20, 50},        {499, 500},    {499999, 500000}, {500000, 500000},
                                              {600000, 600000}};
    for (const auto& [v, step] : valueSteps)
        EXPECT_EQ(CDailyChart::NextValueStep(v), step) << v;
    const std::pair<int, int> minuteSteps[] = {{0, 60},     {60, 60},     {61, 120},   {240, 240},
                                               {1000, 1440}, {1440, 1440}, {2000, 2000}};
    for (const auto& [v, step] : minuteSteps)
        EXPECT_EQ(CDailyChart::NextMinuteStep(v), step) << v;
}

// The day numbers follow the calendar: 2001-01-01 is day 1, and every day after it counts once, leap days and
// daylight-saving days alike.
TEST(DailyChartScales, DayNumbersFollowTheCalendar)
{
    EXPECT_EQ(CDailyChart::DayNumber(PackedOf(2001, 1, 1)), 1);
    // The all-ones date, dates before 2001 and impossible dates all give 0. Day numbers out of
    // range map back to 2000-12-31.
    EXPECT_EQ(CDailyChart::DayNumber(0xFFFF), 0);
    EXPECT_EQ(CDailyChart::DayNumber(PackedOf(2000, 6, 1)), 0);
    EXPECT_EQ(CDailyChart::DayNumber(PackedOf(2021, 2, 30)), 0) << "no such date";
    EXPECT_EQ(CDailyChart::DateFromDayNumber(0), PackedOf(2000, 12, 31));
    EXPECT_EQ(CDailyChart::DateFromDayNumber(400000), PackedOf(2000, 12, 31));

    // The written-out formula for years 2001 to 2099, against the calendar.
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (QDate date(2001, 1, 1); date.year() < 2100; date = date.addDays(17)) {
        const int y = date.year() - 2000;
        // Counts the days of earlier years plus their leap days. For example, 2004-03-01 has y =
        // 4: 1095 + 0 + 31 + 28 + 1 (leap) + 1 = 1156.
        int expected = 365 * (y - 1) + (y - 1) / 4 - (y - 1) / 100;
        for (int m = 1; m < date.month(); ++m)
            expected += monthDays[m - 1];
        if (date.month() > 2 && y % 4 == 0)
            ++expected;
        expected += date.day();
        const PackedDate packed = PackedOf(date.year(), date.month(), date.day());
        ASSERT_EQ(CDailyChart::DayNumber(packed), expected) << date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(CDailyChart::DateFromDayNumber(expected), packed);
    }
}

TEST(DailyChartScales, LabelsAndToday)
{
    EXPECT_EQ(CDailyChart::DayLabel(PackedOf(2024, 3, 7)), QStringLiteral("2024-03-07"));
    EXPECT_EQ(CDailyChart::DayLabel(PackedOf(2024, 11, 23)), QStringLiteral("2024-11-23"));
    // A day field of 0 labels as "Today".
    EXPECT_EQ(CDailyChart::DayLabel(PackedOf(2024, 11, 0)), QStringLiteral("Today"));

    // Pins the clock so that the all-ones date resolves to 2026-03-29; a real date passes through
    // unchanged.
    const platform::ScopedClock clock(QDateTime(QDate(2026, 3, 29), QTime(2, 30)));
    EXPECT_EQ(CDailyChart::ResolveToday(0xFFFF), PackedOf(2026, 3, 29));
    EXPECT_EQ(CDailyChart::ResolveToday(PackedOf(2025, 1, 2)), PackedOf(2025, 1, 2));
}

}  // namespace
