#pragma once
// The data source over a memory card's file set: the user file with the patient, device and settings records
// and the day list, the session index and the detail records.
//
// The open request makes the source the program's current one and opens it on the user file's path. Open reads
// the days of the selected date window, their own-values checks and the index sessions of those days; Close
// releases the files and everything that pointed into them. The therapy settings are the program's own copy
// of the card's settings: the setters change the copy, SaveSettings writes it to the card.
//
// The class only answers the slots: each job is a part of its own over the open card set (the identity, the day
// list and selection, the distributions, the statistics texts, the current day's settings texts, the detail
// charts with the cursor readout, the report pages), and the program state comes through the source host.
#include "CIDataIO.h"
#include "app/data/cardfiles/INotifier.h"
#include "app/data/cardsource/CardDayList.h"
#include "app/data/cardsource/CardDaySettingsTexts.h"
#include "app/data/cardsource/CardDayValues.h"
#include "app/data/cardsource/CardDetailCharts.h"
#include "app/data/cardsource/CardDistributions.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/cardsource/CardReportPages.h"
#include "app/data/cardsource/CardStatisticsTexts.h"
#include "app/data/cardsource/OpenCardSet.h"
#include "app/data/model/TherapySettings.h"
#include "app/data/sourcehost/ISourceHost.h"

class CDataIOShell : public CIDataIO
{
public:
    explicit CDataIOShell(ISourceHost& host);
    ~CDataIOShell() override;

    // Identity
    uint8_t* GetDeviceRecordEx() override;  // slot 1
    uint8_t* GetDeviceUsage() override;  // slot 2
    uint8_t* GetUserInfo() override;  // slot 3
    int SaveUserInfo() override;  // slot 4
    QString GetPatientName() override;  // slot 5
    QString GetPatientSex() override;  // slot 6
    QString GetPatientBirthday() override;  // slot 7
    QString GetPatientHeight() override;  // slot 8
    QString GetPatientWeight() override;  // slot 9
    QString GetPatientPhone() override;  // slot 10
    QString GetPatientNote() override;  // slot 11
    QString GetPatientAddress() override;  // slot 12
    int GetTopDayIndex() override;  // slot 13
    uint8_t* GetDeviceRecord() override;  // slot 14
    QString GetSerialNo() override;  // slot 15
    QString GetDeviceText0() override;  // slot 16
    QString GetDeviceText32() override;  // slot 17
    uint32_t GetFormatVersion() override;  // slot 18
    int GetFeatureFlags() override;  // slot 19
    int IsSDCard() override;  // slot 20

