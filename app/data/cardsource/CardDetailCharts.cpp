/*
 * Draws the detail view's charts for the day list's current day: leak, pressure, apnea events,
 * flow and the detail-channel curves, plus the date header and the cursor time line. Each chart
 * draws the hour grid for the window set by m_windowStartHour and m_windowHours, then a caption in
 * either the paper or the screen layout, then the hour labels, and then its curve. Leak and
 * pressure curves come from the user file's day blocks; the channel curves come from the current
 * session's detail records. The leak, pressure and channel charts first call
 * ForgetReadoutOfOtherDay and StorePlotBand before drawing. Screen captions sit at fixed pixel
 * columns, while printed legends are placed relative to the band's right edge.
 */
#include "app/data/cardsource/CardDetailCharts.h"

#include "app/data/cardsource/CardDayDate.h"
#include "app/data/cardsource/CardDayList.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "app/data/drawing/BandFrame.h"
#include "app/data/drawing/CardDayCurves.h"
#include "app/data/drawing/DateHeader.h"
#include "app/data/drawing/ReadoutPlace.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/drawing/SelectedPen.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/draw/DrawContext.h"

using namespace VelkData;
using platform::DrawContext;
using platform::RGB;

namespace {

constexpr int kSingleFullScale = 40;
constexpr int kDefaultBilevelFullScale = 60;
constexpr int kSplitEventsFlag = 0x08;
constexpr platform::COLORREF kCaptionColour = RGB(0, 0, 128);
constexpr platform::COLORREF kEpapColour = RGB(0, 0, 192);
constexpr platform::COLORREF kIpapColour = RGB(0, 192, 192);
constexpr platform::COLORREF kApneaColour = RGB(192, 0, 192);
constexpr platform::COLORREF kCentralColour = RGB(0, 0, 255);
constexpr platform::COLORREF kHypopneaColour = RGB(192, 192, 0);

// A horizontal legend stroke with its own pen.
void Stroke(DrawContext* dc, int width, platform::COLORREF colour, int fromX, int toX, int row)
{
    // The pen is held only for the two calls of this stroke.
    const SelectedPen pen(dc, width, colour);
    dc->MoveTo(fromX, row);
    dc->LineTo(toX, row);
}

// A 2-pixel event stroke on the rows top - 32 and top - 31.
void EventStroke(DrawContext* dc, platform::COLORREF colour, int fromX, int toX, int top)
{
    // A 2-px mark is drawn as two 1-px strokes on adjacent rows.
    for (int row = top - 32; row <= top - 31; ++row)
        Stroke(dc, 1, colour, fromX, toX, row);
}

// The hypopnea legend: six strokes on the rows top - 34 to top - 29.
void HypopneaBlock(DrawContext* dc, int fromX, int toX, int top)
{
    for (int row = top - 34; row <= top - 29; ++row)
        Stroke(dc, 1, kHypopneaColour, fromX, toX, row);
}

void RightAligned(DrawContext* dc, int x, int y, const QString& text)
{
    // Left alignment is set back afterwards, because every other caption here is drawn
    // left-aligned.
    dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    dc->TextOut(x, y, text);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
}

}  // namespace

CardDetailCharts::CardDetailCharts(const OpenCardSet& set, ISourceHost& host, CardIdentity& identity,
                                   CardDayList& dayList)
    : m_set(set), m_host(host), m_identity(identity), m_dayList(dayList)
{
}

void CardDetailCharts::StorePlotBand(int x, int width)
{
    m_plotX = x;
    m_plotWidth = width;
}

void CardDetailCharts::DrawHourGrid(DrawContext* dc, int x, int cx, int top, int height)
{
    VelkData::DrawHourGrid(dc, x, cx, top, height, m_windowHours);
}

void CardDetailCharts::DrawHourLabels(DrawContext* dc, int x, int cx, int top)
{
    VelkData::DrawHourLabels(dc, x, cx, VelkData::HourLabelRow(dc, top), m_windowStartHour, m_windowHours);
}

bool CardDetailCharts::HasTwoPressures()
{
    const int type = m_identity.GetDeviceTypeCode();
    // These device type codes always get two pressure curves; any other device follows the host's
    // bilevel setting.
    if (type == 0xF2 || type == 0xE2)
        return true;
    return m_host.IsBilevel();
}

int CardDetailCharts::BilevelFullScale()
{
    const QString family = m_identity.GetModelFamilyText();
    int scale = 0;
    if (family == QLatin1String("Kv1BPAP"))
        scale = 2 * m_identity.GetMaxPressureClassText().toInt();
    else if (family == QLatin1String("Kv2") && m_identity.GetDeviceRecordEx())
        scale = 2 * m_identity.GetMaxPressureLimitText().toInt();
    // A device whose records give no maximum pressure is drawn on the widest scale.
    return scale > 0 ? scale : kDefaultBilevelFullScale;
}

