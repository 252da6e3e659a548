// The scale steps and day arithmetic of the daily charts. Dates are worked out on the calendar (QDate), so
// every day of every year counts once.
#include "app/views/daily/CDailyChart.h"

#include "platform/clock/Clock.h"

#include <QDate>

namespace {

// Day number 0 falls on this date, so DayNumber gives 2001-01-01 the number 1 and
// DateFromDayNumber(1) packs it back.
const QDate kDayZero(2000, 12, 31);

PackedDate Pack(const QDate& date)
{
    // Year offset from 2000 goes in bits 9 and up, month in bits 5 to 8 and day in bits 0 to 4;
    // 2024-03-15 gives (24<<9)|(3<<5)|15 = 12399.
    return PackedDate(((date.year() - 2000) << 9) | (date.month() << 5) | date.day());
}

}  // namespace

int CDailyChart::NextValueStep(int v)
{
    // Returns the first step strictly above v, so 37 gives 50 and 50 gives 100; a v of 500000 or
    // more comes back unchanged.
    static constexpr int steps[] = {5,    10,    20,    50,    100,    200,    500,    1000,
                                    2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000};
    for (int step : steps)
        if (step > v)
            return step;
    return v;
}

int CDailyChart::NextMinuteStep(int v)
{
    // Unlike NextValueStep this takes a step equal to v, so 240 gives 240 and 241 gives 480;
    // anything above 1440 comes back unchanged.
    static constexpr int steps[] = {60, 120, 240, 480, 960, 1440};
    for (int step : steps)
        if (step >= v)
            return step;
    return v;
}

PackedDate CDailyChart::ResolveToday(PackedDate date)
{
    // 0xFFFF stands for today and is replaced by the packed current date; any other value passes
    // through.
    if (date != 0xFFFF)
        return date;
    return Pack(platform::CurrentDateTime().date());
}

int CDailyChart::DayNumber(PackedDate date)
{
    const int yearField = date >> 9;
    // 0xFFFF and a zero year field both count as day 0.
    if (date == 0xFFFF || yearField == 0)
        return 0;
    const QDate day(2000 + yearField, (date >> 5) & 0x0F, date & 0x1F);
    // A field set the calendar rejects, such as month 13 or 30 February, also gives 0.
    return day.isValid() ? int(kDayZero.daysTo(day)) : 0;
}

PackedDate CDailyChart::DateFromDayNumber(int number)
{
    // Numbers beyond about a thousand years either way fall back to 0, the packed kDayZero.
    if (number < -366000 || number > 366000)
        number = 0;
    return Pack(kDayZero.addDays(number));
}

QString CDailyChart::DayLabel(PackedDate date)
{
    const int day = date & 0x1F;
    // A zero day field shows as "Today"; otherwise 12399 reads "2024-03-15", month and day padded
    // to two digits.
    if (day == 0)
        return QStringLiteral("Today");
    const int month = (date >> 5) & 0x0F;
    return QStringLiteral("%1-%2-%3")
        .arg(2000 + (date >> 9))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}
