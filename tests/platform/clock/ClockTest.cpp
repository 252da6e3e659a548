/*
 * Checks that platform::CurrentDateTime gives the system's local time while no ScopedClock lives.
 * While one lives it gives that guard's fixed time to every thread, and an inner guard overrides
 * an outer one only until it ends.
 */
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const QDateTime kMarch7(QDate(2012, 3, 7), QTime(9, 5, 0));
const QDateTime kNewYear(QDate(2020, 1, 1), QTime(0, 0, 0));

TEST(Clock, UnsetItReadsTheSystemsLocalTime)
{
    // Readings taken just before and after bound the result, since the system's time has no fixed
    // value to compare with.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = platform::CurrentDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(Clock, SetTimeHoldsUntilItsGuardEndsAndGuardsNest)
{
    {
        const platform::ScopedClock march(kMarch7);
        EXPECT_EQ(platform::CurrentDateTime(), kMarch7);
        EXPECT_EQ(platform::CurrentDateTime(), kMarch7) << "a set clock stands still";
        {
            const platform::ScopedClock newYear(kNewYear);
            EXPECT_EQ(platform::CurrentDateTime(), kNewYear);
        }
        EXPECT_EQ(platform::CurrentDateTime(), kMarch7);
    }
    // Once both guards have ended, the clock must not lag a system reading taken before it, so it
    // no longer stands at March 7.
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_LE(before, platform::CurrentDateTime()) << "the system's time is back";
}

TEST(Clock, OtherThreadsReadTheSetTime)
{
    const platform::ScopedClock march(kMarch7);
    QDateTime seen;
    std::thread worker([&seen] { seen = platform::CurrentDateTime(); });
    // The worker writes `seen` by reference, so it must finish before `seen` is read.
    worker.join();
    EXPECT_EQ(seen, kMarch7);
}

}  // namespace
