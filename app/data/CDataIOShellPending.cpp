// The operations of the day list, the report pages, the detail charts and the statistics texts that this
// source does not offer yet: each reports that it is not supported, as the interface's own defaults do.
#include "app/data/CDataIOShell.h"

bool CDataIOShell::UpdateCursorReadout(int /*x*/, int /*y*/, int /*channel*/) { DefaultNotSupported(124); }
void CDataIOShell::DrawPatientInfo(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/) { DefaultNotSupported(159); }
bool CDataIOShell::DrawDailyReport(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*unused1*/, int /*unused2*/, int /*unused3*/, int /*unused4*/, int /*unused5*/, int /*unused6*/, int /*textTop*/, int /*reportFlag*/) { DefaultNotSupported(160); }
QString CDataIOShell::FormatDate(int /*year*/, int /*month*/, int /*day*/) { DefaultNotSupported(161); }
bool CDataIOShell::DrawWaveform(int /*startMinute*/, platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/) { DefaultNotSupported(162); }
void CDataIOShell::GetUsageTimeRange(int* /*startMinute*/, int* /*lengthMinutes*/) { DefaultNotSupported(163); }
void CDataIOShell::SetTimeWindow(int /*startHour*/, int /*hours*/) { DefaultNotSupported(164); }
void CDataIOShell::DrawStatisticsSummary(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*width*/) { DefaultNotSupported(165); }
QString CDataIOShell::FormatSerialNo(const std::string& /*serial*/) { DefaultNotSupported(166); }
bool CDataIOShell::DrawLeakChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(168); }
bool CDataIOShell::DrawPressureChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(169); }
bool CDataIOShell::DrawSnoreChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(170); }
bool CDataIOShell::DrawApneaChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(171); }
bool CDataIOShell::DrawSpO2Chart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(172); }
bool CDataIOShell::DrawFlowChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(173); }
bool CDataIOShell::DrawTidalVolumeChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(174); }
bool CDataIOShell::DrawRespRateChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(175); }
bool CDataIOShell::DrawPulseRateChart(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, int /*bandTop*/, int /*bandHeight*/, int /*reserved*/, bool /*forPrint*/) { DefaultNotSupported(176); }
void CDataIOShell::DrawDateHeader(platform::DrawContext* /*dc*/) { DefaultNotSupported(177); }
void CDataIOShell::DrawCursorTimeText(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/) { DefaultNotSupported(178); }
