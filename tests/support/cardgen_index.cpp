/*
 * Builds synthetic session index files in memory. `indexRecord` lays one session into a zeroed
 * 512-byte record. `IndexWriter` appends such records, raw records or a cut-off tail to one
 * buffer, and `bytes()` puts a 2048-byte zero header in front of it; `write()` saves exactly those
 * bytes.
 */
#include "tests/support/cardgen_index.h"

#include <algorithm>
#include <fstream>

#include "platform/bytes/ByteFields.h"

namespace cardgen {

std::array<uint8_t, 512> indexRecord(const IndexSession& session)
{
    std::array<uint8_t, 512> record{};
    platform::ByteWriter writer(record);
    writer.le16(2, session.id);
    // The year is stored as an offset from 2000 in one byte, so 2012 becomes 12; the cast wraps
    // any year outside 2000-2255 modulo 256.
    writer.u8(4, static_cast<uint8_t>(session.start.year - 2000));
    writer.u8(5, static_cast<uint8_t>(session.start.month));
    writer.u8(6, static_cast<uint8_t>(session.start.day));
    writer.u8(8, static_cast<uint8_t>(session.start.hour));
    writer.u8(9, static_cast<uint8_t>(session.start.minute));
    writer.u8(10, static_cast<uint8_t>(session.start.second));
    writer.le32(12, session.first);
    writer.le32(16, session.end);
    // The 64 setting bytes fill 320-383, just before the statistics mark at 384.
    writer.bytes(320, session.settings);
    writer.u8(384, session.statisticsMark);
    return record;
}

IndexWriter& IndexWriter::add(const IndexSession& session)
{
    return addRaw(indexRecord(session));
}

IndexWriter& IndexWriter::addRaw(const std::array<uint8_t, 512>& record)
{
    m_records.insert(m_records.end(), record.begin(), record.end());
    return *this;
}

IndexWriter& IndexWriter::partialTail(size_t bytes)
{
    // The tail is capped at 511 so it can never form a whole 512-byte record; partialTail(600)
    // appends 511 bytes of 0x5A.
    m_records.insert(m_records.end(), std::min<size_t>(bytes, 511), 0x5A);
    return *this;
}

std::vector<uint8_t> IndexWriter::bytes() const
{
    // Records start after the all-zero 2048-byte header, so record n begins at 2048 + 512 * n,
    // e.g. the third record at 3072.
    std::vector<uint8_t> file(2048 + m_records.size(), 0);
    std::copy(m_records.begin(), m_records.end(), file.begin() + 2048);
    return file;
}

void IndexWriter::write(const std::filesystem::path& path) const
{
    const std::vector<uint8_t> file = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace cardgen
