#pragma once
// The flow strip of the detail view: a few minutes of a day's flow samples drawn as one polyline, from the
// per-day extra records of the user file (per-minute or timed form) or from a session's detail records. The
// vertical scale spans the smallest to the largest sample of all the records given, not only the window's.
// Times of the per-day records count from 12:00 of the therapy day; `start` is the window's first minute of
// that day and `windowMinutes` its length; `dayMinutes` is the day's therapy minute count.
#include <cstdint>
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
// The detail records of one session (25 signed samples each at byte 108); only the records with the data
// marker and the session's id take part. `origin` is 12:00 of the session's therapy day.
void DrawFlowFromDetailRecords(const DetailRecords& records, uint16_t sessionId, const quillon::DateTime& origin,
                               platform::DrawContext* dc, int windowMinutes, int start, int dayMinutes,
                               const Band& box);

}  // namespace VelkData
