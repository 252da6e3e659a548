/*
 * Draws the archive source's pages: the day list with the printed statistics block, the daily
 * report with the patient block, serial number and one-day table, the four detail charts, the date
 * header, the cursor time and the waveform. The charts share state in ArchiveSourceData: StorePlot
 * records each chart's rectangle in `m_data.plot` and on the current day, and the captions append
 * the readout texts kept in `m_data.readout`. CurrentDay fills in the day's usage hours on first
 * use, before any grid or window is built from them. Curves and marks come from ArchiveDayDrawing,
 * given a band from the chart and a window in minutes from the day's start hour and hour count.
 */
#include "app/data/archivesource/ArchiveReportPages.h"

#include "app/data/archivesource/ArchiveDayTexts.h"
#include "app/data/archivesource/ArchiveIdentity.h"
#include "app/data/drawing/DateHeader.h"
#include "app/data/drawing/ReportLabels.h"
#include "app/data/archivesource/ArchivePatientFields.h"
#include "app/data/archivesource/ArchiveSourceData.h"
#include "app/data/drawing/BandFrame.h"
#include "app/data/drawing/ReadoutPlace.h"
#include "app/data/drawing/SelectedPen.h"
#include "app/data/model/WholeCharacters.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "platform/draw/DrawContext.h"

using Archive::ArchiveDay;
using platform::DrawContext;
using VelkData::Band;
using VelkData::Window;
using namespace ArchivePatientFields;

namespace {

// The pitch of every text row on these pages, the same 24 that the day rows and the one-day table
// step by.
constexpr int kRowPitch = 24;
constexpr int kReportFontHeight = 26;
constexpr int kFaceNameLength = 31;
constexpr int kShownNoteLength = 40;
constexpr platform::COLORREF kCaptionColour = platform::RGB(0, 0, 128);
constexpr platform::COLORREF kEpapColour = platform::RGB(0, 0, 192);
constexpr platform::COLORREF kIpapColour = platform::RGB(0, 192, 192);
// Summary byte handed to DrawPressureCurves as the pressure support.
constexpr size_t kSupportOffset = 13;

void LegendStroke(DrawContext* dc, platform::COLORREF colour, int fromX, int toX, int row)
{
    const VelkData::SelectedPen pen(dc, 2, colour);
    dc->MoveTo(fromX, row);
    dc->LineTo(toX, row);
}

QString HalfUnits(uint64_t value)
{
    // Half units: 17 gives "8.5", 16 gives "8".
    return QString::asprintf(value % 2 ? "%d.5" : "%d", static_cast<int>(value / 2));
}

}  // namespace

ArchiveDayDrawing::DeviceStyle ArchiveReportPages::Style() const
{
    const int type = m_data.DeviceType();
    // Two pressures when the device type is 0xF2 or 0xE2, or when the host reports a bilevel
    // device.
    return {type, type == 0xF2 || type == 0xE2 || m_host.IsBilevel()};
}

void ArchiveReportPages::SelectReportFont(DrawContext* dc)
{
    platform::Font font;
    font.height = kReportFontHeight;
    font.weight = platform::FW_DONTCARE;
    // The face name is a language text, held to 31 characters by LeftWhole.
    font.faceName = VelkData::LeftWhole(m_host.LanguageText("SystemFont"), kFaceNameLength);
    dc->SelectObject(font);
}

void ArchiveReportPages::StorePlot(int x, int y, int cx, int cy)
{
    m_data.plot = {x, y, cx, cy};
    // The current day keeps its own copy of the rectangle as well.
    if (ArchiveDay* day = m_data.days.Current())
        day->plot = m_data.plot;
}

ArchiveDay* ArchiveReportPages::CurrentDay()
{
    ArchiveDay* day = m_data.days.Current();
    // A day with both end hour and window hours at 0 has its usage hours computed on this first
    // use.
    if (day && day->endHour == 0 && day->windowHours == 0)
        day->ComputeUsageHours();
    return day;
}

