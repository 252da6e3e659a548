// The card source's detail chart, cursor readout and report page slots.
#include "app/data/cardsource/CDataIOShell.h"

// The readout is computed by m_charts; its success flag comes back to the caller unchanged.
bool CDataIOShell::UpdateCursorReadout(int x, int y, int channel)
{
    return m_charts.UpdateCursorReadout(x, y, channel);
}

// Patient details, the daily report, date text, the statistics summary and the serial number text
// are all produced by m_reports. These methods only pass their arguments through.
void CDataIOShell::DrawPatientInfo(platform::DrawContext* dc, int x, int y)
{
    m_reports.DrawPatientInfo(dc, x, y);
}

// All thirteen arguments reach m_reports in the same order, including the six unusedN values. Its
// success flag is returned as it comes.
bool CDataIOShell::DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int unused1,
                                   int unused2, int unused3, int unused4, int unused5, int unused6, int textTop,
                                   int reportFlag)
{
    return m_reports.DrawDailyReport(dc, x, y, width, height, unused1, unused2, unused3, unused4, unused5, unused6,
                                     textTop, reportFlag);
}

QString CDataIOShell::FormatDate(int year, int month, int day)
{
    return m_reports.FormatDate(year, month, day);
}

// Waveform drawing, the usage time range, the time window and every detail chart below are handled
// by m_charts with the arguments exactly as given.
bool CDataIOShell::DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy)
{
    return m_charts.DrawWaveform(startMinute, dc, x, y, cx, cy);
}

// Both out-pointers are handed to m_charts, which fills them.
void CDataIOShell::GetUsageTimeRange(int* startMinute, int* lengthMinutes)
{
    m_charts.GetUsageTimeRange(startMinute, lengthMinutes);
}

// The start hour and the length in hours go to m_charts unchanged.
void CDataIOShell::SetTimeWindow(int startHour, int hours)
{
    m_charts.SetTimeWindow(startHour, hours);
}

void CDataIOShell::DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width)
{
    m_reports.DrawStatisticsSummary(dc, x, y, width);
}

QString CDataIOShell::FormatSerialNo(const std::string& serial)
{
    return m_reports.FormatSerialNo(serial);
}

// The nine detail charts share one argument list: the drawing area, the band's top and height, a
// reserved value and whether the drawing is for print. Each returns m_charts' success flag.
bool CDataIOShell::DrawLeakChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                                 int reserved, bool forPrint)
{
    return m_charts.DrawLeakChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawPressureChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop,
                                     int bandHeight, int reserved, bool forPrint)
{
    return m_charts.DrawPressureChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawSnoreChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                                  int reserved, bool forPrint)
{
    return m_charts.DrawSnoreChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawApneaChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                                  int reserved, bool forPrint)
{
    return m_charts.DrawApneaChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawSpO2Chart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                                 int reserved, bool forPrint)
{
    return m_charts.DrawSpO2Chart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawFlowChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                                 int reserved, bool forPrint)
{
    return m_charts.DrawFlowChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawTidalVolumeChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop,
                                        int bandHeight, int reserved, bool forPrint)
{
    return m_charts.DrawTidalVolumeChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawRespRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop,
                                     int bandHeight, int reserved, bool forPrint)
{
    return m_charts.DrawRespRateChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

bool CDataIOShell::DrawPulseRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop,
                                      int bandHeight, int reserved, bool forPrint)
{
    return m_charts.DrawPulseRateChart(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);
}

// The date header and the cursor time text are drawn by m_charts onto the given context.
void CDataIOShell::DrawDateHeader(platform::DrawContext* dc)
{
    m_charts.DrawDateHeader(dc);
}

void CDataIOShell::DrawCursorTimeText(platform::DrawContext* dc, int x, int y)
{
    m_charts.DrawCursorTimeText(dc, x, y);
}

// The minute count is whatever m_charts reports.
int CDataIOShell::CalcDayMinutes()
{
    return m_charts.CalcDayMinutes();
}
