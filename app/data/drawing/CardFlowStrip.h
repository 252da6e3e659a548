#pragma once
// The flow strip of the detail view: a few minutes of a day's flow samples drawn as one polyline, from the
// per-day extra records of the user file (per-minute or timed form) or from a session's detail records. The
// vertical scale spans the smallest to the largest sample of all the records given, not only the window's.
// Times of the per-day records count from 12:00 of the therapy day; `start` is the window's first minute of
// that day and `windowMinutes` its length; `dayMinutes` is the day's therapy minute count.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "app/data/drawing/Band.h"
#include "app/data/model/DetailRecordSearch.h"

namespace platform {
class DrawContext;
}

namespace VelkData {

// Runs of a day's 0x81 block (pressure, minutes), two bytes each.
// For the minutes m .. m + count - 1 of the therapy day: the index of each among the day's minutes of therapy
// (minutes of runs with a nonzero pressure), or -1.
std::vector<int> MapWindowToTherapyMinutes(std::span<const uint8_t> runItems, int firstMinute, int count);

// 30-byte per-minute records: ten u16 samples each, 60 records per minute of therapy.
void DrawFlowFromMinuteRecords(std::span<const uint8_t> records, platform::DrawContext* dc, int start,
                               int windowMinutes, const std::vector<int>& minuteIndices, int dayMinutes,
                               const Band& box);
// 24-byte timed records: ten u16 samples and the u32 second of the therapy day, ascending.
void DrawFlowFromTimedRecords(std::span<const uint8_t> records, platform::DrawContext* dc, int windowMinutes,
                              int start, int dayMinutes, const Band& box);
// The samples' full range: the smallest and largest sample and hi - lo + 1 (1 when they are equal).
struct FlowScale
{
    int64_t low = std::numeric_limits<int64_t>::max();
    int64_t high = std::numeric_limits<int64_t>::min();

    void take(int64_t sample)
    {
        low = std::min(low, sample);
        high = std::max(high, sample);
    }
    // Takes the samples of one record: their own smallest and largest first, in a loop the compiler can widen.
    template <typename Sample, int Count>
    void takeRecord(const uint8_t* first)
    {
        Sample smallest = std::numeric_limits<Sample>::max();
        Sample largest = std::numeric_limits<Sample>::min();
        for (int k = 0; k < Count; ++k) {
            const auto sample = static_cast<Sample>(first[2 * k] | first[2 * k + 1] << 8);
            smallest = std::min(smallest, sample);
            largest = std::max(largest, sample);
        }
        take(smallest);
        take(largest);
    }
    // Takes another scale's samples.
    void merge(const FlowScale& other)
    {
        low = std::min(low, other.low);
        high = std::max(high, other.high);
    }
    int64_t range() const { return high > low ? high - low + 1 : 1; }
};

// The detail records of one session (25 signed samples each at byte 108); only the records with the data
// marker and the session's id take part. The scale is that of all of them (DetailFlowScale over whole records,
// merged piece by piece), which a caller that redraws the same session keeps. `origin` is 12:00 of the
// session's therapy day. The records may be digests: the samples of the few records the window shows come
// whole from `fetch` (the session's records [first, end); fewer records when they cannot be read, and nothing
// is drawn).
FlowScale DetailFlowScale(const DetailRecords& wholeRecords, uint16_t sessionId);
using WholeDetailRecords = std::function<DetailRecords(size_t first, size_t end)>;
void DrawFlowFromDetailRecords(const DetailRecords& records, const WholeDetailRecords& fetch, uint16_t sessionId,
                               const quillon::DateTime& origin, const FlowScale& scale, platform::DrawContext* dc,
                               int windowMinutes, int start, int dayMinutes, const Band& box);

}  // namespace VelkData
