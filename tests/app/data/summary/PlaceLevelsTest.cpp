// Short level entries laid over the pressure items: pauses move the position, therapy takes the levels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/data/model/RunningDayLevels.h"
#include "app/data/model/RunningDaySummary.h"
#include "platform/bytes/ByteFields.h"

namespace {

using VelkFile::LevelKind;
using VelkFile::LevelPair;

// One placed item as read back: start from bytes 0-1 low byte first, value from byte 2, minutes
// from byte 3.
struct Item
{
    int start;
    int value;
    int minutes;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out)
{
    *out << "(" << item.start << ", " << item.value << ", " << item.minutes << ")";
}

struct PlaceCase
{
    std::string name;
    std::vector<uint8_t> pressure;  // (step, minutes) items
    std::vector<LevelPair> pairs;
    LevelKind kind;
    std::vector<Item> expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class PlaceCases : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(PlaceCases, Items)
{
    const PlaceCase& c = GetParam();
    std::vector<Item> items;
    // PlaceLevels returns 4-byte items. The start needs two bytes, as the case starting at 500
    // shows.
    for (const auto& item : VelkFile::PlaceLevels(c.pairs, c.pressure, c.kind))
        items.push_back({item[0] | item[1] << 8, item[2], item[3]});
    EXPECT_EQ(items, c.expected);
}

// Pauses (step 0) move the position without taking level minutes, and therapy steps take them. In
// PairCutAcrossPause, the 30-minute pause puts the pair's start at 30 and the 60 therapy minutes
// take 60 of its 100. The 10-minute pause then moves on to 100, where the remaining 40 follow.
// Leak values above 100 are placed as 100, a snore value above 100 stops placing, and pairs are
// cut when therapy runs out (15 + 5 in NoTherapyLeft).
INSTANTIATE_TEST_SUITE_P(
    RunningDay, PlaceCases,
    testing::Values(
        PlaceCase{"PairCutAcrossPause", {0, 30, 8, 60, 0, 10, 8, 60}, {{40, 100}}, LevelKind::Leak,
                  {{30, 40, 60}, {100, 40, 40}}},
        PlaceCase{"SeveralPairsInOneRun", {8, 90}, {{10, 20}, {11, 30}, {12, 50}}, LevelKind::Snore,
                  {{0, 10, 20}, {20, 11, 30}, {50, 12, 40}}},
        // Therapy items 200 + 100 would make a run of 300: the run ends after 200 minutes.
        PlaceCase{"RunsOfAtMost254", {8, 200, 9, 100, 9, 50}, {{5, 250}}, LevelKind::Snore,
                  {{0, 5, 200}, {200, 5, 50}}},
        PlaceCase{"LeakLimitedTo100", {8, 60}, {{150, 30}, {100, 30}}, LevelKind::Leak,
                  {{0, 100, 30}, {30, 100, 30}}},
        PlaceCase{"SnoreAbove100EndsPlacing", {8, 60}, {{20, 10}, {101, 10}, {30, 10}}, LevelKind::Snore,
                  {{0, 20, 10}}},
        PlaceCase{"NoTherapyLeft", {0, 30, 8, 20}, {{10, 15}, {11, 15}}, LevelKind::Leak, {{30, 10, 15}, {45, 11, 5}}},
        PlaceCase{"StartAboveOneByte", {0, 250, 0, 250, 8, 60}, {{7, 60}}, LevelKind::Leak, {{500, 7, 60}}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Through the summary: in an older format the short level entries become placed items, leak before snore.
TEST(RunningDayPlacing, ShortLevelEntriesPlacedInSummary)
{
    // The date is packed as (24 << 9) | (3 << 5) | 15, the same packing kDate uses in the running
    // day summary tests.
    const uint16_t date = (24 << 9) | (3 << 5) | 15;
    // Byte 4 is 0xFF, which the summary needs before it builds anything.
    const std::vector<uint8_t> header{0, uint8_t(date), uint8_t(date >> 8), 0, 0xFF, 0, 0, 0,
                                      0, 0, 0, 0,       0,                   0, 0,    0};
    // Fixed encoding, 2-byte levels: (0, 30) (5: 40, 100) (8, 60) (4: 20, 50) (0, 10) (8, 60) end.
    const std::vector<uint8_t> stream{1, 0, 30, 5, 40, 100, 1, 8, 60, 4, 20, 50, 1, 0, 10, 1, 8, 60, 0xFF};
    VelkFile::RunningDaySource source;
    source.header = header;
    source.tagAfterHeader = 0xD2;
    source.eventStream = stream;
    source.formatVersion = 0x10000001;
    VelkFile::RunningDay day;
    ASSERT_TRUE(VelkFile::SummariseRunningDay(source, day));
    auto items = [&](uint8_t tag) {
        for (const auto& block : day.blocks)
            if (!block.empty() && block[0] == tag)
                return std::vector<uint8_t>(block.begin() + 1, block.end());
        return std::vector<uint8_t>{};
    };
    // The type-5 pair (40, 100) lands in block 0x86 and the type-4 pair (20, 50) in 0x82. Both are
    // placed over the same pressure items from position 0. For the leak pair, the 30-minute pause
    // comes first, then 60 therapy minutes, and the 10-minute pause moves the remaining 40 to
    // start 100. The first 4 bytes after the tag are the item count.
    EXPECT_EQ(items(0x86), (std::vector<uint8_t>{2, 0, 0, 0, 30, 0, 40, 60, 100, 0, 40, 40}));
    EXPECT_EQ(items(0x82), (std::vector<uint8_t>{1, 0, 0, 0, 30, 0, 20, 50}));
    // Minutes of use count only the two 60-minute therapy items; the 40 minutes of pause are left
    // out.
    EXPECT_EQ(platform::ByteReader(day.record).le16(10), 120);
}

}  // namespace
