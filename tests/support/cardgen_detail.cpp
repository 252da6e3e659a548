/*
 * Encodes each DetailRecord as 256 bytes: two 0xAA bytes, the session id, 244 channel bytes, a
 * timestamp at 248-254 and a last byte. These are written either back to back into one file,
 * optionally torn at the end, or scattered by virtual offset over thirty sparse 16 MiB parts. Both
 * writers only gather bytes until write is called.
 */
#include "tests/support/cardgen_detail.h"

#include <cstdio>
#include <fstream>

#include "platform/bytes/ByteFields.h"

namespace cardgen {

DetailRecord& DetailRecord::channel16(size_t recordOffset, uint16_t value)
{
    // `channels` begins at record byte 4, so the offset is shifted down by 4: offset 198 lands at
    // channels[194].
    platform::ByteWriter(channels).le16(recordOffset - 4, value);
    return *this;
}

DetailRecord& DetailRecord::channel8(size_t recordOffset, uint8_t value)
{
    platform::ByteWriter(channels).u8(recordOffset - 4, value);
    return *this;
}

std::array<uint8_t, 256> detailRecordBytes(const DetailRecord& record)
{
    std::array<uint8_t, 256> bytes{};
    platform::ByteWriter writer(bytes);
    writer.u8(0, 0xAA);
    writer.u8(1, 0xAA);
    writer.le16(2, record.sessionId);
    writer.bytes(4, record.channels);
    // The year is written little-endian at 248-249; every other field is narrowed to a single
    // byte.
    writer.le16(248, static_cast<uint16_t>(record.time.year));
    writer.u8(250, static_cast<uint8_t>(record.time.month));
    writer.u8(251, static_cast<uint8_t>(record.time.day));
    writer.u8(252, static_cast<uint8_t>(record.time.hour));
    writer.u8(253, static_cast<uint8_t>(record.time.minute));
    writer.u8(254, static_cast<uint8_t>(record.time.second));
    writer.u8(255, record.lastByte);
    return bytes;
}

std::vector<DetailRecord> sessionRecords(uint16_t sessionId, const Moment& start, size_t count)
{
    std::vector<DetailRecord> records(count);
    for (size_t k = 0; k < count; ++k) {
        records[k].sessionId = sessionId;
        records[k].time = start.plusSeconds(static_cast<int64_t>(k));
        records[k].channel8(4, static_cast<uint8_t>(k & 0xFF));
        // The value k is cut to 16 bits, so the 198 values repeat after 65536 records.
        records[k].channel16(198, static_cast<uint16_t>(k));
    }
    return records;
}

DetailFileWriter& DetailFileWriter::add(const DetailRecord& record)
{
    const auto bytes = detailRecordBytes(record);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

DetailFileWriter& DetailFileWriter::add(const std::vector<DetailRecord>& records)
{
    for (const DetailRecord& record : records)
        add(record);
    return *this;
}

DetailFileWriter& DetailFileWriter::cutTail(size_t bytes)
{
    m_cut = bytes;
    return *this;
}

uint64_t DetailFileWriter::size() const
{
    // A cut larger than the data gives 0 rather than wrapping, e.g. 3 records (768 bytes) with
    // cutTail(100) give 668.
    return m_bytes.size() > m_cut ? m_bytes.size() - m_cut : 0;
}

void DetailFileWriter::write(const std::filesystem::path& base, const std::string& extension) const
{
    std::ofstream out(base.string() + extension, std::ios::binary | std::ios::trunc);
    // Only the first size() bytes are written, which leaves the tail torn.
    out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(size()));
}

SplitDetailWriter& SplitDetailWriter::put(uint64_t virtualOffset, const std::vector<DetailRecord>& records)
{
    for (const DetailRecord& record : records) {
        // A record already at this offset is replaced. The offset advances by 256 and wraps at 30
        // x 16 MiB, so a run can continue from part 29 into part 0.
        m_records[virtualOffset] = detailRecordBytes(record);
        virtualOffset = (virtualOffset + 256) % (kDetailPartSize * kDetailPartCount);
    }
    return *this;
}

SplitDetailWriter& SplitDetailWriter::omitPart(int part)
{
    m_omitted.insert(part);
    return *this;
}

std::filesystem::path SplitDetailWriter::partPath(const std::filesystem::path& base, int part)
{
    char suffix[8];
    // Part 7 gives base + ".007".
    std::snprintf(suffix, sizeof suffix, ".%03d", part);
    return base.string() + suffix;
}

void SplitDetailWriter::write(const std::filesystem::path& base) const
{
    for (int part = 0; part < kDetailPartCount; ++part) {
        if (m_omitted.count(part))
            continue;
        const std::filesystem::path path = partPath(base, part);
        { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
        // Extending a fresh file leaves the new bytes as zeros, stored as a hole where the
        // filesystem supports sparse files.
        std::filesystem::resize_file(path, kDetailPartSize);
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        // The map is ordered, so lower_bound finds this part's first record; the loop stops at the
        // next part's start, and each record is placed at its offset within the part.
        for (auto it = m_records.lower_bound(part * kDetailPartSize);
             it != m_records.end() && it->first < (part + 1) * kDetailPartSize; ++it) {
            out.seekp(static_cast<std::streamoff>(it->first - part * kDetailPartSize));
            out.write(reinterpret_cast<const char*>(it->second.data()), 256);
        }
    }
}

}  // namespace cardgen
