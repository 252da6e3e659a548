/*
 * Tests quillon::DateTime on four fronts: building from fields that form no real calendar moment,
 * the default value, arithmetic that carries across calendar boundaries and ordering when one side
 * is invalid. Each case table is walked in a loop, with the fields printed on failure so the
 * failing row can be found.
 */
#include <gtest/gtest.h>

#include "app/data/model/DateTime.h"

using quillon::DateTime;

TEST(DateTime, FieldsThatFormNoRealMomentGiveAnInvalidValue)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
        bool valid;
    };
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. Hour
    // 24, minute 60 and second 60 are each one past their range. Year 99 and year 10000 fall on
    // either side of the accepted span, and 9999-12-31 23:59:59 is its last valid moment.
    const Case cases[] = {
        {2012, 2, 29, 0, 0, 0, true},    {2013, 2, 29, 0, 0, 0, false}, {2100, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},    {2012, 4, 31, 0, 0, 0, false}, {2012, 0, 1, 0, 0, 0, false},
        {2012, 13, 1, 0, 0, 0, false},   {2012, 1, 0, 0, 0, 0, false},  {2012, 1, 1, 24, 0, 0, false},
        {2012, 1, 1, 23, 60, 0, false},  {2012, 1, 1, 23, 59, 60, false}, {99, 12, 31, 0, 0, 0, false},
        {9999, 12, 31, 23, 59, 59, true}, {10000, 1, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(value.isValid(), c.valid) << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour;
        if (c.valid) {
            // Only valid rows are compared as dates, since an invalid value has no calendar date
            // to check.
            EXPECT_EQ(value.toQDate(), QDate(c.year, c.month, c.day));
        }
    }
}

TEST(DateTime, DefaultIsTheValidZeroMoment)
{
    const DateTime zero;
    ASSERT_TRUE(zero.isValid());
    // The default value equals 1899-12-30 at midnight, so that date is the zero point.
    EXPECT_EQ(zero, DateTime(1899, 12, 30));
    EXPECT_EQ(zero.toString(), "1899-12-30 00:00:00");
}

TEST(DateTime, ArithmeticCarriesAcrossDaysMonthsYearsAndLeapDays)
{
    EXPECT_EQ(DateTime(2012, 12, 31, 23, 59, 59).addSeconds(1), DateTime(2013, 1, 1));
    EXPECT_EQ(DateTime(2012, 3, 1, 8, 0, 0).addDays(-1), DateTime(2012, 2, 29, 8, 0, 0));
    EXPECT_EQ(DateTime(1900, 3, 1).addDays(-1), DateTime(1900, 2, 28));
    // Stepping below the zero moment still gives a valid value, so earlier moments are allowed.
    EXPECT_EQ(DateTime(1899, 12, 30).addSeconds(-1), DateTime(1899, 12, 29, 23, 59, 59));
    // One second past the last valid moment leaves the range and yields an invalid value rather
    // than wrapping.
    EXPECT_FALSE(DateTime(9999, 12, 31, 23, 59, 59).addSeconds(1).isValid());
    EXPECT_FALSE(DateTime::invalid().addDays(1).isValid());
}

TEST(DateTime, AnInvalidValueComparesFalseBothWays)
{
    const DateTime valid(2012, 3, 1);
    const DateTime invalid = DateTime(2012, 13, 1);
    EXPECT_FALSE(invalid < valid);
    EXPECT_FALSE(valid < invalid);
    EXPECT_FALSE(invalid > valid);
    EXPECT_FALSE(invalid <= valid);
    EXPECT_FALSE(valid >= invalid);
    // An invalid value is not even equal to itself.
    EXPECT_FALSE(invalid == invalid);
    EXPECT_TRUE(DateTime(2012, 3, 1) < DateTime(2012, 3, 1, 0, 0, 1));
    // The fields of an invalid value read as -1.
    EXPECT_EQ(invalid.year(), -1);
}
