/*
 * Checks a reader of detail files made of 256-byte records, laid out either as one file or as a
 * ring of equal parts, against files built by the cardgen writers in a temporary directory. A
 * reader is opened on a base name and a mode, then asked about byte ranges from first to end.
 * CountRecords and RangeHasData judge a range, MapRange holds its bytes, and PointerAt hands out
 * pointers only inside what MapRange holds. A range whose end lies below its first wraps from the
 * ring's end to its start, and a missing part reads as filler records whose times count on.
 * ReadRecords streams the same bytes in pieces, and writing back is refused with NotSupported.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "NotSupported.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/VelkBpdFile.h"
#include "platform/bytes/ByteFields.h"
#include "tests/support/cardgen_detail.h"

using quillon::DateTime;
using VelkFile::CVelkBpdFile;

namespace {

// One part's size, and the size of the whole ring of parts in split mode; GetSize reports the
// latter even when no part exists.
constexpr uint64_t kPart = cardgen::kDetailPartSize;
constexpr uint64_t kSplitSize = kPart * cardgen::kDetailPartCount;

// The fields the tests read from one record: the marker byte at 0, the session id at 2 and the
// time decoded from the record.
struct Seen
{
    uint8_t marker;
    uint16_t sessionId;
    uint16_t counter;  // the 16-bit channel value at 198
    DateTime time;
};

Seen seenAt(const uint8_t* record)
{
    const platform::ByteReader reader(record, 256);
    // Reads little-endian 16-bit fields and decodes the time from the full 256 bytes.
    return {record[0], *reader.le16(2), *reader.le16(198), VelkData::RecordTimeToDate(std::span<const uint8_t>(record, 256))};
}

DateTime toDateTime(const cardgen::Moment& m)
{
    return DateTime(m.year, m.month, m.day, m.hour, m.minute, m.second);
}

// Every test writes under a fresh temporary directory. X1234 is the base name, and the writers and
// the reader add the extension.
class BpdFileTest : public testing::Test
{
protected:
    QString base() const { return m_dir.filePath("X1234"); }
    QTemporaryDir m_dir;
};


TEST_F(BpdFileTest, OneFileGivesASessionsRecordsInOrderWhateverTheNameCase)
{
    const cardgen::Moment start{2012, 3, 1, 22, 0, 0};
    cardgen::DetailFileWriter writer;
    // Session 1 fills records 0 to 99 and session 2, an hour later, records 100 to 149, so session
    // 2 is bytes 100*256 to 150*256.
    writer.add(cardgen::sessionRecords(1, start, 100)).add(cardgen::sessionRecords(2, start.plusSeconds(3600), 50));
    // The extension is written in lower case here, while other tests use the writer's default and
    // reach the file as .BPD; the reader opens both.
    writer.write(base().toStdString(), ".bpd");

    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSingleFile));
    ASSERT_TRUE(detail.IsOpen());
    EXPECT_EQ(detail.GetSize(), 150u * 256);
    const int64_t first = 100 * 256;
    const int64_t end = 150 * 256;
    EXPECT_EQ(detail.CountRecords(first, end), 50);
    EXPECT_TRUE(detail.RangeHasData(first, end));
    ASSERT_TRUE(detail.MapRange(first, end));
    const uint8_t* records = detail.PointerAt(first, 50 * 256);
    ASSERT_NE(records, nullptr);
    // Each record of session 2 carries counter k and a time k seconds after the session's start.
    for (uint16_t k = 0; k < 50; ++k) {
        const Seen seen = seenAt(records + k * 256);
        EXPECT_EQ(seen.marker, 0xAA);
        EXPECT_EQ(seen.sessionId, 2);
        EXPECT_EQ(seen.counter, k);
        EXPECT_EQ(seen.time, toDateTime(start.plusSeconds(3600 + k)));
    }
    EXPECT_EQ(detail.PointerAt(end - 256, 512), nullptr);  // runs past what is held
    // Starting one record before the mapped range also gives null, even though those bytes are in
    // the file.
    EXPECT_EQ(detail.PointerAt(first - 256, 256), nullptr);
    // The reader does not write: both flushes throw.
    EXPECT_THROW(detail.Flush(first, 256), quillon::NotSupported);
    EXPECT_THROW(detail.FlushAll(), quillon::NotSupported);
}

TEST_F(BpdFileTest, TornLastRecordIsNeitherCountedNorRead)
{
    cardgen::DetailFileWriter writer;
    // Cutting 100 bytes leaves the tenth record 156 bytes long.
    writer.add(cardgen::sessionRecords(1, {2012, 3, 1, 22, 0, 0}, 10)).cutTail(100);
    writer.write(base().toStdString());

    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSingleFile));
    // A range reaching into the torn record is refused whole, counting 0 rather than 9; stopping
    // before it gives all 9.
    EXPECT_EQ(detail.CountRecords(0, 10 * 256), 0);
    EXPECT_FALSE(detail.MapRange(0, 10 * 256));
    EXPECT_EQ(detail.CountRecords(0, 9 * 256), 9);
    ASSERT_TRUE(detail.MapRange(0, 9 * 256));
    EXPECT_NE(detail.PointerAt(8 * 256, 256), nullptr);
    EXPECT_EQ(detail.PointerAt(9 * 256, 256), nullptr);
}

TEST_F(BpdFileTest, FileTruncatedWhileOpenGivesAFailedRead)
{
    cardgen::DetailFileWriter writer;
    writer.add(cardgen::sessionRecords(1, {2012, 3, 1, 22, 0, 0}, 40));
    writer.write(base().toStdString());
    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSingleFile));
    // The file is shrunk to 10 records under the open reader, so records 20 to 30 are no longer
    // there.
    std::filesystem::resize_file((base() + ".BPD").toStdString(), 10 * 256);
    EXPECT_FALSE(detail.MapRange(20 * 256, 30 * 256));
    EXPECT_EQ(detail.PointerAt(20 * 256, 256), nullptr);
    // Once the file is deleted, IsOpen reports false.
    std::filesystem::remove((base() + ".BPD").toStdString());
    EXPECT_FALSE(detail.IsOpen());
}

TEST_F(BpdFileTest, SplitRangeAcrossTwoPartsReadsBoth)
{
    const cardgen::Moment start{2012, 3, 1, 23, 59, 44};
    cardgen::SplitDetailWriter writer;
    // 32 records from 0xFFF000 put 16 before the part boundary at 0x1000000 and 16 after it.
    writer.put(0xFFF000, cardgen::sessionRecords(7, start, 32));
    writer.write(base().toStdString());

    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSplitParts));
    EXPECT_EQ(detail.GetSize(), kSplitSize);
    EXPECT_EQ(detail.CountRecords(0xFFF000, 0x1001000), 32);
    ASSERT_TRUE(detail.MapRange(0xFFF000, 0x1001000));
    const uint8_t* records = detail.PointerAt(0xFFF000, 32 * 256);
    ASSERT_NE(records, nullptr);
    for (uint16_t k = 0; k < 32; ++k) {
        const Seen seen = seenAt(records + k * 256);
        EXPECT_EQ(seen.marker, 0xAA) << k;
        EXPECT_EQ(seen.counter, k);
    }
    // The held bytes form one block, so the second part's first record is 16 records in.
    EXPECT_EQ(detail.PointerAt(0x1000000, 256), records + 16 * 256);
}

TEST_F(BpdFileTest, MissingPartReadsAsFillersCountingOnFromTheLastRecord)
{
    // Part 0 ends at 23:59:59, so the fillers carry into the next day.
    const cardgen::Moment start{2012, 12, 31, 23, 59, 44};
    cardgen::SplitDetailWriter writer;
    // Part 1 is left out, so the 16 records that would follow the boundary exist only as fillers.
    writer.put(0xFFF000, cardgen::sessionRecords(7, start, 32)).omitPart(1);
    writer.write(base().toStdString());

    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSplitParts));
    // A range wholly inside the missing part has no data, while one that starts in part 0 does.
    EXPECT_FALSE(detail.RangeHasData(0x1000000, 0x1001000));
    EXPECT_TRUE(detail.RangeHasData(0xFFF000, 0x1001000));
    ASSERT_TRUE(detail.MapRange(0xFFF000, 0x1001000));
    const uint8_t* records = detail.PointerAt(0xFFF000, 32 * 256);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(seenAt(records + 15 * 256).time, DateTime(2012, 12, 31, 23, 59, 59));
    // Fillers have 0xFF in their first two bytes and session 0. Their times go on one second each
    // from the last real record, across midnight into the next day.
    for (int k = 16; k < 32; ++k) {
        const Seen seen = seenAt(records + k * 256);
        EXPECT_EQ(seen.marker, 0xFF) << k;
        EXPECT_EQ(records[k * 256 + 1], 0xFF);
        EXPECT_EQ(seen.sessionId, 0);
        EXPECT_EQ(seen.time, DateTime(2013, 1, 1, 0, 0, k - 16)) << k;
    }
}

TEST_F(BpdFileTest, WrappedRangeJoinsTheLastPartToTheFirst)
{
    const cardgen::Moment start{2012, 3, 1, 22, 0, 0};
    cardgen::SplitDetailWriter writer;
    writer.put(kSplitSize - 256, cardgen::sessionRecords(3, start, 2));  // wraps to offset 0
    writer.write(base().toStdString());

    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSplitParts));
    // first is the ring's last record and end 256 lies below it, so the range wraps and holds two
    // records.
    const auto first = static_cast<int64_t>(kSplitSize - 256);
    EXPECT_EQ(detail.CountRecords(first, 256), 2);
    ASSERT_TRUE(detail.MapRange(first, 256));
    const uint8_t* records = detail.PointerAt(first, 512);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(seenAt(records).counter, 0);
    EXPECT_EQ(seenAt(records + 256).counter, 1);
    EXPECT_EQ(seenAt(records + 256).time, toDateTime(start.plusSeconds(1)));
    // Both halves sit in one block, so offset 0 is the record after the wrap; byte 256 lies past
    // the mapped end.
    EXPECT_EQ(detail.PointerAt(0, 256), records + 256);
    EXPECT_EQ(detail.PointerAt(256, 1), nullptr);
}

TEST_F(BpdFileTest, RangesBeyondTheFileOrLongerThanANightGiveNothing)
{
    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSplitParts));  // no parts at all
    // The size is the full ring even though nothing is on disk.
    EXPECT_EQ(detail.GetSize(), kSplitSize);
    EXPECT_FALSE(detail.RangeHasData(0, 256));

    struct Case
    {
        int64_t first;
        int64_t end;
        int64_t records;
    };
    // A range may span at most one day of one-second records, 24 * 3600 of them. One record more,
    // a wrapped range that long, the whole ring, a range past the end or a negative start each
    // count 0.
    const Case cases[] = {
        {0, static_cast<int64_t>(kSplitSize) + 256, 0},                // past the end
        {0, 24 * 3600 * 256, 24 * 3600},                               // a whole day: still a night
        {0, (24 * 3600 + 1) * 256, 0},                                 // longer than any night
        {static_cast<int64_t>(kSplitSize) - 256, 24 * 3600 * 256, 0},  // wrapped, too long
        {0, static_cast<int64_t>(kSplitSize), 0},                      // a corrupt session over everything
        {-256, 256, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail.CountRecords(c.first, c.end), c.records) << c.first << ".." << c.end;
        // Any range counted as 0 must not map either.
        if (c.records == 0) {
            EXPECT_FALSE(detail.MapRange(c.first, c.end)) << c.first << ".." << c.end;
        }
    }

    CVelkBpdFile unknownMode;
    // Modes other than the two named ones are refused and leave the reader empty, with size 0.
    EXPECT_FALSE(unknownMode.Open(base(), 3));
    EXPECT_FALSE(unknownMode.IsOpen());
    EXPECT_EQ(unknownMode.GetSize(), 0u);
    EXPECT_FALSE(unknownMode.MapRange(0, 256));
    CVelkBpdFile missing;
    // Unlike split mode, a single file that does not exist cannot be opened.
    EXPECT_FALSE(missing.Open(base(), CVelkBpdFile::kSingleFile));
    EXPECT_FALSE(missing.IsOpen());
}


// ReadRecords goes through a range a piece at a time, yet hands on the very bytes MapRange holds: across a part
// boundary into a missing part (fillers counting on across pieces), and across the ring buffer's end.
TEST_F(BpdFileTest, ReadRecordsHandsOnTheBytesMapRangeHolds)
{
    const cardgen::Moment start{2012, 12, 31, 23, 50, 0};
    cardgen::SplitDetailWriter writer;
    // Session 4's 900 records start 300 before the end of part 0, so 600 run into the omitted part
    // 1 as fillers. Session 5's 400 start 100 before the ring's end, so 300 wrap to the start.
    writer.put(kPart - 300 * 256, cardgen::sessionRecords(4, start, 900))
        .put(kSplitSize - 100 * 256, cardgen::sessionRecords(5, start, 400))
        .omitPart(1);
    writer.write(base().toStdString());

    struct Range
    {
        const char* what;
        int64_t first;
        int64_t end;
        uint64_t records;
    };
    const Range ranges[] = {
        {"into a missing part", static_cast<int64_t>(kPart - 300 * 256), static_cast<int64_t>(kPart + 600 * 256), 900},
        {"across the end", static_cast<int64_t>(kSplitSize - 100 * 256), 300 * 256, 400},
    };
    for (const Range& range : ranges) {
        // A fresh reader for each way of reading, so that neither sees what the other mapped.
        CVelkBpdFile streamed;
        ASSERT_TRUE(streamed.Open(base(), CVelkBpdFile::kSplitParts));
        std::vector<uint8_t> pieces;
        bool wholeRecords = true;
        ASSERT_TRUE(streamed.ReadRecords(range.first, range.end, [&](std::span<const uint8_t> piece) {
            // Every piece must be whole records, and the pieces are joined in the order given.
            wholeRecords = wholeRecords && piece.size() % 256 == 0;
            pieces.insert(pieces.end(), piece.begin(), piece.end());
        })) << range.what;
        EXPECT_TRUE(wholeRecords) << range.what;

        CVelkBpdFile mapped;
        ASSERT_TRUE(mapped.Open(base(), CVelkBpdFile::kSplitParts));
        ASSERT_TRUE(mapped.MapRange(range.first, range.end)) << range.what;
        // The mapped bytes of the same range are the reference that the streamed bytes must match
        // byte for byte.
        const uint8_t* held = mapped.PointerAt(range.first, range.records * 256);
        ASSERT_NE(held, nullptr) << range.what;
        ASSERT_EQ(pieces.size(), range.records * 256) << range.what;
        EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), held)) << range.what;
    }
    CVelkBpdFile detail;
    ASSERT_TRUE(detail.Open(base(), CVelkBpdFile::kSplitParts));
    // A range longer than one day is refused by ReadRecords, as it is by MapRange.
    EXPECT_FALSE(detail.ReadRecords(0, (24 * 3600 + 1) * 256, [](std::span<const uint8_t>) {}));
}

}  // namespace