void ArchiveReportPages::Caption(DrawContext* dc, int x, int y, const QString& text, unsigned align)
{
    dc->SetTextAlign(align);
    dc->TextOut(x, y, text);
}

bool ArchiveReportPages::DrawDayList(DrawContext* dc, int x, int top, int width, int barHeight, int rowHeight,
                                     int firstDay, int rows, bool showValues, int valuesX, bool printing)
{
    if (!m_data.open)
        return false;
    const ArchiveDayDrawing::RowLayout layout{x, width, barHeight, showValues, valuesX, printing};
    const ArchiveDayDrawing::DeviceStyle style = Style();
    // Centres the bar in the row: rowHeight 40 and barHeight 20 start at top + 10; each DrawDayRow
    // call moves `y` down by 24.
    int y = top + (rowHeight - barHeight) / 2;
    // Rows are counted from `firstDay` even when it is negative: firstDay -2 with 5 rows draws
    // only days 0 to 2.
    for (int day = std::max(firstDay, 0); day < m_data.days.DayCount() && day - firstDay < rows; ++day)
        ArchiveDayDrawing::DrawDayRow(dc, m_data.days.Day(static_cast<size_t>(day)), y, layout, style, m_host);
    if (printing)
        DrawStatisticsSummary(dc, x, top, width);
    return true;
}

void ArchiveReportPages::DrawPatientInfo(DrawContext* dc, int x, int y)
{
    dc->SetTextColor(platform::RGB(0, 0, 0));
    // Labels are placed at x + 70 and the values below at x + 88, one row per kRowPitch.
    VelkData::DrawPatientLabels(dc, [this](const char* key) { return m_host.LanguageText(key); }, x + 70, y,
                                kRowPitch);
    // A first name byte of 0xFF means no patient record, so only the labels are drawn.
    if (m_identity.PatientByte(0) == 0xFF)
        return;
    // Blanks a field whose first byte is 0xFF, whatever its text.
    const auto shown = [&](size_t offset, const QString& text) {
        return m_identity.PatientByte(offset) == 0xFF ? QString() : text;
    };
    // One value per row in this order, the note and address cut to 40 characters by LeftWhole.
    const QString values[] = {m_identity.GetPatientName(),
                              m_identity.GetPatientSex(),
                              m_identity.GetPatientBirthday(),
                              shown(kHeightOffset, m_identity.GetPatientHeight()),
                              shown(kWeightOffset, m_identity.GetPatientWeight()),
                              shown(kPhoneOffset, m_identity.GetPatientPhone()),
                              m_identity.BmiText(),
                              shown(kNoteOffset, VelkData::LeftWhole(m_identity.GetPatientNote(), kShownNoteLength)),
                              shown(kAddressOffset,
                                    VelkData::LeftWhole(m_identity.GetPatientAddress(), kShownNoteLength))};
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    int row = y;
    for (const QString& value : values) {
        dc->TextOut(x + 88, row, value);
        row += kRowPitch;
    }
}

bool ArchiveReportPages::DrawDailyReport(DrawContext* dc, int x, int y, int width, int height, int textTop,
                                         int reportFlag)
{
    if (!m_data.open)
        return false;
    // Any nonzero flag draws the report font and the patient block; only flag 1 adds the one-day
    // table.
    if (reportFlag != 0) {
        SelectReportFont(dc);
        DrawPatientInfo(dc, x, textTop);
    }
    m_data.plot = {x, y, width, height};
    Caption(dc, x + width - 153, textTop, m_host.LanguageText("SerialNo") + QLatin1Char(':'),
            platform::TA_RIGHT | platform::TA_TOP);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    const std::string serial = m_identity.SerialBytes();
    // A first serial byte of 0xFF means no serial number is shown.
    if (m_data.device[kSerialOffset] != 0xFF)
        dc->TextOut(x + width - 130, textTop, SerialNoText(serial));
    // The report's rectangle is not the day's detail band: the cursor readout keeps reading the band.
    const ArchiveDay* day = m_data.days.Current();
    if (day && reportFlag == 1)
        ArchiveDayDrawing::DrawDayTable(dc, *day, x, width, textTop + kRowPitch, Style(), m_host);
    return true;
}

