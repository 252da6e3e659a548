/*
 * Reads and writes the fields of one 512-byte session record in place, through the raw pointer
 * `_IndexItem` holds. The getters decode little-endian fields with a reader bounded to the record,
 * and the setters write straight into the bytes the pointer reaches, without copying the record.
 */
#include "app/data/model/CardRecords.h"

#include "platform/bytes/ByteFields.h"

namespace VelkData {

uint16_t _IndexItem::SessionId() const
{
    // The reader is limited to the 512 bytes of the record, so a field offset past its end reads
    // as 0 instead of reading the next record.
    return platform::ByteReader(m_record, kIndexRecordSize).le16(kIndexSessionIdOffset).value_or(0);
}

uint32_t _IndexItem::FirstOffset() const
{
    return platform::ByteReader(m_record, kIndexRecordSize).le32(kIndexFirstOffset).value_or(0);
}

uint32_t _IndexItem::EndOffset() const
{
    return platform::ByteReader(m_record, kIndexRecordSize).le32(kIndexEndOffset).value_or(0);
}

std::span<const uint8_t, kIndexSettingsSize> _IndexItem::Settings() const
{
    // Both spans point into the record's own bytes, so they last only as long as those bytes do.
    // The statistics span is writable, so a caller can refresh the cache in place.
    return std::span<const uint8_t, kIndexSettingsSize>(m_record + kIndexSettingsOffset, kIndexSettingsSize);
}

std::span<uint8_t, kIndexStatisticsSize> _IndexItem::StatisticsCache() const
{
    return std::span<uint8_t, kIndexStatisticsSize>(m_record + kIndexStatisticsOffset, kIndexStatisticsSize);
}

void _IndexItem::SetEndOffset(uint32_t value) const
{
    // Bounded by the record size like the getters; this changes only the bytes in memory.
    platform::ByteWriter(m_record, kIndexRecordSize).le32(kIndexEndOffset, value);
}

void _IndexItem::SetEmptyMark(uint32_t value) const
{
    platform::ByteWriter(m_record, kIndexRecordSize).le32(kIndexEmptyMarkOffset, value);
}

}  // namespace VelkData
