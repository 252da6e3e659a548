/*
 * Draws one archive day in the chart bands, the day list and the value table, and turns a cursor x
 * into readout texts. The curves and marks hand the day's series bytes to the VelkData drawing
 * helpers with this file's fixed colours and scales. The waveform first maps its four minutes to
 * therapy minutes by walking the pressure runs, then reads the detail records at those minutes. It
 * scales them by the extremes the detail series keeps.
 */
#include "app/data/archivesource/ArchiveDayDrawing.h"

#include <algorithm>
#include <array>

#include "app/data/archive/ArchiveDay.h"
#include "app/data/archivesource/ArchiveDayTexts.h"
#include "app/data/drawing/DayListDate.h"
#include "app/data/drawing/SelectedPen.h"
#include "app/data/model/CardValueText.h"
#include "app/data/sourcehost/CursorReadout.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "platform/draw/DrawContext.h"

using Archive::ArchiveDay;
using VelkData::Band;
using VelkData::Window;

namespace ArchiveDayDrawing {

namespace {

constexpr platform::COLORREF kEpapColour = platform::RGB(0, 0, 192);
constexpr platform::COLORREF kIpapColour = platform::RGB(0, 192, 192);
constexpr platform::COLORREF kApneaColour = platform::RGB(192, 0, 192);
constexpr platform::COLORREF kHypopneaColour = platform::RGB(192, 192, 0);
constexpr platform::COLORREF kFlowColour = platform::RGB(0, 0, 192);
constexpr platform::COLORREF kSnoreSampleColour = platform::RGB(0, 192, 192);
constexpr platform::COLORREF kDarkBlue = platform::RGB(0, 0, 64);
constexpr platform::COLORREF kDarkGreen = platform::RGB(0, 64, 0);
constexpr int kSinglePressureScale = 40;
constexpr int kTwoPressureScale = 60;
constexpr int kSnoreFullScale = 100;
constexpr int kMinutesPerDay = 1440;
constexpr int kHighestColourCell = 25;
constexpr int kRowStep = 24;
constexpr int kPrintedColumn = 63;
constexpr int kPrintedValuesShift = 50;
constexpr int kWaveformMinutes = 4;
constexpr size_t kFlowSamples = 10;
constexpr size_t kSnoreSamples = 5;
constexpr size_t kSnoreSampleOffset = 20;

// Draws one horizontal line per row from firstRow to lastRow inclusive, with a 1-pixel pen of the
// colour. For example, rows top-32 and top-31 give a stripe two pixels high.
void Strokes(platform::DrawContext* dc, platform::COLORREF colour, int fromX, int toX, int firstRow, int lastRow)
{
    const VelkData::SelectedPen pen(dc, 1, colour);
    for (int row = firstRow; row <= lastRow; ++row) {
        dc->MoveTo(fromX, row);
        dc->LineTo(toX, row);
    }
}

// The therapy-minute index of each of the waveform's minutes; -1 for a minute in a pause or past the runs.
std::array<int, kWaveformMinutes> MinuteSlots(const ArchiveDay& day, int startMinute)
{
    std::array<int, kWaveformMinutes> minuteSlots{};
    for (int i = 0; i < kWaveformMinutes; ++i) {
        const int minute = startMinute + i;
        int elapsed = 0;
        int therapyBefore = 0;
        minuteSlots[static_cast<size_t>(i)] = -1;
        for (const Archive::PressureRun run : day.Runs()) {
            // A run of zero minutes holds no minute and adds nothing to the counts.
            if (run.minutes == 0)
                continue;
            // Example: runs (step 8, 30 min), (step 0, 10 min), (step 8, 20 min). Minute 45 falls
            // in the third run and gives 45-40+30 = 35, because the pause's minutes are not
            // counted. Minute 35 falls in the pause and stays -1. Slot times 60 is the first
            // detail record of that minute.
            if (minute < elapsed + run.minutes) {
                if (run.step > 0)
                    minuteSlots[static_cast<size_t>(i)] = minute - elapsed + therapyBefore;
                break;
            }
            if (run.step > 0)
                therapyBefore += run.minutes;
            elapsed += run.minutes;
        }
    }
    return minuteSlots;
}

// One strip of the waveform: `perRecord` samples a record, 60 records a minute; `sample` gives a record's
// sample's row, or nothing for a sample that lies on the base line.
template <typename SampleRow>
void DrawStrip(platform::DrawContext* dc, const ArchiveDay& day, const std::array<int, kWaveformMinutes>& minuteSlots,
               const Band& band, int baseRow, size_t perRecord, int64_t flatLimit, SampleRow sampleRow)
{
    const std::span<const uint8_t> records = day.Detail().Records();
    const size_t recordCount = day.Detail().Count();
    // Flow, with 10 samples a record, gives 600 steps a minute and 2400 across the strip; snore
    // gives 300 and 1200.
    const int64_t perMinute = 60 * static_cast<int64_t>(perRecord);
    const int64_t across = kWaveformMinutes * perMinute;
    int64_t k = 0;
    bool first = true;
    const auto point = [&](int64_t sampleX, int64_t row) {
        // Maps the running sample count k to x as a share of `across` over the band width. k
        // advances for every sample drawn, and for each flat minute drawn.
        const int px = static_cast<int>(band.x + band.width * sampleX / across);
        // Only the strip's first point moves the pen; every later point draws a line, so the strip
        // is one connected polyline.
        if (first)
            dc->MoveTo(px, static_cast<int>(row));
        else
            dc->LineTo(px, static_cast<int>(row));
        first = false;
    };
    for (const int slot : minuteSlots) {
        // A minute in a pause, past the runs or past the last record lies flat on the base line,
        // but only while k is under flatLimit. Beyond that nothing is drawn and k stops advancing,
        // so later minutes move left.
        if (slot < 0 || static_cast<size_t>(slot) * 60 >= recordCount) {
            if (k < flatLimit) {
                point(k, baseRow);
                point(k + perMinute, baseRow);
                k += perMinute;
            }
            continue;
        }
        // Sixty records make a minute, one a second, starting at slot*60.
        for (size_t record = static_cast<size_t>(slot) * 60; record < static_cast<size_t>(slot) * 60 + 60; ++record) {
            for (size_t sample = 0; sample < perRecord; ++sample, ++k) {
                // The last minute of the records may be partial: what it lacks lies on the base line.
                if (record >= recordCount) {
                    point(k, baseRow);
                    continue;
                }
                // The subspan starts at the record's first byte, and sampleRow reads the sample
                // from that start.
                point(k, sampleRow(records.subspan(record * Archive::DayDetailSeries::kRecordSize), sample));
            }
        }
    }
}

}  // namespace

void DrawPressureCurves(platform::DrawContext* dc, const ArchiveDay& day, const Band& band, const Window& window,
                        bool twoPressures, int support)
{
    const std::span<const uint8_t> runs = day.Runs().Bytes();
    if (!twoPressures) {
        VelkData::DrawPressureSteps(dc, runs, band, window, kSinglePressureScale, false, 0, kEpapColour);
        return;
    }
    // A support of 0xFF is taken as none. With band height 120 and support 6, the shift is
    // 120*6/60 = 12, passed with the first curve only.
    const int pressureSupport = support == 0xFF ? 0 : support;
    const int shift = static_cast<int>(int64_t{band.height} * pressureSupport / kTwoPressureScale);
    // The IPAP-coloured curve is drawn first with the shift, then the EPAP-coloured one unshifted
    // on the same scale.
    VelkData::DrawPressureSteps(dc, runs, band, window, kTwoPressureScale, true, shift, kIpapColour);
    VelkData::DrawPressureSteps(dc, runs, band, window, kTwoPressureScale, false, 0, kEpapColour);
}

void DrawSnoreCurve(platform::DrawContext* dc, const ArchiveDay& day, const Band& band, const Window& window)
{
    VelkData::DrawLevelCurve(dc, day.Snore().items.Bytes(), band, window, kSnoreFullScale);
}

void DrawLeakCurve(platform::DrawContext* dc, const ArchiveDay& day, const Band& band, const Window& window)
{
    VelkData::DrawLeakCurve(dc, day.Leak().items.Bytes(), band, window);
}

void DrawApneaMarks(platform::DrawContext* dc, const ArchiveDay& day, const Band& band, const Window& window)
{
    // When printing, the stripe is placed from the band's right edge; on screen it sits at fixed x
    // positions. It is two rows high.
    if (dc->IsPrinting())
        Strokes(dc, kApneaColour, band.x + band.width - 253, band.x + band.width - 230, band.top - 32, band.top - 31);
    else
        Strokes(dc, kApneaColour, 456, 486, band.top - 32, band.top - 31);
    VelkData::DrawEventMarks(dc, day.Apneas().items.Bytes(), band, window, kApneaColour, false);
}

void DrawHypopneaMarks(platform::DrawContext* dc, const ArchiveDay& day, const Band& band, const Window& window)
{
    // This stripe is six rows high (top-34 to top-29). Like the apnea stripe, it sits at the right
    // edge when printing and at fixed x on screen.
    if (dc->IsPrinting())
        Strokes(dc, kHypopneaColour, band.x + band.width - 41, band.x + band.width - 17, band.top - 34, band.top - 29);
    else
        Strokes(dc, kHypopneaColour, 616, 656, band.top - 34, band.top - 29);
    VelkData::DrawEventMarks(dc, day.Hypopneas().items.Bytes(), band, window, kHypopneaColour, true);
}

void DrawWaveform(platform::DrawContext* dc, const ArchiveDay& day, int startMinute, const Band& band,
                  const DeviceStyle& style, int dayMinutes)
{
    // With no detail records nothing is drawn, not even the flat base line.
    if (day.Detail().Count() == 0)
        return;
    // A negative start minute is drawn from minute 0.
    const int start = std::max(startMinute, 0);
    const auto minuteSlots = MinuteSlots(day, start);
    const Archive::DetailExtremes& extremes = day.Detail().Extremes();
    // The minutes left in the day, times 600 for flow or 300 for snore, are the samples the flat
    // stretches may reach. For example, dayMinutes 600 and start 598 let two flat flow minutes be
    // drawn (limit 1200) and no more.
    const int64_t minutesLeft = int64_t{dayMinutes} - start;
    {
        const VelkData::SelectedPen pen(dc, 1, kFlowColour);
        // The flow's base line is the middle of the band, and samples rise at most half the band
        // height above it.
        const int base = band.top + band.height / 2;
        DrawStrip(dc, day, minuteSlots, band, base, kFlowSamples, minutesLeft * 600,
                  [&](std::span<const uint8_t> record, size_t sample) -> int64_t {
                      const int value = record[2 * sample] | record[2 * sample + 1] << 8;
                      // Zero, anything below the lowest nonzero flow, and 2048 or above all lie on
                      // the base line.
                      if (value < extremes.lowestFlow || value >= Archive::DayDetailSeries::kNoFlowSample)
                          return base;
                      // With height 100, lowest 100 and range 801, a sample of 900 gives base -
                      // 800*50/801 = base - 49.
                      return base - int64_t{value - extremes.lowestFlow} * (band.height / 2) / extremes.flowRange;
                  });
    }
    // The snore strip is drawn only in the wide style.
    if (!style.Wide())
        return;
    const VelkData::SelectedPen pen(dc, 1, kSnoreSampleColour);
    // The snore's base line is the band's bottom. With height 100, lowest 10 and range 41, a
    // sample of 50 gives base - 50*40/41 = base - 48.
    const int base = band.top + band.height;
    DrawStrip(dc, day, minuteSlots, band, base, kSnoreSamples, minutesLeft * 300,
              [&](std::span<const uint8_t> record, size_t sample) -> int64_t {
                  const int value = record[kSnoreSampleOffset + sample];
                  if (value < extremes.lowestSnore)
                      return base;
                  return base - int64_t{band.height / 2} * (value - extremes.lowestSnore) / extremes.snoreRange;
              });
}

bool UpdateCursorReadout(const ArchiveDay& day, int x, int channel, const DeviceStyle& style, CursorReadout& readout)
{
    const int64_t hours = day.windowHours;
    const int64_t width = day.plot.width;
    // With no window or no plot width there is no readout, so the divide below never sees zero.
    if (hours <= 0 || width <= 0)
        return false;
    const int64_t start = day.windowStartHour;
    // Maps x straight across the plot to the window's hours. With plot.x 100, width 600, 6 hours
    // and start 10, x 400 gives 300*360/600 + 600 = 780: hour 13, minute 0.
    const int64_t minuteOfDay = (int64_t{x} - day.plot.x) * hours * 60 / width + start * 60;
    int64_t hour = minuteOfDay / 60;
    // A cursor left of the plot gives a negative remainder, which is clamped to 0, and its hour is
    // pulled to the start. Past the window the hour stays but the minute reads 0.
    int64_t minute = std::max<int64_t>(minuteOfDay % 60, 0);
    if (hour >= start + hours)
        minute = 0;
    if (hour < start) {
        hour = start;
        minute = 0;
    }
    // Hours count from 12:00, so hour 0 shows as 12 and hour 13 as 1.
    const int64_t clockHour = hour < 12 ? hour + 12 : hour - 12;
    readout.time = VelkData::ClockText(static_cast<int>(clockHour), static_cast<int>(minute));

    // The values are looked up at the unclamped minute, so a cursor outside the window reads the
    // series at that minute.
    const int at = static_cast<int>(minuteOfDay);
    switch (channel) {
    case 1: {
        const int pressure = day.PressureAtMinute(at);
        QString text = VelkData::HalfUnitsText(pressure);
        const uint8_t support = day.summary[13];
        // The second pressure, the first plus summary byte 13, shows only in two-pressure styles,
        // when that byte is not 0xFF and the pressure is not 0. For example, 16 and 8 show the
        // texts of 16 and 24.
        if (style.twoPressures && support != 0xFF && pressure != 0)
            text += QLatin1Char('/') + VelkData::HalfUnitsText(pressure + support);
        readout.pressure = text;
        break;
    }
    case 2:
        // The snore reads 0% where no item covers the minute.
        readout.snore = QString::asprintf("%d%%", day.Snore().ValueAtMinute(at));
        break;
    case 3:
        readout.leak = QString::number(day.Leak().ValueAtMinute(at));
        break;
    default:
        break;
    }
    return true;
}

void DrawPressureBar(platform::DrawContext* dc, const ArchiveDay& day, int x, int y, int width, int height,
                     const ISourceHost& host)
{
    int64_t elapsed = 0;
    for (const Archive::PressureRun run : day.Runs()) {
        if (run.step > 0 && run.minutes > 0) {
            // Each run is scaled to the width as minutes of a 1440-minute day, and its length is
            // rounded up. With width 720, 3 minutes give (2160+1439)/1440 = 2 pixels, while the
            // offset rounds down.
            const int64_t length = (int64_t{width} * run.minutes + kMinutesPerDay - 1) / kMinutesPerDay;
            const int64_t offset = int64_t{width} * elapsed / kMinutesPerDay;
            if (length > 0 && offset < width) {
                // The right edge is clipped to the bar's end, so a run near 1440 minutes cannot
                // draw past the bar.
                const int right = static_cast<int>(std::min<int64_t>(x + offset + length, int64_t{x} + width));
                // The colour cell is half the step, at most 25; for example, step 17 gives cell 8
                // and step 60 gives 25.
                const int cell = std::min(run.step / 2, kHighestColourCell);
                dc->FillRect({x + static_cast<int>(offset), y + 25, right, y + 25 + height},
                             platform::Brush::Solid(host.PressureColor(cell)));
            }
        }
        // Pauses also move the position, so later runs stay at their time of day.
        elapsed += run.minutes;
    }
}

void DrawDayRow(platform::DrawContext* dc, const ArchiveDay& day, int& y, const RowLayout& layout,
                const DeviceStyle& style, const ISourceHost& host)
{
    const DayListColumns columns = host.DayListLayout();
    // The selection frame is drawn on screen only: a white unfilled rectangle around the bar and,
    // when values show, one around them. The previous pen and brush are selected back after.
    if (day.selected && !layout.printing) {
        const platform::Pen pen = dc->SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, platform::RGB(255, 255, 255)));
        const platform::Brush brush = dc->SelectObject(platform::Brush::Null());
        dc->Rectangle(layout.x + 1, y + 19, layout.x + layout.width - 1, y + layout.barHeight + 29);
        if (layout.showValues)
            dc->Rectangle(layout.valuesX - 15, y + 19, layout.valuesX + columns.valuesWidth + 7,
                          y + layout.barHeight + 29);
        dc->SelectObject(brush);
        dc->SelectObject(pen);
    }
    DrawPressureBar(dc, day, layout.x, y, layout.width, layout.barHeight, host);
    dc->SetTextColor(platform::RGB(0, 0, 0));
    // The last argument tells whether the day has any detail records.
    DrawDayListDate(*dc, layout.x, y + 30, ArchiveDayTexts::DateText(day.GetDate(), false, host), layout.printing,
                    day.Detail().Count() > 0);

    // Without a column count from the daily view there are no columns to place the values in.
    if (layout.showValues && (layout.printing || columns.count > 0)) {
        // Screen columns divide the host's values width evenly; for example, width 420 over 7
        // columns gives 60. Printing uses fixed 63-pixel columns starting 50 pixels right of
        // valuesX.
        const int step = layout.printing ? kPrintedColumn : columns.valuesWidth / columns.count;
        const int left = layout.printing ? layout.valuesX + kPrintedValuesShift : layout.valuesX;
        // On the screen the values stand two pixels clear above the bottom of a selected row's band, and the
        // first column's (right-aligned) as far inside its left edge.
        const int textTop = layout.printing ? y + 30 : y + kScreenValuesTop;
        const auto text = [&](int columnX, platform::COLORREF colour, const QString& value) {
            dc->SetTextColor(colour);
            dc->TextOut(columnX, textTop, value);
        };
        // The start pressure is the first value in both styles. The wide style writes seven values
        // and the narrow style five, and the small extra shifts (5, 10) move the later columns
        // past the even step.
        text(layout.printing ? left : left + kScreenFirstValueShift, kDarkBlue, ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryStartPressureOffset]));
        if (style.Wide()) {
            text(left + step, kDarkGreen, ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryMeanPressureOffset]));
            text(left + 2 * step, kDarkBlue, ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryP95PressureOffset]));
            text(left + 3 * step + 5, kDarkGreen, ArchiveDayTexts::MeanLeakText(day));
            text(left + 4 * step + 10, kDarkBlue, ArchiveDayTexts::UsageText(day));
            text(left + 5 * step + 10, kDarkGreen, ArchiveDayTexts::AhiText(day));
            text(left + 6 * step, kDarkBlue, ArchiveDayTexts::SnoreIndexText(day));
        } else {
            text(left + step, kDarkGreen, ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryP95PressureOffset]));
            text(left + 2 * step + 5, kDarkBlue, ArchiveDayTexts::MeanLeakText(day));
            text(left + 3 * step + 10, kDarkBlue, ArchiveDayTexts::UsageText(day));
            text(left + 4 * step + 10, kDarkGreen, ArchiveDayTexts::AhiText(day));
        }
    }
    // Each row moves the caller's y down by 24 pixels, whether or not values were written.
    y += kRowStep;
}

