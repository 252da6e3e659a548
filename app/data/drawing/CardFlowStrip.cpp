/*
 * Draws a day's flow samples as one polyline across a band, from one of three kinds of records.
 * Per-minute records are placed by mapping each window minute, through the pressure runs, to its
 * index among the therapy minutes; minutes without records run along the baseline. Timed records
 * and a session's detail records share one template drawer, which takes record times, which
 * records count, samples and searches from an adapter type, so the detail adapter fetches whole
 * records only for the range the window shows. Each drawer sets its y scale from a FlowScale taken
 * over all the given records.
 */
#include "app/data/drawing/CardFlowStrip.h"

#include <algorithm>
#include <limits>

#include "app/data/model/CardRecords.h"
#include "app/data/drawing/SelectedPen.h"
#include "platform/bytes/ByteFields.h"
#include "platform/draw/DrawContext.h"

namespace VelkData {

namespace {

constexpr size_t kMinuteRecordSize = 30;
constexpr size_t kTimedRecordSize = 24;
constexpr size_t kTimedSecondOffset = 20;
constexpr int kRecordSamples = 10;
constexpr int kRecordsPerMinute = 60;
// 600 samples per minute of therapy: ten per record, sixty records per minute.
constexpr int kSamplesPerMinute = kRecordSamples * kRecordsPerMinute;
constexpr size_t kDetailFlowOffset = 108;
constexpr int kDetailSamples = 25;
constexpr uint16_t kHighestMinuteSample = 2047;  // per-minute samples above it lie on the baseline

// One polyline: the first point moves the pen, every later one draws a line to it.
class Polyline
{
public:
    explicit Polyline(platform::DrawContext* dc) : m_dc(dc) {}

    // Coordinates are narrowed to int only here; callers compute in int64_t so products such as
    // sample times height stay in range first.
    void to(int64_t x, int64_t y)
    {
        if (m_started) {
            m_dc->LineTo(static_cast<int>(x), static_cast<int>(y));
        } else {
            m_dc->MoveTo(static_cast<int>(x), static_cast<int>(y));
            m_started = true;
        }
    }
    bool started() const { return m_started; }

private:
    platform::DrawContext* m_dc;
    bool m_started = false;
};

constexpr platform::COLORREF kFlowColour = platform::RGB(0, 0, 192);

uint16_t Le16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// What the timed drawing needs of its records: their seconds on one scale, whether each takes part, and
// their samples.
struct TimedSamples
{
    std::span<const uint8_t> records;

    size_t count() const { return records.size() / kTimedRecordSize; }
    int64_t seconds(size_t i) const
    {
        // A record whose second cannot be read counts as second 0.
        return platform::ByteReader(records).le32(i * kTimedRecordSize + kTimedSecondOffset).value_or(0);
    }
    bool takesPart(size_t) const { return true; }
    bool fetchSamples(size_t, size_t) { return true; }
    static constexpr int samples() { return kRecordSamples; }
    // Samples are read unsigned, so they range over 0 .. 65535.
    int64_t sample(size_t i, int k) const { return Le16(records.data() + i * kTimedRecordSize + 2 * k); }
    FlowScale scale() const
    {
        FlowScale scale;
        for (size_t i = 0; i < count(); ++i)
            scale.takeRecord<uint16_t, kRecordSamples>(records.data() + i * kTimedRecordSize);
        return scale;
    }
    // Binary search for the first record, from `from` on, whose second is not below `second`,
    // which relies on the seconds ascending; e.g. seconds 10, 11, 15 and second 12 give index 2,
    // and a second past them all gives count().
    size_t firstAtOrAfter(int64_t second, size_t from) const
    {
        size_t low = from;
        size_t high = count();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (seconds(middle) < second)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
};

// Times and searches over the records as given (digests will do); the samples from the whole records of the
// drawn range, fetched once it is known.
struct DetailSamples
{
    const DetailRecords& records;
    uint16_t sessionId;
    quillon::DateTime origin;
    const WholeDetailRecords& fetch;
    // Members are initialised in declaration order, and origin is declared above this member, so
    // it is already set here.
    int64_t originSeconds = MomentSeconds(origin);
    DetailRecords whole{};
    // `whole` holds only the fetched records [wholeFirst, end), so sample() indexes it by i -
    // wholeFirst.
    size_t wholeFirst = 0;

