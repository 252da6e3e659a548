/*
 * Paints the detail view onto any drawing context. It always fills the background and records the
 * client size and plot width, and it draws the rest only when a source is open. With a source, it
 * updates the layout bits and summary slots, selects the language's font and a black pen, and
 * makes sure a time window exists. It then draws the user block, the date header, the channel
 * strips, the zoom texts, the cross-hair and the icons. The paint leaves the strip pitch, flow
 * strip top, channels and cut-short values in the state for later input handling.
 */
#include "app/detailview/DetailScreen.h"

#include "app/detailview/DetailPictures.h"
#include "app/detailview/DetailStrips.h"
#include "app/detailview/DetailTexts.h"
#include "app/detailview/DetailUserBlock.h"
#include "app/globals/Globals.h"
#include "app/globals/ViewFontHeight.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>

using platform::RGB;

namespace {

constexpr platform::COLORREF kBackground = RGB(255, 255, 225);

void DrawStrips(platform::DrawContext& dc, DetailScreenState& state, CIDataIO& source, const COperateXML& store,
                bool hasDetail)
{
    state.channels = LoadChannels(&source, store);
    const int shown = state.channels.shownCount;
    // Each scroll position shows five consecutive channel numbers, so seven shown channels give
    // three positions, starting at numbers 1, 2 and 3. Five or fewer give a single position.
    state.pageCount = shown > kMaxScreenStrips ? shown - (kMaxScreenStrips - 1) : 1;
    // Keeps the scroll position valid when fewer channels are shown than before. pageCount is at
    // least 1, so the range never inverts.
    state.scrollPos = std::clamp(state.scrollPos, 0, state.pageCount - 1);
    state.firstNumber = state.scrollPos + 1;

    // Five or more strips share the height in fifths, otherwise in quarters. For example, an
    // 800-pixel client gives a pitch of 160 and, below, a strip height of 80.
    const int h = shown >= kMaxScreenStrips ? state.clientHeight / 5 : state.clientHeight / 4;
    state.stripPitch = h;
    state.plotWidth = ScreenPlotWidth(state.clientWidth);
    source.DrawCursorTimeText(&dc, state.plotWidth, 55);

    const ScaleStyle style = ReadScaleStyle(&source, false, state.layoutBits);
    for (const DetailChannel& channel : state.channels.channels) {
        // Only channels numbered firstNumber to firstNumber + 4 are drawn, and k is their row from
        // 0 to 4.
        if (channel.number < state.firstNumber || channel.number >= state.firstNumber + kMaxScreenStrips)
            continue;
        const int k = channel.number - state.firstNumber;
        StripPlace place;
        place.plotWidth = state.plotWidth;
        // For example, row 2 at pitch 160 gives a top of 375, with the pressure grid argument 15
        // pixels higher at 360.
        place.top = k * h + 55;
        place.height = h / 2;
        place.pressureGridTop = k * h + 40;
        place.cursorMinute = state.window.CursorMinute();
        place.hasDetail = hasDetail;
        // Both the state and the global get the flow strip's top, since clicks read the global.
        // When the flow strip is scrolled out, both keep their last value.
        if (channel.id == kChannelFlow) {
            state.flowStripTop = place.top;
            gFlowStripTop = place.top;
        }
        DrawChannelStrip(dc, source, channel.id, style, place);
    }
}

void DrawCrossHair(platform::DrawContext& dc, const DetailScreenState& state)
{
    // The default -1 keeps the cross-hair hidden, and so does any point left of or above the plot
    // area.
    if (state.crossX < 196 || state.crossY < 36)
        return;
    dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(0, 0, 0)));
    // The vertical line runs from y 35 to 20 pixels above the bottom, and the horizontal one from
    // x 195 to 20 pixels short of the right edge.
    dc.MoveTo(state.crossX, 35);
    dc.LineTo(state.crossX, state.clientHeight - 20);
    dc.MoveTo(195, state.crossY);
    dc.LineTo(state.clientWidth - 20, state.crossY);
}

