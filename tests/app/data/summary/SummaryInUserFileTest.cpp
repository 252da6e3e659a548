// The running day summarised while a user file opens: its record joins the day list and its blocks are reached
// through the reader like the blocks of any stored day.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/VelkUsrFile.h"
#include "platform/bytes/ByteFields.h"
#include "tests/support/cardgen_usr.h"

namespace {

TEST(RunningDayInUserFile, RecordAndBlocksReachedThroughTheDayList)
{
    cardgen::RunningDayData running;
    running.year = 2012;
    running.month = 3;
    running.day = 10;
    // Fixed encoding with short levels (version low byte 1): pause 30, leak (40, 100), therapy 60, pause 10,
    // therapy 60, one obstructive apnea.
    running.events = {1, 0, 30, 5, 40, 100, 1, 8, 60, 1, 0, 10, 1, 8, 60, 8, 7, 7, 7};
    cardgen::DayData stored;
    stored.day = 5;
    stored.minutes(300);

    QTemporaryDir dir;
    const QString path = dir.filePath("card.usr");
    cardgen::UsrWriter().version(0x15000001).lastDay(2012, 3, 9).day(stored).runningDay(running).write(
        path.toStdString());

    VelkFile::CVelkUsrFile user;
    ASSERT_TRUE(user.Open(path));
    const PackedDate date = cardgen::packedDate(2012, 3, 10);
    EXPECT_EQ(user.RunningDayDate(), date);
    ASSERT_EQ(user.Days().size(), 2u);
    const auto day = user.Days().back();
    const platform::ByteReader record(day.data(), day.size());
    EXPECT_EQ(record.le16(2), date);
    EXPECT_EQ(record.le16(10), 120);
    EXPECT_EQ(record.u8(6), 8);

    const auto leak = user.DayBlock(day, 0x86);
    EXPECT_EQ(std::vector<uint8_t>(leak.begin(), leak.end()),
              (std::vector<uint8_t>{0x86, 2, 0, 0, 0, 30, 0, 40, 60, 100, 0, 40, 40}));
    EXPECT_EQ(user.DayBlock(day, 0x83).size(), 5u + 3u);
    EXPECT_TRUE(user.DayBlock(day, 0x85).empty());
}

}  // namespace