    size_t count() const { return records.count(); }
    int64_t seconds(size_t i) const { return records.seconds(i) - originSeconds; }
    bool takesPart(size_t i) const { return records.belongsTo(i, sessionId); }
    bool fetchSamples(size_t first, size_t end)
    {
        if (first >= end)
            return true;
        whole = fetch(first, end);
        wholeFirst = first;
        // A short read returns false, and the caller then draws nothing.
        return whole.count() == end - first;
    }
    static constexpr int samples() { return kDetailSamples; }
    int64_t sample(size_t i, int k) const
    {
        // Read as signed 16-bit, the same way DetailFlowScale takes these samples.
        return static_cast<int16_t>(whole.field(i - wholeFirst, kDetailFlowOffset + 2 * static_cast<size_t>(k)));
    }
    size_t firstAtOrAfter(int64_t second, size_t from) const
    {
        // The second is turned back into a moment from origin so the search runs on the records'
        // own times.
        return records.lowerBound(origin.addSeconds(second), from);
    }
};

// The timed and detail forms: records placed by their second, a gap of more than two seconds drawn along the
// baseline as far as it lies inside the window, the window's rest drawn along the baseline up to the day's
// therapy end.
template <typename Samples>
void DrawTimedFlow(Samples& source, const FlowScale& scale, platform::DrawContext* dc, int windowMinutes,
                   int start, int dayMinutes, const Band& box)
{
    const size_t count = source.count();
    // No records or a window of no minutes draws nothing and selects no pen.
    if (count == 0 || windowMinutes <= 0)
        return;
    const SelectedPen pen(dc, 1, kFlowColour);
    Polyline line(dc);
    const int64_t base = int64_t{start} * 60;
    const int64_t rate = Samples::samples();
    const int64_t width = box.width;
    const int64_t windowSeconds = int64_t{windowMinutes} * 60;
    const int64_t baseline = int64_t{box.top} + box.height;
    // E.g. a 5-minute window (300 s) on a width of 600 puts a second 30 past base at box.x + 60.
    const auto secondX = [&](int64_t second) { return box.x + (second - base) * width / windowSeconds; };

    // first and end bound the records whose seconds lie in [base, base + windowSeconds).
    const size_t first = source.firstAtOrAfter(base, 0);
    size_t end = source.firstAtOrAfter(base + windowSeconds, first);
    if (end == count)
        end = count - 1;  // the last record closes the range and is not drawn
    // For detail records this is where the whole samples are read; a failed read leaves the band
    // blank.
    if (!source.fetchSamples(first, end))
        return;
    // The sentinel is replaced by the second of the first record that takes part.
    int64_t previous = std::numeric_limits<int64_t>::min();
    bool drawn = false;
    for (size_t i = first; i < end; ++i) {
        if (!source.takesPart(i))
            continue;
        const int64_t second = source.seconds(i);
        if (previous == std::numeric_limits<int64_t>::min())
            previous = second;
        // A record earlier than the last one placed is skipped.
        if (second < previous)
            continue;
        // A jump of three or more seconds is a gap: each missing second inside the window gets one
        // baseline point, e.g. previous 100 and second 105 give points for 101 to 104.
        if (second - previous > 2) {
            // Only the part of the gap inside the window: a damaged record may lie ages after its neighbour.
            const int64_t gapEnd = std::min(second, base + windowSeconds);
            for (int64_t missing = std::max(previous + 1, base); missing < gapEnd; ++missing)
                line.to(secondX(missing), baseline);
            previous = second;
            continue;
        }
        // Once something is drawn, a later record with the same second is not drawn again.
        if (second == previous && drawn)
            continue;
        for (int k = 0; k < Samples::samples(); ++k) {
            // Each sample gets its own sub-second x, clamped to the right edge: with rate 10,
            // width 600, a 300 s window, second 30 past base and k = 5, x is box.x + (300 + 5) *
            // 600 / 3000 = box.x + 61.
            const int64_t x = std::min<int64_t>(
                box.x + ((second - base) * rate + k) * width / (windowSeconds * rate), int64_t{box.x} + width);
            // The highest sample lands on the top row and the lowest one just above the baseline,
            // at height * (range - 1) / range below the top.
            const int64_t y = box.top + int64_t{box.height} * (scale.high - source.sample(i, k)) / scale.range();
            // Before the first sample point the line starts at the band's left baseline and runs
            // along it, so the curve never begins in mid-air.
            if (!line.started() && x > box.x) {
                line.to(box.x, baseline);
                line.to(x, baseline);
            }
            line.to(x, y);
        }
        drawn = true;
        previous = second;
    }

    // The tail stops at the day's therapy end: e.g. a 5-minute window with 3 minutes of the day
    // left draws the baseline only to box.x + 3 * width / 5.
    const int64_t shownMinutes = std::min<int64_t>(windowMinutes, int64_t{dayMinutes} - start);
    // -1 when nothing was drawn, so the whole shown part still gets its baseline.
    const int64_t lastReached = line.started() ? previous - base : -1;
    if (shownMinutes > 0 && lastReached + 1 < shownMinutes * 60) {
        if (!line.started())
            line.to(box.x, baseline);
        line.to(box.x + shownMinutes * width / windowMinutes, baseline);
    }
}

}  // namespace

// Walks the runs and the window's minutes together: runStart is where the current run begins, and
// therapyBefore counts the nonzero-pressure minutes of the runs already passed. A minute inside a
// nonzero run maps to therapyBefore plus its offset in the run. E.g. runs (10,30), (0,15), (12,20)
// and minutes 40..49 give -1 for 40..44 and 30..34 for 45..49. A negative first minute, or minutes
// past the last run, leave -1.
std::vector<int> MapWindowToTherapyMinutes(std::span<const uint8_t> runItems, int firstMinute, int count)
{
    std::vector<int> indices(static_cast<size_t>(std::max(count, 0)), -1);
    const size_t runs = runItems.size() / 2;
    int64_t minute = firstMinute;
    int64_t runStart = 0;
    int64_t therapyBefore = 0;
    size_t run = 0;
    for (size_t i = 0; i < indices.size() && run < runs && runStart <= minute;) {
        const uint8_t pressure = runItems[2 * run];
        const uint8_t length = runItems[2 * run + 1];
        if (minute < runStart + length) {
            if (pressure != 0)
                indices[i] = static_cast<int>(minute - runStart + therapyBefore);
            ++minute;
            ++i;
            continue;
        }
        // A zero-length run at the current minute ends the mapping, and the remaining minutes stay
        // -1.
        if (length == 0 && runStart == minute)
            break;
        runStart += length;
        if (pressure != 0)
            therapyBefore += length;
        ++run;
    }
    return indices;
}

// Samples are placed by a running count k, not by time: each mapped minute adds its records'
// samples (600 when the minute is complete), and each unmapped minute adds 600 along the baseline
// only while k is short of the day's therapy end; unmapped minutes after that add nothing.
void DrawFlowFromMinuteRecords(std::span<const uint8_t> records, platform::DrawContext* dc, int start,
                               int windowMinutes, const std::vector<int>& minuteIndices, int dayMinutes,
                               const Band& box)
{
    const size_t count = records.size() / kMinuteRecordSize;
    if (count == 0 || windowMinutes <= 0)
        return;
    // The scale covers every sample of every record given, not only those in the window.
    FlowScale scale;
    for (size_t r = 0; r < count; ++r) {
        for (int k = 0; k < kRecordSamples; ++k)
            scale.take(Le16(records.data() + r * kMinuteRecordSize + 2 * k));
    }

    const SelectedPen pen(dc, 1, kFlowColour);
    Polyline line(dc);
    const int64_t baseline = int64_t{box.top} + box.height;
    const int64_t samplesShown = int64_t{windowMinutes} * kSamplesPerMinute;
    // E.g. a 5-minute window has 3000 sample slots, so on a width of 600 every five samples share
    // one pixel column.
    const auto sampleX = [&](int64_t k) { return box.x + k * box.width / samplesShown; };
    const int64_t therapySamples = (int64_t{dayMinutes} - start) * kSamplesPerMinute;
    int64_t k = 0;
    for (int j = 0; j < windowMinutes && static_cast<size_t>(j) < minuteIndices.size(); ++j) {
        const int64_t firstRecord = int64_t{minuteIndices[j]} * kRecordsPerMinute;
        // The index is tested for being nonnegative first, so the unsigned compare never sees a
        // negative firstRecord.
        if (minuteIndices[j] >= 0 && static_cast<uint64_t>(firstRecord) < count) {
            // The day's last minute of records may be cut short: never read past the records present.
            const int64_t endRecord = std::min<int64_t>(firstRecord + kRecordsPerMinute, static_cast<int64_t>(count));
            for (int64_t r = firstRecord; r < endRecord; ++r) {
                for (int s = 0; s < kRecordSamples; ++s, ++k) {
                    const int64_t value = Le16(records.data() + r * kMinuteRecordSize + 2 * s);
                    const bool onBaseline = value < scale.low || value > kHighestMinuteSample;
                    // A sample at scale.low sits on the baseline, and higher ones rise by their
                    // share of the range.
                    line.to(sampleX(k), onBaseline ? baseline
                                                   : baseline - box.height * (value - scale.low) / scale.range());
                }
            }
        } else if (k < therapySamples) {
            line.to(sampleX(k), baseline);
            line.to(sampleX(k + kSamplesPerMinute), baseline);
            k += kSamplesPerMinute;
        }
    }
}

void DrawFlowFromTimedRecords(std::span<const uint8_t> records, platform::DrawContext* dc, int windowMinutes,
                              int start, int dayMinutes, const Band& box)
{
    TimedSamples samples{records};
    // The scale is taken from all the timed records before any drawing.
    DrawTimedFlow(samples, samples.scale(), dc, windowMinutes, start, dayMinutes, box);
}

void DrawFlowFromDetailRecords(const DetailRecords& records, const WholeDetailRecords& fetch, uint16_t sessionId,
                               const quillon::DateTime& origin, const FlowScale& scale, platform::DrawContext* dc,
                               int windowMinutes, int start, int dayMinutes, const Band& box)
{
    DetailSamples samples{records, sessionId, origin, fetch};
    DrawTimedFlow(samples, scale, dc, windowMinutes, start, dayMinutes, box);
}

// Only the session's records count; with none, low stays above high and range() gives 1.
FlowScale DetailFlowScale(const DetailRecords& records, uint16_t sessionId)
{
    FlowScale scale;
    for (size_t i = 0; i < records.count(); ++i) {
        if (records.belongsTo(i, sessionId))
            scale.takeRecord<int16_t, kDetailSamples>(records.record(i).subspan(kDetailFlowOffset).data());
    }
    return scale;
}

}  // namespace VelkData
