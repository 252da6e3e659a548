#pragma once
// Times and searches over a session's detail records as they lie one after another in memory (256 bytes
// each): the records' moments in whole seconds, and the first record at or after a moment. The records of a
// session are in time order; their timestamps come from the card and are compared field by field as stored.
#include <cstddef>
#include <cstdint>
#include <span>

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

    DetailRecords() = default;
    DetailRecords(const uint8_t* first, size_t count) : m_first(first), m_count(count) {}

    size_t count() const { return m_count; }
    std::span<const uint8_t> record(size_t index) const;
    // The record's timestamp in seconds (CivilSeconds of its fields).
    int64_t seconds(size_t index) const;
    // A u16 field of the record at a byte offset; 0 for an offset past the record. Read at every sample of
    // every redraw, so straight from the bytes.
    uint16_t field(size_t index, size_t offset) const
    {
        if (offset + 2 > kRecordSize)
            return 0;
        const uint8_t* bytes = m_first + index * kRecordSize + offset;
        return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    // The record carries the data marker 0xAA 0xAA and this session id.
    bool belongsTo(size_t index, uint16_t sessionId) const;
    // The first record from `from` on whose timestamp is not before the moment (binary search); count() when
    // there is none.
    size_t lowerBound(const quillon::DateTime& moment, size_t from = 0) const;

private:
    const uint8_t* m_first = nullptr;
    size_t m_count = 0;
};

}  // namespace VelkData
