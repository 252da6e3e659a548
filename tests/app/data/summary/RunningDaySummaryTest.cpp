// The running day's record and blocks built from day headers and event streams written here byte by byte,
// in both encodings of the stream.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/data/model/RunningDaySummary.h"
#include "platform/bytes/ByteFields.h"

namespace {

using VelkFile::RunningDay;
using VelkFile::RunningDaySource;

// Fixed: each entry is its type byte followed by a payload whose size the type decides.
// LengthPrefixed: type, one length byte, then the payload, as Stream writes them.
enum class Encoding { Fixed, LengthPrefixed };

constexpr uint16_t kDate = (24 << 9) | (3 << 5) | 15;  // 2024-03-15

struct Entry
{
    uint8_t type;
    std::vector<uint8_t> payload;
};

// The closing 0xFF is left off when a test cuts the stream itself.
std::vector<uint8_t> Stream(Encoding encoding, const std::vector<Entry>& entries, bool terminate = true)
{
    std::vector<uint8_t> bytes;
    for (const Entry& entry : entries) {
        bytes.push_back(entry.type);
        if (encoding == Encoding::LengthPrefixed)
            bytes.push_back(static_cast<uint8_t>(entry.payload.size()));
        bytes.insert(bytes.end(), entry.payload.begin(), entry.payload.end());
    }
    if (terminate)
        bytes.push_back(0xFF);
    return bytes;
}

Entry Pressure(uint8_t step, uint8_t minutes) { return {1, {step, minutes}}; }
Entry Count(uint16_t count) { return {16, {uint8_t(count >> 8), uint8_t(count)}}; }  // high byte first
// Level entries take the 4-byte form: the start low byte first, then value and minutes.
Entry Level(uint8_t type, uint16_t start, uint8_t value, uint8_t minutes)
{
    return {type, {uint8_t(start), uint8_t(start >> 8), value, minutes}};
}
// Byte 3 of the oximetry payload is always zero here; the desaturation index and minutes are low
// byte first.
Entry Oximetry(uint8_t lowest, uint8_t mean, uint8_t pulse, uint16_t desaturation, uint16_t minutes)
{
    return {17, {lowest, mean, pulse, 0, uint8_t(desaturation), uint8_t(desaturation >> 8), uint8_t(minutes),
                 uint8_t(minutes >> 8)}};
}
// The payload is twelve bytes: four one-byte rates, then four 16-bit values low byte first. In the
// fixed encoding the entry takes 13 bytes with its type.
Entry Ventilation(uint8_t highestRate, uint8_t rate, uint8_t iRate, uint8_t eRate, uint16_t highestTidal,
                  uint16_t highestMinuteVent, uint16_t meanMinuteVent, uint16_t minutes)
{
    return {18, {highestRate, rate, iRate, eRate, uint8_t(highestTidal), uint8_t(highestTidal >> 8),
                 uint8_t(highestMinuteVent), uint8_t(highestMinuteVent >> 8), uint8_t(meanMinuteVent),
                 uint8_t(meanMinuteVent >> 8), uint8_t(minutes), uint8_t(minutes >> 8)}};
}

// Entries without a use that fill exactly `bytes` bytes of a stream.
std::vector<Entry> Filler(Encoding encoding, size_t bytes)
{
    std::vector<Entry> entries;
    // Each type-6 entry with 253 payload bytes takes 255 with its type and length. The loop stops
    // at 257 or below so the last payload, bytes − 2, fits the length byte. For 7674, thirty full
    // entries bring it down to 24, and a last entry takes 22 payload bytes.
    if (encoding == Encoding::LengthPrefixed) {
        for (; bytes > 257; bytes -= 255)
            entries.push_back({6, std::vector<uint8_t>(253)});
        entries.push_back({6, std::vector<uint8_t>(bytes - 2)});
        return entries;
    }
    // Unused entries take 3 bytes; a ventilation entry without minutes takes 13 and changes nothing.
    for (; bytes % 3 != 0; bytes -= 13)
        entries.push_back(Ventilation(0, 0, 0, 0, 0, 0, 0, 0));
    for (; bytes > 0; bytes -= 3)
        entries.push_back({6, {0, 0}});
    return entries;
}

// A day header for kDate whose fields are all recognisable, with byte 4 = 0xFF so that a summary is built.
std::vector<uint8_t> DayHeader()
{
    return {0x40, uint8_t(kDate), uint8_t(kDate >> 8), 0x33, 0xFF, 0x35, 0x36, 0x37, 0x38,
            0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
}

struct Built
{
    bool ok = false;
    RunningDay day;

    // Width 1 reads a byte; any other width reads a 16-bit value, low byte first.
    uint32_t field(size_t offset, size_t width) const
    {
        platform::ByteReader record(day.record);
        return width == 1 ? *record.u8(offset) : *record.le16(offset);
    }
    // Blocks are found by their first byte. count and items dereference the result, so the block
    // must exist.
    const std::vector<uint8_t>* block(uint8_t tag) const
    {
        for (const auto& bytes : day.blocks)
            if (!bytes.empty() && bytes[0] == tag)
                return &bytes;
        return nullptr;
    }
    // A block holds its tag, then a 32-bit item count at byte 1, then the items from byte 5.
    uint32_t count(uint8_t tag) const { return *platform::ByteReader(*block(tag)).le32(1); }
    std::vector<uint8_t> items(uint8_t tag, size_t itemSize) const
    {
        const auto& bytes = *block(tag);
        return {bytes.begin() + 5, bytes.begin() + 5 + count(tag) * itemSize};
    }
    // The record's block list starts at byte 64 and has eight 5-byte entries, each with the tag
    // first.
    std::vector<uint8_t> listTags() const
    {
        std::vector<uint8_t> tags;
        for (size_t i = 0; i < 8; ++i)
            tags.push_back(day.record[64 + i * 5]);
        return tags;
    }
};

// Fixed encoding: an older format whose level entries have the 4-byte form (version low byte 2, flag 1).
// Length-prefixed: a newer format (flags 1, 2 and 4).
RunningDaySource Source(Encoding encoding, const std::vector<uint8_t>& header, const std::vector<uint8_t>& stream)
{
    RunningDaySource source;
    source.header = header;
    source.tagAfterHeader = 0xD2;
    source.eventStream = stream;
    source.formatVersion = encoding == Encoding::Fixed ? 0x10000002u : 0x15000200u;
    source.formatFlags = encoding == Encoding::Fixed ? 1u : 7u;
    return source;
}

Built Summarise(const RunningDaySource& source)
{
    Built built;
    built.ok = VelkFile::SummariseRunningDay(source, built.day);
    return built;
}

struct RecordField
{
    size_t offset;
    size_t width;
    uint32_t value;
};

struct BlockCount
{
    uint8_t tag;
    uint32_t items;
};

struct StreamCase
{
    std::string name;
    std::vector<Encoding> encodings;
    std::vector<Entry> entries;
    std::vector<RecordField> fields;
    std::vector<BlockCount> counts;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// Cases listed with kBoth must give the same fields and counts in both encodings. Types 8, 9, 4
// and 5 go to blocks 0x83, 0x84, 0x82 and 0x86. A type-7 or unknown entry ends a fixed stream
// where it stands, while the length-prefixed encoding counts type 7 in 0x87 and skips unknown or
// short entries by their length, so header values such as 0x3B at byte 14 are kept.
const std::vector<Encoding> kBoth{Encoding::Fixed, Encoding::LengthPrefixed};

class StreamCases : public testing::TestWithParam<StreamCase>
{
};

TEST_P(StreamCases, RecordAndBlocks)
{
    const StreamCase& c = GetParam();
    const auto header = DayHeader();
    // Each case runs under every listed encoding with the same header and a terminated stream.
    for (Encoding encoding : c.encodings) {
        SCOPED_TRACE(encoding == Encoding::Fixed ? "fixed" : "length-prefixed");
        const auto stream = Stream(encoding, c.entries);
        const Built built = Summarise(Source(encoding, header, stream));
        ASSERT_TRUE(built.ok);
        for (const RecordField& f : c.fields)
            EXPECT_EQ(built.field(f.offset, f.width), f.value) << "record byte " << f.offset;
        for (const BlockCount& b : c.counts)
            EXPECT_EQ(built.count(b.tag), b.items) << "block " << std::hex << int(b.tag);
    }
}

// Record offsets: 6 mean pressure, 7 95th percentile, 10 minutes of use, 12 pulse, 14 lowest SpO2, 15 mean SpO2,
// 16 desaturation index, 18 type-16 rate, 26 oximetry minutes, 32-43 ventilation.
INSTANTIATE_TEST_SUITE_P(
    RunningDay, StreamCases,
    testing::Values(
        StreamCase{"OneStep", kBoth, {Pressure(20, 200), Pressure(20, 100)},
                   {{10, 2, 300}, {6, 1, 20}, {7, 1, 20}}, {{0x81, 2}}},
        StreamCase{"TwoSteps", kBoth, {Pressure(10, 30), Pressure(20, 70)},
                   {{10, 2, 100}, {6, 1, 17}, {7, 1, 20}}, {{0x81, 2}}},
        StreamCase{"PauseNotCountedStepAbove50KeptInBlockOnly", kBoth,
                   {Pressure(0, 40), Pressure(51, 40), Pressure(12, 60)},
                   {{10, 2, 60}, {6, 1, 12}, {7, 1, 12}}, {{0x81, 3}}},
        StreamCase{"CountsHighByteFirst", kBoth, {Pressure(20, 120), Count(5), Count(0x0103)},
                   {{18, 2, (264 * 60 + 60) / 120}}, {}},
        StreamCase{"Events", kBoth,
                   {{8, {1, 2, 3}}, {9, {4, 5, 6}}, {9, {7, 8, 9}}, Level(4, 10, 30, 5), Level(5, 20, 40, 6)},
                   {}, {{0x83, 1}, {0x84, 2}, {0x82, 1}, {0x86, 1}, {0x87, 0}}},
        StreamCase{"CentralApneaEndsFixedStream", {Encoding::Fixed}, {Pressure(20, 60), {7, {1, 2, 3}}, Pressure(20, 60)},
                   {{10, 2, 60}}, {{0x87, 0}, {0x81, 1}}},
        StreamCase{"CentralApneaInLengthPrefixedStream", {Encoding::LengthPrefixed},
                   {Pressure(20, 60), {7, {1, 2, 3}}, Pressure(20, 60)}, {{10, 2, 120}}, {{0x87, 1}, {0x81, 2}}},
        StreamCase{"UnknownTypeEndsFixedStream", {Encoding::Fixed}, {Pressure(20, 60), {12, {}}, Pressure(20, 60)},
                   {{10, 2, 60}}, {}},
        StreamCase{"UnknownTypeSkippedByLength", {Encoding::LengthPrefixed},
                   {Pressure(20, 60), {12, {1, 2, 3, 4, 5}}, {6, {9, 9}}, Pressure(20, 60)}, {{10, 2, 120}}, {}},
        StreamCase{"ShortEntrySkipped", {Encoding::LengthPrefixed},
                   {{17, {80, 95}}, {1, {20}}, {18, {1, 2, 3}}, Pressure(20, 60)},
                   {{10, 2, 60}, {26, 2, 0}, {14, 1, 0x3B}, {32, 1, 0xFF}}, {{0x81, 1}}},
        StreamCase{"Oximetry", kBoth, {Oximetry(85, 95, 60, 30, 100), Oximetry(80, 90, 70, 51, 300)},
                   {{26, 2, 400}, {14, 1, 80}, {15, 1, (200 + 95 * 100 + 90 * 300) / 400},
                    {12, 1, (200 + 60 * 100 + 70 * 300) / 400}, {16, 2, (200 + 30 * 100 + 51 * 300) / 400}},
                   {}},
        StreamCase{"OximetryWithoutMinutesKeepsHeader", kBoth, {Oximetry(50, 60, 70, 80, 0)},
                   {{26, 2, 0}, {12, 1, 0x39}, {14, 1, 0x3B}, {15, 1, 0x3C}, {16, 2, 0x3D}}, {}},
        // The highest minute ventilation is the largest of the entries' own highest values, whatever their
        // means: here the second entry has the larger mean but the smaller highest value.
        StreamCase{"Ventilation", kBoth,
                   {Ventilation(20, 15, 40, 60, 700, 900, 500, 60), Ventilation(25, 12, 30, 70, 650, 700, 600, 120)},
                   {{32, 1, 25},
                    {33, 1, (90 + 15 * 60 + 12 * 120) / 180},
                    {34, 1, (1170 + 15 * 60 * 40 + 12 * 120 * 30) / 2340},
                    {35, 1, (1170 + 15 * 60 * 60 + 12 * 120 * 70) / 2340},
                    {36, 2, 700},
                    {38, 2, (500 * 60 + 600 * 120) * 100 / 2340},
                    {40, 2, 900},
                    {42, 2, (90 + 500 * 60 + 600 * 120) / 180}},
                   {}},
        // Sums far beyond 32 bits.
        StreamCase{"VentilationLargeValues", kBoth,
                   {Ventilation(255, 200, 40, 60, 65000, 65535, 65000, 60000),
                    Ventilation(255, 200, 40, 60, 65000, 65535, 65000, 60000)},
                   {{42, 2, 65000}, {38, 2, 32500}, {33, 1, 200}, {34, 1, 40}, {35, 1, 60}, {40, 2, 65535}}, {}},
        StreamCase{"VentilationWithoutRateZeroed", kBoth, {Ventilation(20, 0, 40, 60, 700, 900, 500, 60)},
                   {{32, 1, 0}, {33, 1, 0}, {36, 2, 0}, {40, 2, 0}, {42, 2, 0}}, {}},
        StreamCase{"VentilationWithoutMinutesMarksNone", kBoth, {Ventilation(20, 15, 40, 60, 700, 900, 500, 0)},
                   {{32, 1, 0xFF}, {33, 1, 0xFF}, {34, 1, 0xFF}, {35, 1, 0xFF}, {36, 2, 0xFFFF}, {38, 2, 0xFFFF},
                    {40, 2, 0xFFFF}, {42, 2, 0xFFFF}},
                   {}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// An empty stream still builds a record: bytes 26-27 stay 0 and bytes 32-43 hold 0xFF. Byte 63 is
// the 8-bit sum of bytes 0-62, wrapping past 255.
TEST(RunningDaySummary, HeaderFieldsCopiedAndChecksummed)
{
    const auto header = DayHeader();
    const auto stream = Stream(Encoding::Fixed, {});
    const Built built = Summarise(Source(Encoding::Fixed, header, stream));
    ASSERT_TRUE(built.ok);
    const std::vector<uint8_t> expected{64,   0,    uint8_t(kDate), uint8_t(kDate >> 8), 0x41, 0x33, 0,    0,
                                        0x36, 0,    0,    0,    0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0,    0x3E, 0x3F};
    EXPECT_EQ(std::vector<uint8_t>(built.day.record.begin(), built.day.record.begin() + 20), expected);
    EXPECT_EQ(built.field(26, 2), 0u);
    for (size_t offset = 32; offset < 44; ++offset)
        EXPECT_EQ(built.day.record[offset], 0xFF) << offset;
    uint8_t sum = 0;
    for (size_t i = 0; i < 63; ++i)
        sum = uint8_t(sum + built.day.record[i]);
    EXPECT_EQ(built.day.record[63], sum);
}

// Both the tag after the header and header byte 4 gate the build: a tag of 0xD1, or byte 4 changed
// to 0x10, gives false.
TEST(RunningDaySummary, NothingBuiltWithoutMarkOrStream)
{
    auto header = DayHeader();
    const auto stream = Stream(Encoding::Fixed, {Pressure(20, 60)});
    auto source = Source(Encoding::Fixed, header, stream);
    source.tagAfterHeader = 0xD1;
    EXPECT_FALSE(Summarise(source).ok);

    header[4] = 0x10;
    EXPECT_FALSE(Summarise(Source(Encoding::Fixed, header, stream)).ok);
}

// An entry cut by the end of its area is skipped, whether the area ends with the file or at 7680 bytes.
TEST(RunningDaySummary, EntryRunningPastTheAreaSkipped)
{
    const auto header = DayHeader();
    for (Encoding encoding : kBoth) {
        SCOPED_TRACE(encoding == Encoding::Fixed ? "fixed" : "length-prefixed");
        auto cutByFile = Stream(encoding, {Pressure(10, 30), Pressure(20, 70)}, false);
        // pop_back drops the last payload byte of the second pressure entry, so only the first 30
        // minutes are read.
        cutByFile.pop_back();
        EXPECT_EQ(Summarise(Source(encoding, header, cutByFile)).field(10, 2), 30u);

        // A pressure entry that ends at 7678, then one that would end beyond 7680.
        const size_t pressureSize = encoding == Encoding::Fixed ? 3 : 4;
        // Filling 7678 − size bytes makes the first pressure entry end at 7678 and the second
        // cross 7680. The assert below checks that byte count, terminator included.
        auto entries = Filler(encoding, 7678 - pressureSize);
        entries.push_back(Pressure(10, 30));
        entries.push_back(Pressure(20, 70));
        const auto cutByArea = Stream(encoding, entries);
        ASSERT_EQ(cutByArea.size(), 7678 + pressureSize + 1);
        const Built built = Summarise(Source(encoding, header, cutByArea));
        EXPECT_EQ(built.field(10, 2), 30u);
        EXPECT_EQ(built.count(0x81), 1u);
    }
}

TEST(RunningDaySummary, BlockItemsInStreamOrder)
{
    const auto header = DayHeader();
    for (Encoding encoding : kBoth) {
        // The pause at step 0 is kept as an item in block 0x81.
        const auto stream = Stream(encoding, {Pressure(0, 15), Level(4, 300, 12, 7), Pressure(18, 45), {8, {1, 2, 3}},
                                              Level(5, 0x0102, 55, 9), {8, {4, 5, 6}}, Level(4, 310, 14, 8)});
        const Built built = Summarise(Source(encoding, header, stream));
        EXPECT_EQ(built.items(0x81, 2), (std::vector<uint8_t>{0, 15, 18, 45}));
        // Start 300 is 0x012C, written as 44, 1; the type-5 start 0x0102 is written as 2, 1.
        EXPECT_EQ(built.items(0x82, 4), (std::vector<uint8_t>{44, 1, 12, 7, 54, 1, 14, 8}));
        EXPECT_EQ(built.items(0x86, 4), (std::vector<uint8_t>{2, 1, 55, 9}));
        EXPECT_EQ(built.items(0x83, 3), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        // No type-9 entry appears, so block 0x84 exists with a count of 0.
        EXPECT_EQ(built.count(0x84), 0u);
    }
}

TEST(RunningDaySummary, BlockListReferencesBlocksByTag)
{
    const auto header = DayHeader();
    const auto stream = Stream(Encoding::Fixed, {Pressure(10, 30)});
    const Built built = Summarise(Source(Encoding::Fixed, header, stream));
    // This format has six blocks, and the two unused slots are marked 0xFF.
    EXPECT_EQ(built.listTags(), (std::vector<uint8_t>{0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0xFF, 0xFF}));
    platform::ByteReader list(std::span<const uint8_t>(built.day.record).subspan(64));
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t tag = built.day.record[64 + i * 5];
        // The 32-bit value after each tag equals the tag itself.
        EXPECT_EQ(*list.le32(i * 5 + 1), tag);
        ASSERT_NE(built.block(tag), nullptr);
        // The item size is 2 for 0x81, 4 for 0x82 and 0x86, and 3 for the others.
        EXPECT_EQ(built.block(tag)->size(), 5 + built.count(tag) * (tag == 0x81 ? 2u : tag == 0x82 || tag == 0x86 ? 4u : 3u));
    }
}

// The per-day extra record fills block 0x85 when it is the running day's and its items lie inside the file.
TEST(RunningDaySummary, DayExtraBlock)
{
    struct Case
    {
        const char* name;
        uint16_t date;
        uint32_t statedItems;
        size_t presentItems;
        uint32_t flags;
        uint32_t expectedItems;
    };
    const Case cases[] = {
        {"running day's, long items", kDate, 2, 2, 0, 2},
        {"running day's, short items", kDate, 3, 3, 1, 3},
        {"another day's", kDate - 1, 2, 2, 0, 0},
        {"more items than the file holds", kDate, 3, 2, 0, 0},
        {"count far beyond the file", kDate, 0xFFFFFFFF, 2, 0, 0},
    };
    const auto header = DayHeader();
    const auto stream = Stream(Encoding::Fixed, {Pressure(10, 30)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flag 1 selects 24-byte items; otherwise items are 30 bytes.
        const size_t itemSize = (c.flags & 1) ? 24 : 30;
        // The extra record is 0xD3, the date low byte first, four zero bytes and a 32-bit item
        // count, with the items following from byte 11.
        std::vector<uint8_t> extra{0xD3, uint8_t(c.date), uint8_t(c.date >> 8), 0, 0, 0, 0};
        for (int shift = 0; shift < 32; shift += 8)
            extra.push_back(uint8_t(c.statedItems >> shift));
        for (size_t i = 0; i < c.presentItems * itemSize; ++i)
            extra.push_back(uint8_t(i + 1));
        auto source = Source(Encoding::Fixed, header, stream);
        source.formatVersion = 0x10000000;
        source.formatFlags = c.flags;
        source.dayExtra = extra;
        const Built built = Summarise(source);
        ASSERT_TRUE(built.ok);
        // A stated count above what the bytes hold, including 0xFFFFFFFF, or another day's date
        // gives no items at all rather than a partial block.
        EXPECT_EQ(built.count(0x85), c.expectedItems);
        if (c.expectedItems == 0) {
            // Without items, slot 6 of the list stays 0xFF.
            EXPECT_EQ(built.listTags()[6], 0xFF);
            continue;
        }
        EXPECT_EQ(built.listTags()[6], 0x85);
        // Items are copied unchanged from byte 11 of the extra record.
        EXPECT_EQ(built.items(0x85, itemSize),
                  std::vector<uint8_t>(extra.begin() + 11, extra.begin() + 11 + c.expectedItems * itemSize));
    }
}

// Building again into the same holder gives what a fresh build gives, however large the earlier blocks were.
TEST(RunningDaySummary, RebuildReusesHolder)
{
    const auto header = DayHeader();
    std::vector<Entry> many;
    // The 300 pressure entries make a 0x81 block far larger than the small stream's.
    for (int i = 0; i < 300; ++i)
        many.push_back(Pressure(uint8_t(1 + i % 40), 3));
    const auto large = Stream(Encoding::LengthPrefixed, many);
    const auto small = Stream(Encoding::LengthPrefixed, {Pressure(10, 30), {9, {1, 2, 3}}});

    Built reused = Summarise(Source(Encoding::LengthPrefixed, header, large));
    ASSERT_TRUE(VelkFile::SummariseRunningDay(Source(Encoding::LengthPrefixed, header, small), reused.day));
    const Built fresh = Summarise(Source(Encoding::LengthPrefixed, header, small));
    // Equal records and blocks show that a rebuild replaces what the holder held rather than
    // adding to it.
    EXPECT_EQ(reused.day.record, fresh.day.record);
    EXPECT_EQ(reused.day.blocks, fresh.day.blocks);
}

}  // namespace