bool CardDetailCharts::DrawLeakChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight, int,
                                 bool forPrint)
{
    ForgetReadoutOfOtherDay();
    StorePlotBand(x, cx);
    // A zero band height skips the grid and captions, but the curve call below still runs.
    if (bandHeight != 0) {
        DrawHourGrid(dc, x, cx, bandTop, bandHeight);
        dc->SetTextColor(kCaptionColour);
        dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
        if (forPrint) {
            dc->TextOut(x, bandTop - 55, m_host.LanguageText("LeakLevel"));
        } else {
            dc->TextOut(208, bandTop - 40, m_host.LanguageText("LeakLevel"));
            dc->TextOut(cx + 82, bandTop - 40, m_host.LanguageText("LeakLevelV") + m_readout.leak);
        }
        DrawHourLabels(dc, x, cx, bandTop);
    }
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return true;
    const std::span<const uint8_t> leak = m_set.Files().UserFile().DayBlock(*day, kBlockLeak);
    // The block's head is skipped; an empty block is passed on as it is.
    DrawLeakCurve(dc, leak.empty() ? leak : leak.subspan(kBlockHeadSize), Band{x, bandTop, cx, bandHeight},
                  Window{m_windowStartHour * 60, m_windowHours * 60});
    return true;
}

bool CardDetailCharts::DrawPressureChart(DrawContext* dc, int x, int y, int cx, int cy, int, int, int, bool forPrint)
{
    ForgetReadoutOfOtherDay();
    StorePlotBand(x, cx);
    DrawHourGrid(dc, x, cx, y, cy);
    dc->SetTextColor(kCaptionColour);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    const QString unit = QLatin1Char(' ') + m_host.LanguageText("UnKnowUnit");
    const QString pressureValue = m_host.LanguageText("PressurehpaV") + m_readout.pressure;
    const bool twoPressures = HasTwoPressures();
    if (!twoPressures) {
        const QString caption = m_host.LanguageText("Pressurehpa") + unit;
        if (forPrint) {
            dc->TextOut(x, y - 55, caption);
        } else {
            dc->TextOut(x + 8, y - 40, caption);
            dc->TextOut(cx, y - 40, m_host.LanguageText("DetailTime") + m_readout.time);
            // The pressure readout is placed after the width of the time text.
            dc->TextOut(ReadoutAfterTime(dc, cx, m_host.LanguageText("DetailTime")), y - 40, pressureValue);
        }
    } else if (forPrint) {
        dc->TextOut(x, y - 55, m_host.LanguageText("EPIP") + unit);
        RightAligned(dc, x + cx - 260, y - 55, m_host.LanguageText("EP") + QLatin1Char(':'));
        RightAligned(dc, x + cx - 47, y - 55, m_host.LanguageText("IP") + QLatin1Char(':'));
        Stroke(dc, 2, kEpapColour, x + cx - 254, x + cx - 224, y - 40);
        Stroke(dc, 2, kIpapColour, x + cx - 41, x + cx - 11, y - 40);
    } else {
        dc->TextOut(208, y - 40, m_host.LanguageText("EPIP") + unit);
        RightAligned(dc, 450, y - 40, m_host.LanguageText("EP") + QLatin1Char(':'));
        RightAligned(dc, 610, y - 40, m_host.LanguageText("IP") + QLatin1Char(':'));
        dc->TextOut(ReadoutAfterTime(dc, cx, m_host.LanguageText("DetailTime")), y - 40, pressureValue);
        Stroke(dc, 2, kEpapColour, 456, 486, y - 30);
        Stroke(dc, 2, kIpapColour, 616, 646, y - 30);
    }
    DrawHourLabels(dc, x, cx, y);

    const auto day = m_dayList.CurrentDay();
    if (!day)
        return true;
    const std::span<const uint8_t> block = m_set.Files().UserFile().DayBlock(*day, kBlockPressureMinutes);
    const auto runs = block.empty() ? block : block.subspan(kBlockHeadSize);
    const Band band{x, y, cx, cy};
    const Window window{m_windowStartHour * 60, m_windowHours * 60};
    if (!twoPressures) {
        DrawPressureSteps(dc, runs, band, window, kSingleFullScale, false, 0, kEpapColour);
        return true;
    }
    const uint8_t supportByte = DayByte(*day, kDayPressureSupportOffset);
    // A no-value support byte counts as no support, so the IPAP curve lies on the EPAP one.
    const int support = supportByte == kNoByteValue ? 0 : supportByte;
    const int fullScale = BilevelFullScale();
    // IPAP is drawn shifted up by the support scaled to the band: cy 200, support 10 and full
    // scale 50 give 40 px. EPAP is drawn second, so it lies over IPAP where they meet.
    const int shift = static_cast<int>(int64_t{cy} * support / fullScale);
    DrawPressureSteps(dc, runs, band, window, fullScale, true, shift, kIpapColour);
    DrawPressureSteps(dc, runs, band, window, fullScale, false, 0, kEpapColour);
    return true;
}

