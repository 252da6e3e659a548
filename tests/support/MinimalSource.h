/*
 * Stands in for a data source that holds no data. It keeps no state, so no call changes what a
 * later call returns. A test subclass overrides only the methods it watches and leaves the rest as
 * here.
 */
#pragma once
// A data source that answers every operation a source must implement with an empty value and leaves the
// optional ones to the interface's defaults. Tests derive from it to watch the calls they care about.
#include "CIDataIO.h"

class MinimalSource : public CIDataIO
{
public:
    // The record and info getters hand back nullptr, so a test whose code under test reads these
    // buffers must override them with real storage.
    uint8_t* GetDeviceRecordEx() override { return nullptr; }
    uint8_t* GetDeviceUsage() override { return nullptr; }
    uint8_t* GetUserInfo() override { return nullptr; }
    int SaveUserInfo() override { return 0; }
    QString GetPatientName() override { return {}; }
    QString GetPatientSex() override { return {}; }
    QString GetPatientBirthday() override { return {}; }
    QString GetPatientHeight() override { return {}; }
    QString GetPatientWeight() override { return {}; }
    QString GetPatientPhone() override { return {}; }
    QString GetPatientNote() override { return {}; }
    QString GetPatientAddress() override { return {}; }
    int GetTopDayIndex() override { return 0; }
    uint8_t* GetDeviceRecord() override { return nullptr; }
    QString GetSerialNo() override { return {}; }
    QString GetDeviceText0() override { return {}; }
    QString GetDeviceText32() override { return {}; }
    uint32_t GetFormatVersion() override { return 0; }
    int GetFeatureFlags() override { return 0; }
    int IsSDCard() override { return 0; }
    bool UpdateCursorReadout(int, int, int) override { return false; }
    QString GetSelectedRangeText() override { return {}; }
    // Open fails for every path, and Close does nothing, so a subclass that should look opened
    // must override Open.
    bool Open(const QString&) override { return false; }
    void Close() override { }
    int GetDeviceTypeCode() override { return 0; }
    int GetModelWord() override { return 0; }
    int IsCompliantDaysOnly() override { return 0; }
    void SetCompliantDaysOnly(bool) override { }
    // All the drawing methods draw nothing and report false; the draw context and its bounds are
    // ignored.
    bool DrawDayList(platform::DrawContext*, int, int, int, int, int, int, int, bool, int, bool) override { return false; }
    void SetVisibleDayCount(int) override { }
    int GetFirstVisibleDay() override { return 0; }
    // SetFirstVisibleDay stores nothing and returns 0 for any day. GetFirstVisibleDay therefore
    // stays 0 after any call, for example after SetFirstVisibleDay(5).
    int SetFirstVisibleDay(int) override { return 0; }
    // The day queries agree with each other as an empty source: the day count and the selected
    // count are 0, and every index answers false for selected and deleted.
    int GetDayCount() override { return 0; }
    bool SelectDayAtRow(int) override { return false; }
    bool IsDaySelected(int) override { return false; }
    void SetDaySelected(int, bool) override { }
    bool IsDayDeleted(int) override { return false; }
    int GetSelectedDayCount() override { return 0; }
    // The PressureSteps outputs are left untouched, so a caller's object keeps whatever it held
    // before the call.
    void GetPressureDistribution(PressureSteps&) override { }
    int DeleteSelectedDays(bool, const QString&) override { return 0; }
    bool RestoreDay(int, const QString&) override { return false; }
    bool RestoreAllDays(const QString&) override { return false; }
    bool HasDeletableSelection() override { return false; }
    bool HasDeletedDays() override { return false; }
    void GetEventPressureDistribution(PressureSteps&, PressureSteps&, PressureSteps&) override { }
    void GetLeakPressureDistribution(PressureSteps&) override { }
    void GetAuxPressureDistribution(PressureSteps&) override { }
    void GetP95DayDistribution(PressureSteps&) override { }
    // The int and PackedDate pointers are never read or written, so null pointers are accepted and
    // a caller's values stay as they were.
    void GetDayPressures(int, int*, int*, PackedDate*) override { }
    void GetSelectedDateRange(PackedDate*, PackedDate*) override { }
    void GetDayUsage(int, int*, PackedDate*) override { }
    void GetDayHighLeakMinutes(int, int*, PackedDate*) override { }
    void GetDayLeak(int, int*, PackedDate*) override { }
    // The five pointers here are likewise left untouched.
    void GetDayEventIndices(int, int*, int*, int*, int*, PackedDate*) override { }
    bool HasDetailData() override { return false; }
    void DrawPatientInfo(platform::DrawContext*, int, int) override { }
    bool DrawDailyReport(platform::DrawContext*, int, int, int, int, int, int, int, int, int, int, int, int) override { return false; }
    // FormatDate returns an empty string for any day, month and year, and FormatSerialNo does the
    // same for any serial.
    QString FormatDate(int, int, int) override { return {}; }
    bool DrawWaveform(int, platform::DrawContext*, int, int, int, int) override { return false; }
    void GetUsageTimeRange(int*, int*) override { }
    void SetTimeWindow(int, int) override { }
    void DrawStatisticsSummary(platform::DrawContext*, int, int, int) override { }
    QString FormatSerialNo(const std::string&) override { return {}; }
    void SelectAllDays(bool) override { }
    bool DrawLeakChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawPressureChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawSnoreChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawApneaChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawSpO2Chart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawFlowChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawTidalVolumeChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawRespRateChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    bool DrawPulseRateChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { return false; }
    void DrawDateHeader(platform::DrawContext*) override { }
    void DrawCursorTimeText(platform::DrawContext*, int, int) override { }
    // With no days there are no minutes, so this returns 0.
    int CalcDayMinutes() override { return 0; }
    // Each text getter from here down returns an empty QString whatever day or selection is
    // current. The same holds for GetLeakPercentileText, whatever percentile it is given.
    QString GetDayModeText() override { return {}; }
    QString GetDayTreatPressureText() override { return {}; }
    QString GetDayIPAPText() override { return {}; }
    QString GetDaySettingB15Bits0To5Text() override { return {}; }
    QString GetDaySettingB14Bits0To5Text() override { return {}; }
    QString GetDayDUVRELLevelText() override { return {}; }
    QString GetDayMaxPressureText() override { return {}; }
    QString GetDaySettingB5Bit7Text() override { return {}; }
    QString GetUsedDaysText() override { return {}; }
    QString GetDaysOver4hText() override { return {}; }
    QString GetDaysUnder4hText() override { return {}; }
    QString GetComplianceText() override { return {}; }
    QString GetAvgDailyUsageText() override { return {}; }
    QString GetAvgAHIText() override { return {}; }
    QString GetMaxAHIText() override { return {}; }
    QString GetAvgAIText() override { return {}; }
    QString GetAvgHIText() override { return {}; }
    QString GetAvgOAIText() override { return {}; }
    QString GetAvgCAIText() override { return {}; }
    QString GetAvgLeakText() override { return {}; }
    QString GetMaxLeakText() override { return {}; }
    QString GetLeakPercentileText(uint32_t) override { return {}; }
    QString GetAvgTreatPressureText() override { return {}; }
    QString GetP95PressureText() override { return {}; }
    QString GetAvgRespRateText() override { return {}; }
    QString GetMaxRespRateText() override { return {}; }
    QString GetIRateText() override { return {}; }
    QString GetERateText() override { return {}; }
    QString GetAvgTidalVolumeText() override { return {}; }
    QString GetMaxTidalVolumeText() override { return {}; }
    QString GetAvgMinuteVentText() override { return {}; }
    QString GetMaxMinuteVentText() override { return {}; }
    QString GetAvgSpO2Text() override { return {}; }
    QString GetMinSpO2Text() override { return {}; }
    QString GetAvgPulseRateText() override { return {}; }
    QString GetODIText() override { return {}; }
};