void DrawIcons(platform::DrawContext& dc, const DetailScreenState& state)
{
    const DetailPictures& pictures = DetailPictures::Get();
    // Any zoomIcon value other than 0 or 1 shows the zoom-out picture.
    const QImage& zoom = state.zoomIcon == 0 ? pictures.zoomIdle : (state.zoomIcon == 1 ? pictures.zoomIn
                                                                                        : pictures.zoomOut);
    dc.DrawIconEx(100, 20, zoom, 51, 51);
    dc.DrawIconEx(state.clientWidth - 20, 2, pictures.back, 32, 32);
    // No marker is drawn without a plot. Its x is 193 plus the cursor offset, never left of
    // kPlotLeft: offset 0 gives 200 and offset 30 gives 223.
    if (const auto offset = state.window.CursorOffset(state.plotWidth))
        dc.DrawIconEx(std::max(193 + *offset, kPlotLeft), state.stripPitch - 5, pictures.cursorMarker, 20, 22);
}

}  // namespace

// Without the wide-device bit the tops are 0, p+60 and 2p+60, and with it everything moves one
// slot down. For example, p = 200 gives {0, 260, 460} or {260, 460, 660}. Bits 0 give three
// strips, bits 3 give five, and one bit alone gives four.
SummarySlots ComputeSummarySlots(int slotPitch, int layoutBits)
{
    const int p0 = slotPitch;
    SummarySlots summary;
    if ((layoutBits & kLayoutWideDevice) == 0)
        summary.tops = {0, p0 + 60, 2 * p0 + 60};
    else
        summary.tops = {p0 + 60, 2 * p0 + 60, 3 * p0 + 60};
    summary.stripCount = layoutBits == 0 ? 3 : (layoutBits == 3 ? 5 : 4);
    return summary;
}

// Bits are only ever set here, never cleared. A null source can add only the detail-day bit.
int UpdatedLayoutBits(int layoutBits, CIDataIO* source, bool hasDetail)
{
    if (hasDetail)
        layoutBits |= kLayoutDetailDay;
    if (source && (source->GetDeviceTypeCode() & 0xA0) != 0)
        layoutBits |= kLayoutWideDevice;
    return layoutBits;
}

// Only the first call after a Reset sets the window up from the day's usage. Later calls return at
// once, so zoom and scroll survive repaints.
void EnsureTimeWindow(DetailScreenState& state, CIDataIO& source, bool hasDetail)
{
    if (state.window.HasWindow())
        return;
    int start = 0;
    int length = 0;
    source.GetUsageTimeRange(&start, &length);
    state.window.SetUp(start, length, hasDetail);
    source.SetTimeWindow(state.window.StartHour(), state.window.HoursShown());
}

void PaintDetailScreen(platform::DrawContext& dc, DetailScreenState& state, int width, int height,
                       CIDataIO* source, const COperateXML& store, bool hasDetail)
{
    state.clientWidth = width;
    state.clientHeight = height;
    state.plotWidth = ScreenPlotWidth(width);
    dc.FillSolidRect({0, 0, width, height}, kBackground);
    // Without a source only the background is drawn, but the client size and plot width are still
    // updated.
    if (!source)
        return;

    state.layoutBits = UpdatedLayoutBits(state.layoutBits, source, hasDetail);
    // The slot pitch uses the previous paint's stripCount, guarded against zero, so a change in
    // layout bits affects the pitch one paint later. For example, a height of 800 with 4 strips
    // gives a pitch of 200.
    state.summarySlots = ComputeSummarySlots(height / std::max(state.stripCount, 1), state.layoutBits);
    state.stripCount = state.summarySlots.stripCount;

    // The font and pen selected below are undone by the RestoreDC at the end.
    const int saved = dc.SaveDC();
    dc.SelectObject(SystemFont(ViewFontHeight(gLanguageId)));
    dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(0, 0, 0)));
    // The window must exist before the strips are drawn, because they read the cursor minute and
    // the source has been told the window.
    EnsureTimeWindow(state, *source, hasDetail);

    state.elidedValues = DrawUserBlock(dc, *source, height);
    source->DrawDateHeader(&dc);
    DrawStrips(dc, state, *source, store, hasDetail);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    dc.TextOut(10, 20, LangText("Zoom"));
    dc.TextOut(10, 70, LangText("ZoomTip"));
    DrawCrossHair(dc, state);
    DrawIcons(dc, state);
    dc.RestoreDC(saved);
}
