// Broken and hostile user files: each opens without the broken part or fails with "FileError", never reads
// outside the file (the sanitizer build watches), stays bounded in memory and leaves the file as it was.
#include <functional>

#include "tests/app/data/usr/UsrFileFixture.h"

using cardgen::marchDay;
using cardgen::packedDate;
using cardgen::SettingsPlace;
using cardgen::UsrWriter;

namespace usrtest {
namespace {

// Three March days. The second is the long form, as the LastLongRecordCutShort row shows.
UsrWriter ThreeDays()
{
    UsrWriter writer;
    writer.day(marchDay(1, 10)).day(marchDay(2, 20, true)).day(marchDay(3, 30));
    return writer;
}

// The file's size as the writer would make it, for offsets near its end.
size_t SizeOf(const UsrWriter& writer)
{
    // Builds the whole byte image just to measure it. Offsets taken from this stay valid only
    // while later edits keep the size the same.
    return writer.bytes().size();
}

// One hostile file. build makes a fresh writer on every call, so rows share no writer state.
struct HostileCase
{
    const char* name;
    std::function<UsrWriter()> build;
    bool opens;
    size_t days;  // days in the list when it opens
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class UsrHostileTest : public UsrFileTest, public testing::WithParamInterface<HostileCase>
{
};

TEST_P(UsrHostileTest, FailsCleanlyOrOpensWithoutTheBrokenPart)
{
    const HostileCase& row = GetParam();
    // The open result must match the row. A failed open must post exactly one "FileError" message,
    // and a successful one must post nothing.
    EXPECT_EQ(WriteAndOpen(row.build()), row.opens);
    EXPECT_EQ(m_notifier.keys, row.opens ? std::vector<std::string>{} : std::vector<std::string>{"FileError"});
    if (row.opens)
        EXPECT_EQ(m_reader.Days().size(), row.days);
    else
        EXPECT_EQ(m_reader.GetUserInfo(), nullptr);
    // Closing before the byte comparison means the check also covers anything done at close.
    m_reader.Close();
    EXPECT_TRUE(FileUnchanged());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UsrHostileTest,
    testing::Values(
        HostileCase{"HeaderCutShort", [] { return UsrWriter().truncate(30); }, false, 0},
        HostileCase{"PatientRecordRunsPastTheEnd",
                    [] {
                        UsrWriter w;
                        const size_t size = SizeOf(w);
                        // Header word 24 is pointed 10 bytes before the end, and 0xF2 (the patient
                        // tag, which PatientTagWrong in the structure tests replaces) is written
                        // there. The tag therefore matches, and only the record's length runs past
                        // the file.
                        return w.headerWord(24, static_cast<uint32_t>(size - 10)).patch(size - 10, {0xF2});
                    },
                    false, 0},
        HostileCase{"PatientOffsetPastTheEnd", [] { return UsrWriter().headerWord(24, 0xFFFFFFF0); }, false, 0},
        HostileCase{"DeviceRecordRunsPastTheEnd",
                    [] {
                        UsrWriter w;
                        const size_t size = SizeOf(w);
                        // The same trap for the device record: header word 16 is pointed 50 bytes
                        // before the end, with the device tag 0xF3 written there.
                        return w.headerWord(16, static_cast<uint32_t>(size - 50)).patch(size - 50, {0xF3});
                    },
                    false, 0},
        HostileCase{"ExtendedRecordRunsPastTheEnd",
                    [] {
                        UsrWriter w;
                        const size_t size = SizeOf(w);
                        // Version 0x20000301 needs the extended record. Its directory entry and
                        // tag are placed 20 bytes before the end, so the record overruns and the
                        // open fails.
                        return w.version(0x20000301).directoryEntry(0xF9, static_cast<uint32_t>(size - 20))
                            .patch(size - 20, {0xF9});
                    },
                    false, 0},
        HostileCase{"FixedSettingsCutShort",
                    [] { return UsrWriter().usage({}).truncate(cardgen::kUsrFixedSettingsAt + 30); }, false, 0},
        HostileCase{"DirectoryPastTheEnd", [] { return UsrWriter().headerWord(40, 0x7FFFFFFF); }, false, 0},
        HostileCase{"DirectoryWithoutEndTagRunsToTheEndOfTheFile",
                    [] {
                        UsrWriter w;
                        w.directory();
                        std::vector<uint8_t> entries(200, 0xF9);  // entries whose offsets hold 0xF9F9F9F9
                        // The directory's tag byte stays, 200 bytes of 0xF9 follow, and then the
                        // file ends. No end tag ever appears, so the walk has to stop at the end
                        // of the file.
                        return w.patch(cardgen::kUsrDirectoryAt + 1, entries)
                            .truncate(cardgen::kUsrDirectoryAt + 1 + entries.size());
                    },
                    false, 0},
        HostileCase{"DirectorySettingsEntryPastTheEnd",
                    [] { return UsrWriter().directoryEntry(0xF7, 0x7FFFFF00); }, true, 0},
        HostileCase{"DayListPastTheEnd", [] { return ThreeDays().headerWord(20, 0x7FFFFFFF); }, true, 0},
        HostileCase{"DayListBlockCutShort",
                    [] {
                        UsrWriter w = ThreeDays();
                        const size_t size = SizeOf(w);
                        // The day list is pointed at the last 4 bytes, which hold a list tag and
                        // three more bytes. That is too short for the block, so no days are
                        // listed.
                        return w.headerWord(20, static_cast<uint32_t>(size - 4)).patch(size - 4, {0xF1, 3, 0, 0});
                    },
                    true, 0},
        HostileCase{"HugeDayCount", [] { return ThreeDays().dayCount(0xFFFFFFFF); }, true, 3},
        HostileCase{"CyclicChainWithHugeCount", [] { return ThreeDays().cyclicChain().dayCount(0xFFFFFFFF); },
                    true, 3},
        HostileCase{"EntryPointsAtItself",
                    [] {
                        UsrWriter w;
                        w.day(marchDay(1, 10)).dayCount(0xFFFFFFFF);
                        std::vector<uint8_t> self(4);
                        // The entry's next offset, the 4 bytes after its tag, is overwritten
                        // little-endian with the entry's own offset. Following it would revisit
                        // the entry forever, so exactly one day must come back.
                        const uint32_t at = w.dayEntryOffset(0);
                        self = {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(at >> 24)};
                        return w.patch(at + 1, self);
                    },
                    true, 1},
        HostileCase{"NextOffsetPastTheEnd",
                    [] {
                        UsrWriter w = ThreeDays();
                        // The second entry's next offset becomes 0xFFFFFFF0. The walk keeps the
                        // first two days and stops.
                        return w.patch(w.dayEntryOffset(1) + 1, {0xF0, 0xFF, 0xFF, 0xFF});
                    },
                    true, 2},
        HostileCase{"LastLongRecordCutShort",
                    [] {
                        UsrWriter w;
                        w.day(marchDay(1, 10)).day(marchDay(2, 20, true));
                        // The file keeps only the second entry's 5-byte head and 40 bytes of its
                        // long record. That record does not fit, so only the first day is listed.
                        return w.truncate(w.dayEntryOffset(1) + 5 + 40);
                    },
                    true, 1},
        HostileCase{"RunningDayRunsPastTheEnd",
                    [] {
                        UsrWriter w = ThreeDays();
                        // With the last summarised day set to 1 March, the running day would be
                        // newer. The 200 bytes of padding make room for a 19-byte running-day head
                        // that header word 28 points to, 100 bytes before the end.
                        w.lastDay(2012, 3, 1).padTo(SizeOf(w) + 200);
                        const size_t size = SizeOf(w);
                        std::vector<uint8_t> head(19, 0);
                        head[0] = 0xF4;
                        head[1] = 0xD1;
                        head[3] = uint8_t(packedDate(2012, 3, 9));
                        head[4] = uint8_t(packedDate(2012, 3, 9) >> 8);
                        head[6] = 0xFF;
                        head[18] = 0xD2;
                        // The head is dated 9 March but runs past the end. It must not join the
                        // list, so the three stored days remain.
                        return w.headerWord(28, static_cast<uint32_t>(size - 100)).patch(size - 100, head);
                    },
                    true, 3},
        HostileCase{"HugeExtraRecordCountOnTheRunningDay",
                    [] {
                        cardgen::RunningDayData running;
                        cardgen::DayExtraData extra;
                        extra.items.assign(60, 0x11);
                        // An extra-record count far beyond the 60 items that are there. The file
                        // still opens, with the three stored days plus the running day.
                        extra.countOverride = 0x0AAAAAAB;
                        return ThreeDays().lastDay(2012, 3, 5).runningDay(running).dayExtra(extra);
                    },
                    true, 4}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(UsrFileTest, UsageRecordOnlyWhenAllSixteenBytesAreThere)
{
    // The usage record takes the 16 bytes starting at offset 8837. A file of 8837 bytes holds none
    // of them, 8838 holds one, 8852 holds fifteen, and only 8853 holds all sixteen. Every size
    // still opens.
    for (const auto& [size, present] : std::vector<std::pair<size_t, bool>>{{8837, false}, {8838, false},
                                                                           {8852, false}, {8853, true}}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(WriteAndOpen(UsrWriter().truncate(size)));
        EXPECT_EQ(m_reader.GetDeviceUsage() != nullptr, present);
    }
}

TEST_F(UsrFileTest, RunningDayJoinsTheListWhenNewerThanTheLastSummarisedDay)
{
    cardgen::RunningDayData running;
    running.day = 10;
    running.events = cardgen::fixedEvent(1, {20, 200});  // 200 minutes at step 20
    // Each open writes a stored day on 1 March plus the running day. Only the last summarised day
    // varies between opens.
    const auto open = [&](UsrWriter writer) { return WriteAndOpen(writer.day(marchDay(1, 10)).runningDay(running)); };

    ASSERT_TRUE(open(UsrWriter().lastDay(2012, 3, 9)));
    const uint16_t date = packedDate(2012, 3, 10);
    EXPECT_EQ(m_reader.RunningDayDate(), date);
    ASSERT_EQ(DayDates(), (std::vector<uint16_t>{packedDate(2012, 3, 1), date}));
    const auto today = m_reader.Days().back();
    // The summarised running-day record is 64 bytes long. Its minutes-of-use word at bytes 10-11
    // equals the 200 minutes of the event.
    EXPECT_EQ(today.size(), 64u);
    EXPECT_EQ(Word(today, 10), 200);
    // The pressure block is built from the running events. After the 5-byte head, byte 5 holds the
    // step of 20.
    const std::span<uint8_t> pressure = m_reader.DayBlock(today, 0x81);
    ASSERT_EQ(pressure.size(), 5u + 2u);
    EXPECT_EQ(pressure[5], 20);
    // The window's last day moves to the running day's date.
    EXPECT_EQ(m_reader.DataLastDay(), quillon::DateTime(2012, 3, 10));
    // Summarising happens in memory only; the file on disk keeps the bytes that were written.
    EXPECT_TRUE(FileUnchanged());

    // Not newer than the last summarised day, no last summarised day, or not summarisable: not in the list.
    ASSERT_TRUE(open(UsrWriter().lastDay(2012, 3, 10)));
    // A running day on the same date as the last summarised day is not newer, so its date reads 0.
    EXPECT_EQ(m_reader.RunningDayDate(), 0);
    EXPECT_EQ(m_reader.Days().size(), 1u);
    ASSERT_TRUE(open(UsrWriter()));
    EXPECT_EQ(m_reader.Days().size(), 1u);
    // Clears byte 4 of the running-day header; the case comment calls such a day not summarisable.
    running.header[4] = 0x00;
    ASSERT_TRUE(open(UsrWriter().lastDay(2012, 3, 9)));
    EXPECT_EQ(m_reader.RunningDayDate(), 0);
    EXPECT_EQ(m_reader.Days().size(), 1u);
}

}  // namespace
}  // namespace usrtest
