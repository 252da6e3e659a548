/*
 * Draws one channel strip. Ids outside the channel range draw nothing, and the flow strip is
 * handed whole to DrawFlowStrip. Every other channel gets the view's scale and then, when the plot
 * has width, the source's curve for that id. All curve calls share the plot's left edge, width,
 * strip height, reserved width and label flag.
 */
#include "app/detailview/DetailStrips.h"

#include "app/detailview/DetailChannels.h"
#include "app/detailview/DetailFlowStrip.h"
#include "CIDataIO.h"

namespace {

constexpr int kCurveReserved = 244;
constexpr int kFirstStripY = 56;

}  // namespace

void DrawChannelStrip(platform::DrawContext& dc, CIDataIO& source, int id, const ScaleStyle& style,
                      const StripPlace& place)
{
    if (id < 0 || id >= kDetailChannelCount)
        return;
    const int w = place.plotWidth;
    const int h = place.height;
    const bool labels = style.printing;
    if (id == kChannelFlow) {
        // The flow strip draws its own scale, so DrawChannelScale is not called for it.
        DrawFlowStrip(dc, {kPlotLeft, w, place.top, h, style.printing}, source, place.cursorMinute, place.hasDetail);
        return;
    }
    DrawChannelScale(dc, id, style, w, h, place.top);
    // The sources scale their curves by the plot width; a window too narrow for a plot gets none.
    if (w <= 0)
        return;
    switch (id) {
    case kChannelPressure:
        // Only the pressure curve gets the strip top and its grid top. The other curves get the
        // fixed first-strip y and take the strip top as a later argument.
        source.DrawPressureChart(&dc, kPlotLeft, place.top, w, h, place.pressureGridTop, h, kCurveReserved, labels);
        break;
    case kChannelLeak:
        source.DrawLeakChart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    case kChannelApnea:
        source.DrawApneaChart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    case kChannelSpO2:
        source.DrawSpO2Chart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    case kChannelTidalVolume:
        source.DrawTidalVolumeChart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    case kChannelRespRate:
        source.DrawRespRateChart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    case kChannelPulse:
        source.DrawPulseRateChart(&dc, kPlotLeft, kFirstStripY, w, h, place.top, h, kCurveReserved, labels);
        break;
    default:
        break;
    }
}