    // Therapy settings (a setter answers 1 when it stored the value, 0 when it refused it)
    QString GetTreatPressureText() override;  // slot 21
    int SetTreatPressure(int value) override;  // slot 22
    QString GetPressureB0Text() override;  // slot 23
    int SetPressureB0(int value) override;  // slot 24
    QString GetMaxPressureText() override;  // slot 25
    int SetMaxPressure(int value) override;  // slot 26
    QString GetIPAPText() override;  // slot 27
    int SetIPAP(int ipap, int basePressure) override;  // slot 28
    QString GetEPAPText() override;  // slot 29
    int SetEPAP(int value) override;  // slot 30
    QString GetMaxIPAPText() override;  // slot 31
    int SetMaxIPAP(int value) override;  // slot 32
    QString GetIPAPText2() override;  // slot 33
    int SetIPAP2(int ipap, int basePressure) override;  // slot 34
    int GetSettingB4() override;  // slot 35
    int SetSettingB4(int value) override;  // slot 36
    int GetSettingB16() override;  // slot 37
    int SetSettingB16(int value) override;  // slot 38
    int GetDUVRELLevel() override;  // slot 39
    int SetDUVRELLevel(int value) override;  // slot 40
    int GetSettingB17Bit7() override;  // slot 41
    int SetSettingB17Bit7(int value) override;  // slot 42
    QString GetSettingB19Text() override;  // slot 43
    int SetSettingB19(int value) override;  // slot 44
    QString GetSettingB18Text() override;  // slot 45
    int SetSettingB18(int value) override;  // slot 46
    QString GetSettingB20Text() override;  // slot 47
    int SetSettingB20(int value) override;  // slot 48
    int GetSettingB15Bits6To7() override;  // slot 49
    int SetSettingB15Bits6To7(int value) override;  // slot 50
    int SetSettingB13Bits0To3(int value) override;  // slot 51
    int GetSettingB13Bits0To3() override;  // slot 52
    int GetSettingB9Bits0To2() override;  // slot 53
    int SetSettingB9Bits0To2(int value) override;  // slot 54
    int GetSettingB9Bits3To5() override;  // slot 55
    int SetSettingB9Bits3To5(int value) override;  // slot 56
    QString GetSettingB14Bits0To5Text() override;  // slot 57
    int SetSettingB14Bits0To5(int value) override;  // slot 58
    QString GetSettingB33Text() override;  // slot 59
    int SetSettingB33(int value) override;  // slot 60
    int GetSettingB5Bit7() override;  // slot 61
    int SetSettingB5Bit7(int value) override;  // slot 62
    int GetSettingB15Bits0To5() override;  // slot 63
    int SetSettingB15Bits0To5(int value) override;  // slot 64
    int GetSettingB7Bit7() override;  // slot 65
    int SetSettingB7Bit7(int value) override;  // slot 66
    int GetSettingB7Bits2To3() override;  // slot 67
    int SetSettingB7Bits2To3(int value) override;  // slot 68
    int GetSettingB3Bits4To7() override;  // slot 69
    int SetSettingB3Bits4To7(int value) override;  // slot 70
    int GetSettingB11() override;  // slot 71
    int SetSettingB11(int value) override;  // slot 72
    QString GetPressureB22Text() override;  // slot 73
    int SetPressureB22(int value) override;  // slot 74
    QString GetPressureB21Text() override;  // slot 75
    int SetPressureB21(int value) override;  // slot 76
    QString GetSettingB5Bits0To6Text() override;  // slot 77
    int SetSettingB5Bits0To6(int value) override;  // slot 78
    QString GetSettingB24Text() override;  // slot 79
    int SetSettingB24(int value) override;  // slot 80
    QString GetSettingB10Text() override;  // slot 81
    int SetSettingB10(int value) override;  // slot 82
    QString GetSettingB25Text() override;  // slot 83
    int SetSettingB25(int value) override;  // slot 84
    int GetSettingB6() override;  // slot 85
    int SetSettingB6(int value) override;  // slot 86
    int GetSettingB2() override;  // slot 89
    int SetSettingB2(int value) override;  // slot 90
    int GetSettingB17Bits2To3() override;  // slot 91
    int SetSettingB17Bits2To3(int value) override;  // slot 92
    int GetSettingB32Bits0To2() override;  // slot 93
    int SetSettingB32Bits0To2(int value) override;  // slot 94
    int GetSettingB7Bit0() override;  // slot 97
    int SetSettingB7Bit0(int value) override;  // slot 98
    int GetSettingB7Bit1() override;  // slot 99
    int SetSettingB7Bit1(int value) override;  // slot 100
    int GetSettingB7Bit5() override;  // slot 101
    int SetSettingB7Bit5(int value) override;  // slot 102
    int GetSettingB7Bit4() override;  // slot 103
    int SetSettingB7Bit4(int value) override;  // slot 104
    int GetTherapyMode() override;  // slot 105
    int SetTherapyMode(int value) override;  // slot 106
    int SaveSettings() override;  // slot 107

