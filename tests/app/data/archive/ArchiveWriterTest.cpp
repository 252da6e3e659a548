// The archive writers: a new archive byte for byte, the blocks read from the device, and an update in place
// that chains new days after the existing ones and rewrites the blocks where they are.
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"
#include "tests/app/data/archive/ArchiveFixture.h"
#include "tests/support/FakeDeviceMemory.h"

namespace archivetest {
namespace {

using archivegen::ArchiveFile;
using archivegen::Day;

// Builds the expected file bytes in order. le16 and le32 put the low byte first, so
// le32(0x01020304) appends 04 03 02 01.
class Bytes
{
public:
    Bytes& u8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    Bytes& le16(uint16_t value) { return u8(static_cast<uint8_t>(value)).u8(static_cast<uint8_t>(value >> 8)); }
    Bytes& le32(uint32_t value) { return le16(static_cast<uint16_t>(value)).le16(static_cast<uint16_t>(value >> 16)); }
    template <size_t N>
    Bytes& raw(const std::array<uint8_t, N>& values)
    {
        bytes.insert(bytes.end(), values.begin(), values.end());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// Two stored nights of March 2012, days 1 and 2. The second is marked deleted and still has both a
// run block and an apnea block, so the written file shows how a deleted night keeps its channels.
ArchiveFile TwoDays()
{
    ArchiveFile file;
    Day first;
    first.day = 1;
    first.runs({{8, 30}, {10, 20}});
    Day second;
    second.day = 2;
    second.flags = 0x00;  // deleted
    second.runs({{12, 60}, {14, 60}}).apneas({{0, 5, 12}});
    file.days = {first, second};
    return file;
}


class ArchiveWriterTest : public ArchiveTest
{
protected:
    // Points the new archive at m_days, the model the last open filled, so that model must outlive
    // the write. The device and patient blocks are copied from the same open. No device is set
    // here, so a test that wants device reads sets archive.device itself.
    Archive::NewArchive NewFrom(const Archive::ArchiveOpenResult& opened)
    {
        Archive::NewArchive archive;
        archive.days = &m_days;
        archive.deviceBlock = opened.contents.deviceBlock;
        archive.patientBlock = opened.contents.patientBlock;
        archive.now = kNow;
        return archive;
    }
};

TEST_F(ArchiveWriterTest, NewArchiveWithoutDeviceByteForByte)
{
    const ArchiveFile file = TwoDays();
    const auto opened = WriteAndOpen(file);
    ASSERT_TRUE(opened.ok());
    Archive::MemoryArchiveStore store;
    const auto header = Archive::WriteArchive(store, NewFrom(opened));
    ASSERT_TRUE(header);

    // Packs year, month and day as 2012 << 16 | 3 << 8 | 2, the date of the second night, which
    // counts as the last day although it is marked deleted.
    const uint32_t lastDay = 2012u << 16 | 3u << 8 | 2u;
    Bytes expected;
    // The words 44, 154, 667 and 1191 are the offsets where the bytes below place the day list,
    // the patient block, the device block and the closing block. The header itself is 11 words, 44
    // bytes.
    for (const uint32_t word : {0x83470153u, 0x10000003u, kNowStamp, 44u, 667u, 44u, 154u, 0u, lastDay, kNowStamp, 1191u})
        expected.le32(word);
    // The day list holds count 2 and first entry 62. An entry is its tag, a 4-byte link, a 20-byte
    // summary, 5-byte pointers and a 5-byte end mark, so the first entry at 62 ends at 62 + 5 + 20
    // + 5 + 5 = 97. Its link 114 names the second entry.
    expected.u8(0xF1).le32(2).le32(62);
    expected.u8(0x81).le32(2).u8(8).u8(30).u8(10).u8(20);
    expected.u8(0xE1).le32(114).raw(file.days[0].summary()).u8(0x81).le32(53).u8(0xFF).le32(0xFFFFFFFF);
    expected.u8(0x81).le32(2).u8(12).u8(60).u8(14).u8(60);
    expected.u8(0x83).le32(1).u8(0).u8(5).u8(12);
    // The second entry's link 0 ends the chain. Its pointers name its run block at 97 and its
    // apnea block at 106, and it ends at 114 + 40 = 154.
    expected.u8(0xE1).le32(0).raw(file.days[1].summary()).u8(0x81).le32(97).u8(0x83).le32(106);
    expected.u8(0xFF).le32(0xFFFFFFFF);
    expected.u8(0xF2);
    // The patient and device blocks are copied from the source file without their tag byte, 512
    // bytes each, so each block spans 513 bytes: 154 to 667 to 1180.
    expected.bytes.insert(expected.bytes.end(), m_written.bytes.begin() + m_written.patient + 1,
                          m_written.bytes.begin() + m_written.patient + 513);
    expected.u8(0xF3);
    expected.bytes.insert(expected.bytes.end(), m_written.bytes.begin() + m_written.device + 1,
                          m_written.bytes.begin() + m_written.device + 513);
    // With no device the block at 1180 is an empty detail block, 11 bytes long: 0xFFFF where its
    // date goes, then two zero words.
    expected.u8(0xD3).le16(0xFFFF).le32(0).le32(0);
    // The closing block at 1191 names 0xC1 at offset 0, since no memory copy was taken, and the
    // detail block at 1180, then ends with 0xFF.
    expected.u8(0xF5).u8(0xC1).le32(0).u8(0xD3).le32(1180).u8(0xFF);
    EXPECT_EQ(store.Bytes(), expected.bytes);
    EXPECT_EQ(header->created, kNowStamp);
}

TEST_F(ArchiveWriterTest, RunningDayAndMemoryCopyComeFromTheDevice)
{
    const auto opened = WriteAndOpen(TwoDays());
    ASSERT_TRUE(opened.ok());
    archivegen::Stream stream;
    stream.pressure(10, 45);
    const auto image = archivegen::deviceImage(2012, 3, 5, stream, {9, 0xFF});
    FakeDeviceMemory device(image);
    auto archive = NewFrom(opened);
    archive.device = &device;
    Archive::MemoryArchiveStore store;
    const auto header = Archive::WriteArchive(store, archive);
    ASSERT_TRUE(header);
    // The device reads come in this order: 512 bytes at 0xBE00, then 7680 bytes at 0xA000 for the
    // running day's stream, then 0x6000 bytes from 0xA000 again for the memory copy.
    EXPECT_EQ(device.reads, (std::vector<std::pair<uint32_t, uint32_t>>{{0xBE00, 512}, {0xA000, 7680}, {0xA000, 0x6000}}));

    const std::vector<uint8_t>& bytes = store.Bytes();
    // The running day block starts at 1180, right after the device block, where the previous
    // test's empty detail block began.
    ASSERT_EQ(header->runningDayBlock, 1180u);
    EXPECT_EQ(bytes[1180], 0xF4);
    EXPECT_EQ(bytes[1181], 0xD1);
    EXPECT_EQ(bytes[1182], 0x7F);
    EXPECT_EQ(bytes[1183] | bytes[1184] << 8, Packed(2012, 3, 5));  // little-endian in the file
    EXPECT_EQ(bytes[1185], 9);
    EXPECT_EQ(bytes[1198], 0xD2);
    // The stream follows its 0xD2 tag at 1199, so the block ends at 1199 + 7680 = 8879 = 1180 +
    // 7699, where the memory copy starts.
    EXPECT_TRUE(std::equal(image.begin() + 0xA000, image.begin() + 0xA000 + 7680, bytes.begin() + 1199));
    const uint32_t copy = 1180 + 7699;
    EXPECT_EQ(bytes[copy], 0xC1);
    EXPECT_TRUE(std::equal(image.begin() + 0xA000, image.end(), bytes.begin() + copy + 5));
    // The header's last day stays the last stored night, 03-02, not the running day's 03-05.
    EXPECT_EQ(header->lastDay, 2012u << 16 | 3u << 8 | 2u);
    // The detail block carries the running day's date.
    const uint32_t detail = copy + 5 + 0x6000;
    EXPECT_EQ(bytes[detail], 0xD3);
    EXPECT_EQ(bytes[detail + 1] | bytes[detail + 2] << 8, Packed(2012, 3, 5));

    // Read back, the archive holds the days and the device's running day.
    archivegen::writeFile(m_path, bytes);
    m_written.bytes = bytes;
    const auto reopened = Open();
    ASSERT_TRUE(reopened.ok());
    // Two stored nights plus the device's running day make three.
    ASSERT_EQ(m_days.DayCount(), 3);
    EXPECT_TRUE(m_days.Days()[1].deleted);
    EXPECT_EQ(m_days.Days()[1].Apneas().items.size(), 1u);
    EXPECT_TRUE(m_days.Days()[2].runningDay);
    EXPECT_EQ(m_days.Days()[2].GetUsage(), 45);
}

TEST_F(ArchiveWriterTest, UpdateInPlaceChainsNewDaysAndRewritesBlocksWhereTheyAre)
{
    // The days to add, from another archive.
    ArchiveFile later;
    Day third;
    third.day = 3;
    third.runs({{9, 40}});
    Day fourth;
    fourth.day = 4;
    fourth.runs({{11, 50}}).hypopneas({{1, 2, 13}});
    later.days = {third, fourth};
    ASSERT_TRUE(WriteAndOpen(later).ok());
    // Keeps the model of the nights 03-03 and 03-04 before the next open refills m_days.
    Archive::ArchiveDayModel newDays = std::move(m_days);

    ArchiveFile existing = TwoDays();
    auto running = archivegen::RunningDay::unsummarised(2012, 3, 2);
    running.stream.pressure(10, 20);
    existing.runningDay = running;
    existing.detail = archivegen::DetailBlock{Packed(2012, 3, 2), std::nullopt, {archivegen::detailRecord(300, 3)}};
    const auto opened = WriteAndOpen(existing);
    ASSERT_TRUE(opened.ok());
    // A copy of the file as first written, kept to compare offsets and bytes after the update.
    const archivegen::Written before = m_written;

    archivegen::Stream stream;
    stream.pressure(10, 45);
    // The device's running day is 03-06, and it is the one the updated file shows, in place of the
    // source's 03-02.
    FakeDeviceMemory device(archivegen::deviceImage(2012, 3, 6, stream));
    Archive::NewArchive archive;
    archive.days = &newDays;
    archive.deviceBlock = opened.contents.deviceBlock;
    archive.patientBlock = opened.contents.patientBlock;
    archive.device = &device;
    {
        Archive::FileArchiveStore store(Path());
        ASSERT_TRUE(Archive::UpdateArchive(store, archive));
        EXPECT_TRUE(store.Finish());
    }

    const std::vector<uint8_t> after = ReadFileBytes(m_path);
    m_written.bytes = after;
    const auto updated = Open();
    ASSERT_TRUE(updated.ok());
    // The update rewrites these blocks where they were, so the header's offsets match the old
    // ones.
    EXPECT_EQ(updated.contents.header.runningDayBlock, before.runningDay);
    EXPECT_EQ(updated.contents.header.directory, before.directory);
    EXPECT_EQ(updated.contents.header.dayList, before.dayList);
    EXPECT_EQ(updated.contents.header.lastDay, 2012u << 16 | 3u << 8 | 4u);
    EXPECT_EQ(updated.contents.header.stamp, updated.contents.header.created);
    // Two old nights, two new ones and the running day.
    ASSERT_EQ(m_days.DayCount(), 5);
    EXPECT_EQ(m_days.Days()[2].GetDate(), Packed(2012, 3, 3));
    EXPECT_EQ(m_days.Days()[3].Hypopneas().items.size(), 1u);
    EXPECT_TRUE(m_days.Days()[4].runningDay);
    EXPECT_EQ(m_days.Days()[4].GetDate(), Packed(2012, 3, 6));
    EXPECT_EQ(after[before.dayList + 1], 4);  // the stored count grew by the new days

    // Without a running day in the model the old detail block stays as it was.
    EXPECT_TRUE(std::equal(before.bytes.begin() + before.detail, before.bytes.begin() + before.detail + 41,
                           after.begin() + before.detail));
    // The old entries are untouched but for the link from the last one.
    EXPECT_TRUE(std::equal(before.bytes.begin() + before.entries[0], before.bytes.begin() + before.entries[1] + 1,
                           after.begin() + before.entries[0]));
    // The new entries and blocks lie past the old end of the file.
    EXPECT_GT(after.size(), before.bytes.size());
}

TEST_F(ArchiveWriterTest, AppendingToAnEmptyDayListFillsItsBlock)
{
    ASSERT_TRUE(WriteAndOpen(TwoDays()).ok());
    // The two nights are moved out before an archive with no days is written and opened, so
    // m_written.dayList then names that archive's empty day list.
    Archive::ArchiveDayModel newDays = std::move(m_days);
    ArchiveFile empty;
    ASSERT_TRUE(WriteAndOpen(empty).ok());
    {
        Archive::FileArchiveStore store(Path());
        // Appends the two nights to the empty list's chain in the file at Path(). Reopening shows
        // both.
        ASSERT_TRUE(newDays.AppendToChain(store, m_written.dayList));
        EXPECT_TRUE(store.Finish());
    }
    m_written.bytes = ReadFileBytes(m_path);
    ASSERT_TRUE(Open().ok());
    EXPECT_EQ(m_days.DayCount(), 2);
}

// The running day has a block of its own: with no stored day there is no day list (its offset is 0).
TEST_F(ArchiveWriterTest, NoDayListIsWrittenForOnlyTheRunningDay)
{
    ArchiveFile file;
    auto running = archivegen::RunningDay::unsummarised(2012, 3, 2);
    running.stream.pressure(10, 20);
    file.runningDay = running;
    ASSERT_TRUE(WriteAndOpen(file).ok());
    ASSERT_EQ(m_days.DayCount(), 1);
    Archive::MemoryArchiveStore store;
    const auto offset = m_days.WriteDayList(store);
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, 0u);
    EXPECT_TRUE(store.Bytes().empty());
}

}  // namespace
}  // namespace archivetest
