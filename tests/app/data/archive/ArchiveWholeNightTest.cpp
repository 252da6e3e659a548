// A night is there when its own day entry is whole. Damage to the demo archive's chain, lists and channel blocks,
// one fault or several at once, hides no night whose entry is whole: the open shows each and says the file is
// damaged, and the archive a repair salvages from the file keeps each. A night of a date no calendar holds is left
// out, and told.
#include <functional>
#include <random>
#include <set>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "app/data/archive/DayEntrySearch.h"
#include "app/data/archive/ArchiveSalvage.h"
#include "tests/app/data/archive/ArchiveFixture.h"
#include "tools/demo-card/DemoArchive.h"

namespace archivetest {
namespace {

using archivegen::Written;
using ByteVector = std::vector<uint8_t>;

const Written& Demo()
{
    static const Written written = demo::DemoArchive(demo::DemoArchiveOptions()).build();
    return written;
}

uint32_t Le32(const ByteVector& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
}

uint16_t NightDateOf(const ByteVector& bytes, uint32_t entry)
{
    return static_cast<uint16_t>(bytes[entry + 7] | bytes[entry + 8] << 8);
}

// The entry's bytes as written: head, channel pointers, end mark.
size_t EntrySize(const ByteVector& bytes, uint32_t entry)
{
    size_t item = entry + Archive::kEntryHeadSize;
    while (bytes[item] != Archive::kEndTag)
        item += Archive::kChannelPointerSize;
    return item + Archive::kChannelPointerSize - entry;
}

// The entry of the night of this date.
uint32_t EntryOf(int month, int day)
{
    const Written& demo = Demo();
    for (const uint32_t entry : demo.entries)
        if (NightDateOf(demo.bytes, entry) == Packed(2012, month, day))
            return entry;
    ADD_FAILURE() << "no night " << month << "-" << day;
    return 0;
}

// The dates of the nights whose entries the damage left as written.
std::set<uint16_t> WholeNights(const ByteVector& damaged)
{
    const Written& demo = Demo();
    std::set<uint16_t> nights;
    for (const uint32_t entry : demo.entries) {
        const auto begin = demo.bytes.begin() + entry;
        if (std::equal(begin, begin + static_cast<std::ptrdiff_t>(EntrySize(demo.bytes, entry)),
                       damaged.begin() + entry))
            nights.insert(NightDateOf(demo.bytes, entry));
    }
    return nights;
}

std::set<uint16_t> StoredNights(const Archive::ArchiveDayModel& days)
{
    std::set<uint16_t> nights;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            nights.insert(day.GetDate());
    return nights;
}

void Put32(ByteVector& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Flip(ByteVector& bytes, size_t at, int bit)
{
    bytes[at] ^= static_cast<uint8_t>(1u << bit);
}

// Thirty bits flipped at random places of the 512 bytes from `from`, the same each run.
void ThirtyFlips(ByteVector& bytes, size_t from, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int flip = 0; flip < 30; ++flip)
        Flip(bytes, from + random() % 512, static_cast<int>(random() % 8));
}

// The night of 05-20 has a channel block of a tag the readers do not know and skip (its pointer names it so), and
// the chain is broken before it.
void UnknownChannelTag(ByteVector& bytes)
{
    const uint32_t entry = EntryOf(5, 20);
    const size_t pointer = entry + Archive::kEntryHeadSize;
    bytes[pointer] = 0x87;
    bytes[Le32(bytes, pointer + 1)] = 0x87;
    Flip(bytes, EntryOf(5, 10) + 2, 5);
}

struct DamageCase
{
    const char* name;
    std::function<void(ByteVector&)> damage;
    std::vector<uint32_t> alsoWhole;  // entries the damage touched that are whole all the same
};

// Every night whose entry is whole is shown, the damage is told, and the salvaged archive keeps those nights.
TEST_F(ArchiveTest, EveryNightWhoseEntryIsWholeIsShownAndKeptWhateverElseIsDamaged)
{
    const Written& demo = Demo();
    ASSERT_EQ(demo.entries.size(), 91u);
    ASSERT_EQ(EntryOf(5, 22) + 1, 14413u - 1);  // the flip at 14,413 hits the link of 05-22
    const DamageCase cases[] = {
        {"link of 05-22 and a list head of 06-25",
         [](ByteVector& b) {
             Flip(b, 14413, 2);
             Flip(b, 23020, 6);
         },
         {}},
        {"512 zero bytes from 12,288", [](ByteVector& b) { std::fill_n(b.begin() + 12288, 512, 0); }, {}},
        {"512 zero bytes from 20,480", [](ByteVector& b) { std::fill_n(b.begin() + 20480, 512, 0); }, {}},
        {"the day list pointer gone", [](ByteVector& b) { std::fill_n(b.begin() + 20, 4, 0); }, {}},
        {"a channel tag the readers skip before a night entry", UnknownChannelTag, {EntryOf(5, 20)}},
        {"thirty flips from 9,000", [](ByteVector& b) { ThirtyFlips(b, 9000, 1); }, {}},
        {"thirty flips from 13,500", [](ByteVector& b) { ThirtyFlips(b, 13500, 2); }, {}},
        {"thirty flips from 17,000", [](ByteVector& b) { ThirtyFlips(b, 17000, 3); }, {}},
        {"thirty flips from 21,000", [](ByteVector& b) { ThirtyFlips(b, 21000, 4); }, {}},
        {"thirty flips from 24,000", [](ByteVector& b) { ThirtyFlips(b, 24000, 5); }, {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVector damaged = demo.bytes;
        c.damage(damaged);
        std::set<uint16_t> whole = WholeNights(damaged);
        for (const uint32_t entry : c.alsoWhole)
            whole.insert(NightDateOf(demo.bytes, entry));

        const auto opened = WriteBytesAndOpen(damaged);
        ASSERT_TRUE(opened.ok());
        EXPECT_TRUE(opened.contents.missing.Any());
        const std::set<uint16_t> shown = StoredNights(m_days);
        EXPECT_TRUE(std::includes(shown.begin(), shown.end(), whole.begin(), whole.end()))
            << shown.size() << " nights shown of " << whole.size() << " whole";
        EXPECT_TRUE(FileUnchanged());

        const auto salvaged = Archive::SalvageArchive(Archive::FileImage::Copy(damaged), kNow);
        ASSERT_TRUE(salvaged);
        Archive::ArchiveDayModel kept;
        const auto reread = Archive::ReadArchive(Archive::FileImage::Copy(*salvaged), m_options, kept, nullptr);
        ASSERT_TRUE(reread.ok());
        // A night whose date a flip made another night's is kept beside it: two nights of one date, still told, are
        // then the only damage left.
        EXPECT_TRUE(!reread.contents.missing.Any() || reread.contents.sameDateNightsOnly);
        const std::set<uint16_t> keptNights = StoredNights(kept);
        EXPECT_TRUE(std::includes(keptNights.begin(), keptNights.end(), whole.begin(), whole.end()))
            << keptNights.size() << " nights kept of " << whole.size() << " whole";
    }
}

// The nights whose own bytes the damage left as written: tag, summary, the tags of the pointer list and its end
// mark, whatever became of the link and the pointers' values.
std::set<uint16_t> NightsWholeByOwnBytes(const ByteVector& damaged)
{
    const Written& demo = Demo();
    std::set<uint16_t> nights;
    for (const uint32_t entry : demo.entries) {
        const auto same = [&](size_t at, size_t count) {
            return std::equal(demo.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              demo.bytes.begin() + static_cast<std::ptrdiff_t>(at + count),
                              damaged.begin() + static_cast<std::ptrdiff_t>(at));
        };
        bool whole = same(entry, 1) && same(entry + 5, Archive::kSummarySize);
        const size_t end = entry + EntrySize(demo.bytes, entry) - Archive::kChannelPointerSize;
        for (size_t pointer = entry + Archive::kEntryHeadSize; pointer < end; pointer += Archive::kChannelPointerSize)
            whole = whole && same(pointer, 1);
        if (whole && same(end, Archive::kChannelPointerSize))
            nights.insert(NightDateOf(demo.bytes, entry));
    }
    return nights;
}

std::set<uint16_t> AllNights()
{
    return NightsWholeByOwnBytes(Demo().bytes);
}

// A noisy sector over a night's link, its pointers' values and its channel blocks: the link made to point past the
// file, every pointer to point nowhere, every block's tag made none and some of its items flipped.
void NoiseAroundEntry(ByteVector& bytes, uint32_t entry, bool link, bool blocks)
{
    if (link) {
        Flip(bytes, entry + 2, 2);
        Flip(bytes, entry + 4, 7);
    }
    const size_t end = entry + EntrySize(Demo().bytes, entry) - Archive::kChannelPointerSize;
    for (size_t pointer = entry + Archive::kEntryHeadSize; pointer < end; pointer += Archive::kChannelPointerSize) {
        const uint32_t block = Le32(Demo().bytes, pointer + 1);
        Flip(bytes, pointer + 4, 6);
        if (blocks) {
            Flip(bytes, block, 6);
            Flip(bytes, block + 7, 3);
        }
    }
}

// A night is there when its own tag, date, summary and the shape of its pointer list are whole: damage to its link,
// its pointers' values and its channel blocks, with the chain broken, loses the chain and those channels, told,
// not the night; and no night is shown that the file does not hold.
TEST_F(ArchiveTest, ANightWhoseOwnBytesAreWholeIsShownWhateverBecameOfItsLinkPointersAndBlocks)
{
    const DamageCase cases[] = {
        {"05-22 and 05-23: links, pointers and blocks",
         [](ByteVector& b) {
             NoiseAroundEntry(b, EntryOf(5, 22), true, true);
             NoiseAroundEntry(b, EntryOf(5, 23), true, true);
         },
         {}},
        {"04-02: pointers and blocks, after 04-01's link",
         [](ByteVector& b) {
             Flip(b, EntryOf(4, 1) + 4, 7);
             NoiseAroundEntry(b, EntryOf(4, 2), false, true);
         },
         {}},
        {"05-30: link, pointers and blocks, and 05-31's blocks",
         [](ByteVector& b) {
             NoiseAroundEntry(b, EntryOf(5, 30), true, true);
             for (size_t pointer = EntryOf(5, 31) + Archive::kEntryHeadSize; b[pointer] != Archive::kEndTag;
                  pointer += Archive::kChannelPointerSize)
                 Flip(b, Le32(b, pointer + 1), 6);
         },
         {}},
        {"05-30's link, and the last bytes of the running day's stream read as an entry of 07-01 linking back",
         [](ByteVector& b) {
             NoiseAroundEntry(b, EntryOf(5, 30), true, false);
             const size_t tail = Demo().runningDay + Archive::kRunningDayBlockSize - 30;
             ASSERT_EQ(b[tail], 0);
             ByteVector entry = {Archive::kDayEntryTag, 1, 0, 0, 0, 20, 0};
             const uint16_t date = Packed(2012, 7, 1);
             entry.insert(entry.end(), {static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8), 1, 8, 20, 24});
             entry.resize(Archive::kEntryHeadSize);
             entry.insert(entry.end(), {Archive::kEndTag, 0xFF, 0xFF, 0xFF, 0xFF});
             std::copy(entry.begin(), entry.end(), b.begin() + static_cast<std::ptrdiff_t>(tail));
         },
         {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVector damaged = Demo().bytes;
        c.damage(damaged);
        const std::set<uint16_t> whole = NightsWholeByOwnBytes(damaged);
        ASSERT_EQ(whole, AllNights());

        const auto opened = WriteBytesAndOpen(damaged);
        ASSERT_TRUE(opened.ok());
        EXPECT_TRUE(opened.contents.missing.Any());
        EXPECT_EQ(StoredNights(m_days), whole);

        const auto salvaged = Archive::SalvageArchive(Archive::FileImage::Copy(damaged), kNow);
        ASSERT_TRUE(salvaged);
        Archive::ArchiveDayModel kept;
        const auto reread = Archive::ReadArchive(Archive::FileImage::Copy(*salvaged), m_options, kept, nullptr);
        ASSERT_TRUE(reread.ok());
        EXPECT_FALSE(reread.contents.missing.Any());
        EXPECT_EQ(StoredNights(kept), whole);
    }
}

// Four nights of March 2012, the 1st, 3rd, 4th and 5th. The last items of the 3rd night's hypopnea block, right
// before its entry, read as the head of a false entry of 03-02 (no link); the 3rd night's summary holds bytes that
// this false entry reads as two pointers of channel tags naming places inside the patient block, and its own
// pointers and end mark follow: the false entry reaches over the real one.
archivegen::ArchiveFile FalseEntryOverARealOne()
{
    const uint16_t falseDate = Packed(2012, 3, 2);
    archivegen::ArchiveFile file;
    for (const int day : {1, 3, 4, 5}) {
        archivegen::Day night;
        night.day = day;
        night.runs({{10, 200}, {12, 220}}).apneas({{1, 2, 12}});
        file.days.push_back(night);
    }
    archivegen::Day& third = file.days[1];
    third.hypopneas({{3, 4, 10},
                     {5, 6, 0xE1},
                     {0, 0, 0},
                     {0, 0, 0x14},
                     {static_cast<uint8_t>(falseDate), static_cast<uint8_t>(falseDate >> 8), 0x01}});
    third.usage = 0x018C;                        // summary bytes 10, 11: a pointer's tag 0x8C and a first byte
    third.bytes12 = {0x01, 0x00, 0x00, 0x81, 0x40};  // of 0x101; the next pointer, tag 0x81, names 0x40
    third.snoreIndex = 0;
    return file;
}

// The search for whole entries takes each place that starts one, also inside an entry found before it, and of two
// that overlap believes the one whose link and pointers name what the writers put there: the false entry hides no
// night and is not shown as one, though the chain breaks before the real night and the walk cannot reach it.
TEST_F(ArchiveTest, AFalseEntryFoundInsideChannelDataHidesNoRealNightAndIsNotShown)
{
    Written written = FalseEntryOverARealOne().build();
    ByteVector& bytes = written.bytes;
    const uint32_t real = written.entries[1];
    const uint32_t falseEntry = real - 10;
    ASSERT_EQ(bytes[falseEntry], Archive::kDayEntryTag);
    const platform::ByteReader sound(bytes.data(), bytes.size());
    ASSERT_EQ(Archive::WholeDayEntrySize(sound, falseEntry), real + EntrySize(bytes, real) - falseEntry);

    Flip(bytes, written.entries[0] + 4, 7);                        // the first night's link points past the file
    Flip(bytes, Le32(bytes, real + Archive::kEntryHeadSize + 1) + 4, 6);  // the 3rd night's runs do not fit
    const platform::ByteReader file(bytes.data(), bytes.size());
    EXPECT_EQ(Archive::FindWholeDayEntries(file),
              (std::vector<uint32_t>{written.entries[0], real, written.entries[2], written.entries[3]}));

    const auto opened = WriteBytesAndOpen(bytes);
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened.contents.missing.Any());
    EXPECT_EQ(StoredNights(m_days), (std::set<uint16_t>{Packed(2012, 3, 1), Packed(2012, 3, 3), Packed(2012, 3, 4),
                                                        Packed(2012, 3, 5)}));
}

// A night whose channel blocks are gone shows what its entry holds: its date, use and pressures.
TEST_F(ArchiveTest, ANightWithoutItsChannelBlocksShowsWhatItsEntryHolds)
{
    ByteVector damaged = Demo().bytes;
    Flip(damaged, 14413, 2);
    const uint32_t entry = EntryOf(5, 25);
    for (size_t pointer = entry + Archive::kEntryHeadSize; damaged[pointer] != Archive::kEndTag;
         pointer += Archive::kChannelPointerSize)
        damaged[Le32(damaged, pointer + 1)] = 0;
    const auto opened = WriteBytesAndOpen(damaged);
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened.contents.missing.days);
    const auto night = std::find_if(m_days.Days().begin(), m_days.Days().end(),
                                    [&](const Archive::ArchiveDay& day) { return day.entryOffset == entry; });
    ASSERT_NE(night, m_days.Days().end());
    const uint8_t* summary = damaged.data() + entry + 5;
    EXPECT_EQ(night->GetUsage(),
              summary[Archive::kSummaryUsageOffset] | summary[Archive::kSummaryUsageOffset + 1] << 8);
    EXPECT_EQ(night->GetMeanPressure(), summary[Archive::kSummaryMeanPressureOffset]);
    EXPECT_NE(night->GetUsage(), 0);
    EXPECT_TRUE(night->Runs().empty());
    EXPECT_TRUE(night->Apneas().items.empty());
}

// Two faults at once, a broken chain and a block the walk cannot get past: the walk goes on at the next whole night
// and finds the blocks after it, the running day's among them, to the end of the file.
TEST_F(ArchiveTest, TheWalkGoesOnAtTheNextWholeNightPastABlockItCannotSize)
{
    const Written& demo = Demo();
    ByteVector damaged = demo.bytes;
    Flip(damaged, 14413, 2);
    std::fill_n(damaged.begin() + 12288, 512, 0);
    const platform::ByteReader file(damaged.data(), damaged.size());
    Archive::BlockWalk walk(file);
    const Archive::WalkedBlocks& walked = walk.Blocks();
    EXPECT_EQ(walked.stoppedAt, damaged.size());
    EXPECT_EQ(walked.runningDayBlocks, std::vector<uint32_t>{demo.runningDay});
    EXPECT_EQ(walked.detailBlocks, std::vector<uint32_t>{demo.detail});
    for (const uint32_t entry : demo.entries) {
        if (entry > 12288 + 512) {
            EXPECT_TRUE(std::ranges::binary_search(walked.dayEntries, entry)) << entry;
        }
    }

    // Through the open: the running day too.
    Put32(damaged, 28, 0xFFFFFFF0);
    const auto opened = WriteBytesAndOpen(damaged);
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(m_days.HasRunningDay());
}

// A night whose date is damaged into one no calendar holds (05-11 with its month flipped to 13), or into one after
// the file's running day (05-11 in 2044), is left out, and the open says the file holds a night it cannot show; the
// salvaged archive holds every other night and lacks nothing.
TEST_F(ArchiveTest, ANightOfAnImpossibleOrLaterThanRunningDayDateIsLeftOutAndTold)
{
    const Written& demo = Demo();
    ASSERT_EQ(EntryOf(5, 11) + 8, 11574u);
    const struct
    {
        const char* name;
        int bit;
    } cases[] = {{"month 13", 0}, {"year 2044", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVector damaged = demo.bytes;
        Flip(damaged, 11574, c.bit);
        m_options.storedDaysOnly = false;
        const auto opened = WriteBytesAndOpen(damaged);
        ASSERT_TRUE(opened.ok());
        EXPECT_TRUE(opened.contents.missing.days);
        std::set<uint16_t> expected = WholeNights(demo.bytes);
        expected.erase(Packed(2012, 5, 11));
        EXPECT_EQ(StoredNights(m_days), expected);
        EXPECT_TRUE(m_days.HasRunningDay());

        const auto salvaged = Archive::SalvageArchive(Archive::FileImage::Copy(damaged), kNow);
        ASSERT_TRUE(salvaged);
        Archive::ArchiveDayModel kept;
        m_options.storedDaysOnly = true;
        const auto reread = Archive::ReadArchive(Archive::FileImage::Copy(*salvaged), m_options, kept, nullptr);
        EXPECT_FALSE(reread.contents.missing.Any());
        EXPECT_EQ(StoredNights(kept), expected);
    }
}

// A file the open refuses, its header no archive's, still holds its nights: the salvage keeps every one.
TEST_F(ArchiveTest, TheSalvageOfAFileTheOpenRefusesKeepsItsWholeNights)
{
    ByteVector damaged = Demo().bytes;
    std::fill_n(damaged.begin(), 16, 0);
    EXPECT_EQ(WriteBytesAndOpen(damaged).error, Archive::OpenError::NotAnArchive);
    const auto salvaged = Archive::SalvageArchive(Archive::FileImage::Copy(damaged), kNow);
    ASSERT_TRUE(salvaged);
    Archive::ArchiveDayModel kept;
    const auto reread = Archive::ReadArchive(Archive::FileImage::Copy(*salvaged), m_options, kept, nullptr);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(StoredNights(kept), WholeNights(Demo().bytes));

    // ByteVector that hold no night are no archive to salvage.
    EXPECT_FALSE(Archive::SalvageArchive(Archive::FileImage::Copy(ByteVector(20000, 0xE1)), kNow));
}

}  // namespace
}  // namespace archivetest