bool CardDetailCharts::DrawSnoreChart(DrawContext*, int, int, int, int, int, int, int, bool)
{
    return true;
}

bool CardDetailCharts::DrawApneaChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight, int,
                                  bool forPrint)
{
    const int top = bandTop;
    DrawHourGrid(dc, x, cx, top, bandHeight);
    dc->SetTextColor(kCaptionColour);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    // With the split flag, central events get their own legend and marks, and "Apnea" becomes
    // "Obstructive".
    const bool split = (m_identity.GetFeatureFlags() & kSplitEventsFlag) != 0;
    if (forPrint) {
        const int right = x + cx;
        dc->TextOut(x, top - 55, m_host.LanguageText("ApneaHypopnea"));
        if (split) {
            RightAligned(dc, right - 480, top - 55, m_host.LanguageText("Obstructive"));
            RightAligned(dc, right - 270, top - 55, m_host.LanguageText("Central"));
            RightAligned(dc, right - 60, top - 55, m_host.LanguageText("Hypopnea"));
            // Printed legends are placed from the band's right edge, so they follow the page
            // width.
            EventStroke(dc, kApneaColour, right - 463, right - 440, top);
            EventStroke(dc, kCentralColour, right - 253, right - 230, top);
        } else {
            RightAligned(dc, right - 260, top - 55, m_host.LanguageText("Apnea"));
            RightAligned(dc, right - 48, top - 55, m_host.LanguageText("Hypopnea"));
            EventStroke(dc, kApneaColour, right - 253, right - 230, top);
        }
        HypopneaBlock(dc, right - 41, right - 17, top);
    } else {
        dc->TextOut(208, top - 40, m_host.LanguageText("ApneaHypopnea"));
        EventStroke(dc, kApneaColour, 476, 506, top);
        if (split) {
            RightAligned(dc, 470, top - 40, m_host.LanguageText("Obstructive"));
            RightAligned(dc, 630, top - 40, m_host.LanguageText("Central"));
            RightAligned(dc, 790, top - 40, m_host.LanguageText("Hypopnea"));
            EventStroke(dc, kCentralColour, 636, 666, top);
            HypopneaBlock(dc, 796, 836, top);
        } else {
            RightAligned(dc, 470, top - 40, m_host.LanguageText("Apnea"));
            RightAligned(dc, 630, top - 40, m_host.LanguageText("Hypopnea"));
            HypopneaBlock(dc, 636, 676, top);
        }
    }
    DrawHourLabels(dc, x, cx, top);

    const auto day = m_dayList.CurrentDay();
    if (!day)
        return true;
    const Band band{x, top, cx, bandHeight};
    const Window window{m_windowStartHour * 60, m_windowHours * 60};
    const auto items = [&](uint8_t tag) {
        const std::span<const uint8_t> block = m_set.Files().UserFile().DayBlock(*day, tag);
        return block.empty() ? block : block.subspan(kBlockHeadSize);
    };
    // Hypopneas are drawn first, so obstructive and central marks are drawn after them, over them.
    DrawEventMarks(dc, items(kBlockHypopnea), band, window, kHypopneaColour, true);
    DrawEventMarks(dc, items(kBlockObstructive), band, window, kApneaColour, false);
    if (split)
        DrawEventMarks(dc, items(kBlockCentral), band, window, kCentralColour, false);
    return true;
}

