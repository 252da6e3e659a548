#pragma once
// The data source over a memory card's file set: the user file with the patient, device and settings records
// and the day list, the session index and the detail records.
//
// The open request makes the source the program's current one and opens it on the user file's path. Open reads
// the days of the selected date window, their own-values checks and the index sessions of those days; Close
// releases the files and everything that pointed into them. The therapy settings are the program's own copy
// of the card's settings: the setters change the copy, SaveSettings writes it to the card.
#include <optional>
#include <unordered_map>
#include <vector>

#include "CIDataIO.h"
#include "app/data/cardsource/CDataIOShellContext.h"
#include "app/data/model/CardRecords.h"
#include "app/data/model/TherapySettings.h"
#include "app/data/cardfiles/VelkFiles.h"

class CDataIOShell : public CIDataIO
{
public:
    // Days with less use than this are left out when only compliant days are asked for.
    static constexpr int kCompliantMinutes = 240;

    explicit CDataIOShell(CardSourceContext context = {});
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

    // The days of the selected window and the index sessions of those days.
    const std::vector<VelkFile::CVelkUsrFile::DayRecord>& Days() const { return m_days; }
    const std::vector<VelkData::_IndexItem>& Sessions() const { return m_sessions; }
    // Whether each day's record passed its check (a short record, or a long one with the right checksum).
    const std::vector<bool>& OwnValuesFlags() const { return m_ownValues; }
    // The session of a therapy day: the last session of that day in the index.
    std::optional<VelkData::_IndexItem> SessionOfDay(PackedDate day) const;

    // Computes the statistics of a session from its detail records into the cache of its index record and
    // writes the cache to the index file. False when there is nothing to compute them from.
    bool ComputeSessionStats(const VelkData::_IndexItem& session);
    // The session's statistics are in its cache, or can be computed now.
    bool SessionStatisticsAvailable(const VelkData::_IndexItem& session);

    VelkFile::CVelkFiles& Files() { return m_files; }
    bool IsOpened() const { return m_opened != 0; }

    // Per-day values shared by the day list, the report pages and the detail charts; a day is a record of
    // Days(). The pressure byte of the day's 0x81 run that covers the minute of the therapy day (minute 0 is
    // 12:00); 0 when no run does.
    int GetDayPressureAtMinute(VelkFile::CVelkUsrFile::DayRecord day, int minute);
    // Whether the day at this index of the list has detail (waveform) data, in its own blocks or in the detail
    // file. A session whose detail range clashes with a later session's is marked empty in the index file.
    bool HasDayDetailData(int day);
    // The day's values as the day list's columns show them; "-----" where the record has none.
    QString FormatDayInitPressure(VelkFile::CVelkUsrFile::DayRecord day);
    QString FormatDayMeanPressure(VelkFile::CVelkUsrFile::DayRecord day);
    QString FormatDayP95Pressure(VelkFile::CVelkUsrFile::DayRecord day);
    QString FormatDayUsage(VelkFile::CVelkUsrFile::DayRecord day);
    QString FormatDayLeak(VelkFile::CVelkUsrFile::DayRecord day);  // empty without leak data
    QString FormatDayAHI(VelkFile::CVelkUsrFile::DayRecord day);
    QString FormatDaySpO2(VelkFile::CVelkUsrFile::DayRecord day);
    // The day last chosen by SelectDayAtRow: its index (-1 before any) and its record while the index names a
    // day of the list.
    int CurrentDayIndex() const { return m_currentDay; }
    std::optional<VelkFile::CVelkUsrFile::DayRecord> CurrentDay() const;

    // The time window of the detail charts: whole hours of the therapy day from its start hour (0 = 12:00).
    int WindowStartHour() const { return m_windowStartHour; }
    int WindowHours() const { return m_windowHours; }

private:
    bool OpenFiles(const QString& path);
    void ClearLists();
    void PublishDataWindows();
    void ReadDays();
    void DropNonCompliantDays();
    void CheckOwnValues();
    void ReadSessions();
    void ShowProgress(int step);

