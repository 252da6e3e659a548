#pragma once
// The flow-waveform strip: four minutes from two minutes before the cursor, with its time labels, title,
// the archive source's legend and, when the day has detail data, the waveform.
#include <QStringList>

namespace platform {
class DrawContext;
}
class CIDataIO;

struct FlowStripPlace
{
    int left = 200;
    int width = 0;
    int top = 0;
    int height = 0;
    bool printing = false;
};

// The nine labels, every 30 seconds from the cursor minute less two (never before 12:00:00).
QStringList FlowTimeLabels(int cursorMinute);

void DrawFlowStrip(platform::DrawContext& dc, const FlowStripPlace& place, CIDataIO& source, int cursorMinute,
                   bool hasDetail);
