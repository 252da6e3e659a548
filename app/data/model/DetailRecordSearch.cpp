/*
 * Puts card timestamps on one seconds scale and searches a session's detail records by time.
 * DetailRecords reads every field through `at`, which maps an offset in the whole record onto
 * either a 256-byte record or a 24-byte digest. Because of that, seconds, field, belongsTo and
 * lowerBound behave the same on both layouts. AppendDigests writes the digest layout that `at`
 * expects.
 */
#include "app/data/model/DetailRecordSearch.h"

#include <algorithm>
#include <array>

#include "app/data/model/CardRecords.h"
#include "app/data/model/TherapyDays.h"

namespace VelkData {

int64_t CivilSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // Days from 1970-01-01 of the proleptic Gregorian calendar; a month outside 1 to 12 (a damaged record)
    // counts as the nearest real one.
    const int64_t m = std::clamp(month, 1, 12);
    const int64_t y = int64_t{year} - (m <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // Day, hour, minute and second are not clamped and enter the count linearly. For example, day
    // 32 of January gives the same number as 1 February.
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

int64_t MomentSeconds(const quillon::DateTime& moment)
{
    // For an invalid moment every getter returns -1, so the result is an ordinary number that says
    // nothing about validity.
    return CivilSeconds(moment.year(), moment.month(), moment.day(), moment.hour(), moment.minute(),
                        moment.second());
}

// These checks tie the digest layout used by `at` and AppendDigests to the record constants. The
// session id lies in the first 4 kept bytes, the kept channel span is bytes 198 to 209, and the
// time starts at 248.
static_assert(kDetailTimeOffset + kDetailTimeSize <= DetailRecords::kRecordSize && kDetailSessionIdOffset + 2 <= 4);
static_assert(kDetailTidalVolumeOffset == 198 && kDetailRespRateOffset + 2 == 210 && kDetailTimeOffset == 248);

void DetailRecords::AppendDigests(std::span<const uint8_t> wholeRecords, std::vector<uint8_t>& digests)
{
    // A trailing partial record is dropped, because the count rounds down.
    const size_t count = wholeRecords.size() / kRecordSize;
    const size_t at = digests.size();
    digests.resize(at + count * kDigestSize);
    uint8_t* out = digests.data() + at;
    for (size_t i = 0; i < count; ++i, out += kDigestSize) {
        const uint8_t* record = wholeRecords.data() + i * kRecordSize;
        // Each digest holds bytes 0-3 at 0, bytes 198-209 at 4 and bytes 248-255 at 16. These
        // positions must match the ones `at` maps.
        std::copy_n(record, 4, out);
        std::copy_n(record + 198, 12, out + 4);
        std::copy_n(record + 248, 8, out + 16);
    }
}

std::span<const uint8_t> DetailRecords::record(size_t index) const
{
    // The span is m_stride bytes long, so on digests it covers one 24-byte digest, not a record.
    return std::span<const uint8_t>(m_first + index * m_stride, m_stride);
}

int64_t DetailRecords::seconds(size_t index) const
{
    // The time field is kept in both layouts, so `at` returns a pointer here.
    const uint8_t* time = at(index, kDetailTimeOffset, kDetailTimeSize);
    return CivilSeconds(time[0] | time[1] << 8, time[2], time[3], time[4], time[5], time[6]);
}

bool DetailRecords::belongsTo(size_t index, uint16_t sessionId) const
{
    const uint8_t* bytes = m_first + index * m_stride;
    // The two marker bytes are among the first 4 bytes, which both layouts keep, so indexing them
    // directly stays within the record.
    return bytes[0] == kDetailDataMarker && bytes[1] == kDetailDataMarker &&
           field(index, kDetailSessionIdOffset) == sessionId;
}

size_t DetailRecords::lowerBound(const quillon::DateTime& moment, size_t from) const
{
    // The moment is written into a scratch record in the card's time format, so keys and records
    // are compared with the same LessRecordTime order. A moment that cannot be written gives
    // count().
    std::array<uint8_t, kDetailRecordSize> key{};
    if (!DateToRecordTime(key, moment))
        return m_count;
    const std::span<const uint8_t> keyTime(key.data() + kDetailTimeOffset, kDetailTimeSize);
    // Starting at `from`, clamped to count(), lets a caller continue past an earlier result. The
    // records from `from` on must be in time order.
    size_t low = std::min(from, m_count);
    size_t high = m_count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (LessRecordTime(std::span<const uint8_t>(at(middle, kDetailTimeOffset, kDetailTimeSize), kDetailTimeSize),
                           keyTime))
            low = middle + 1;
        else
            high = middle;
    }
    // For example, times 10, 20, 20, 30 with key 20 give index 1.
    return low;
}

}  // namespace VelkData
