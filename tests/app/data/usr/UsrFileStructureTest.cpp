/*
 * Checks how the reader lays out a user file: where it finds the settings (the fixed offset or a
 * directory entry), which wrong record tags fail an open, and how the chain of day entries becomes
 * a sorted day list. Each StructureCase row edits a fixture writer, opens the file, and compares
 * the settings pointer and each listed day's date and minutes of use. Every row, passing or
 * failing, also checks that the file is unchanged and that failures post only "FileError". Further
 * tests cover the date window and DaysOfRange, finding blocks through a day's block list, the
 * first-entry rule for repeated tags, and the device and patient records.
 */
#include <functional>

#include "app/data/model/TherapyDays.h"
#include "tests/app/data/usr/UsrFileFixture.h"

using cardgen::DayBlockData;
using cardgen::DayData;
using cardgen::marchDay;
using cardgen::packedDate;
using cardgen::SettingsPlace;
using cardgen::UsrWriter;
using quillon::DateTime;

namespace usrtest {
namespace {

// One layout: how the default writer is edited and what the reader must then report.
struct StructureCase
{
    const char* name;
    // Edits the test's writer in place before it is written.
    std::function<void(UsrWriter&)> build;
    bool dropDeletedDays;
    bool opens;
    int64_t settingsOffset;                 // -1: settings not found
    std::vector<uint16_t> dates;            // the day list
    std::vector<uint16_t> minutesOfUse;     // bytes 10-11 of each listed day
};

void PrintTo(const StructureCase& row, std::ostream* out) { *out << row.name; }

class UsrStructureTest : public UsrFileTest, public testing::WithParamInterface<StructureCase>
{
};

TEST_P(UsrStructureTest, OpensToTheExpectedRecordsAndDays)
{
    const StructureCase& row = GetParam();
    UsrWriter writer;
    row.build(writer);
    // Set before the open, because the drop rule is read through the context when the file opens.
    m_dropDeletedDays = row.dropDeletedDays;

    EXPECT_EQ(WriteAndOpen(writer), row.opens);
    EXPECT_EQ(m_notifier.keys, row.opens ? std::vector<std::string>{} : std::vector<std::string>{"FileError"});
    // Checked before the early return, so failed opens must also leave the file as written.
    EXPECT_TRUE(FileUnchanged());
    if (!row.opens)
        return;
    const uint8_t* settings = m_reader.GetSettings();
    if (row.settingsOffset < 0) {
        EXPECT_EQ(settings, nullptr);
    } else {
        ASSERT_NE(settings, nullptr);
        // The settings pointer must be the reader's own pointer 2 bytes past the row's offset,
        // with 64 bytes available. For the fixed place that is 8769 + 2 = 8771.
        EXPECT_EQ(settings, m_reader.PointerAt(row.settingsOffset + 2, 64));
    }
    EXPECT_EQ(DayDates(), row.dates);
    std::vector<uint16_t> minutes;
    for (const auto& day : m_reader.Days())
        minutes.push_back(Word(day, 10));
    EXPECT_EQ(minutes, row.minutesOfUse);
}

const uint16_t kMar1 = packedDate(2012, 3, 1);
const uint16_t kMar2 = packedDate(2012, 3, 2);
const uint16_t kMar3 = packedDate(2012, 3, 3);

INSTANTIATE_TEST_SUITE_P(
    Layouts, UsrStructureTest,
    testing::Values(
        StructureCase{"FixedSettingsNoDirectory", [](UsrWriter&) {}, false, true, 8769, {}, {}},
        StructureCase{"SettingsThroughTheDirectory",
                      [](UsrWriter& w) {
                          // The extended record and a directory entry put the settings at 9000
                          // instead of the fixed place.
                          w.deviceEx({}).settingsPlace(SettingsPlace::Directory, 9000);
                      },
                      false, true, 9000, {}, {}},
        StructureCase{"DirectorySettingsEntryOnAnotherTag",
                      [](UsrWriter& w) {
                          // The entry still points at 9000, but the tag there is changed. No
                          // settings are found, and no fallback to the fixed place happens, yet
                          // the file opens.
                          w.settingsPlace(SettingsPlace::Directory, 9000).patch(9000, {0x00});
                      },
                      false, true, -1, {}, {}},
        StructureCase{"DirectoryWithoutSettingsEntryFallsBackToFixed",
                      [](UsrWriter& w) { w.directory(); }, false, true, 8769, {}, {}},
        StructureCase{"NoSettingsAtTheFixedOffset",
                      [](UsrWriter& w) { w.settingsPlace(SettingsPlace::None); }, false, false, -1, {}, {}},
        StructureCase{"DirectoryTagWrong",
                      [](UsrWriter& w) { w.directory().patch(cardgen::kUsrDirectoryAt, {0x00}); },
                      false, false, -1, {}, {}},
        StructureCase{"PatientTagWrong",
                      [](UsrWriter& w) { w.patch(cardgen::kUsrPatientAt, {0xF3}); }, false, false, -1, {}, {}},
        StructureCase{"DeviceTagWrong",
                      [](UsrWriter& w) { w.patch(cardgen::kUsrDeviceAt, {0xF2}); }, false, false, -1, {}, {}},
        StructureCase{"NoPatientNoDevice", [](UsrWriter& w) { w.noPatient().noDevice(); }, false, true, 8769, {}, {}},
        StructureCase{"NewVersionWithoutExtendedRecord",
                      [](UsrWriter& w) { w.version(0x20000301); }, false, false, -1, {}, {}},
        StructureCase{"NewVersionWithExtendedRecord",
                      [](UsrWriter& w) { w.version(0x20000301).deviceEx({}); }, false, true, 8769, {}, {}},
        StructureCase{"ShortAndLongRecordsSorted",
                      [](UsrWriter& w) {
                          // Written in the order 3, 1, 2 and mixing short and long records, the
                          // days are listed by date: 1, 2, 3 March.
                          w.day(marchDay(3, 30, true)).day(marchDay(1, 10)).day(marchDay(2, 20, true));
                      },
                      false, true, 8769, {kMar1, kMar2, kMar3}, {10, 20, 30}},
        StructureCase{"SameDateTwiceTheLaterEntryWins",
                      [](UsrWriter& w) { w.day(marchDay(2, 111)).day(marchDay(1, 10)).day(marchDay(2, 222, true)); },
                      false, true, 8769, {kMar1, kMar2}, {10, 222}},
        StructureCase{"DeletedDayShown",
                      [](UsrWriter& w) {
                          // With dropDeletedDays off, the middle day stays in the list.
                          w.day(marchDay(1, 10)).day(marchDay(2, 20, false, 0x00)).day(marchDay(3, 30));
                      },
                      false, true, 8769, {kMar1, kMar2, kMar3}, {10, 20, 30}},
        StructureCase{"DeletedDayDropped",
                      [](UsrWriter& w) {
                          // With dropDeletedDays on, the marked 2 March day leaves the list.
                          w.day(marchDay(1, 10)).day(marchDay(2, 20, true, 0x02)).day(marchDay(3, 30));
                      },
                      true, true, 8769, {kMar1, kMar3}, {10, 30}},
        StructureCase{"ChainStopsAtAnEntryWithAnotherTag",
                      [](UsrWriter& w) {
                          w.day(marchDay(1, 10)).day(marchDay(2, 20)).day(marchDay(3, 30));
                          // Giving the second entry another tag ends the chain after the first
                          // day, although a third entry follows.
                          w.patch(w.dayEntryOffset(1), {0xE2});
                      },
                      false, true, 8769, {kMar1}, {10}},
        StructureCase{"ChainStopsAtTheCount",
                      [](UsrWriter& w) {
                          // A count of 2 stops the walk after two days, although three are
                          // chained.
                          w.day(marchDay(1, 10)).day(marchDay(2, 20)).day(marchDay(3, 30)).dayCount(2);
                      },
                      false, true, 8769, {kMar1, kMar2}, {10, 20}}),
    [](const testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

TEST_F(UsrFileTest, DateWindowOfTheDayList)
{
    // Days are written as 9, 4 and 6 March. The window runs from the earliest date to the latest,
    // whatever the order.
    ASSERT_TRUE(WriteAndOpen(UsrWriter().day(marchDay(9, 10)).day(marchDay(4, 20, false, 0x00)).day(marchDay(6, 30))));
    EXPECT_EQ(m_reader.DataFirstDay(), DateTime(2012, 3, 4));
    EXPECT_EQ(m_reader.DataLastDay(), DateTime(2012, 3, 9));

    // The window is taken before deleted days are dropped.
    m_dropDeletedDays = true;
    ASSERT_TRUE(m_reader.Open(QString::fromStdString(m_path.string())));
    EXPECT_EQ(m_reader.DataFirstDay(), DateTime(2012, 3, 4));
    // 4 March is dropped from the list, yet DataFirstDay still says 4 March.
    EXPECT_EQ(DayDates(), (std::vector<uint16_t>{packedDate(2012, 3, 6), packedDate(2012, 3, 9)}));

    std::vector<VelkFile::CVelkUsrFile::DayRecord> range;
    // The range from 5 March 18:00 to 9 March catches 6 and 9 March, the last of them being 9
    // March.
    ASSERT_TRUE(m_reader.DaysOfRange(range, DateTime(2012, 3, 5, 18), DateTime(2012, 3, 9)));
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(Word(range.back(), 2), packedDate(2012, 3, 9));
    ASSERT_TRUE(m_reader.DaysOfRange(range, DateTime(2012, 3, 7), DateTime(2012, 3, 8)));
    // A range with no listed day still returns true, with an empty vector, so an empty result does
    // not count as failure.
    EXPECT_TRUE(range.empty());

    ASSERT_TRUE(WriteAndOpen(UsrWriter().dayList()));
    EXPECT_TRUE(m_reader.Days().empty());
    // With an empty day list, both window ends fall back to 1 January 2000.
    EXPECT_EQ(m_reader.DataFirstDay(), DateTime(2000, 1, 1));
    EXPECT_EQ(m_reader.DataLastDay(), DateTime(2000, 1, 1));

    m_reader.Close();
    // After Close, DaysOfRange reports failure.
    EXPECT_FALSE(m_reader.DaysOfRange(range, DateTime(2000, 1, 1), DateTime(2030, 1, 1)));
}

TEST_F(UsrFileTest, DayBlocksAreFoundThroughTheBlockList)
{
    DayData day = marchDay(1, 90, true);
    // Three blocks. The 0x87 block overrides its count with 0x10000000, far more than the file
    // holds.
    day.blocks = {DayBlockData{0x81, 2, {20, 60, 22, 30}, {}}, DayBlockData{0x83, 3, {1, 2, 3}, {}},
                  DayBlockData{0x87, 3, {}, 0x10000000}};
    ASSERT_TRUE(WriteAndOpen(UsrWriter().day(day)));
    ASSERT_EQ(m_reader.Days().size(), 1u);
    const auto record = m_reader.Days().front();

    const std::span<uint8_t> pressure = m_reader.DayBlock(record, 0x81);
    // A 5-byte head (tag at 0, 2 at 1) plus four data bytes. Byte 7 is the third data byte, 22.
    ASSERT_EQ(pressure.size(), 5u + 4u);
    EXPECT_EQ(pressure[0], 0x81);
    EXPECT_EQ(pressure[1], 2);
    EXPECT_EQ(pressure[7], 22);
    EXPECT_EQ(m_reader.DayBlock(record, 0x83).size(), 5u + 3u);
    // A count that the file cannot hold, and a block the day does not have.
    EXPECT_TRUE(m_reader.DayBlock(record, 0x87).empty());
    EXPECT_TRUE(m_reader.DayBlock(record, 0x84).empty());
}

// The first list entry of a tag answers DayBlock even when the block it names does not carry the tag; DayBlocks
// leaves such entries out. Asked again, the answers stay.
TEST_F(UsrFileTest, FirstEntryOfATagWinsAndItsBlockMustCarryTheTag)
{
    DayData day = marchDay(1, 90);
    day.blocks = {DayBlockData{0x83, 3, {1, 2, 3}, {}}, DayBlockData{0x83, 3, {4, 5, 6}, {}},
                  DayBlockData{0x84, 3, {7, 8, 9}, {}}, DayBlockData{0x84, 3, {10, 11, 12}, {}}};
    UsrWriter writer;
    writer.day(day);
    // Entry head, short record, then the list of four entries and its end: the first block follows.
    const uint32_t firstBlock = writer.dayEntryOffset(0) + 5 + 20 + 5 * 5;
    // Retags the first 0x83 block as 0x84. The list still names it under 0x83, so DayBlock(0x83)
    // finds that entry and returns empty. DayBlocks(0x83) keeps only the second block, whose data
    // starts with 4. Both 0x84 answers come from the two real 0x84 entries.
    writer.patch(firstBlock, {0x84});
    ASSERT_TRUE(WriteAndOpen(writer));
    const auto record = m_reader.Days().front();
    // A second round shows that earlier lookups do not change later answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(m_reader.DayBlock(record, 0x83).empty());
        const auto obstructive = m_reader.DayBlocks(record, 0x83);
        ASSERT_EQ(obstructive.size(), 1u);
        EXPECT_EQ(obstructive[0][5], 4);
        const std::span<uint8_t> hypopnea = m_reader.DayBlock(record, 0x84);
        ASSERT_EQ(hypopnea.size(), 5u + 3u);
        EXPECT_EQ(hypopnea[5], 7);
        EXPECT_EQ(m_reader.DayBlocks(record, 0x84).size(), 2u);
    }
}

TEST_F(UsrFileTest, DeviceAndPatientRecords)
{
    cardgen::PatientFields patient;
    patient.name = "Ada";
    cardgen::DeviceFields device;
    // The trailing byte 0xE9 comes back as "é", so the device text is read as Latin-1.
    device.text = "KV-20\xE9";
    device.serial = "SN0123456789012345678901";  // fills all 24 bytes
    device.type = 0xFA;
    device.modelWord = 0x4000;  // model bits 12-14 = 4 (bilevel family): bit 14 set
    std::array<uint8_t, 16> usage{};
    usage.fill(0x5A);
    ASSERT_TRUE(WriteAndOpen(UsrWriter().patient(patient).device(device).usage(usage)));

    ASSERT_NE(m_reader.GetUserInfo(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_reader.GetUserInfo()), 3), "Ada");
    ASSERT_NE(m_reader.GetDeviceRecord(), nullptr);
    // Byte 40 of the device record holds the type.
    EXPECT_EQ(m_reader.GetDeviceRecord()[40], 0xFA);
    EXPECT_EQ(m_reader.GetDeviceText0(), QString::fromUtf8("KV-20\u00E9"));
    EXPECT_EQ(m_reader.GetSerialNo(), QString("SN0123456789012345678901"));
    EXPECT_EQ(m_reader.IsBilevel(), std::optional<bool>(true));
    ASSERT_NE(m_reader.GetDeviceUsage(), nullptr);
    EXPECT_EQ(m_reader.GetDeviceUsage()[15], 0x5A);
    // This version carries no extended record, so none is found.
    EXPECT_EQ(m_reader.FindDeviceRecordEx(), nullptr);

    // The second file has no device record, carries the extended record and uses version
    // 0x20000301. Two bytes are written 30 bytes past the extended record's tag.
    ASSERT_TRUE(WriteAndOpen(UsrWriter().noDevice().deviceEx({}).version(0x20000301).patch(
        cardgen::kUsrDeviceExAt + 1 + 30, {0x01, 0x00})));
    EXPECT_EQ(m_reader.GetDeviceRecord(), nullptr);
    EXPECT_TRUE(m_reader.GetDeviceText0().isEmpty());
    EXPECT_TRUE(m_reader.GetSerialNo().isEmpty());
    EXPECT_NE(m_reader.FindDeviceRecordEx(), nullptr);
    // With no device record, IsBilevel still answers true, so here the answer comes from the
    // extended record.
    EXPECT_EQ(m_reader.IsBilevel(), std::optional<bool>(true));
}

}  // namespace
}  // namespace usrtest
