/*
 * Writes a detail file of one record per second and an index file holding one session of id 7 into
 * a temporary directory. It then runs ComputeSessionStatistics on that session and reads back the
 * 20-byte statistics cache at offset 384 of its index record. Write opens both readers, so it must
 * run before any Session call, and cases that write again close the readers first. The tests check
 * which records count, the figures and their byte layout, which halves the mark lets through, an
 * untouched cache when there is nothing to compute, and sessions past 65535 records.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/cardfiles/VelkBpdFile.h"
#include "app/data/cardfiles/VelkIdxFile.h"
#include "tests/support/cardgen_detail.h"
#include "tests/support/cardgen_index.h"

using VelkFile::CVelkBpdFile;
using VelkFile::CVelkIdxFile;

namespace {

// kRecord is the size of one detail record: the filler loop seeks to index × 256, and the range
// cases give their ends as multiples of it.
constexpr uint16_t kId = 7;
constexpr uint32_t kRecord = 256;
const cardgen::Moment kStart{2012, 3, 1, 22, 0, 0};

// These defaults fill every field a case leaves out, so a record built with {} has a valid SpO2 of
// 96 and a pulse of 60.
struct Sample
{
    uint16_t respRate = 12;
    uint16_t phase = 0;
    uint16_t tidalVolume = 500;
    uint16_t minuteVent = 60;
    uint8_t spo2 = 96;
    uint8_t pulse = 60;
};

cardgen::DetailRecord Record(uint16_t id, int second, const Sample& s)
{
    cardgen::DetailRecord record;
    record.sessionId = id;
    record.time = kStart.plusSeconds(second);
    // The high bytes of the SpO2 and pulse words are not part of the values.
    record.channel16(198, s.tidalVolume)
        .channel16(200, s.phase)
        .channel16(202, s.minuteVent)
        .channel16(204, static_cast<uint16_t>(0x0100 | s.spo2))
        .channel16(206, static_cast<uint16_t>(0x0100 | s.pulse))
        .channel16(208, s.respRate);
    return record;
}

// Cache index k holds index-record byte 384 + k, which is why the tests read cache[385 - 384] and
// the like.
std::array<uint8_t, 20> Cache(const VelkData::_IndexItem& session)
{
    std::array<uint8_t, 20> cache{};
    std::copy_n(session.bytes().begin() + 384, 20, cache.begin());
    return cache;
}

class SessionStatisticsTest : public testing::Test
{
protected:
    // Writes the detail records to card.BPD and one index session of id 7 over [first, end) (the whole file
    // unless given), and opens both readers.
    void Write(const cardgen::DetailFileWriter& detail, int64_t first = 0, int64_t end = -1, uint8_t mark = 0xFF,
               std::vector<uint8_t> fillerRecords = {})
    {
        detail.write(m_dir.filePath("card").toStdString());
        const std::string detailPath = m_dir.filePath("card.BPD").toStdString();
        // Writing 0xFF 0xFF over the first two bytes of a record makes it a filler, and the first
        // test expects it to be left out of every figure.
        for (uint8_t index : fillerRecords) {
            std::fstream file(detailPath, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(index * kRecord);
            file.write("\xFF\xFF", 2);
        }
        cardgen::IndexSession session{.id = kId, .start = kStart};
        session.first = static_cast<uint32_t>(first);
        // A negative end means the whole file, so the session covers every written record.
        session.end = static_cast<uint32_t>(end < 0 ? static_cast<int64_t>(detail.size()) : end);
        session.statisticsMark = mark;
        cardgen::IndexWriter().add(session).write(m_dir.filePath("card.idx").toStdString());
        // A failed ASSERT here returns only from Write, and the calling test keeps running.
        ASSERT_TRUE(m_index.Open(m_dir.filePath("card.idx"), 0));
        ASSERT_EQ(m_index.Sessions().size(), 1u);
        ASSERT_TRUE(m_detail.Open(m_dir.filePath("card"), CVelkBpdFile::kSingleFile));
    }

    // Fetches the session afresh on each call, so cache reads after ComputeSessionStatistics see
    // what it stored.
    VelkData::_IndexItem Session() const { return m_index.Sessions().front(); }

    QTemporaryDir m_dir;
    CVelkIdxFile m_index;
    CVelkBpdFile m_detail;
};


TEST_F(SessionStatisticsTest, CacheHoldsTheFiguresOfTheSessionsOwnRecords)
{
    cardgen::DetailFileWriter detail;
    detail.add(Record(kId, 0, {.respRate = 10, .phase = 0x12, .tidalVolume = 500, .minuteVent = 60, .spo2 = 96, .pulse = 60}))
        .add(Record(kId, 1, {.respRate = 20, .phase = 0x11, .tidalVolume = 700, .minuteVent = 80, .spo2 = 94, .pulse = 70}))
        .add(Record(8, 2, {.respRate = 200, .phase = 0x12, .tidalVolume = 9999, .minuteVent = 999, .spo2 = 50, .pulse = 200}))
        .add(Record(kId, 3, {.respRate = 250, .phase = 0x12, .tidalVolume = 9999, .minuteVent = 999, .spo2 = 50, .pulse = 200}))
        .add(Record(kId, 4, {.respRate = 30, .phase = 0x08, .tidalVolume = 600, .minuteVent = 100, .spo2 = 0, .pulse = 255}))
        .add(Record(kId, 5, {.respRate = 4, .phase = 0x04, .tidalVolume = 200, .minuteVent = 40, .spo2 = 98, .pulse = 80}))
        .add(Record(kId, 6, {.respRate = 6, .phase = 0x04, .tidalVolume = 0, .minuteVent = 0, .spo2 = 97, .pulse = 0}))
        .add(Record(kId, 7, {.respRate = 14, .phase = 0x13, .tidalVolume = 300, .minuteVent = 20, .spo2 = 95, .pulse = 90}));
    Write(detail, 0, -1, 0xFF, {3});  // record 3 is a filler

    ASSERT_TRUE(VelkData::ComputeSessionStatistics(m_detail, Session()));
    // Six records count: respiratory rate 30 highest, 84 / 6 mean; inspiration 1 hit of 2 values, expiration
    // 1 of 3; tidal volume 700 highest, 2300 / 6; minute ventilation 100, 300 / 6; SpO2 of five valid samples
    // 94 lowest, 480 / 5 mean; pulse of four values 300 / 4; no whole minute of oximetry.
    const std::array<uint8_t, 20> expected = {0xC3, 30, 14, 94, 96, 75, 50, 33, 700 & 0xFF, 700 >> 8,
                                              383 & 0xFF, 383 >> 8, 100, 0, 50, 0, 0, 0, 0, 0};
    // Cache layout: byte 0 is the mark. Bytes 1-2 hold the highest and mean respiratory rate, 3-5
    // the lowest SpO2, mean SpO2 and mean pulse, and 6-7 the inspiration and expiration percent.
    // Bytes 8-11 hold the highest and mean tidal volume, 12-15 the highest and mean minute
    // ventilation, 16-17 the desaturation index and 18-19 the minutes of oximetry. Wide values are
    // stored low byte first. The mark starts at 0xFF and ends at 0xC3.
    EXPECT_EQ(Cache(Session()), expected);
    EXPECT_TRUE(VelkData::SessionStatisticsComplete(Session()));
}

TEST_F(SessionStatisticsTest, DesaturationIndexOverAnHourOfOximetry)
{
    const std::vector<uint8_t> dip = {92, 91, 90, 90, 95, 96, 96, 96, 96, 96, 96, 96};
    // 3600 samples at one per second make 60 minutes. Six dips start at samples 100, 600 and so on
    // up to 2600, and each recovers to 96 well before the next.
    std::vector<uint8_t> spo2(3600, 96);
    for (size_t d = 0; d < 6; ++d)
        std::copy(dip.begin(), dip.end(), spo2.begin() + 100 + d * 500);
    cardgen::DetailFileWriter detail;
    for (size_t i = 0; i < spo2.size(); ++i)
        detail.add(Record(kId, static_cast<int>(i), {.spo2 = spo2[i]}));
    Write(detail);

    ASSERT_TRUE(VelkData::ComputeSessionStatistics(m_detail, Session()));
    const auto cache = Cache(Session());
    // 3600 / 60 = 60 minutes.
    EXPECT_EQ(cache[402 - 384] | cache[403 - 384] << 8, 60);  // minutes of oximetry
    // Six desaturations in one hour is 6.0 an hour, stored in tenths as 60.
    EXPECT_EQ(cache[400 - 384] | cache[401 - 384] << 8, 60);  // 6.0 desaturations an hour
    EXPECT_EQ(cache[387 - 384], 90);
    // Each dip lowers the sum by 4 + 5 + 6 + 6 + 1 = 22, so the mean is (345600 − 132) / 3600 =
    // 95.96, kept as 95.
    EXPECT_EQ(cache[388 - 384], 95);
}

TEST_F(SessionStatisticsTest, HalvesAlreadyThereAreKept)
{
    struct Case
    {
        uint8_t mark;
        bool ventilationComputed;
        bool oximetryComputed;
    };
    // A mark containing 0x42 keeps the ventilation half, and one containing 0x81 keeps the
    // oximetry half. A mark of 0x00 computes both halves and 0xC3 neither. After the call the mark
    // is the old one with 0xC3 added, and a kept half leaves its bytes at 0 here. The first test's
    // 0xFF counts as nothing computed and ends as exactly 0xC3.
    const Case cases[] = {{0x42, false, true}, {0x81, true, false}, {0x00, true, true}, {0xC3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        // The readers are closed before each rewrite because Write opens them again on the same
        // files.
        m_index.Close();
        m_detail.Close();
        cardgen::DetailFileWriter detail;
        detail.add(Record(kId, 0, {.respRate = 16, .spo2 = 93, .pulse = 66}));
        Write(detail, 0, -1, c.mark);

        ASSERT_TRUE(VelkData::ComputeSessionStatistics(m_detail, Session()));
        const auto cache = Cache(Session());
        EXPECT_EQ(cache[0], c.mark | 0xC3);
        EXPECT_EQ(cache[385 - 384], c.ventilationComputed ? 16 : 0);
        EXPECT_EQ(cache[388 - 384], c.oximetryComputed ? 93 : 0);
        EXPECT_EQ(cache[389 - 384], c.oximetryComputed ? 66 : 0);
    }
}

TEST_F(SessionStatisticsTest, NothingToComputeLeavesTheCacheAsItWas)
{
    struct Case
    {
        const char* name;
        uint16_t recordId;
        int64_t first;
        int64_t end;
        bool closeDetail;
    };
    // Each case leaves no record to read: another session's id, an end past the four written
    // records, a first equal to the end, or no open detail file. In every case the call returns
    // false, and the cache and completeness stay as written.
    const Case cases[] = {
        {"records of another session only", 8, 0, 4 * kRecord, false},
        {"a range past the end of the file", kId, 0, 5 * kRecord, false},
        {"an empty range", kId, kRecord, kRecord, false},
        {"no detail file open", kId, 0, 4 * kRecord, true},
    };
    for (const Case& c : cases) {
        m_index.Close();
        m_detail.Close();
        cardgen::DetailFileWriter detail;
        for (int i = 0; i < 4; ++i)
            detail.add(Record(c.recordId, i, {}));
        Write(detail, c.first, c.end);
        if (c.closeDetail)
            m_detail.Close();
        const auto before = Cache(Session());
        EXPECT_FALSE(VelkData::ComputeSessionStatistics(m_detail, Session())) << c.name;
        EXPECT_EQ(Cache(Session()), before) << c.name;
        EXPECT_FALSE(VelkData::SessionStatisticsComplete(Session())) << c.name;
    }
}

TEST_F(SessionStatisticsTest, SessionLongerThanEighteenHoursDoesNotWrap)
{
    // 70000 records at one per second run past 19 hours and past 65535 records.
    constexpr int kRecords = 70000;
    cardgen::DetailFileWriter detail;
    for (int i = 0; i < kRecords; ++i)
        detail.add(Record(kId, i, {.respRate = static_cast<uint16_t>(i == 5 ? 300 : 12), .spo2 = static_cast<uint8_t>(i == 69000 ? 88 : 95)}));
    Write(detail);

    ASSERT_TRUE(VelkData::ComputeSessionStatistics(m_detail, Session()));
    const auto cache = Cache(Session());
    // The single 300 is clamped to 255 in its one-byte field, while the mean (69999 × 12 + 300) /
    // 70000 stays 12.
    EXPECT_EQ(cache[385 - 384], 255);  // the highest respiratory rate, clamped
    EXPECT_EQ(cache[386 - 384], 12);
    EXPECT_EQ(cache[387 - 384], 88);
    // The 88 at record 69000 lies beyond 65535 and still sets the lowest SpO2. The mean (69999 ×
    // 95 + 88) / 70000 is just under 95 and is kept as 94.
    EXPECT_EQ(cache[388 - 384], 94);
    // 70000 / 60 = 1166 whole minutes.
    EXPECT_EQ(cache[402 - 384] | cache[403 - 384] << 8, kRecords / 60);
}

}  // namespace
