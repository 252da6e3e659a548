/*
 * Draws the curves of a therapy day into a band: pressure steps, level curves such as leak, event
 * ticks, and detail records thinned per group. A window minute m maps to band.x + width * (m -
 * start) / minutes and a value v to top + (fullScale - v) * height / fullScale, in 64-bit
 * integers. The functions select their pen through SelectedPen. Only the detail curve collects its
 * points in ConnectedPoints and draws polylines; the others draw with MoveTo and LineTo.
 */
#include "app/data/drawing/CardDayCurves.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/data/model/CardDayRecord.h"
#include "app/data/drawing/SelectedPen.h"
#include "platform/draw/DrawContext.h"

namespace VelkData {

namespace {

constexpr int kLeakFullScale = 160;
// group = count / 750, at least 1: 3000 records in the window give groups of 4, each drawn as at
// most two points.
constexpr int64_t kRecordsPerGroup = 750;
// A wide event mark is this many one-pixel lines, going left from its x.
constexpr int kWideMarkLines = 6;

// Points joined by lines, drawn as one polyline per connected run (the stroke of a wide pen joins its
// segments at each point instead of capping every segment): a new start ends the run before it.
class ConnectedPoints
{
public:
    explicit ConnectedPoints(platform::DrawContext* dc) : m_dc(dc) {}
    ~ConnectedPoints() { flush(); }
    ConnectedPoints(const ConnectedPoints&) = delete;
    ConnectedPoints& operator=(const ConnectedPoints&) = delete;

    void start(int64_t x, int64_t y)
    {
        flush();
        to(x, y);
    }
    void to(int64_t x, int64_t y) { m_points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)}); }

private:
    void flush()
    {
        if (m_points.size() > 1)
            m_dc->Polyline(m_points);
        m_points.clear();
    }

    platform::DrawContext* m_dc;
    std::vector<platform::POINT> m_points;
};

int64_t Scaled(int64_t value, int64_t times, int64_t over)
{
    // Truncates toward zero: Scaled(120, 100, 160) is 75.
    return value * times / over;
}

void LineTo(platform::DrawContext* dc, int64_t x, int64_t y)
{
    dc->LineTo(static_cast<int>(x), static_cast<int>(y));
}