void CardDetailCharts::DrawDetailBand(DrawContext* dc, int x, int cx, int bandTop, int bandHeight,
                                  bool forPrint, int channel)
{
    struct ChannelLayout
    {
        DetailChannel curve;
        QString paperCaption;
        QString screenCaption;
        QString valueLabel;
        const QString* value;
        int valueX;
    };
    ForgetReadoutOfOtherDay();
    StorePlotBand(x, cx);
    const int top = bandTop;
    DrawHourGrid(dc, x, cx, top, bandHeight);
    dc->SetTextColor(kCaptionColour);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);

    ChannelLayout layout;
    // 172, 174 and 175 pick SpO2, tidal volume and respiratory rate; every other channel, 176
    // among them, gets the pulse layout.
    switch (channel) {
    case 172: {
        const QString caption = m_host.LanguageText("SpO2") + QStringLiteral(" (") + m_host.LanguageText("percentUnit") + QLatin1Char(')');
        layout = {{kDetailSpO2Offset, 100, 50}, caption, caption, m_host.LanguageText("SpO2") + QLatin1Char(':'), &m_readout.spo2, 0};
        break;
    }
    case 174: {
        const QString caption = m_host.LanguageText("SetTidalVolume") + QStringLiteral(" (") + m_host.LanguageText("mlUnit") + QLatin1Char(')');
        layout = {{kDetailTidalVolumeOffset, 2000, 2000}, caption, caption,
                  m_host.LanguageText("SetTidalVolume") + QStringLiteral(": "), &m_readout.tidalVolume, 0};
        break;
    }
    case 175: {
        const QString caption =
            m_host.LanguageText("StatisRespiratoryRate") + QStringLiteral(" (") + m_host.LanguageText("bpmUnit") + QLatin1Char(')');
        layout = {{kDetailRespRateOffset, 60, 60}, caption, caption,
                  m_host.LanguageText("StatisRespiratoryRate") + QStringLiteral(": "), &m_readout.respRate, 0};
        break;
    }
    default:
        layout = {{kDetailPulseOffset, 180, 150},
                  QStringLiteral("Pulse Rate (bpm)"),
                  m_host.LanguageText("SetPulseRate") + QLatin1Char('(') + m_host.LanguageText("bpmUnit") + QLatin1Char(')'),
                  m_host.LanguageText("SetPulseRate") + QStringLiteral(": "),
                  &m_readout.pulseRate,
                  0};
        break;
    }

    // On screen the caption and readout are drawn only for the wide device type, and hour labels
    // appear only for it on paper too; the printed caption is always drawn.
    const bool typeTest = m_identity.IsWideDeviceType();
    if (forPrint) {
        dc->TextOut(x, top - 55, layout.paperCaption);
    } else if (typeTest) {
        dc->TextOut(208, top - 40, layout.screenCaption);
        if (channel == 172) {
            dc->TextOut(cx + 82, top - 40, layout.valueLabel);
            // The SpO2 value is drawn separately, at the place ValueAfterLabel gives; other
            // channels append their value to the label.
            dc->TextOut(ValueAfterLabel(dc, cx + 82, layout.valueLabel, cx + 112), top - 40, m_readout.spo2);
        } else {
            dc->TextOut(cx + 82, top - 40, layout.valueLabel + *layout.value);
        }
    }
    if (typeTest)
        DrawHourLabels(dc, x, cx, top);

    const auto session = CurrentSessionDetail();
    // Without a current session only the grid and captions remain.
    if (!session)
        return;
    DrawDetailCurve(dc, session->records, session->item.SessionId(), session->origin, layout.curve,
                    Band{x, top, cx, bandHeight}, Window{m_windowStartHour * 60, m_windowHours * 60});
}

bool CardDetailCharts::DrawSpO2Chart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight, int,
                                 bool forPrint)
{
    DrawDetailBand(dc, x, cx, bandTop, bandHeight, forPrint, 172);
    return true;
}

bool CardDetailCharts::DrawFlowChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight, int,
                                 bool forPrint)
{
    StorePlotBand(x, cx);
    DrawHourGrid(dc, x, cx, bandTop, bandHeight);
    dc->SetTextColor(kCaptionColour);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    // Other device types get only the grid, with no caption or labels. This chart draws no curve.
    if (!m_identity.IsWideDeviceType())
        return true;
    if (forPrint)
        dc->TextOut(x, bandTop - 55, m_host.LanguageText("SetFLOW"));
    else
        dc->TextOut(208, bandTop - 40, m_host.LanguageText("SetFLOW"));
    DrawHourLabels(dc, x, cx, bandTop);
    return true;
}

bool CardDetailCharts::DrawTidalVolumeChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight,
                                        int, bool forPrint)
{
    DrawDetailBand(dc, x, cx, bandTop, bandHeight, forPrint, 174);
    return true;
}

bool CardDetailCharts::DrawRespRateChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight, int,
                                     bool forPrint)
{
    DrawDetailBand(dc, x, cx, bandTop, bandHeight, forPrint, 175);
    return true;
}

bool CardDetailCharts::DrawPulseRateChart(DrawContext* dc, int x, int, int cx, int, int bandTop, int bandHeight,
                                      int, bool forPrint)
{
    DrawDetailBand(dc, x, cx, bandTop, bandHeight, forPrint, 176);
    return true;
}

void CardDetailCharts::DrawDateHeader(DrawContext* dc)
{
    dc->SetTextColor(RGB(64, 64, 128));
    const auto day = m_dayList.CurrentDay();
    // The date with its weekday; empty when no day is current.
    VelkData::DrawDateHeader(dc, m_host.LanguageText("Date"), day ? FormatDayDate(*day, true, m_host) : QString());
}

void CardDetailCharts::DrawCursorTimeText(DrawContext* dc, int x, int y)
{
    ForgetReadoutOfOtherDay();
    // The time readout is drawn 40 px above y, with whatever alignment is currently set.
    dc->TextOut(x, y - 40, m_host.LanguageText("DetailTime") + m_readout.time);
}
