/*
 * Stores a moment as whole seconds from 1899-12-30, together with a validity flag. The constructor
 * checks each field before it converts. Each field getter turns the seconds back into a day count
 * by floor division, then into a civil date. Days are counted in both directions with proleptic
 * Gregorian arithmetic over 400-year eras of 146097 days, shifted so the zero moment is second 0.
 * Arithmetic results go through fromSeconds, which rejects anything outside years 100 to 9999.
 */
#include "app/data/model/DateTime.h"

namespace quillon {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

bool isLeapYear(int64_t year)
{
    // Gregorian leap rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12. In the constructor the && chain checks that range before this call
    // is reached.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so the leap day falls at the end of a year and January and
    // February belong to the year before. For example, 2000-02-29 counts in year 1999.
    year -= month <= 2 ? 1 : 0;
    // This rounds toward negative infinity for years below 0, so every era spans a full 400 years.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Day within the March-based year: (153*i+2)/5 adds up the 30/31-day pattern. March gives 0,
    // April 31, and January (i = 10) gives 306.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The offset 719468 makes 1970-01-01 come out as 0: that date gives era 4, dayOfEra 135080,
    // and 4*146097 + 135080 = 719468.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate
{
    int64_t year;
    int month;
    int day;
};

CivilDate civilFromDays(int64_t days)
{
    // The inverse: it shifts to days from 0000-03-01 and splits them into eras. The divisions by
    // 1460, 36524 and 146096 take out the leap days, so a division by 365 yields the year of the
    // era.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February were counted in the March-based year before, so they move back into the
    // next calendar year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Subtracting kZeroDay makes 1899-12-30 second 0. The valid range is the half-open interval from
// 0100-01-01 up to 10000-01-01.
constexpr int64_t kZeroDay = daysFromCivil(1899, 12, 30);
constexpr int64_t kFirstSecond = (daysFromCivil(kFirstYear, 1, 1) - kZeroDay) * kSecondsPerDay;
constexpr int64_t kEndSecond = (daysFromCivil(kLastYear + 1, 1, 1) - kZeroDay) * kSecondsPerDay;

int64_t floorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    // Rounds toward negative infinity. For example, floorDiv(-1, 86400) is -1, so one second
    // before the zero moment reads as 1899-12-29 23:59:59.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Second 60 is rejected, and day 29 is accepted only in a leap February.
    m_valid = year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
              day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
              second >= 0 && second <= 59;
    m_seconds = m_valid ? (daysFromCivil(year, month, day) - kZeroDay) * kSecondsPerDay + hour * 3600 +
                              minute * 60 + second
                        : 0;
}

DateTime DateTime::invalid()
{
    DateTime value;
    value.m_valid = false;
    return value;
}

DateTime DateTime::fromQDate(const QDate& date)
{
    return date.isValid() ? DateTime(date.year(), date.month(), date.day()) : invalid();
}

DateTime DateTime::fromSeconds(int64_t seconds)
{
    // kEndSecond itself, which is 10000-01-01, is already out of range.
    if (seconds < kFirstSecond || seconds >= kEndSecond)
        return invalid();
    DateTime value;
    value.m_seconds = seconds;
    return value;
}

int DateTime::year() const
{
    return m_valid ? static_cast<int>(civilFromDays(floorDiv(m_seconds, kSecondsPerDay) + kZeroDay).year) : -1;
}

int DateTime::month() const
{
    return m_valid ? civilFromDays(floorDiv(m_seconds, kSecondsPerDay) + kZeroDay).month : -1;
}

int DateTime::day() const
{
    return m_valid ? civilFromDays(floorDiv(m_seconds, kSecondsPerDay) + kZeroDay).day : -1;
}

DateTime::Date DateTime::date() const
{
    if (!m_valid)
        return {-1, -1, -1};
    const CivilDate civil = civilFromDays(floorDiv(m_seconds, kSecondsPerDay) + kZeroDay);
    return {static_cast<int>(civil.year), civil.month, civil.day};
}

int DateTime::hour() const
{
    // The time-of-day getters take the remainder after floor division, so negative second counts
    // still give 0 to 23 and 0 to 59.
    return m_valid ? static_cast<int>((m_seconds - floorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay) / 3600) : -1;
}

int DateTime::minute() const
{
    return m_valid ? static_cast<int>((m_seconds - floorDiv(m_seconds, 3600) * 3600) / 60) : -1;
}

int DateTime::second() const
{
    return m_valid ? static_cast<int>(m_seconds - floorDiv(m_seconds, 60) * 60) : -1;
}

DateTime DateTime::addDays(int64_t days) const
{
    return addSeconds(days * kSecondsPerDay);
}

DateTime DateTime::addSeconds(int64_t seconds) const
{
    return m_valid ? fromSeconds(m_seconds + seconds) : invalid();
}

QDate DateTime::toQDate() const
{
    if (!m_valid)
        return QDate();
    // One civil conversion is made instead of three separate getter calls.
    const Date fields = date();
    return QDate(fields.year, fields.month, fields.day);
}

QString DateTime::toString() const
{
    if (!m_valid)
        return QStringLiteral("invalid");
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(year(), 4, 10, QLatin1Char('0'))
        .arg(month(), 2, 10, QLatin1Char('0'))
        .arg(day(), 2, 10, QLatin1Char('0'))
        .arg(hour(), 2, 10, QLatin1Char('0'))
        .arg(minute(), 2, 10, QLatin1Char('0'))
        .arg(second(), 2, 10, QLatin1Char('0'));
}

std::partial_ordering DateTime::operator<=>(const DateTime& other) const
{
    // Unordered makes <, <=, > and >= false whenever either side is invalid.
    if (!m_valid || !other.m_valid)
        return std::partial_ordering::unordered;
    return m_seconds <=> other.m_seconds;
}

bool DateTime::operator==(const DateTime& other) const
{
    // Two invalid values are never equal, not even a value compared with itself.
    return m_valid && other.m_valid && m_seconds == other.m_seconds;
}

}  // namespace quillon
