// The second family's memory scan over a sector source: which index entries become new days and in what
// order, their lists copied from the day blocks (counts cut down to what a block holds), a failed read failing
// the scan, the newest entry of the settings and usage rings, and the running day's entry and detail count.
#include <gtest/gtest.h>

#include "download/CardImage.h"
#include "download/CardRunningDay.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/devicesim/FamilyBImage.h"

namespace {

using devicesim::FamilyBDay;
using devicesim::FamilyBImage;

// Lists depend on `day`, so each entry's list bytes differ and a day taken from the wrong block
// fails the comparison. Counts are 2 runs, 1 apnea, 2 hypopneas, 1 snore and 2 leaks.
FamilyBDay CardDay(uint32_t entry, int day, uint32_t sequence)
{
    FamilyBDay fixture;
    fixture.entry = entry;
    fixture.day = day;
    fixture.sequence = sequence;
    fixture.runs = {{10, static_cast<uint8_t>(30 + day)}, {0, 5}};
    fixture.apneas = {{1, static_cast<uint8_t>(day), 12}};
    fixture.hypopneas = {{2, 3, 11}, {4, 5, 10}};
    fixture.snore = {{0, 0, 3, 30}};
    fixture.leak = {{5, 0, static_cast<uint8_t>(day), 40}, {45, 0, 9, 1}};
    return fixture;
}

// The five lists as the scan hands them on: tag, count (u32) and items, in block order.
std::vector<uint8_t> ExpectedLists(const FamilyBDay& day)
{
    const std::vector<uint8_t> items = FamilyBImage::listBytes(day);
    const size_t counts[5] = {day.runs.size(), day.apneas.size(), day.hypopneas.size(), day.snore.size(),
                              day.leak.size()};
    const uint8_t tags[5] = {0x81, 0x83, 0x84, 0x82, 0x86};
    const size_t sizes[5] = {2, 3, 3, 4, 4};
    std::vector<uint8_t> lists;
    size_t at = 0;
    for (size_t i = 0; i < 5; ++i) {
        lists.insert(lists.end(), {tags[i], static_cast<uint8_t>(counts[i]), 0, 0, 0});
        lists.insert(lists.end(), items.begin() + static_cast<std::ptrdiff_t>(at),
                     items.begin() + static_cast<std::ptrdiff_t>(at + counts[i] * sizes[i]));
        at += counts[i] * sizes[i];
    }
    return lists;
}

// Fails every read of one sector.
class SectorFailingSource : public ImageSectorSource
{
public:
    SectorFailingSource(std::vector<uint8_t> image, uint32_t badSector)
        : ImageSectorSource(std::move(image)), m_bad(badSector)
    {
    }
    bool ReadSector(uint32_t sector, std::span<uint8_t, tidewire::kImageSectorBytes> out) override
    {
        // The short-circuit keeps the bad sector from reaching the base read at all, so `out` is
        // not filled for it.
        return sector != m_bad && ImageSectorSource::ReadSector(sector, out);
    }

private:
    uint32_t m_bad;
};

TEST(FamilyBScanTest, NewDaysAreTheUsedEntriesAfterTheLastStoredOneInIndexOrder)
{
    const uint16_t lastDate = FamilyBImage::packedDate(2024, 4, 30);
    FamilyBDay empty = CardDay(1, 3, 13);  // all five counts 0
    empty.runs.clear();
    empty.apneas.clear();
    empty.hypopneas.clear();
    empty.snore.clear();
    empty.leak.clear();
    FamilyBDay unused = CardDay(5, 5, 20);
    unused.mark = 0x00;
    FamilyBDay erased = CardDay(6, 6, 21);
    erased.rawDate = 0xFFFF;
    FamilyBDay early = CardDay(7, 30, 22);
    early.month = 4;  // on the file's last day
    // The index has wrapped: the entries at its end were written before those at its start.
    const std::vector<FamilyBDay> days = {CardDay(510, 1, 10), CardDay(511, 1, 11), CardDay(0, 2, 12), empty,
                                          CardDay(2, 4, 9),    unused,             erased,            early};
    FamilyBImage image;
    for (const FamilyBDay& day : days)
        image.addDay(day);
    ImageSectorSource source(image.build());
    tidewire::CCardImage card(source);

    struct Case
    {
        uint32_t lastSequence;
        uint16_t lastDate;
        std::vector<size_t> expected;  // positions in `days`, in the order of the new days
    };
    // Across the cases, a day is taken only when its sequence value is above lastSequence. Entry 7
    // (sequence 22) is dropped whenever lastDate is its own date but is taken with date 0. The
    // unused and erased entries are never taken. Order stays plain index order, entry 0 before
    // 510, even though the sequences wrapped.
    const Case cases[] = {
        {9, lastDate, {2, 3, 0, 1}},         // the same sequence value as the last stored day is not new
        {0, 0, {2, 3, 4, 7, 0, 1}},          // a new file takes every used, dated entry
        {11, lastDate, {2, 3}},
        {13, lastDate, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lastSequence);
        ASSERT_EQ(card.ScanNewDays(test.lastSequence, test.lastDate), static_cast<int>(test.expected.size()));
        ASSERT_EQ(card.NewDays().size(), test.expected.size());
        for (size_t i = 0; i < test.expected.size(); ++i) {
            const FamilyBDay& want = days[test.expected[i]];
            const tidewire::CardDayEntry& got = card.NewDays()[i];
            EXPECT_EQ(got.indexEntry, want.entry);
            const auto entry = FamilyBImage::indexEntry(want);
            const auto index = card.IndexEntry(got.indexEntry);
            EXPECT_TRUE(std::equal(index.begin(), index.end(), entry.begin()));
            const auto lists = card.ListData(got);
            EXPECT_EQ(std::vector<uint8_t>(lists.begin(), lists.end()), ExpectedLists(want));
        }
    }
    // The day with no lists still has its five empty ones.
    card.ScanNewDays(12, lastDate);
    EXPECT_EQ(card.ListData(card.NewDays().at(0)).size(), 25u);
}

TEST(FamilyBScanTest, CountsBeyondTheBlockAreCutDownInListOrder)
{
    struct Case
    {
        std::array<uint32_t, 5> inBlock;
        std::array<uint32_t, 5> kept;
    };
    // The block holds 2048 bytes, of which 20 go to the counts and 2028 to the items, filled in
    // list order. With 2 runs and 600 apneas, 1804 bytes are used and 224 are left. That leaves
    // room for 74 hypopneas (222 bytes), and the 2 bytes after that hold no snore or leak item.
    // Counts of 0xFFFFFFFF are cut to what fits rather than wrapping.
    const Case cases[] = {
        {{1014, 0, 0, 0, 0}, {1014, 0, 0, 0, 0}},  // 20 + 2028 bytes: exactly the block
        {{0, 0, 0, 0, 507}, {0, 0, 0, 0, 507}},
        {{0, 0, 0, 0, 508}, {0, 0, 0, 0, 507}},
        {{1000, 10, 4, 0, 3}, {1000, 9, 0, 0, 0}},  // 28 bytes left for the obstructive events
        {{0xFFFFFFFF, 0xFFFFFFFF, 1, 1, 1}, {1014, 0, 0, 0, 0}},
        {{2, 600, 100, 1, 1}, {2, 600, 74, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.inBlock));
        FamilyBDay day = CardDay(3, 9, 50);
        day.countsInBlock = test.inBlock;
        ImageSectorSource source(FamilyBImage().addDay(day).build());
        tidewire::CCardImage card(source);
        ASSERT_EQ(card.ScanNewDays(0, 0), 1);
        const tidewire::CardDayEntry& got = card.NewDays()[0];
        EXPECT_EQ(got.counts, test.kept);
        size_t length = 25;
        const size_t sizes[5] = {2, 3, 3, 4, 4};
        for (size_t i = 0; i < 5; ++i)
            length += test.kept[i] * sizes[i];
        const auto lists = card.ListData(got);
        ASSERT_EQ(lists.size(), length);
        // The stored count bytes must carry the cut count (for example 1014 = 0x03F6), not the
        // count found in the block.
        EXPECT_EQ(lists[1] | lists[2] << 8, static_cast<int>(test.kept[0] & 0xFFFF));
    }
}

TEST(FamilyBScanTest, AnIndexHalfOrADayBlockThatCannotBeReadFailsTheScan)
{
    FamilyBImage fixture;
    fixture.addDay(CardDay(0, 1, 1)).addDay(CardDay(40, 2, 2));
    const auto image = fixture.build();
    // The last sector is the fourth one of entry 40's day block, at a stride of 2048 bytes per
    // entry.
    const uint32_t sectors[] = {0x10000 / 512, 0x12000 / 512 + 31, 0x22000 / 512, (0x110000 + 40 * 2048) / 512 + 3};
    for (const uint32_t sector : sectors) {
        SCOPED_TRACE(sector);
        SectorFailingSource source(image, sector);
        tidewire::CCardImage card(source);
        EXPECT_EQ(card.ScanNewDays(0, 0), -1);
        EXPECT_TRUE(card.ReadFailed());
    }
    ImageSectorSource throwing(image);
    // A source that throws also ends the scan with -1, and SystemError then carries the thrown
    // message.
    throwing.throwAt = 40;
    tidewire::CCardImage card(throwing);
    EXPECT_EQ(card.ScanNewDays(0, 0), -1);
    EXPECT_EQ(card.SystemError(), "port vanished");
    // Nothing outside the image is asked for.
    EXPECT_EQ(card.ReadRange(0x30FF00, 0x200, tidewire::ReadPhase::Days), 0u);
    // 0xFFFFFF00 + 0x200 passes 2^32, and the read still yields 0 rather than wrapping round to
    // the start of the image.
    EXPECT_EQ(card.ReadRange(0xFFFFFF00, 0x200, tidewire::ReadPhase::Days), 0u);
}

TEST(FamilyBScanTest, TheNewestRingEntryIsTheOneBeforeTheFirstFreeOneAfterAUsedOne)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> firstBytes;  // one per two-byte entry; 0xFF = free
        std::optional<size_t> newest;
    };
    // A first byte of 0xFF marks a free entry. The search wraps, so in {FF, FF, 3, 4} the entry at
    // position 3 is newest because position 0, which follows it, is free. An all-free ring and an
    // all-used ring both give no answer.
    const Case cases[] = {
        {"empty", {0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
        {"full", {1, 2, 3, 4}, std::nullopt},
        {"single", {0xFF, 0xFF, 7, 0xFF}, 2},
        {"filling up", {1, 2, 3, 0xFF}, 2},
        {"wrapped to the start", {5, 6, 0xFF, 4}, 1},
        {"wrapped at the end", {0xFF, 0xFF, 3, 4}, 3},
        {"the first used entry is the newest", {9, 0xFF, 0xFF, 8}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8_t> ring;
        for (const uint8_t first : test.firstBytes)
            ring.insert(ring.end(), {first, 0});
        EXPECT_EQ(tidewire::NewestRingEntry(ring, 2), test.newest);
    }

    // On the device: settings wrapped past the end of their ring, usage never written.
    std::array<uint8_t, 64> settings{};
    FamilyBImage fixture;
    for (const uint32_t slot : {126u, 127u, 0u}) {
        // Putting the slot number in byte 0 shows which slot was chosen. Slot 0, written after 126
        // and 127, has to win.
        settings[0] = static_cast<uint8_t>(slot);
        fixture.settingsEntry(slot, settings);
    }
    ImageSectorSource source(fixture.build());
    tidewire::CCardImage card(source);
    ASSERT_EQ(card.ScanNewDays(0, 0), 0);
    const auto newest = card.NewestSettings();
    ASSERT_TRUE(newest);
    EXPECT_EQ((*newest)[0], 0);
    EXPECT_FALSE(card.NewestUsage());
    EXPECT_FALSE(card.ReadFailed());
}

TEST(FamilyBScanTest, TheRunningDayEntryAndItsDetailCountComeFromTheHeaderAndTheSummaryStream)
{
    std::array<uint8_t, 32> header{};
    // Filling each header byte with 0x10 plus its offset lets each byte of the entry show which
    // header byte it was copied from.
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<uint8_t>(0x10 + i);
    const auto entry = tidewire::RunningDayEntry(header);
    const std::array<uint8_t, 16> expected{0x7F, 0x12, 0x13, 0x15, 0xFF, 0x17, 0x18, 0x1A,
                                           0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x22, 0x23};
    EXPECT_EQ(entry, expected);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t records;
    };
    std::vector<uint8_t> longest;
    // 2560 entries of three bytes: 7680 bytes of stream, whose count is held to 43690 records.
    for (int i = 0; i < 2560; ++i)
        longest.insert(longest.end(), {0x01, 0xFF, 0xFF});
    std::vector<uint8_t> endsInAnEntry;
    for (int i = 0; i < 2559; ++i)
        endsInAnEntry.insert(endsInAnEntry.end(), {0x10, 0, 0});
    // The entry cut short adds no records, so only the 60 of an empty stream remain.
    endsInAnEntry.insert(endsInAnEntry.end(), {0x01, 0x05});  // two bytes of a three-byte entry
    const Case cases[] = {
        {"two minutes", {0x01, 0x0A, 0x01, 0x01, 0x00, 0x04, 0xFF}, 120},
        {"every entry type before the use",
         {0x04, 1, 2, 3, 4, 0x05, 1, 2, 3, 4, 0x08, 1, 2, 3, 0x09, 1, 2, 3, 0x10, 0, 9, 0x11, 1, 2, 3, 4, 5, 6, 7, 8,
          0x12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x01, 0x03, 0x02, 0xFF},
         180},
        {"an unknown type ends the stream", {0x01, 0x03, 0x02, 0x07, 0x01, 0x03, 0x09}, 180},
        {"no use", {0x01, 0x00, 0x10, 0xFF}, 60},
        {"empty", {0xFF}, 60},
        {"more than the detail area holds", longest, 43690},
        {"an entry cut by the end of the stream", endsInAnEntry, 60},
    };
    // The cases show 60 records for each minute, and a stream with no use still gives one minute's
    // 60.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(tidewire::CardDetailRecordCount(test.stream), test.records);
    }
}

}  // namespace