    // Device model and capabilities. Where the file has no extended device record, the operations that read
    // it answer as for a device without one: 0, or "0".
    QString GetModelFamilyText() override;  // slot 108
    int GetModeCapabilities() override;  // slot 109
    int GetBilevelSubtype() override;  // slot 110
    QString GetMaxPressureClassText() override;  // slot 111
    int IsDeviceExByte32Set() override;  // slot 112
    int GetTherapyTypeBits() override;  // slot 113
    QString GetMaxPressureLimitText() override;  // slot 114
    QString GetDeviceExByte29Text() override;  // slot 115
    int HasOximetry() override;  // slot 116
    int GetDeviceExByte35() override;  // slot 117
    int GetDeviceExByte37() override;  // slot 118
    int GetDeviceExByte38() override;  // slot 119
    int HasVentilationData() override;  // slot 120
    int IsSettingEditable() override;  // slot 121

    // Source state
    bool Open(const QString& path) override;  // slot 126
    void Close() override;  // slot 127
    int GetDeviceTypeCode() override;  // slot 128
    int GetModelWord() override;  // slot 129
    int IsCompliantDaysOnly() override;  // slot 130
    void SetCompliantDaysOnly(bool compliantOnly) override;  // slot 131

    // Day list, selection, distributions, report pages, detail charts and statistics texts
    bool UpdateCursorReadout(int x, int y, int channel) override;  // slot 124
    QString GetSelectedRangeText() override;  // slot 125
    bool DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch, int firstDay, int rowCount, bool showValues, int valuesX, bool printing) override;  // slot 132
    void SetVisibleDayCount(int rows) override;  // slot 133
    int GetFirstVisibleDay() override;  // slot 134
    int SetFirstVisibleDay(int index) override;  // slot 135
    int GetDayCount() override;  // slot 136
    bool SelectDayAtRow(int row) override;  // slot 137
    bool IsDaySelected(int day) override;  // slot 138
    void SetDaySelected(int day, bool selected) override;  // slot 139
    bool IsDayDeleted(int day) override;  // slot 140
    int GetSelectedDayCount() override;  // slot 141
    void GetPressureDistribution(PressureSteps& values) override;  // slot 142
    int DeleteSelectedDays(bool remove, const QString& path) override;  // slot 143
    bool RestoreDay(int day, const QString& path) override;  // slot 144
    bool RestoreAllDays(const QString& path) override;  // slot 145
    bool HasDeletableSelection() override;  // slot 146
    bool HasDeletedDays() override;  // slot 147
    void GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea, PressureSteps& central) override;  // slot 148
    void GetLeakPressureDistribution(PressureSteps& values) override;  // slot 149
    void GetAuxPressureDistribution(PressureSteps& values) override;  // slot 150
    void GetP95DayDistribution(PressureSteps& values) override;  // slot 151
    void GetDayPressures(int day, int* p95, int* mean, PackedDate* date) override;  // slot 152
    void GetSelectedDateRange(PackedDate* first, PackedDate* last) override;  // slot 153
    void GetDayUsage(int day, int* minutes, PackedDate* date) override;  // slot 154
    void GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date) override;  // slot 155
    void GetDayLeak(int day, int* leak, PackedDate* date) override;  // slot 156
    void GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date) override;  // slot 157
    bool HasDetailData() override;  // slot 158
    void DrawPatientInfo(platform::DrawContext* dc, int x, int y) override;  // slot 159
    bool DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int unused1, int unused2, int unused3, int unused4, int unused5, int unused6, int textTop, int reportFlag) override;  // slot 160
    QString FormatDate(int year, int month, int day) override;  // slot 161
    bool DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy) override;  // slot 162
    void GetUsageTimeRange(int* startMinute, int* lengthMinutes) override;  // slot 163
    void SetTimeWindow(int startHour, int hours) override;  // slot 164
    void DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width) override;  // slot 165
    QString FormatSerialNo(const std::string& serial) override;  // slot 166
    void SelectAllDays(bool select) override;  // slot 167
    bool DrawLeakChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 168
    bool DrawPressureChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 169
    bool DrawSnoreChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 170
    bool DrawApneaChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 171
    bool DrawSpO2Chart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 172
    bool DrawFlowChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 173
    bool DrawTidalVolumeChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 174
    bool DrawRespRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 175
    bool DrawPulseRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) override;  // slot 176
    void DrawDateHeader(platform::DrawContext* dc) override;  // slot 177
    void DrawCursorTimeText(platform::DrawContext* dc, int x, int y) override;  // slot 178
    int CalcDayMinutes() override;  // slot 179
    QString GetDayModeText() override;  // slot 180
    QString GetDayTreatPressureText() override;  // slot 181
    QString GetDayIPAPText() override;  // slot 182
    QString GetDaySettingB15Bits0To5Text() override;  // slot 183
    QString GetDaySettingB14Bits0To5Text() override;  // slot 184
    QString GetDayDUVRELLevelText() override;  // slot 185
    QString GetDayMaxPressureText() override;  // slot 186
    QString GetDaySettingB5Bit7Text() override;  // slot 187
    QString GetUsedDaysText() override;  // slot 188
    QString GetDaysOver4hText() override;  // slot 189
    QString GetDaysUnder4hText() override;  // slot 190
    QString GetComplianceText() override;  // slot 191
    QString GetAvgDailyUsageText() override;  // slot 192
    QString GetAvgAHIText() override;  // slot 193
    QString GetMaxAHIText() override;  // slot 194
    QString GetAvgAIText() override;  // slot 195
    QString GetAvgHIText() override;  // slot 196
    QString GetAvgOAIText() override;  // slot 197
    QString GetAvgCAIText() override;  // slot 198
    QString GetAvgLeakText() override;  // slot 199
    QString GetMaxLeakText() override;  // slot 200
    QString GetLeakPercentileText(uint32_t percent) override;  // slot 201
    QString GetAvgTreatPressureText() override;  // slot 202
    QString GetP95PressureText() override;  // slot 203
    QString GetAvgRespRateText() override;  // slot 204
    QString GetMaxRespRateText() override;  // slot 205
    QString GetIRateText() override;  // slot 206
    QString GetERateText() override;  // slot 207
    QString GetAvgTidalVolumeText() override;  // slot 208
    QString GetMaxTidalVolumeText() override;  // slot 209
    QString GetAvgMinuteVentText() override;  // slot 210
    QString GetMaxMinuteVentText() override;  // slot 211
    QString GetAvgSpO2Text() override;  // slot 212
    QString GetMinSpO2Text() override;  // slot 213
    QString GetAvgPulseRateText() override;  // slot 214
    QString GetODIText() override;  // slot 215

    // Opens the card set and says what that came to; Open hands the outcome to the host.
    OpenOutcome OpenCardFiles(const QString& path);

    const OpenCardSet& CardSet() const { return m_set; }
    CardDayList& DayList() { return m_dayList; }
    CardDayValues& DayValues() { return m_values; }
    CardDetailCharts& DetailCharts() { return m_charts; }

private:
    // Tells the host what the user-file reader reports.
    class HostNotifier : public INotifier
    {
    public:
        explicit HostNotifier(ISourceHost& host) : m_host(host) {}
        void Notify(const std::string& languageKey) override { m_host.Notify(languageKey); }

    private:
        ISourceHost& m_host;
    };

    ISourceHost& m_host;
    HostNotifier m_notifier{m_host};
    OpenCardSet m_set;
    VelkData::TherapySettings m_settings;
    uint8_t m_compliantDaysOnly = 0;

    CardIdentity m_identity{m_set, m_host};
    CardDayValues m_values{m_set, m_identity};
    CardDayList m_dayList{m_set, m_host, m_identity, m_values};
    CardDistributions m_distributions{m_set, m_dayList};
    CardStatisticsTexts m_statistics{m_set, m_dayList};
    CardDaySettingsTexts m_daySettings{m_set, m_dayList, m_identity};
    CardDetailCharts m_charts{m_set, m_host, m_identity, m_dayList};
    CardReportPages m_reports{m_set, m_host, {m_identity, m_dayList, m_values, m_daySettings, m_charts, m_settings}};
};
