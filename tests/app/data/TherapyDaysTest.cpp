/*
 * Tests the VelkData therapy-day helpers. A session's therapy day is the date of its start, moved
 * back one date when the start is before noon, and it keeps the start hour. Therapy days and dates
 * also have a 16-bit packed form. The same table of cases is run under the default zone and under
 * a zone with daylight saving, to show that local clock changes play no part. Other tests cover
 * packed-date round trips and invalid months, writing session times into a record, and raw
 * field-by-field ordering of record times.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/data/model/TherapyDays.h"
#include "tests/support/cardgen_index.h"

using namespace VelkData;

namespace {

struct TherapyDayCase
{
    cardgen::Moment start;
    DateTime therapyDay;  // date part only
    PackedDate packed;
};

// Noon is the boundary: 11:59:59 on 03-01 still belongs to 02-29, while 12:00 starts 03-01. The
// expected packed dates follow the layout that MakePackedDate produces: 0x1861 is year 12 after
// 2000 in the top 7 bits, month 3 in the next 4 and day 1 in the low 5.
const TherapyDayCase kTherapyDays[] = {
    {{2012, 3, 1, 11, 59, 59}, DateTime(2012, 2, 29), 0x185D},
    {{2012, 3, 1, 12, 0, 0}, DateTime(2012, 3, 1), 0x1861},
    {{2012, 3, 1, 0, 0, 0}, DateTime(2012, 2, 29), 0x185D},
    {{2012, 2, 29, 23, 59, 59}, DateTime(2012, 2, 29), 0x185D},
    {{2013, 1, 1, 8, 0, 0}, DateTime(2012, 12, 31), 0x199F},
    {{2013, 3, 1, 6, 0, 0}, DateTime(2013, 2, 28), 0x1A5C},
    {{2012, 5, 1, 11, 0, 0}, DateTime(2012, 4, 30), 0x189E},
    // A spring-forward night in zones with daylight saving: 02:30 is an ordinary moment here.
    {{2012, 3, 25, 2, 30, 0}, DateTime(2012, 3, 24), 0x1878},
    {{2012, 10, 28, 2, 30, 0}, DateTime(2012, 10, 27), 0x195B},
    // Before 2000-01-01 the packed therapy day is raised to 2000-01-01.
    {{2000, 1, 1, 8, 0, 0}, DateTime(1999, 12, 31), 0x0021},
};

// Builds a 512-byte index record for session 1 starting at `start`.
std::array<uint8_t, 512> sessionAt(const cardgen::Moment& start)
{
    return cardgen::indexRecord({.id = 1, .start = start});
}

void checkTherapyDays()
{
    for (const TherapyDayCase& c : kTherapyDays) {
        auto record = sessionAt(c.start);
        // The item is built over the record's bytes, so `record` must outlive `session`. Both live
        // only for this loop pass.
        const _IndexItem session(record.data());
        const DateTime day = SessionTherapyDay(session);
        SCOPED_TRACE(SessionTimeToDate(session).toString().toStdString());
        ASSERT_TRUE(day.isValid());
        EXPECT_EQ(day.toQDate(), c.therapyDay.toQDate());
        // The therapy day keeps the start hour. For example, 2012-03-01 11:59:59 gives 2012-02-29
        // with hour 11.
        EXPECT_EQ(day.hour(), c.start.hour);
        EXPECT_EQ(SessionTherapyPackedDate(session), c.packed);
    }
}

}  // namespace

TEST(TherapyDays, NoonDividesTheDaysAcrossMonthYearAndLeapDayEnds)
{
    checkTherapyDays();
}

// Sets TZ for the life of the object and puts the earlier value back.
class ScopedTimeZone
{
public:
    // tzset after changing TZ makes the C library reread the zone before any local-time
    // conversion.
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // Restores the earlier TZ, or removes it if there was none, and tzset again so later tests
        // see the original zone.
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Copying is deleted so that only one object restores the variable.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

TEST(TherapyDays, ZoneWithDaylightSavingChangesNothing)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    // The C library falls back to UTC for a zone it cannot find, which would leave the clock change untested.
    const time_t summerNoonUtc = 1341144000;  // 2012-07-01 12:00:00 UTC
    tm local{};
    ASSERT_NE(localtime_r(&summerNoonUtc, &local), nullptr);
    // Noon UTC on a summer day must read as 14:00 with daylight saving in Berlin.
    ASSERT_TRUE(local.tm_hour == 14 && local.tm_isdst > 0)
        << "the time zone Europe/Berlin is missing on this machine (scripts/install-deps installs tzdata)";
    checkTherapyDays();
}

TEST(TherapyDays, PackedDatesRoundTripAndMaskTheirFields)
{
    EXPECT_EQ(MakePackedDate(2012, 3, 1), 0x1861);
    EXPECT_EQ(PackedDateToDate(0x1861), DateTime(2012, 3, 1));
    // The year field wraps every 128 years, so 2128 packs the same as 2000.
    EXPECT_EQ(MakePackedDate(2128, 1, 1), MakePackedDate(2000, 1, 1));
    // A step of 37 days visits many different days and months across the whole 2000 to 2127 span.
    for (DateTime day(2000, 1, 1); day <= DateTime(2127, 12, 31); day = day.addDays(37)) {
        const PackedDate packed = MakePackedDate(day.year(), day.month(), day.day());
        EXPECT_EQ(PackedDateToDate(packed), day) << day.toString().toStdString();
    }
}

TEST(TherapyDays, PackedDateWithoutARealMonthIsInvalidAndUnordered)
{
    // These are month 0, month 13 (0x1A0 is 13 << 5) and day 0 of March 2012. None of them is a
    // real date.
    for (const PackedDate packed : {PackedDate(0x1801), PackedDate(0x19A1), PackedDate(0x1860)}) {
        const DateTime date = PackedDateToDate(packed);
        EXPECT_FALSE(date.isValid()) << packed;
        // Like any invalid DateTime, the result is ordered neither before nor after a valid date.
        EXPECT_FALSE(date < DateTime(2012, 3, 1));
        EXPECT_FALSE(DateTime(2012, 3, 1) < date);
    }
}

TEST(TherapyDays, SessionTimeWritesKeepByteSevenAndRoundTrip)
{
    std::array<uint8_t, 512> record{};
    // Byte 7 is a marker that writing a session time must leave untouched.
    record[7] = 0x42;
    ASSERT_TRUE(DateToSessionTime(record, DateTime(2012, 3, 25, 2, 30, 59)));
    EXPECT_EQ(record[7], 0x42);
    EXPECT_EQ(SessionTimeToDate(std::span<const uint8_t>(record)), DateTime(2012, 3, 25, 2, 30, 59));
    // An invalid date is refused and not written.
    EXPECT_FALSE(DateToSessionTime(record, DateTime::invalid()));

    auto blank = sessionAt({2012, 0, 1, 0, 0, 0});
    const _IndexItem invalid(blank.data());
    EXPECT_FALSE(SessionTimeToDate(invalid).isValid());
    // A session whose start has month 0 gives an invalid time and a packed therapy date of 0.
    EXPECT_EQ(SessionTherapyPackedDate(invalid), 0);
}

TEST(TherapyDays, RecordTimesCompareFieldByFieldAsUnsignedValues)
{
    struct Case
    {
        DateTime a;
        DateTime b;
        bool aBeforeB;
        bool bBeforeA;
    };
    const Case cases[] = {
        {DateTime(2012, 12, 31, 23, 59, 59), DateTime(2013, 1, 1), true, false},
        {DateTime(2047, 6, 1), DateTime(2048, 1, 1), true, false},  // year bytes FF 07 against 00 08
        {DateTime(2012, 3, 1, 10, 0, 0), DateTime(2012, 3, 1, 9, 59, 59), false, true},
        {DateTime(2012, 3, 1, 10, 0, 0), DateTime(2012, 3, 1, 10, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        // 256-byte record buffers. The time fields sit near the end of the record: byte 250 holds
        // the month.
        std::array<uint8_t, 256> a{};
        std::array<uint8_t, 256> b{};
        ASSERT_TRUE(DateToRecordTime(a, c.a));
        ASSERT_TRUE(DateToRecordTime(b, c.b));
        EXPECT_EQ(LessByRecordTime(a, b), c.aBeforeB) << c.a.toString().toStdString();
        EXPECT_EQ(LessByRecordTime(b, a), c.bBeforeA) << c.b.toString().toStdString();
        // Writing a date and reading it back gives the same value.
        EXPECT_EQ(RecordTimeToDate(a), c.a);
    }
    std::array<uint8_t, 256> torn{};
    torn[250] = 13;  // month 13: compared raw, never validated
    std::array<uint8_t, 256> later{};
    later[250] = 14;
    EXPECT_TRUE(LessByRecordTime(torn, later));
}
