/*
 * Tests CMemFileMapping, which maps a file through one movable view of at most kWindowRecords
 * records of a fixed unit and hands out pointers into it. The fixture writes a file of three full
 * windows plus 100 bytes, filled with a pattern that ties each byte to its offset, so any byte
 * read can be checked. The tests cover how many view loads a sequential read costs, bounds checks,
 * records that straddle a view's end, alignment of the view start, MapRange, when changes reach
 * the file (on Flush, when the view moves or on Close), that bytes only read are never written
 * back, reopening, and a file truncated while open.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/MemFileMapping.h"

using VelkFile::CMemFileMapping;

namespace {

// Record unit given to every mapping in these tests.
constexpr uint32_t kUnit = 256;

// Mixing in offset / 251 keeps the pattern from repeating every 256 bytes. Offset 300 gives 2100 +
// 1 = 2101, and 2101 & 0xFF = 53.
uint8_t patternAt(uint64_t offset)
{
    return static_cast<uint8_t>((offset * 7 + offset / 251) & 0xFF);
}

std::vector<uint8_t> readFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class MemFileMappingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("data.bin");
        // The extra 100 bytes make the last record torn: only 100 of its 256 bytes exist.
        m_size = 3 * CMemFileMapping::kWindowRecords * kUnit + 100;
        std::vector<uint8_t> bytes(m_size);
        for (uint64_t i = 0; i < m_size; ++i)
            bytes[i] = patternAt(i);
        std::ofstream(m_path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(m_size));
    }

    QTemporaryDir m_dir;
    QString m_path;
    uint64_t m_size = 0;
};


TEST_F(MemFileMappingTest, SequentialRecordsLoadOneViewPerWindow)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    ASSERT_EQ(file.GetSize(), m_size);
    // Integer division leaves out the torn 100-byte tail, so only whole records are read.
    const uint64_t records = m_size / kUnit;
    for (uint64_t r = 0; r < records; ++r) {
        const uint8_t* record = file.PointerAt(static_cast<int64_t>(r * kUnit), kUnit);
        ASSERT_NE(record, nullptr) << r;
        for (uint32_t i = 0; i < kUnit; i += 17)
            ASSERT_EQ(record[i], patternAt(r * kUnit + i)) << r;
    }
    // Reading in order should load each window exactly once. Here records is exactly 3 windows of
    // records, so 3 loads are expected.
    EXPECT_EQ(file.ViewLoads(), (records + CMemFileMapping::kWindowRecords - 1) / CMemFileMapping::kWindowRecords);
}

TEST_F(MemFileMappingTest, AccessMustLieWhollyInsideTheFile)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    const auto size = static_cast<int64_t>(m_size);
    // Offset `size` begins past the end, and offset -1 is negative. The third range reaches one
    // byte beyond the file.
    EXPECT_EQ(file.PointerAt(size, 1), nullptr);
    EXPECT_EQ(file.PointerAt(-1, 1), nullptr);
    EXPECT_EQ(file.PointerAt(size - 100, 101), nullptr);  // the torn last record
    const uint8_t* last = file.PointerAt(size - 1, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, patternAt(m_size - 1));
    // The torn tail is readable when the length asked ends exactly at the end of the file.
    const uint8_t* tail = file.PointerAt(size - 100, 100);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail[99], patternAt(m_size - 1));
}

TEST_F(MemFileMappingTest, RecordRunningPastTheViewEndIsLoadedWhole)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    // Loads the first view so that ViewEnd has a value to aim at.
    ASSERT_NE(file.PointerAt(0, kUnit), nullptr);
    const uint64_t viewEnd = file.ViewEnd();
    // This record starts 10 bytes before the view's end, so 246 of its bytes lie beyond it.
    const uint64_t straddling = viewEnd - 10;
    const uint8_t* record = file.PointerAt(static_cast<int64_t>(straddling), kUnit);
    ASSERT_NE(record, nullptr);
    // The view is moved or widened to hold the whole record, never just the part already mapped.
    EXPECT_GE(file.ViewEnd(), straddling + kUnit);
    for (uint32_t i = 0; i < kUnit; ++i)
        ASSERT_EQ(record[i], patternAt(straddling + i)) << i;
}

TEST_F(MemFileMappingTest, ViewAlignedBelowTheOffsetStillPointsAtTheByteAsked)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    // An offset 1234 bytes past one granularity step makes the view start below the byte asked
    // for.
    const uint64_t offset = CMemFileMapping::Granularity() + 1234;
    const uint8_t* byte = file.PointerAt(static_cast<int64_t>(offset), 16);
    ASSERT_NE(byte, nullptr);
    // The view starts on the granularity boundary, and the pointer still lands on the requested
    // offset.
    EXPECT_EQ(file.ViewFirst(), CMemFileMapping::Granularity());
    EXPECT_EQ(*byte, patternAt(offset));
}

TEST_F(MemFileMappingTest, MapRangeInsideTheViewKeepsItAndPastTheEndFailsWithoutLosingIt)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    ASSERT_TRUE(file.MapRange(0, 4096 * 4));
    const uint64_t loads = file.ViewLoads();
    // A range already inside the current view does not cost another load.
    EXPECT_TRUE(file.MapRange(100, 4096));
    EXPECT_EQ(file.ViewLoads(), loads);
    EXPECT_FALSE(file.MapRange(0, static_cast<int64_t>(m_size) + 1));
    EXPECT_FALSE(file.MapRange(10, 10));
    // After the two refused calls the earlier view is still in place.
    EXPECT_EQ(file.ViewFirst(), 0u);
    EXPECT_GE(file.ViewEnd(), 4096u * 4);
}

TEST_F(MemFileMappingTest, FlushedWriteIsSeenByAFreshOpen)
{
    const std::vector<uint8_t> written(477, 0x3C);
    {
        CMemFileMapping file(kUnit);
        ASSERT_TRUE(file.Open(m_path, 0));
        // Writes 477 bytes from offset 8770 to 9246, which cross a record boundary at 8960.
        uint8_t* place = file.PointerAt(8770, 477);
        ASSERT_NE(place, nullptr);
        std::copy(written.begin(), written.end(), place);
        EXPECT_TRUE(file.Flush(8770, 477));
        // This range starts 10 bytes before the end with length 11, so it runs one byte past the
        // file and the flush is refused.
        EXPECT_FALSE(file.Flush(static_cast<int64_t>(m_size) - 10, 11));
        // Seen at once by a fresh reader while the writer is still open.
        CMemFileMapping fresh(kUnit);
        ASSERT_TRUE(fresh.Open(m_path, 0));
        const uint8_t* seen = fresh.PointerAt(8770, 477);
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), seen));
        // The byte just before the written range keeps its pattern, so the write did not spill
        // backwards.
        EXPECT_EQ(fresh.PointerAt(8769, 1)[0], patternAt(8769));
    }
    const std::vector<uint8_t> bytes = readFile(m_path);
    ASSERT_EQ(bytes.size(), m_size);
    EXPECT_EQ(bytes[8770 + 476], 0x3C);
    // The last written byte holds 0x3C, and the next byte still holds the pattern.
    EXPECT_EQ(bytes[8770 + 477], patternAt(8770 + 477));
}

TEST_F(MemFileMappingTest, UnflushedChangeReachesTheFileWhenTheViewMovesOn)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    // The change is made without a Flush.
    file.PointerAt(300, 1)[0] = 0xEE;
    // Reaching the last byte moves the view to another window. Giving up the old view writes its
    // change to the file.
    ASSERT_NE(file.PointerAt(static_cast<int64_t>(m_size) - 1, 1), nullptr);  // another window
    EXPECT_EQ(readFile(m_path)[300], 0xEE);
    EXPECT_EQ(readFile(m_path)[301], patternAt(301));
}

// A reader's own view of bytes that it only reads, or whose changes it flushes at once.
class ReaderView : public CMemFileMapping
{
public:
    // The constructor fixes the record unit, and the using line makes the protected ViewBytes
    // callable from the tests.
    ReaderView() : CMemFileMapping(kUnit) {}
    using CMemFileMapping::ViewBytes;
};

TEST_F(MemFileMappingTest, ChangeWhoseFlushFailedIsWrittenBackOnceTheFileTakesIt)
{
    ReaderView file;
    ASSERT_TRUE(file.Open(m_path, 0));
    uint8_t* place = file.ViewBytes(5000, 10);
    ASSERT_NE(place, nullptr);
    std::fill_n(place, 10, 0x5A);
    // With the file cut to 4000 bytes, the changed bytes at 5000 lie past its end, so their flush
    // fails.
    std::filesystem::resize_file(m_path.toStdString(), 4000);
    EXPECT_FALSE(file.Flush(5000, 10));
    // Growing the file back pads it with zeros, which is why bytes 4999 and 5010 are expected to
    // be 0 rather than the pattern.
    std::filesystem::resize_file(m_path.toStdString(), m_size);
    // Close writes the still-pending change now that the file is long enough to take it.
    file.Close();
    const std::vector<uint8_t> bytes = readFile(m_path);
    EXPECT_EQ(bytes[4999], 0);
    EXPECT_EQ(bytes[5000], 0x5A);
    EXPECT_EQ(bytes[5009], 0x5A);
    EXPECT_EQ(bytes[5010], 0);
}

TEST_F(MemFileMappingTest, BytesOnlyReadAreNeverWrittenBack)
{
    // The modification time is the witness: any write-back, even of identical bytes, would change
    // it.
    const auto written = std::filesystem::last_write_time(m_path.toStdString());
    {
        ReaderView file;
        ASSERT_TRUE(file.Open(m_path, 0));
        // Maps the whole file in one view, reading only.
        ASSERT_NE(file.ViewBytes(0, m_size), nullptr);
        ASSERT_NE(file.PointerAt(300, 1), nullptr);
        EXPECT_TRUE(file.FlushAll());
    }
    EXPECT_EQ(std::filesystem::last_write_time(m_path.toStdString()), written);
}

TEST_F(MemFileMappingTest, OpenRefusesMissingAndEmptyFilesAndReplacesAnOpenFile)
{
    CMemFileMapping file(kUnit);
    EXPECT_FALSE(file.Open(m_dir.filePath("missing.bin"), 0));
    EXPECT_FALSE(file.IsOpen());
    const QString empty = m_dir.filePath("empty.bin");
    std::ofstream(empty.toStdString()).close();
    EXPECT_FALSE(file.Open(empty, 0));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.PointerAt(0, 1), nullptr);
    // With no file open there is nothing to flush, and FlushAll reports failure.
    EXPECT_FALSE(file.FlushAll());

    const QString small = m_dir.filePath("small.bin");
    std::ofstream(small.toStdString()) << "abc";
    ASSERT_TRUE(file.Open(m_path, 0));
    // Opening a second file while one is open replaces it. Size and contents then come from the
    // new file.
    ASSERT_TRUE(file.Open(small, 0));
    EXPECT_EQ(file.GetSize(), 3u);
    EXPECT_EQ(file.PointerAt(2, 1)[0], 'c');
}

TEST_F(MemFileMappingTest, FileTruncatedWhileOpenGivesFailedReadsNotACrash)
{
    CMemFileMapping file(kUnit);
    ASSERT_TRUE(file.Open(m_path, 0));
    uint8_t* first = file.PointerAt(0, kUnit);
    ASSERT_NE(first, nullptr);
    std::filesystem::resize_file(m_path.toStdString(), 1000);

    // A write past the new end is refused rather than growing the file back.
    uint8_t* near = file.PointerAt(900, 200);
    // The view mapped before the truncation still gives a pointer to 900..1099, although the file
    // now ends at 1000.
    ASSERT_NE(near, nullptr);
    near[150] = 0x11;
    // Byte 1050 lies past the new end, so its flush is refused, while 900..999 still flushes.
    EXPECT_FALSE(file.Flush(1050, 1));
    EXPECT_TRUE(file.Flush(900, 100));
    // Beyond the new end nothing can be read any more.
    EXPECT_EQ(file.PointerAt(static_cast<int64_t>(m_size) - 1, 1), nullptr);
    // Reading an offset in the third window also fails now, since it lies past the new end.
    EXPECT_EQ(file.PointerAt(2 * CMemFileMapping::kWindowRecords * kUnit, kUnit), nullptr);
    file.Close();
    // The file is still 1000 bytes after Close, so the byte written at 1050 never grew it back.
    EXPECT_EQ(std::filesystem::file_size(m_path.toStdString()), 1000u);
}

}  // namespace
