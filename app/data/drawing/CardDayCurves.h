#pragma once
// The curves of the detail charts drawn from a day's blocks and from a session's detail records. A band is
// `box` (x, top, width, height); the window shows the minutes start .. start + windowMinutes of the therapy
// day (minute 0 = 12:00). Nothing is drawn for a window of no minutes. Each drawer selects its own pen and
// selects the previous one again before it returns.
#include <cstdint>
#include <span>

#include "app/data/drawing/Band.h"
#include "app/data/model/DetailRecordSearch.h"
#include "platform/draw/GdiTypes.h"

namespace platform {
class DrawContext;
}

namespace VelkData {

struct Window
{
    int start = 0;    // first minute of the therapy day
    int minutes = 0;  // length
};

// A step curve of the 0x81 runs (pressure in half units, minutes) laid end to end from minute 0, on a full
// scale of `fullScale` half units. With `shift` the band is moved up by that many pixels, except that a
// pressure of 0 stays on the unmoved bottom line (the upper curve of a pressure pair).
void DrawPressureSteps(platform::DrawContext* dc, std::span<const uint8_t> runItems, const Band& band,
                       const Window& window, int fullScale, bool upper, int shift, platform::COLORREF colour);
// A step curve of level entries (start minute u16, value, minutes) on a full scale of `fullScale`, in a solid
// pen of width 2, RGB(0,0,192); gaps between entries drop to the bottom line.
void DrawLevelCurve(platform::DrawContext* dc, std::span<const uint8_t> levelItems, const Band& band,
                    const Window& window, int fullScale);
// The leak curve of the 0x86 entries: the level curve on a full scale of 160.
void DrawLeakCurve(platform::DrawContext* dc, std::span<const uint8_t> leakItems, const Band& band,
                   const Window& window);
// One vertical mark per event entry (hour and minute from 12:00, length) in the window, up from the bottom by
// the length in minutes (60 fills the band); a wide mark is six lines, at the event and the five pixels left
// of it.
void DrawEventMarks(platform::DrawContext* dc, std::span<const uint8_t> eventItems, const Band& band,
                    const Window& window, platform::COLORREF colour, bool wide);

// Which detail-record field a detail curve shows, and how its values map to rows: a value v lies at
// top + (topValue - v) * height / span, kept inside the band.
struct DetailChannel
{
    size_t field = 0;
    int topValue = 0;
    int span = 1;
};

// A min/max curve of one session's detail records in the window: the records are taken in groups so that at
// most about 1,500 points are drawn whatever the window; only records with the data marker, the session's id
// and a value above 0 count. `origin` is 12:00 of the session's therapy day.
void DrawDetailCurve(platform::DrawContext* dc, const DetailRecords& records, uint16_t sessionId,
                     const quillon::DateTime& origin, const DetailChannel& channel, const Band& band,
                     const Window& window);

}  // namespace VelkData
