#pragma once
// The detail view's state and its screen paint: the user block, the date header, up to five channel strips
// with the flow strip, the zoom texts, the cross-hair and the icons, drawn onto any drawing context.
#include "app/detailview/DetailChannels.h"
#include "app/detailview/DetailTimeWindow.h"
#include "app/detailview/DetailUserBlock.h"

#include <array>

namespace platform {
class DrawContext;
}
class CIDataIO;
class COperateXML;

inline constexpr int kMaxScreenStrips = 5;

// The three slot tops (A to C) that the printed day report is given, and the slot count they imply.
struct SummarySlots
{
    std::array<int, 3> tops{};
    int stripCount = 4;
};
SummarySlots ComputeSummarySlots(int slotPitch, int layoutBits);

// Bits of `layoutBits`, only ever added.
inline constexpr int kLayoutDetailDay = 1;
inline constexpr int kLayoutWideDevice = 2;
int UpdatedLayoutBits(int layoutBits, CIDataIO* source, bool hasDetail);

struct DetailScreenState
{
    DetailTimeWindow window;
    int firstNumber = 1;  // the first channel shown on the screen
    int scrollPos = 0;    // the channel bar's position
    int pageCount = 1;    // the channel bar's positions
    int layoutBits = 0;
    int stripCount = 4;
    SummarySlots summarySlots;
    int crossX = -1;
    int crossY = -1;
    int zoomIcon = 0;  // 0 idle, 1 after zooming in, 2 after zooming out
    bool firstPaintDone = false;

    // Set by the last paint.
    int clientWidth = 0;
    int clientHeight = 0;
    int plotWidth = 0;
    int stripPitch = 0;
    int flowStripTop = 0;
    ChannelSet channels;
    std::vector<platform::CutText> elidedValues;  // of the user block, shown whole in a tip
};

// The screen geometry of a client area.
inline int ScreenPlotWidth(int clientWidth)
{
    return clientWidth - 245;
}

// The time window over the day's usage when there is none yet; the source is told the window.
void EnsureTimeWindow(DetailScreenState& state, CIDataIO& source, bool hasDetail);

// Paints the whole view for a client area of width x height. Without a source the view is background only.
void PaintDetailScreen(platform::DrawContext& dc, DetailScreenState& state, int width, int height,
                       CIDataIO* source, const COperateXML& store, bool hasDetail);
