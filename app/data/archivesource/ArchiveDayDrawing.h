#pragma once
// What the archive source draws of one day: the curves and marks inside the detail bands, the four-minute
// waveform, the cursor readout, the day-list row with its pressure bar and value columns, and the one-day table.
// Every drawer selects its own pens and selects the previous ones again before it returns.
#include "app/data/drawing/Band.h"
#include "app/data/drawing/CardDayCurves.h"

namespace platform {
class DrawContext;
}
namespace Archive {
class ArchiveDay;
}
class ISourceHost;
struct CursorReadout;

namespace ArchiveDayDrawing {

// What every drawer of a day needs to know of the device and the program.
struct DeviceStyle
{
    int typeCode = 0;
    bool twoPressures = false;  // EPAP and IPAP
    bool Wide() const { return (typeCode & 0xA0) != 0; }
};

// The pressure step curve on a full scale of 40 half units; with two pressures the pair on 60, the IPAP curve
// moved up by the pressure support (`support` half units, 0xFF counting as 0).
void DrawPressureCurves(platform::DrawContext* dc, const Archive::ArchiveDay& day, const VelkData::Band& band,
                        const VelkData::Window& window, bool twoPressures, int support);
void DrawSnoreCurve(platform::DrawContext* dc, const Archive::ArchiveDay& day, const VelkData::Band& band,
                    const VelkData::Window& window);
void DrawLeakCurve(platform::DrawContext* dc, const Archive::ArchiveDay& day, const VelkData::Band& band,
                   const VelkData::Window& window);
// The event marks, after their legend stroke (placed for paper or for the screen).
void DrawApneaMarks(platform::DrawContext* dc, const Archive::ArchiveDay& day, const VelkData::Band& band,
                    const VelkData::Window& window);
void DrawHypopneaMarks(platform::DrawContext* dc, const Archive::ArchiveDay& day, const VelkData::Band& band,
                       const VelkData::Window& window);

// Four minutes of the detail records from `startMinute` of the therapy day, one a quarter of the width: the
// flow and, for a wide device, the snore samples. Minutes in a pause or past the records lie flat on the base
// line while they are inside the day's `dayMinutes`.
void DrawWaveform(platform::DrawContext* dc, const Archive::ArchiveDay& day, int startMinute,
                  const VelkData::Band& band, const DeviceStyle& style, int dayMinutes);

// The time and the channel's value (1 pressure, 2 snore, 3 leak) under the mouse at x, in the day's last drawn
// band and window. False when the day has no window or band to read.
bool UpdateCursorReadout(const Archive::ArchiveDay& day, int x, int channel, const DeviceStyle& style,
                         CursorReadout& readout);

// The day-list pressure bar: the 1440 minutes of the day across the width, below the row's top by 25.
void DrawPressureBar(platform::DrawContext* dc, const Archive::ArchiveDay& day, int x, int y, int width,
                     int height, const ISourceHost& host);

struct RowLayout
{
    int x = 0;
    int width = 0;
    int barHeight = 0;
    bool showValues = false;
    int valuesX = 0;
    bool printing = false;
};
// One day-list row at `y`, which moves down by 24.
void DrawDayRow(platform::DrawContext* dc, const Archive::ArchiveDay& day, int& y, const RowLayout& layout,
                const DeviceStyle& style, const ISourceHost& host);
// The one-day table: labels right-aligned at x + width - 153, values at x + width - 130, a row every 24.
void DrawDayTable(platform::DrawContext* dc, const Archive::ArchiveDay& day, int x, int width, int y,
                  const DeviceStyle& style, const ISourceHost& host);

}  // namespace ArchiveDayDrawing
