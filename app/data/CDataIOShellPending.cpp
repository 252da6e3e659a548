// The operations of the day list, the report pages, the detail charts and the statistics texts that this
// source does not offer yet: each reports that it is not supported, as the interface's own defaults do.
#include "app/data/CDataIOShell.h"

bool CDataIOShell::UpdateCursorReadout(int /*x*/, int /*y*/, int /*channel*/) { DefaultNotSupported(124); }
QString CDataIOShell::GetSelectedRangeText() { DefaultNotSupported(125); }
bool CDataIOShell::DrawDayList(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*width*/, int /*barHeight*/, int /*rowPitch*/, int /*firstDay*/, int /*rowCount*/, bool /*showValues*/, int /*valuesX*/, bool /*printing*/) { DefaultNotSupported(132); }
void CDataIOShell::SetVisibleDayCount(int /*rows*/) { DefaultNotSupported(133); }
int CDataIOShell::GetFirstVisibleDay() { DefaultNotSupported(134); }
int CDataIOShell::SetFirstVisibleDay(int /*index*/) { DefaultNotSupported(135); }
int CDataIOShell::GetDayCount() { DefaultNotSupported(136); }
bool CDataIOShell::SelectDayAtRow(int /*row*/) { DefaultNotSupported(137); }
bool CDataIOShell::IsDaySelected(int /*day*/) { DefaultNotSupported(138); }
void CDataIOShell::SetDaySelected(int /*day*/, bool /*selected*/) { DefaultNotSupported(139); }
bool CDataIOShell::IsDayDeleted(int /*day*/) { DefaultNotSupported(140); }
int CDataIOShell::GetSelectedDayCount() { DefaultNotSupported(141); }
void CDataIOShell::GetPressureDistribution(PressureSteps& /*values*/) { DefaultNotSupported(142); }
int CDataIOShell::DeleteSelectedDays(bool /*remove*/, const QString& /*path*/) { DefaultNotSupported(143); }
bool CDataIOShell::RestoreDay(int /*day*/, const QString& /*path*/) { DefaultNotSupported(144); }
bool CDataIOShell::RestoreAllDays(const QString& /*path*/) { DefaultNotSupported(145); }
bool CDataIOShell::HasDeletableSelection() { DefaultNotSupported(146); }
bool CDataIOShell::HasDeletedDays() { DefaultNotSupported(147); }
void CDataIOShell::GetEventPressureDistribution(PressureSteps& /*obstructive*/, PressureSteps& /*hypopnea*/, PressureSteps& /*central*/) { DefaultNotSupported(148); }
void CDataIOShell::GetLeakPressureDistribution(PressureSteps& /*values*/) { DefaultNotSupported(149); }
void CDataIOShell::GetAuxPressureDistribution(PressureSteps& /*values*/) { DefaultNotSupported(150); }
void CDataIOShell::GetP95DayDistribution(PressureSteps& /*values*/) { DefaultNotSupported(151); }
void CDataIOShell::GetDayPressures(int /*day*/, int* /*p95*/, int* /*mean*/, PackedDate* /*date*/) { DefaultNotSupported(152); }
void CDataIOShell::GetSelectedDateRange(PackedDate* /*first*/, PackedDate* /*last*/) { DefaultNotSupported(153); }
void CDataIOShell::GetDayUsage(int /*day*/, int* /*minutes*/, PackedDate* /*date*/) { DefaultNotSupported(154); }
void CDataIOShell::GetDayHighLeakMinutes(int /*day*/, int* /*minutes*/, PackedDate* /*date*/) { DefaultNotSupported(155); }
void CDataIOShell::GetDayLeak(int /*day*/, int* /*leak*/, PackedDate* /*date*/) { DefaultNotSupported(156); }
void CDataIOShell::GetDayEventIndices(int /*day*/, int* /*ahi*/, int* /*sni*/, int* /*ai*/, int* /*cai*/, PackedDate* /*date*/) { DefaultNotSupported(157); }
bool CDataIOShell::HasDetailData() { DefaultNotSupported(158); }
void CDataIOShell::DrawPatientInfo(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/) { DefaultNotSupported(159); }
bool CDataIOShell::DrawDailyReport(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*unused1*/, int /*unused2*/, int /*unused3*/, int /*unused4*/, int /*unused5*/, int /*unused6*/, int /*textTop*/, int /*reportFlag*/) { DefaultNotSupported(160); }
QString CDataIOShell::FormatDate(int /*year*/, int /*month*/, int /*day*/) { DefaultNotSupported(161); }
bool CDataIOShell::DrawWaveform(int /*startMinute*/, platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/) { DefaultNotSupported(162); }
void CDataIOShell::GetUsageTimeRange(int* /*startMinute*/, int* /*lengthMinutes*/) { DefaultNotSupported(163); }
void CDataIOShell::SetTimeWindow(int /*startHour*/, int /*hours*/) { DefaultNotSupported(164); }
void CDataIOShell::DrawStatisticsSummary(platform::DrawContext* /*dc*/, int /*x*/, int /*y*/, int /*width*/) { DefaultNotSupported(165); }
QString CDataIOShell::FormatSerialNo(const std::string& /*serial*/) { DefaultNotSupported(166); }
void CDataIOShell::SelectAllDays(bool /*select*/) { DefaultNotSupported(167); }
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
int CDataIOShell::CalcDayMinutes() { DefaultNotSupported(179); }
QString CDataIOShell::GetDayModeText() { DefaultNotSupported(180); }
QString CDataIOShell::GetDayTreatPressureText() { DefaultNotSupported(181); }
QString CDataIOShell::GetDayIPAPText() { DefaultNotSupported(182); }
QString CDataIOShell::GetDaySettingB15Bits0To5Text() { DefaultNotSupported(183); }
QString CDataIOShell::GetDaySettingB14Bits0To5Text() { DefaultNotSupported(184); }
QString CDataIOShell::GetDayDUVRELLevelText() { DefaultNotSupported(185); }
QString CDataIOShell::GetDayMaxPressureText() { DefaultNotSupported(186); }
QString CDataIOShell::GetDaySettingB5Bit7Text() { DefaultNotSupported(187); }
QString CDataIOShell::GetUsedDaysText() { DefaultNotSupported(188); }
QString CDataIOShell::GetDaysOver4hText() { DefaultNotSupported(189); }
QString CDataIOShell::GetDaysUnder4hText() { DefaultNotSupported(190); }
QString CDataIOShell::GetComplianceText() { DefaultNotSupported(191); }
QString CDataIOShell::GetAvgDailyUsageText() { DefaultNotSupported(192); }
QString CDataIOShell::GetAvgAHIText() { DefaultNotSupported(193); }
QString CDataIOShell::GetMaxAHIText() { DefaultNotSupported(194); }
QString CDataIOShell::GetAvgAIText() { DefaultNotSupported(195); }
QString CDataIOShell::GetAvgHIText() { DefaultNotSupported(196); }
QString CDataIOShell::GetAvgOAIText() { DefaultNotSupported(197); }
QString CDataIOShell::GetAvgCAIText() { DefaultNotSupported(198); }
QString CDataIOShell::GetAvgLeakText() { DefaultNotSupported(199); }
QString CDataIOShell::GetMaxLeakText() { DefaultNotSupported(200); }
QString CDataIOShell::GetLeakPercentileText(uint32_t /*percent*/) { DefaultNotSupported(201); }
QString CDataIOShell::GetAvgTreatPressureText() { DefaultNotSupported(202); }
QString CDataIOShell::GetP95PressureText() { DefaultNotSupported(203); }
QString CDataIOShell::GetAvgRespRateText() { DefaultNotSupported(204); }
QString CDataIOShell::GetMaxRespRateText() { DefaultNotSupported(205); }
QString CDataIOShell::GetIRateText() { DefaultNotSupported(206); }
QString CDataIOShell::GetERateText() { DefaultNotSupported(207); }
QString CDataIOShell::GetAvgTidalVolumeText() { DefaultNotSupported(208); }
QString CDataIOShell::GetMaxTidalVolumeText() { DefaultNotSupported(209); }
QString CDataIOShell::GetAvgMinuteVentText() { DefaultNotSupported(210); }
QString CDataIOShell::GetMaxMinuteVentText() { DefaultNotSupported(211); }
QString CDataIOShell::GetAvgSpO2Text() { DefaultNotSupported(212); }
QString CDataIOShell::GetMinSpO2Text() { DefaultNotSupported(213); }
QString CDataIOShell::GetAvgPulseRateText() { DefaultNotSupported(214); }
QString CDataIOShell::GetODIText() { DefaultNotSupported(215); }