void ArchiveReportPages::DrawStatisticsSummary(DrawContext* dc, int x, int y, int width)
{
    SelectReportFont(dc);
    DrawPatientInfo(dc, x, y - 320);
    // Labels and values sit to the right of the list, past `x + width`.
    const int labelX = x + width + 165;
    const int valueX = x + width + 186;
    VelkData::DrawSummaryLabels(dc, [this](const char* key) { return m_host.LanguageText(key); }, labelX,
                                VelkData::SummaryLabelsLeft(x + 88, valueX), y - 320, kRowPitch);

    // Over every day of the list, selected or not, the running day included.
    const uint64_t days = static_cast<uint64_t>(m_data.days.DayCount());
    uint64_t use = 0;
    uint64_t events = 0;
    uint64_t pressureSums[3] = {};
    const size_t pressureOffsets[3] = {Archive::kSummaryStartPressureOffset, Archive::kSummaryMeanPressureOffset,
                                       Archive::kSummaryP95PressureOffset};
    for (const ArchiveDay& day : m_data.days.Days()) {
        const uint16_t minutes = UseMinutes(day);
        // A day whose use is 0xFFFF adds nothing to the sums but still counts in `days`.
        if (minutes == 0xFFFF)
            continue;
        use += minutes;
        if (minutes != 0)
            events += (day.Apneas().items.size() + day.Hypopneas().items.size()) * 600;
        for (int i = 0; i < 3; ++i) {
            const uint8_t pressure = day.summary[pressureOffsets[i]];
            if (pressure != 0xFF)
                pressureSums[i] += uint64_t{pressure} * minutes;
        }
    }

    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    if (m_data.device[kSerialOffset] != 0xFF)
        dc->TextOut(valueX, y - 320, SerialNoText(m_identity.SerialBytes()));
    // With no days only the serial number is drawn.
    if (days == 0)
        return;
    dc->TextOut(valueX, y - 296, QString::asprintf("%d", static_cast<int>(days)));
    if (use > 0) {
        for (int i = 0; i < 3; ++i)
            dc->TextOut(valueX, y - 272 + i * kRowPitch, HalfUnits((use / 2 + pressureSums[i]) / use));
        const uint64_t ahi = (use / 2 + events) / use;
        dc->TextOut(valueX, y - 200, QString::asprintf("%d.%d", static_cast<int>(ahi / 10), static_cast<int>(ahi % 10)));
    }
    // Mean use over every day of the list, rounded: 900 minutes over 2 days give 450, shown as
    // "07:30".
    const uint64_t mean = (days / 2 + use) / days;
    dc->TextOut(valueX, y - 176,
                QString::asprintf("%2d:%2d", static_cast<int>(mean / 60), static_cast<int>(mean % 60))
                    .replace(QLatin1Char(' '), QLatin1Char('0')));
}

void ArchiveReportPages::DrawLeakChart(DrawContext* dc, const Chart& chart)
{
    // The rectangle is stored even when no day is current.
    StorePlot(chart.x, chart.y, chart.cx, chart.cy);
    ArchiveDay* day = CurrentDay();
    if (!day)
        return;
    // A band height of 0 skips the grid, captions and hour labels; the curve needs a height above
    // 0.
    if (chart.bandHeight != 0)
        VelkData::DrawHourGrid(dc, chart.x, chart.cx, chart.bandTop, chart.bandHeight, day->windowHours);
    dc->SetTextColor(kCaptionColour);
    if (chart.bandHeight != 0) {
        if (chart.forPrint) {
            Caption(dc, chart.x, chart.bandTop - 55, m_host.LanguageText("LeakLevel"), platform::TA_LEFT);
        } else {
            // The screen layout puts the caption at x 208 and the leak readout at cx + 82.
            Caption(dc, 208, chart.bandTop - 40, m_host.LanguageText("LeakLevel"), platform::TA_LEFT);
            Caption(dc, chart.cx + 82, chart.bandTop - 40, m_host.LanguageText("LeakLevelV") + m_data.readout.leak,
                    platform::TA_LEFT);
        }
        VelkData::DrawHourLabels(dc, chart.x, chart.cx, chart.bandTop - 22, day->windowStartHour, day->windowHours);
    }
    if (chart.bandHeight > 0)
        ArchiveDayDrawing::DrawLeakCurve(dc, *day, {chart.x, chart.bandTop, chart.cx, chart.bandHeight},
                                         {day->windowStartHour * 60, day->windowHours * 60});
}

