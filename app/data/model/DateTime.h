#pragma once
// A naive local date and time to the second, as the card files and the day lists use it.
//
// There is no time zone and no daylight-saving arithmetic: 02:30 on a spring-forward day is an ordinary moment,
// and adding a day always moves the calendar date by one. A value is either valid or invalid; an invalid value
// compares false in every ordering against anything (including itself), so a sort or search over a sequence must
// first leave out invalid values. The default value is the zero moment 1899-12-30 00:00:00, which is valid.
#include <compare>
#include <cstdint>

#include <QDate>
#include <QString>

namespace quillon {

class DateTime
{
public:
    DateTime() = default;
    // Valid when the fields form a real moment: year 100 to 9999, month 1 to 12, day within the month,
    // hour 0 to 23, minute and second 0 to 59. Otherwise invalid.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime invalid();
    static DateTime fromQDate(const QDate& date);

    bool isValid() const { return m_valid; }

    // The fields of a valid value; -1 for every field of an invalid one.
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    // Year, month and day worked out together, for callers that need all three.
    struct Date
    {
        int year;
        int month;
        int day;
    };
    Date date() const;

    // Calendar arithmetic; an invalid value stays invalid, and a result outside the valid years is invalid.
    DateTime addDays(int64_t days) const;
    DateTime addSeconds(int64_t seconds) const;

    QDate toQDate() const;  // the date part; a null QDate when invalid
    QString toString() const;  // "yyyy-MM-dd hh:mm:ss", or "invalid"

    // Unordered when either value is invalid: then <, <=, >, >= are all false.
    std::partial_ordering operator<=>(const DateTime& other) const;
    // Equal only when both are valid and the same moment.
    bool operator==(const DateTime& other) const;

private:
    static DateTime fromSeconds(int64_t seconds);

    int64_t m_seconds = 0;  // seconds since 1899-12-30 00:00:00
    bool m_valid = true;
};

}  // namespace quillon