void MoveTo(platform::DrawContext* dc, int64_t x, int64_t y)
{
    dc->MoveTo(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

void DrawPressureSteps(platform::DrawContext* dc, std::span<const uint8_t> runItems, const Band& band,
                       const Window& window, int fullScale, bool upper, int shift, platform::COLORREF colour)
{
    if (window.minutes <= 0 || fullScale <= 0)
        return;
    const SelectedPen pen(dc, 2, colour);
    const int64_t e = window.start;
    const int64_t w = window.minutes;
    const int64_t cx = band.width;
    const int64_t right = int64_t{band.x} + cx;
    // On the upper curve a value 0 lies on the band's bottom; its other values are drawn shift
    // pixels higher.
    const auto row = [&](int value) -> int64_t {
        if (upper && value == 0)
            return int64_t{band.top} + band.height;
        return int64_t{band.top} - (upper ? shift : 0) + Scaled(fullScale - value, band.height, fullScale);
    };

    // Each run is kPressureRunSize bytes, its value first, then its length in minutes; the runs
    // follow one another from minute 0.
    const size_t runs = runItems.size() / kPressureRunSize;
    int64_t runStart = 0;
    size_t i = 0;
    // With window start 60 and runs of 50 and 30 minutes, the first run is skipped and the second
    // drawn for its last 20 minutes.
    while (i < runs && runStart + runItems[kPressureRunSize * i + 1] <= e)
        runStart += runItems[kPressureRunSize * i++ + 1];
    if (i == runs)
        return;
    int64_t previousRow = row(runItems[kPressureRunSize * i]);
    const int64_t firstLength = std::min(runStart + runItems[kPressureRunSize * i + 1] - e, w);
    MoveTo(dc, band.x, previousRow);
    LineTo(dc, band.x + cx * firstLength / w, previousRow);
    runStart += runItems[kPressureRunSize * i + 1];
    for (++i; i < runs && runStart - e < w; ++i) {
        const int64_t length = runItems[kPressureRunSize * i + 1];
        const int64_t stepX = band.x + cx * (runStart - e) / w;
        const int64_t runRow = row(runItems[kPressureRunSize * i]);
        const platform::POINT at = dc->GetCurrentPosition();
        // Each run's width is truncated on its own, so the previous line can end a pixel off this
        // step's x; the level is carried over to it first.
        if (at.x != stepX || at.y != previousRow)
            LineTo(dc, stepX, previousRow);
        LineTo(dc, stepX, runRow);
        LineTo(dc, std::min(stepX + cx * length / w, right), runRow);
        previousRow = runRow;
        runStart += length;
    }
}

void DrawLeakCurve(platform::DrawContext* dc, std::span<const uint8_t> leakItems, const Band& band,
                   const Window& window)
{
    DrawLevelCurve(dc, leakItems, band, window, kLeakFullScale);
}

void DrawLevelCurve(platform::DrawContext* dc, std::span<const uint8_t> levelItems, const Band& band,
                    const Window& window, int fullScale)
{
    // Each entry is kSeriesItemSize bytes: a start minute read by SeriesStartMinute, the level at
    // byte 2 and the length in minutes at byte 3.
    const size_t entries = levelItems.size() / kSeriesItemSize;
    if (window.minutes <= 0 || entries == 0 || fullScale <= 0)
        return;
    const SelectedPen pen(dc, 2, platform::RGB(0, 0, 192));
    const int64_t e = window.start;
    const int64_t w = window.minutes;
    const int64_t cx = band.width;
    const int64_t right = int64_t{band.x} + cx;
    const int64_t bottom = int64_t{band.top} + band.height;
    const auto startOf = [&](size_t i) -> int64_t { return SeriesStartMinute(levelItems.subspan(kSeriesItemSize * i)); };
    const auto valueOf = [&](size_t i) -> int64_t { return levelItems[kSeriesItemSize * i + 2]; };
    const auto lengthOf = [&](size_t i) -> int64_t { return levelItems[kSeriesItemSize * i + 3]; };
    const auto row = [&](size_t i) { return int64_t{band.top} + Scaled(fullScale - valueOf(i), band.height, fullScale); };
    const auto minuteX = [&](int64_t minute) { return std::min(band.x + cx * (minute - e) / w, right); };

    size_t i = 0;
    while (i < entries && startOf(i) + lengthOf(i) <= e)
        ++i;
    if (i == entries)
        return;
    if (startOf(i) > e) {
        const int64_t startX = band.x + std::min(cx * (startOf(i) - e) / w, cx);
        MoveTo(dc, band.x, bottom);
        LineTo(dc, startX, bottom);
        LineTo(dc, startX, row(i));
    } else {
        MoveTo(dc, band.x, row(i));
    }
    LineTo(dc, band.x + cx * std::min(startOf(i) + lengthOf(i) - e, w) / w, row(i));
    int64_t previousEnd = startOf(i) + lengthOf(i);
    int64_t lastStart = startOf(i);
    bool reachedRight = false;
    for (++i; i < entries && previousEnd - e < w; ++i) {
        const int64_t start = startOf(i);
        const int64_t end = start + lengthOf(i);
        const int64_t offsetX = cx * (start - e) / w;
        // An entry starting at or past the window's end drops the curve to the bottom at the
        // previous end and runs it to the right edge; nothing follows.
        if (offsetX >= cx) {
            LineTo(dc, minuteX(previousEnd), bottom);
            LineTo(dc, right, bottom);
            reachedRight = true;
            break;
        }
        int64_t fromX = band.x + offsetX;
        if (start > previousEnd) {
            LineTo(dc, minuteX(previousEnd), bottom);
            LineTo(dc, fromX, bottom);
            LineTo(dc, fromX, row(i));
        } else if (start < previousEnd) {
            // An entry wholly inside the previous one is skipped; one that only overlaps it
            // carries on from the previous end at its own level.
            if (end <= previousEnd)
                continue;
            fromX = minuteX(previousEnd);
            LineTo(dc, fromX, row(i));
        } else {
            LineTo(dc, fromX, row(i));
        }
        LineTo(dc, minuteX(end), row(i));
        previousEnd = end;
        lastStart = start;
    }
    // A curve whose last level runs on past the window ends at the window's edge at its level, not at zero.
    if (!reachedRight && lastStart - e < w && previousEnd - e < w)
        LineTo(dc, minuteX(previousEnd), bottom);
}

void DrawEventMarks(platform::DrawContext* dc, std::span<const uint8_t> eventItems, const Band& band,
                    const Window& window, platform::COLORREF colour, bool wide)
{
    if (window.minutes <= 0)
        return;
    const SelectedPen pen(dc, 1, colour);
    const int64_t bottom = int64_t{band.top} + band.height;
    for (size_t i = 0; i + kEventItemSize <= eventItems.size(); i += kEventItemSize) {
        // Each item holds an hour, a minute and a height in minutes; the minute of the day is
        // compared with the window as it is.
        const int64_t minute = int64_t{eventItems[i]} * 60 + eventItems[i + 1];
        if (minute < window.start || minute >= int64_t{window.start} + window.minutes)
            continue;
        const int64_t x = band.x + int64_t{band.width} * (minute - window.start) / window.minutes;
        // A height of 30 gives half the band, 60 or more the full band.
        const int64_t height = std::min<int64_t>(int64_t{band.height} * eventItems[i + 2] / 60, band.height);
        for (int line = 0; line < (wide ? kWideMarkLines : 1); ++line) {
            MoveTo(dc, x - line, bottom);
            LineTo(dc, x - line, bottom - height);
        }
    }
}

void DrawDetailCurve(platform::DrawContext* dc, const DetailRecords& records, uint16_t sessionId,
                     const quillon::DateTime& origin, const DetailChannel& channel, const Band& band,
                     const Window& window)
{
    // A span of 0 would divide by zero in the row mapping.
    if (window.minutes <= 0 || records.count() == 0 || channel.span == 0)
        return;
    const quillon::DateTime windowStart = origin.addSeconds(int64_t{window.start} * 60);
    const quillon::DateTime windowEnd = windowStart.addSeconds(int64_t{window.minutes} * 60);
    // The first record at or after the window start as lowerBound finds it; last is the first at
    // or after the window end, or the final record.
    const size_t first = records.lowerBound(windowStart);
    if (first == records.count())
        return;
    size_t last = records.lowerBound(windowEnd, first);
    if (last == records.count())
        last = records.count() - 1;
    const int64_t count = static_cast<int64_t>(last - first);
    const int64_t group = std::max<int64_t>(count / kRecordsPerGroup, 1);

    const SelectedPen pen(dc, 2, platform::RGB(0, 0, 160));
    ConnectedPoints line(dc);
    const int64_t startSeconds = MomentSeconds(windowStart);
    const double secondsShown = double(window.minutes) * 60.0;
    const int64_t right = int64_t{band.x} + band.width;
    std::optional<int64_t> reference;
    const auto plot = [&](size_t index) {
        const int64_t time = records.seconds(index);
        // A record earlier than the reference time is dropped, so the line does not step back
        // before the previous group's point.
        if (reference && *reference > time)
            return;
        const int64_t value = records.field(index, channel.field);
        // x comes from the seconds since the window start, scaled in floating point, truncated and
        // capped at the right edge; rows are clamped to the band: topValue 200, span 100, height
        // 50 and value 150 give top + 25.
        const int64_t x = std::min(
            static_cast<int64_t>(band.x + std::trunc(double(time - startSeconds) * band.width / secondsShown)), right);
        const int64_t row = std::clamp<int64_t>(
            band.top + (channel.topValue - value) * band.height / channel.span, band.top,
            int64_t{band.top} + band.height);
        if (!reference) {
            line.start(x, row);
            reference = time;
        } else if (time - *reference > 2 * group) {
            line.start(x, row);
        } else {
            line.to(x, row);
        }
    };

    for (int64_t groupStart = 0; groupStart < count; groupStart += group) {
        const int64_t groupEnd = std::min(groupStart + group, count);
        // The first record of the group with the lowest value and the first with the highest.
        std::optional<size_t> lowest;
        size_t highest = 0;
        uint16_t lowValue = 0;
        uint16_t highValue = 0;
        for (int64_t k = groupStart; k < groupEnd; ++k) {
            const size_t index = first + static_cast<size_t>(k);
            const uint16_t value = records.field(index, channel.field);
            // Zero values and records of other sessions are left out; a group with none left draws
            // nothing.
            if (value == 0 || !records.belongsTo(index, sessionId))
                continue;
            if (!lowest) {
                lowest = highest = index;
                lowValue = highValue = value;
            } else if (value < lowValue) {
                lowest = index;
                lowValue = value;
            } else if (value > highValue) {
                highest = index;
                highValue = value;
            }
        }
        if (!lowest)
            continue;
        // The two picks are plotted in record order, and the later one becomes the reference for
        // the next group.
        const size_t earlier = std::min(*lowest, highest);
        const size_t later = std::max(*lowest, highest);
        plot(earlier);
        if (later != earlier)
            plot(later);
        reference = records.seconds(later);
    }
}

}  // namespace VelkData
