/*
 * Checks that session statistics computed from the detail file are cached in the index file and
 * used again when the detail file is gone. NightWithDetail builds one 480-minute day, plus a
 * detail file of one-second records for session kId carrying three channels. It adds an index
 * entry whose end grows by 256 per record.
 */
#include "tests/app/data/source/CardSourceFixture.h"

#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/model/TherapyDays.h"

namespace sourcetest {
namespace {

constexpr uint16_t kId = 7;
// The cache lies 384 bytes into the session record, as bytes()[384] and bytes()[388] below also
// show.
constexpr size_t kCacheInFile = 2048 + 384;  // the first session record's cache

cardgen::CardSet NightWithDetail(size_t records)
{
    cardgen::CardSet set;
    set.user.day(cardgen::marchDay(1, 480));
    cardgen::DetailFileWriter detail;
    for (size_t i = 0; i < records; ++i) {
        cardgen::DetailRecord record;
        record.sessionId = kId;
        record.time = cardgen::Moment{2012, 3, 1, 22, 0, 0}.plusSeconds(static_cast<int64_t>(i));
        record.channel16(204, 93).channel8(206, 64).channel16(208, 15);
        detail.add(record);
    }
    set.detail = detail;
    set.index.emplace();
    set.index->add({.id = kId, .start = {2012, 3, 1, 22, 0, 0}, .first = 0, .end = static_cast<uint32_t>(records * 256)});
    return set;
}

TEST_F(CardSourceTest, SessionStatisticsAreKeptInTheIndexFileAndUsedAgain)
{
    ASSERT_TRUE(Open(NightWithDetail(120)));
    const auto session = m_source->CardSet().SessionOfDay(VelkData::MakePackedDate(2012, 3, 1));
    ASSERT_TRUE(session);
    EXPECT_FALSE(VelkData::SessionStatisticsComplete(*session));
    // The statistics are incomplete until SessionStatisticsAvailable computes them from the detail
    // records.
    EXPECT_TRUE(m_source->CardSet().SessionStatisticsAvailable(*session));
    EXPECT_TRUE(VelkData::SessionStatisticsComplete(*session));
    m_source.reset();

    const std::vector<uint8_t> index = ReadFileBytes(Folder() / "card.idx");
    EXPECT_EQ(index[kCacheInFile], 0xC3);
    EXPECT_EQ(index[kCacheInFile + 1], 15);  // highest respiratory rate
    EXPECT_EQ(index[kCacheInFile + 4], 93);  // mean SpO2
    EXPECT_EQ(index[kCacheInFile + 5], 64);  // mean pulse
    // The 120 records are one second apart, which makes 2 minutes of oximetry.
    EXPECT_EQ(index[kCacheInFile + 18], 2);  // minutes of oximetry

    // Without the detail file the statistics come from the cache alone.
    std::filesystem::remove(Folder() / "card.BPD");
    ASSERT_TRUE(Reopen());
    const auto cached = m_source->CardSet().SessionOfDay(VelkData::MakePackedDate(2012, 3, 1));
    ASSERT_TRUE(cached);
    // With no detail file, ComputeSessionStats fails, but the cached values still make statistics
    // available. Byte 388 holds the mean SpO2 of 93.
    EXPECT_FALSE(m_source->CardSet().ComputeSessionStats(*cached));
    EXPECT_TRUE(m_source->CardSet().SessionStatisticsAvailable(*cached));
    EXPECT_EQ(cached->bytes()[388], 93);
}

TEST_F(CardSourceTest, NoStatisticsWithoutCacheOrDetail)
{
    cardgen::CardSet set = NightWithDetail(60);
    set.detail.reset();
    ASSERT_TRUE(Open(set));
    const auto session = m_source->CardSet().SessionOfDay(VelkData::MakePackedDate(2012, 3, 1));
    ASSERT_TRUE(session);
    EXPECT_FALSE(m_source->CardSet().SessionStatisticsAvailable(*session));
    // With neither a cache nor detail, the cache's first byte stays 0xFF.
    EXPECT_EQ(session->bytes()[384], 0xFF);
}

}  // namespace
}  // namespace sourcetest
