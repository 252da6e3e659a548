#pragma once
// Times and searches over a session's detail records as they lie one after another in memory: the records'
// moments in whole seconds, and the first record at or after a moment. The records of a session are in time
// order; their timestamps come from the card and are compared field by field as stored. The records lie either
// whole (256 bytes each, as in the file) or as digests: the 24 bytes of a record that the detail curves, the
// cursor readout and the searches read (bytes 0-3: marker and session id; 198-209: tidal volume to respiratory
// rate; 248-255: time), so that a night's curves need a tenth of the night's bytes in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/data/model/DateTime.h"

namespace VelkData {

// A moment as a count of seconds on one continuous scale (any fields give a number; real moments compare and
// subtract as they should).
int64_t CivilSeconds(int year, int month, int day, int hour, int minute, int second);
int64_t MomentSeconds(const quillon::DateTime& moment);

// The detail records of one session, contiguous in memory.
class DetailRecords
{
public:
    static constexpr size_t kRecordSize = 256;
    static constexpr size_t kDigestSize = 24;

    DetailRecords() = default;
    // Whole records.
    DetailRecords(const uint8_t* first, size_t count) : m_first(first), m_count(count) {}
    // Digests as AppendDigests writes them.
    static DetailRecords OfDigests(std::span<const uint8_t> digests)
    {
        DetailRecords records(digests.data(), digests.size() / kDigestSize);
        records.m_stride = kDigestSize;
        return records;
    }
    // Appends the digests of whole records.
    static void AppendDigests(std::span<const uint8_t> wholeRecords, std::vector<uint8_t>& digests);

    size_t count() const { return m_count; }
    // A whole record (whole records only).
    std::span<const uint8_t> record(size_t index) const;
    // The record's timestamp in seconds (CivilSeconds of its fields).
    int64_t seconds(size_t index) const;
    // A u16 field of the record at a byte offset of the whole record; 0 for an offset past the record or, for a
    // digest, outside the bytes it keeps. Read at every sample of every redraw, so straight from the bytes.
    uint16_t field(size_t index, size_t offset) const
    {
        const uint8_t* bytes = at(index, offset, 2);
        return bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
    }
    // The record carries the data marker 0xAA 0xAA and this session id.
    bool belongsTo(size_t index, uint16_t sessionId) const;
    // The first record from `from` on whose timestamp is not before the moment (binary search); count() when
    // there is none.
    size_t lowerBound(const quillon::DateTime& moment, size_t from = 0) const;

private:
    // The bytes [offset, offset + length) of the whole record as this layout keeps them; null when not kept.
    const uint8_t* at(size_t index, size_t offset, size_t length) const
    {
        const uint8_t* record = m_first + index * m_stride;
        if (m_stride == kRecordSize)
            return offset + length <= kRecordSize ? record + offset : nullptr;
        if (offset + length <= 4)
            return record + offset;
        if (offset >= 198 && offset + length <= 210)
            return record + 4 + (offset - 198);
        if (offset >= 248 && offset + length <= kRecordSize)
            return record + 16 + (offset - 248);
        return nullptr;
    }

    const uint8_t* m_first = nullptr;
    size_t m_count = 0;
    size_t m_stride = kRecordSize;
};

}  // namespace VelkData
