// Broken and hostile archive files: each is refused as not an archive or opens without its broken part, never
// reads outside the file (the sanitizer build watches), loads no more than the file holds and is left as it was.
#include <functional>

#include "tests/app/data/archive/ArchiveFixture.h"

namespace archivetest {
namespace {

using archivegen::ArchiveFile;
using archivegen::Day;
using archivegen::Written;

void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

ArchiveFile ThreeDaysWithRunningDay()
{
    ArchiveFile file;
    for (int date = 1; date <= 3; ++date) {
        Day day;
        day.day = date;
        day.runs({{10, 60}, {12, 60}}).apneas({{0, 10, 12}}).detail({archivegen::detailRecord(500, 5)});
        file.days.push_back(day);
    }
    auto running = archivegen::RunningDay::unsummarised(2012, 3, 4);
    running.stream.pressure(10, 60);
    file.runningDay = running;
    file.detail = archivegen::DetailBlock{Packed(2012, 3, 4), std::nullopt, {archivegen::detailRecord(400, 1)}};
    return file;
}

// Bytes that the model holds in its series: never more than the file has.
size_t LoadedBytes(const Archive::ArchiveDayModel& days)
{
    size_t bytes = 0;
    for (const Archive::ArchiveDay& day : days.Days()) {
        bytes += day.Runs().size() * 2 + (day.Snore().items.size() + day.Leak().items.size()) * 4 +
                 (day.Apneas().items.size() + day.Hypopneas().items.size()) * 3 + day.Detail().Records().size();
    }
    return bytes;
}

struct HostileCase
{
    const char* name;
    std::function<void(std::vector<uint8_t>&, const Written&)> damage;
    bool opens;
    int days;         // days in the model when it opens (the running day included)
    int detailDays;   // days with detail records
};

class ArchiveHostileTest : public ArchiveTest, public testing::WithParamInterface<HostileCase>
{
};

TEST_P(ArchiveHostileTest, RefusedOrOpensWithoutTheBrokenPart)
{
    const HostileCase& row = GetParam();
    Written written = ThreeDaysWithRunningDay().build();
    row.damage(written.bytes, written);
    const auto result = WriteBytesAndOpen(written.bytes);
    EXPECT_EQ(result.ok(), row.opens);
    if (!row.opens) {
        EXPECT_EQ(result.error, Archive::OpenError::NotAnArchive);
    }
    EXPECT_EQ(m_days.DayCount(), row.days);
    int detailDays = 0;
    for (const Archive::ArchiveDay& day : m_days.Days())
        detailDays += day.Detail().Count() != 0 ? 1 : 0;
    EXPECT_EQ(detailDays, row.detailDays);
    EXPECT_LE(LoadedBytes(m_days), written.bytes.size());
    EXPECT_TRUE(FileUnchanged());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArchiveHostileTest,
    testing::Values(
        HostileCase{"Intact", [](auto&, const auto&) {}, true, 4, 4},
        HostileCase{"BadMagic", [](auto& b, const auto&) { Set32(b, 0, 0x12345678); }, false, 0, 0},
        HostileCase{"WrongHeaderSize", [](auto& b, const auto&) { Set32(b, 12, 48); }, false, 0, 0},
        HostileCase{"CardLayoutVersion", [](auto& b, const auto&) { Set32(b, 4, 0x15000001); }, false, 0, 0},
        HostileCase{"UnknownNewerVersion", [](auto& b, const auto&) { Set32(b, 4, 0x10000004); }, false, 0, 0},
        HostileCase{"HeaderCutShort", [](auto& b, const auto&) { b.resize(30); }, false, 0, 0},
        HostileCase{"EmptyFile", [](auto& b, const auto&) { b.clear(); }, false, 0, 0},
        HostileCase{"WrongPatientTag", [](auto& b, const auto& w) { b[w.patient] = 0xF3; }, true, 4, 4},
        HostileCase{"DeviceOffsetPastTheEnd", [](auto& b, const auto&) { Set32(b, 16, 0xFFFFFFF0); }, true, 4, 4},
        HostileCase{"DeviceBlockRunsPastTheEnd",
                    [](auto& b, const auto&) {
                        Set32(b, 16, static_cast<uint32_t>(b.size() - 10));
                        b[b.size() - 10] = 0xF3;
                    },
                    true, 4, 4},
        HostileCase{"RunningDayStreamTagWrong", [](auto& b, const auto& w) { b[w.runningDay + 18] = 0xD3; }, true, 3, 3},
        HostileCase{"RunningDayRunsPastTheEnd",
                    [](auto& b, const auto&) {
                        Set32(b, 28, static_cast<uint32_t>(b.size() - 100));
                        b[b.size() - 100] = 0xF4;
                        b[b.size() - 99] = 0xD1;
                    },
                    true, 4, 4},  // the one whole running-day block is found by walking the blocks
        // A day list past the end is gone as in a file cut short: the entries are found by walking the blocks. So
        // are they where a count or a link of the chain is damaged.
        HostileCase{"DayListPastTheEnd", [](auto& b, const auto&) { Set32(b, 20, 0x7FFFFFFF); }, true, 4, 4},
        HostileCase{"EntryCountAllOnes", [](auto& b, const auto& w) { Set32(b, w.dayList + 1, 0xFFFFFFFF); }, true, 4, 4},
        HostileCase{"EntryCountOne", [](auto& b, const auto& w) { Set32(b, w.dayList + 1, 1); }, true, 4, 4},
        HostileCase{"FirstEntryPastTheEnd", [](auto& b, const auto& w) { Set32(b, w.dayList + 5, 0xFFFFFF00); }, true, 4, 4},
        HostileCase{"ChainLoopsBack",
                    [](auto& b, const auto& w) {
                        Set32(b, w.entries[2] + 1, w.entries[0]);
                        Set32(b, w.dayList + 1, 1000);
                    },
                    true, 4, 4},
        HostileCase{"EntryPointsIntoTheMiddleOfABlock",
                    [](auto& b, const auto& w) { Set32(b, w.entries[0] + 1, w.entries[1] + 3); }, true, 4, 4},
        HostileCase{"ChannelCountAllOnes",
                    [](auto& b, const auto& w) {
                        const uint32_t runs = static_cast<uint32_t>(b[w.entries[0] + 26] | b[w.entries[0] + 27] << 8 |
                                                                    b[w.entries[0] + 28] << 16 | b[w.entries[0] + 29] << 24);
                        Set32(b, runs + 1, 0xFFFFFFFF);
                    },
                    true, 4, 4},
        HostileCase{"ChannelOffsetPastTheEnd", [](auto& b, const auto& w) { Set32(b, w.entries[0] + 26, 0xFFFFFFF0); }, true, 4, 4},
        HostileCase{"DetailChannelCountLargerThanTheFile",
                    [](auto& b, const auto& w) {
                        // the third channel pointer of the first entry is its 0x85 block
                        const size_t pointer = w.entries[0] + 25 + 10;
                        const uint32_t at = static_cast<uint32_t>(b[pointer + 1] | b[pointer + 2] << 8 |
                                                                  b[pointer + 3] << 16 | b[pointer + 4] << 24);
                        Set32(b, at + 1, 0x08000000);
                    },
                    true, 4, 3},
        // So is a directory past the end: the one detail block is found by walking the blocks.
        HostileCase{"DirectoryPastTheEnd", [](auto& b, const auto&) { Set32(b, 40, 0xFFFFFFFF); }, true, 4, 4},
        HostileCase{"DirectoryWithoutEndMark",
                    [](auto& b, const auto& w) {
                        b.resize(w.directory + 11);  // the end mark and nothing after
                    },
                    true, 4, 4},
        HostileCase{"DetailBlockCountAllOnes", [](auto& b, const auto& w) { Set32(b, w.detail + 7, 0xFFFFFFFF); }, true, 4, 3},
        HostileCase{"DetailBlockWrongTag", [](auto& b, const auto& w) { b[w.detail] = 0xD4; }, true, 4, 3}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// One bit flipped in the header's magic, size or version, or in a night entry's tag (into the tag of a block with a
// size of its own): the open says the file is damaged and shows every night but, for the tag, that one night.
TEST_F(ArchiveTest, OneFlippedBitOfTheHeaderOrOfANightsTagHidesNoOtherNight)
{
    const Written whole = ThreeDaysWithRunningDay().build();
    const struct
    {
        const char* name;
        std::function<size_t(const Written&)> at;
        uint8_t flip;
        std::vector<int> days;  // of the stored nights shown; the running day follows
    } cases[] = {
        {"magic byte 2 bit 4", [](const Written&) { return size_t{2}; }, 0x10, {1, 2, 3}},
        {"magic byte 3 bit 0", [](const Written&) { return size_t{3}; }, 0x01, {1, 2, 3}},
        {"header size byte 12 bit 1", [](const Written&) { return size_t{12}; }, 0x02, {1, 2, 3}},
        {"header size byte 15 bit 7", [](const Written&) { return size_t{15}; }, 0x80, {1, 2, 3}},
        {"version byte 4 bit 3", [](const Written&) { return size_t{4}; }, 0x08, {1, 2, 3}},
        {"version byte 5 bit 4", [](const Written&) { return size_t{5}; }, 0x10, {1, 2, 3}},
        {"version byte 6 bit 1", [](const Written&) { return size_t{6}; }, 0x02, {1, 2, 3}},
        {"version byte 7 bit 7", [](const Written&) { return size_t{7}; }, 0x80, {1, 2, 3}},
        {"second night's tag bit 4", [](const Written& w) { return size_t{w.entries[1]}; }, 0x10, {1, 3}},
        {"second night's tag bit 5", [](const Written& w) { return size_t{w.entries[1]}; }, 0x20, {1, 3}},
        {"first night's tag bit 5", [](const Written& w) { return size_t{w.entries[0]}; }, 0x20, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = whole.bytes;
        bytes[c.at(whole)] ^= c.flip;
        const auto result = WriteBytesAndOpen(bytes);
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result.contents.missing.other);
        EXPECT_EQ(result.contents.header.version, Archive::kArchiveVersion);
        std::vector<int> days;
        for (const Archive::ArchiveDay& day : m_days.Days())
            if (!day.runningDay)
                days.push_back(day.GetDate() & 0x1F);
        EXPECT_EQ(days, c.days);
        EXPECT_TRUE(m_days.HasRunningDay());
        EXPECT_TRUE(FileUnchanged());
    }
    // A magic one bit off in a file whose header names neither patient nor device is no archive.
    std::vector<uint8_t> nameless = whole.bytes;
    nameless[2] ^= 0x10;
    Set32(nameless, 16, 0);
    Set32(nameless, 24, 0);
    EXPECT_EQ(WriteBytesAndOpen(nameless).error, Archive::OpenError::NotAnArchive);
    EXPECT_EQ(m_days.DayCount(), 0);
}

// Cut at every block boundary and inside every block: always refused or opened, never more loaded than the file
// holds, the file left as it was.
TEST_F(ArchiveTest, TruncatedAtAnyBlockOpensWithWhatIsLeft)
{
    const Written whole = ThreeDaysWithRunningDay().build();
    std::vector<size_t> cuts = {0, 1, 43, 44};
    for (const uint32_t block : {whole.patient, whole.device, whole.entries[0], whole.entries[1], whole.entries[2],
                                 whole.dayList, whole.runningDay, whole.memoryCopy, whole.detail, whole.directory}) {
        for (const size_t cut : {size_t{block}, size_t{block} + 1, size_t{block} + 5, size_t{block} + 20})
            cuts.push_back(cut);
    }
    for (const size_t cut : cuts) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto result = WriteBytesAndOpen(bytes);
        EXPECT_EQ(result.ok(), cut >= 44);
        EXPECT_LE(m_days.DayCount(), 4);
        EXPECT_LE(LoadedBytes(m_days), bytes.size());
        EXPECT_TRUE(FileUnchanged());
    }
}

}  // namespace
}  // namespace archivetest