void ArchiveReportPages::DrawPressureChart(DrawContext* dc, const Chart& chart)
{
    StorePlot(chart.x, chart.y, chart.cx, chart.cy);
    ArchiveDay* day = CurrentDay();
    if (!day)
        return;
    const int x = chart.x;
    const int y = chart.y;
    const int cx = chart.cx;
    VelkData::DrawHourGrid(dc, x, cx, y, chart.cy, day->windowHours);
    dc->SetTextColor(kCaptionColour);
    const bool twoPressures = Style().twoPressures;
    const QString unit = QLatin1Char(' ') + m_host.LanguageText("UnKnowUnit");
    const QString readout = m_host.LanguageText("PressurehpaV") + m_data.readout.pressure;
    // Four caption layouts: paper or screen, with one pressure or two. The screen layouts add the
    // readout after the time text, and the two-pressure ones add the EPAP and IPAP legend strokes.
    if (twoPressures && chart.forPrint) {
        Caption(dc, x, y - 55, m_host.LanguageText("EPIP") + unit, platform::TA_LEFT);
        Caption(dc, x + cx - 260, y - 55, m_host.LanguageText("EP") + QLatin1Char(':'), platform::TA_RIGHT);
        Caption(dc, x + cx - 47, y - 55, m_host.LanguageText("IP") + QLatin1Char(':'), platform::TA_RIGHT);
        LegendStroke(dc, kEpapColour, x + cx - 254, x + cx - 224, y - 35);
        LegendStroke(dc, kIpapColour, x + cx - 41, x + cx - 11, y - 35);
    } else if (twoPressures) {
        Caption(dc, 208, y - 40, m_host.LanguageText("EPIP") + unit, platform::TA_LEFT);
        Caption(dc, 450, y - 40, m_host.LanguageText("EP") + QLatin1Char(':'), platform::TA_RIGHT);
        Caption(dc, 610, y - 40, m_host.LanguageText("IP") + QLatin1Char(':'), platform::TA_RIGHT);
        Caption(dc, VelkData::ReadoutAfterTime(dc, cx, m_host.LanguageText("DetailTime")), y - 40, readout, platform::TA_LEFT);
        LegendStroke(dc, kEpapColour, 456, 486, y - 30);
        LegendStroke(dc, kIpapColour, 616, 646, y - 30);
    } else if (chart.forPrint) {
        Caption(dc, x, y - 55, m_host.LanguageText("Pressurehpa") + unit, platform::TA_LEFT);
    } else {
        Caption(dc, x + 8, y - 40, m_host.LanguageText("Pressurehpa") + unit, platform::TA_LEFT);
        Caption(dc, VelkData::ReadoutAfterTime(dc, cx, m_host.LanguageText("DetailTime")), y - 40, readout, platform::TA_LEFT);
    }
    VelkData::DrawHourLabels(dc, x, cx, VelkData::HourLabelRow(dc, y), day->windowStartHour, day->windowHours);
    // The window is in minutes: start hour 22 and 9 hours give {1320, 540}.
    ArchiveDayDrawing::DrawPressureCurves(dc, *day, {x, y, cx, chart.cy},
                                          {day->windowStartHour * 60, day->windowHours * 60}, twoPressures,
                                          day->summary[kSupportOffset]);
}