    // A word of the device record as stored (little-endian); nothing without a device record.
    std::optional<uint16_t> DeviceWord(size_t offset);
    // The mode word; 0 without a device record.
    uint16_t ModeWord();
    // A byte of the extended device record; 0 when the file has none.
    uint8_t DeviceExByte(size_t offset);
    // Whether the device type is one of those with the wider day list, one-day report and detail captions.
    bool IsWideDeviceType();

    CardSourceContext m_context;
    VelkFile::CVelkFiles m_files;
    VelkData::TherapySettings m_settings;

    uint8_t m_compliantDaysOnly = 0;
    uint8_t m_opened = 0;
    int m_firstVisibleDay = 0;
    int m_visibleRows = 0;
    std::vector<VelkFile::CVelkUsrFile::DayRecord> m_days;
    std::vector<VelkData::_IndexItem> m_sessions;
    std::unordered_map<PackedDate, VelkData::_IndexItem> m_sessionMap;
    std::vector<bool> m_selected;
    std::vector<bool> m_ownValues;
    int m_currentDay = -1;

    // Report pages and flow strip.
    QString LanguageText(const char* key) const;
    QString FormatDayDate(VelkFile::CVelkUsrFile::DayRecord day, bool withWeekday) const;
    void DrawDayDate(platform::DrawContext* dc, int x, int y, bool withWeekday);
    QString PatientBmiText();
    void SelectReportFont(platform::DrawContext* dc);
    void DrawDailySettingsLines(platform::DrawContext* dc, int labelX, int valueX, int top);

    // Detail charts and cursor readout.
    struct DetailValues;
    struct SessionDetail;
    void StorePlotBand(int x, int width);
    // The dotted hour lines inside a band and the clock-hour labels above it.
    void DrawHourGrid(platform::DrawContext* dc, int x, int cx, int top, int height);
    void DrawHourLabels(platform::DrawContext* dc, int x, int cx, int top);
    bool HasTwoPressures();
    int BilevelFullScale();
    int GetDaySnoreAtMinute(VelkFile::CVelkUsrFile::DayRecord day, int minute);
    int GetDayLeakAtMinute(VelkFile::CVelkUsrFile::DayRecord day, int minute);
    // The current day's session with its detail records loaded; nothing when they cannot be read.
    std::optional<SessionDetail> CurrentSessionDetail();
    bool FindDetailRecordAt(const quillon::DateTime& moment, DetailValues& values);
    void DrawDetailBand(platform::DrawContext* dc, int x, int cx, int bandTop, int bandHeight, bool forPrint,
                        int channel);
    void ClearCursorReadout();
    // Empties the cursor readout when another day has become the current one since it was written.
    void ForgetReadoutOfOtherDay();

    // The band last drawn by a chart or the daily report: where the cursor readout maps the mouse from.
    int m_plotX = 0;
    int m_plotWidth = 0;
    int m_windowStartHour = 0;
    int m_windowHours = 0;
    int m_readoutDay = -1;  // the current day when the cursor readout was last written or emptied

    // Day list helpers.
    bool DayInRange(int day) const;
    bool IsRunningDay(size_t day);
    // Sets or clears the day's in-use mark in the user file and flushes it; false (mark as it was, "FileError"
    // reported) when the write fails.
    bool WriteDayInUse(size_t day, bool inUse);
    void DrawDayRow(platform::DrawContext* dc, size_t day, int x, int top, int width, int barHeight,
                    bool showValues, int valuesX, bool printing, bool wide);
    void DrawDayValues(platform::DrawContext* dc, VelkFile::CVelkUsrFile::DayRecord day, int top, int valuesX,
                       bool printing, bool wide);

    // Statistics helpers: the walks over the selected days, and the settings bytes of the current day's session.
    class SelectionFigures;
    std::optional<std::array<uint8_t, VelkData::kIndexSettingsSize>> CurrentDaySettings() const;
};