void DrawDayTable(platform::DrawContext* dc, const ArchiveDay& day, int x, int width, int y,
                  const DeviceStyle& style, const ISourceHost& host)
{
    // The unit label is shared by the pressure rows.
    const QString unit = QLatin1Char(' ') + host.LanguageText("UnKnowUnit") + QLatin1Char(':');
    // Labels are right-aligned ending at width-153, and values are left-aligned from width-130.
    // Row index times 24 places them down from y.
    const auto row = [&](int index, const QString& label, const QString& value) {
        dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc->TextOut(x + width - 153, y + index * kRowStep, label);
        dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
        dc->TextOut(x + width - 130, y + index * kRowStep, value);
    };
    row(0, host.LanguageText("Date") + QLatin1Char(':'), ArchiveDayTexts::DateText(day.GetDate(), false, host));
    row(1, host.LanguageText("ShowCommp") + QLatin1Char(' ') + host.LanguageText("ShowCTime") + QLatin1Char(':'),
        ArchiveDayTexts::UsageText(day));
    row(2, host.LanguageText("ShowInit") + unit,
        ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryStartPressureOffset]));
    row(3, host.LanguageText("ShowMean") + unit,
        ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryMeanPressureOffset]));
    // The narrow style stops after four rows; the wide style adds the 95th-percentile pressure and
    // AHI.
    if (!style.Wide())
        return;
    row(4, host.LanguageText("ShowP95") + unit,
        ArchiveDayTexts::PressureText(day.summary[Archive::kSummaryP95PressureOffset]));
    row(5, host.LanguageText("AHI") + QLatin1Char(':'), ArchiveDayTexts::AhiText(day));
}

}  // namespace ArchiveDayDrawing
