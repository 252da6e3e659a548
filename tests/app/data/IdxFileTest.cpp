/*
 * Tests CVelkIdxFile, which opens a session index written by cardgen::IndexWriter. The file is a
 * 2048-byte header followed by 512-byte session records. The tests cover how the session count
 * follows from whole records, how sessions are sorted by start time and records with impossible
 * start times dropped, which sessions a therapy-day window selects, and how a session's statistics
 * cache bytes are written back into the file through Flush. A session item exposes the bytes of
 * its record, so a write through it changes the index's own copy.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/VelkIdxFile.h"
#include "tests/support/cardgen_index.h"

using quillon::DateTime;
using VelkFile::CVelkIdxFile;

namespace {

class IdxFileTest : public testing::Test
{
protected:
    // Writes the generated index into the fixture's temporary directory and returns its path for
    // Open.
    QString write(const cardgen::IndexWriter& writer, const char* name = "card.idx")
    {
        const QString path = m_dir.filePath(name);
        writer.write(path.toStdString());
        return path;
    }

    // Reduces sessions to their ids so that both the selection and its order can be compared
    // against a plain list.
    std::vector<uint16_t> idsOf(const std::vector<VelkData::_IndexItem>& sessions)
    {
        std::vector<uint16_t> ids;
        for (const auto& session : sessions)
            ids.push_back(session.SessionId());
        return ids;
    }

    QTemporaryDir m_dir;
};


TEST_F(IdxFileTest, SessionCountComesFromWholeRecordsAfterTheHeader)
{
    struct Case
    {
        size_t records;
        size_t tail;
        size_t sessions;
    };
    // A tail of 188 bytes (700 - 512) or 511 bytes is shorter than a record, so it is ignored.
    // Only the whole records count.
    const Case cases[] = {{0, 0, 0}, {0, 700 - 512, 0}, {1, 700 - 512, 1}, {3, 0, 3}, {2, 511, 2}};
    for (const Case& c : cases) {
        cardgen::IndexWriter writer;
        for (size_t i = 0; i < c.records; ++i)
            writer.add({.id = static_cast<uint16_t>(i + 1), .start = {2012, 3, 1, 22, 0, 0}});
        writer.partialTail(c.tail);
        CVelkIdxFile index;
        ASSERT_TRUE(index.Open(write(writer), 0)) << c.records << " + " << c.tail;
        EXPECT_EQ(index.Sessions().size(), c.sessions) << c.records << " + " << c.tail;
    }
    const QString shortFile = m_dir.filePath("short.idx");
    // A file shorter than the header still opens, with no sessions. A missing file fails to open.
    std::ofstream(shortFile.toStdString()) << "header only";
    CVelkIdxFile index;
    EXPECT_TRUE(index.Open(shortFile, 0));
    EXPECT_TRUE(index.Sessions().empty());
    EXPECT_FALSE(index.Open(m_dir.filePath("missing.idx"), 0));
}

TEST_F(IdxFileTest, SessionsAreSortedAndImpossibleStartTimesLeftOut)
{
    // The fixed seed makes the 200 generated start times the same on every run.
    std::mt19937 random(20120301);
    cardgen::IndexWriter writer;
    size_t valid = 0;
    for (uint16_t id = 1; id <= 200; ++id) {
        cardgen::IndexSession session;
        session.id = id;
        // Days are kept to 1 to 28, so every random date exists in every month.
        session.start = {2012, 1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28),
                         static_cast<int>(random() % 24), static_cast<int>(random() % 60), static_cast<int>(random() % 60)};
        bool real = true;
        // Ids ending in 3 get month 0 and ids ending in 7 get 2013-02-29. Ids 5, 30, 55 and so on
        // get hour 24. The else-if keeps each id in at most one group, and `valid` counts the
        // rest.
        if (id % 10 == 3) {
            session.start.month = 0;  // a blank record
            real = false;
        } else if (id % 10 == 7) {
            session.start = {2013, 2, 29, 1, 0, 0};  // no such day
            real = false;
        } else if (id % 25 == 5) {
            session.start.hour = 24;
            real = false;
        }
        valid += real ? 1 : 0;
        writer.add(session);
    }
    CVelkIdxFile index;
    ASSERT_TRUE(index.Open(write(writer), 0));
    const auto& sessions = index.Sessions();
    ASSERT_EQ(sessions.size(), valid);
    for (size_t i = 0; i < sessions.size(); ++i) {
        ASSERT_TRUE(VelkData::SessionTimeToDate(sessions[i]).isValid());
        if (i > 0) {
            // The check is that no session sorts before the one ahead of it, so equal start times
            // are allowed.
            EXPECT_FALSE(VelkData::LessBySessionTime(sessions[i], sessions[i - 1])) << i;
        }
    }
}

TEST_F(IdxFileTest, SessionsOfDaysKeepsTheDayBeforeTheWindow)
{
    cardgen::IndexWriter writer;
    // The trailing comments give each session's therapy day. A start before noon belongs to the
    // previous date, so 03-01 11:59:59 falls on 02-29 and 03-02 08:00 falls on 03-01.
    writer.add({.id = 1, .start = {2012, 3, 2, 8, 0, 0}});     // therapy day 03-01
    writer.add({.id = 2, .start = {2012, 2, 28, 22, 0, 0}});   // 02-28
    writer.add({.id = 3, .start = {2012, 3, 1, 11, 59, 59}});  // 02-29
    writer.add({.id = 4, .start = {2012, 3, 1, 12, 0, 0}});    // 03-01
    writer.add({.id = 5, .start = {2012, 3, 3, 23, 0, 0}});    // 03-03
    writer.add({.id = 6, .start = {2012, 3, 4, 1, 0, 0}});     // 03-03
    CVelkIdxFile index;
    ASSERT_TRUE(index.Open(write(writer), 0));

    struct Case
    {
        DateTime from;
        DateTime to;
        std::vector<uint16_t> ids;
    };
    // Each window also returns sessions of the day before `from`. For example, 03-02 to 03-02
    // yields sessions 4 and 1 of 03-01, and nothing of 03-02 itself. Results follow start-time
    // order, not id order. The time of day in the bounds does not cut the window: 02-01 17:00 to
    // 02-28 03:00 still takes session 2 of 02-28.
    const Case cases[] = {
        {DateTime(2012, 3, 1), DateTime(2012, 3, 1), {3, 4, 1}},
        {DateTime(2012, 3, 2), DateTime(2012, 3, 2), {4, 1}},
        {DateTime(2012, 3, 3), DateTime(2012, 3, 3), {5, 6}},
        {DateTime(2012, 3, 4), DateTime(2012, 3, 9), {5, 6}},
        {DateTime(2012, 2, 1, 17, 0, 0), DateTime(2012, 2, 28, 3, 0, 0), {2}},
        {DateTime(2000, 1, 1), DateTime(2127, 12, 31), {2, 3, 4, 1, 5, 6}},
        {DateTime(2012, 3, 5), DateTime(2012, 3, 9), {}},
    };
    for (const Case& c : cases) {
        std::vector<VelkData::_IndexItem> found;
        ASSERT_TRUE(index.SessionsOfDays(found, c.from, c.to));
        EXPECT_EQ(idsOf(found), c.ids) << c.from.toString().toStdString() << " .. " << c.to.toString().toStdString();
    }
    // The window 02-28 to 02-29 takes session 2 (02-28) and session 3 (02-29). The day before,
    // 02-27, has no sessions, which gives a count of 2.
    EXPECT_EQ(index.CountSessionsOfDays(DateTime(2012, 2, 28, 12, 0, 0), DateTime(2012, 2, 29, 23, 59, 59)), 2);

    // Once closed, the index reports failure for a window and a count of 0.
    index.Close();
    std::vector<VelkData::_IndexItem> found;
    EXPECT_FALSE(index.SessionsOfDays(found, DateTime(2000, 1, 1), DateTime(2127, 12, 31)));
    EXPECT_EQ(index.CountSessionsOfDays(DateTime(2000, 1, 1), DateTime(2127, 12, 31)), 0);
}

TEST_F(IdxFileTest, SessionFieldsReadAndStatisticsCacheWritesPersist)
{
    cardgen::IndexSession second{.id = 0x0203, .start = {2012, 3, 2, 22, 0, 0}, .first = 0x12345600, .end = 0x100};
    second.settings[13] = 0x21;
    cardgen::IndexWriter writer;
    // The second session starts three days before the first, so it sorts to the front while lying
    // second in the file.
    writer.add({.id = 9, .start = {2012, 3, 5, 22, 0, 0}}).add(second);
    const QString path = write(writer);
    {
        CVelkIdxFile index;
        ASSERT_TRUE(index.Open(path, 0));
        const VelkData::_IndexItem session = index.Sessions().front();
        EXPECT_EQ(session.SessionId(), 0x0203);
        EXPECT_EQ(session.FirstOffset(), 0x12345600u);
        EXPECT_EQ(session.EndOffset(), 0x100u);
        EXPECT_EQ(session.Settings()[13], 0x21);
        // A statistics cache that was never written reads as 0xFF.
        EXPECT_EQ(session.StatisticsCache()[0], 0xFF);
        // The fill goes through a copy of the session item, yet it reaches the record's bytes,
        // because the item refers to those bytes.
        std::fill(session.StatisticsCache().begin(), session.StatisticsCache().end(), 0x07);
        const int64_t offset = index.FileOffsetOf(session);
        // The header is 2048 bytes and the first record is 512, so the second record in the file
        // begins at 2560.
        EXPECT_EQ(offset, 2048 + 512);
        // The statistics cache lies at byte 384 of its record, and these 20 bytes are flushed.
        EXPECT_TRUE(index.Flush(offset + 384, 20));
    }
    // The index has been destroyed by now, so this reads what actually reached the file.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes[2048 + 512 + 384], 0x07);
    EXPECT_EQ(bytes[2048 + 512 + 403], 0x07);
    // The byte just past the 20 flushed cache bytes stays 0. The first record's cache at 2048 +
    // 384 keeps its 0xFF.
    EXPECT_EQ(bytes[2048 + 512 + 404], 0x00);
    EXPECT_EQ(bytes[2048 + 384], 0xFF);
}

}  // namespace