void ArchiveReportPages::DrawSnoreChart(DrawContext* dc, const Chart& chart)
{
    StorePlot(chart.x, chart.y, chart.cx, chart.cy);
    ArchiveDay* day = CurrentDay();
    if (!day)
        return;
    VelkData::DrawHourGrid(dc, chart.x, chart.cx, chart.bandTop, chart.bandHeight, day->windowHours);
    // A device that is not wide gets only the hour grid.
    if (!Style().Wide())
        return;
    dc->SetTextColor(kCaptionColour);
    Caption(dc, chart.forPrint ? chart.x - 20 : 208, chart.bandTop - 40, m_host.LanguageText("SnoreLevel"),
            platform::TA_LEFT);
    Caption(dc, chart.cx + 82, chart.bandTop - 40, m_host.LanguageText("SnoreLevelV") + m_data.readout.snore,
            platform::TA_LEFT);
    VelkData::DrawHourLabels(dc, chart.x, chart.cx, chart.bandTop - 22, day->windowStartHour, day->windowHours);
    ArchiveDayDrawing::DrawSnoreCurve(dc, *day, {chart.x, chart.bandTop, chart.cx, chart.bandHeight},
                                      {day->windowStartHour * 60, day->windowHours * 60});
}

void ArchiveReportPages::DrawApneaChart(DrawContext* dc, const Chart& chart)
{
    ArchiveDay* day = CurrentDay();
    if (!day)
        return;
    const int x = chart.x;
    const int cx = chart.cx;
    const int top = chart.bandTop;
    VelkData::DrawHourGrid(dc, x, cx, top, chart.bandHeight, day->windowHours);
    dc->SetTextColor(kCaptionColour);
    if (chart.forPrint) {
        Caption(dc, x, top - 55, m_host.LanguageText("ApneaHypopnea"), platform::TA_LEFT);
        Caption(dc, x + cx - 260, top - 55, m_host.LanguageText("Apnea"), platform::TA_RIGHT);
        Caption(dc, x + cx - 48, top - 55, m_host.LanguageText("Hypopnea"), platform::TA_RIGHT);
    } else {
        Caption(dc, 208, top - 40, m_host.LanguageText("ApneaHypopnea"), platform::TA_LEFT);
        Caption(dc, 450, top - 40, m_host.LanguageText("Apnea"), platform::TA_RIGHT);
        Caption(dc, 610, top - 40, m_host.LanguageText("Hypopnea"), platform::TA_RIGHT);
    }
    VelkData::DrawHourLabels(dc, x, cx, VelkData::HourLabelRow(dc, top), day->windowStartHour, day->windowHours);
    const Band band{x, top, cx, chart.bandHeight};
    const Window window{day->windowStartHour * 60, day->windowHours * 60};
    // Hypopneas are drawn first so the apnea marks lie over them.
    ArchiveDayDrawing::DrawHypopneaMarks(dc, *day, band, window);
    ArchiveDayDrawing::DrawApneaMarks(dc, *day, band, window);
}

void ArchiveReportPages::DrawDateHeader(DrawContext* dc)
{
    const ArchiveDay* day = m_data.days.Current();
    if (!day)
        return;
    dc->SetTextColor(platform::RGB(64, 64, 128));
    // The header date carries its weekday.
    VelkData::DrawDateHeader(dc, m_host.LanguageText("Date"), ArchiveDayTexts::DateText(day->GetDate(), true, m_host));
}

void ArchiveReportPages::DrawCursorTimeText(DrawContext* dc, int x, int y)
{
    // The cursor time is written 40 above `y`.
    dc->TextOut(x, y - 40, m_host.LanguageText("DetailTime") + m_data.readout.time);
}

bool ArchiveReportPages::DrawWaveform(int startMinute, DrawContext* dc, int x, int y, int cx, int cy)
{
    const ArchiveDay* day = m_data.days.Current();
    if (!day)
        return false;
    // Uses the day length last stored by CalcDayMinutes.
    ArchiveDayDrawing::DrawWaveform(dc, *day, startMinute, {x, y, cx, cy}, Style(), m_data.dayMinutes);
    return true;
}
