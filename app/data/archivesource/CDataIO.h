#pragma once
// The data source over one archive file. Open reads the whole file once and closes it again; everything the
// views ask for comes from memory, and the file is opened again only to write deletion marks (and by the
// upgrade of an older version, which Open runs).
//
// The class only answers the slots: each job is a part of its own over the source's data (the identity, the
// day list and selection, the statistics texts, the report pages with the detail bands and the day drawing),
// and the program state comes through the source host. The slots an archive has nothing for throw
// quillon::NotSupported naming their slot.
#include "CIDataIO.h"
#include "app/data/archivesource/ArchiveDaySelection.h"
#include "app/data/archivesource/ArchiveIdentity.h"
#include "app/data/archivesource/ArchiveReportPages.h"
#include "app/data/archivesource/ArchiveSourceData.h"
#include "app/data/archivesource/ArchiveStatistics.h"
#include "app/data/sourcehost/ISourceHost.h"

#include <memory>

#include "app/data/devicememory/IDeviceMemory.h"

class CDataIO : public CIDataIO
{
public:
    // `device` reads the running day when an older archive is upgraded; without one the file's own is kept.
    explicit CDataIO(ISourceHost& host, std::unique_ptr<DeviceMemory::IDeviceMemory> device = nullptr);
    ~CDataIO() override;

    QString GetPatientName() override;  // slot 5
    QString GetPatientSex() override;  // slot 6
    QString GetPatientBirthday() override;  // slot 7
    QString GetPatientHeight() override;  // slot 8
    QString GetPatientWeight() override;  // slot 9
    QString GetPatientPhone() override;  // slot 10
    QString GetPatientNote() override;  // slot 11
    QString GetPatientAddress() override;  // slot 12
    int GetTopDayIndex() override;  // slot 13
    QString GetSerialNo() override;  // slot 15
    QString GetDeviceText0() override;  // slot 16
    QString GetDeviceText32() override;  // slot 17
    uint32_t GetFormatVersion() override;  // slot 18
    int GetFeatureFlags() override;  // slot 19
    int IsSDCard() override;  // slot 20
    bool UpdateCursorReadout(int x, int y, int channel) override;  // slot 124
    QString GetSelectedRangeText() override;  // slot 125
    bool Open(const QString& path) override;  // slot 126
    void Close() override;  // slot 127
    int GetDeviceTypeCode() override;  // slot 128
    int GetModelWord() override;  // slot 129
    int IsCompliantDaysOnly() override;  // slot 130
    void SetCompliantDaysOnly(bool compliantOnly) override;  // slot 131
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
    void DrawDateHeader(platform::DrawContext* dc) override;  // slot 177
    void DrawCursorTimeText(platform::DrawContext* dc, int x, int y) override;  // slot 178
    int CalcDayMinutes() override;  // slot 179
    QString GetUsedDaysText() override;  // slot 188
    QString GetDaysOver4hText() override;  // slot 189
    QString GetDaysUnder4hText() override;  // slot 190
    QString GetComplianceText() override;  // slot 191
    QString GetAvgDailyUsageText() override;  // slot 192
    QString GetAvgAHIText() override;  // slot 193
    QString GetMaxAHIText() override;  // slot 194
    QString GetAvgLeakText() override;  // slot 199
    QString GetMaxLeakText() override;  // slot 200
    QString GetAvgTreatPressureText() override;  // slot 202
    QString GetP95PressureText() override;  // slot 203

    // Not supported by an archive.
    uint8_t* GetDeviceRecordEx() override { DefaultNotSupported(1); }  // slot 1
    uint8_t* GetDeviceUsage() override { DefaultNotSupported(2); }  // slot 2
    uint8_t* GetUserInfo() override { DefaultNotSupported(3); }  // slot 3
    int SaveUserInfo() override { DefaultNotSupported(4); }  // slot 4
    uint8_t* GetDeviceRecord() override { DefaultNotSupported(14); }  // slot 14
    bool DrawSpO2Chart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { DefaultNotSupported(172); }  // slot 172
    bool DrawFlowChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { DefaultNotSupported(173); }  // slot 173
    bool DrawTidalVolumeChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { DefaultNotSupported(174); }  // slot 174
    bool DrawRespRateChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { DefaultNotSupported(175); }  // slot 175
    bool DrawPulseRateChart(platform::DrawContext*, int, int, int, int, int, int, int, bool) override { DefaultNotSupported(176); }  // slot 176
    QString GetDayModeText() override { DefaultNotSupported(180); }  // slot 180
    QString GetDayTreatPressureText() override { DefaultNotSupported(181); }  // slot 181
    QString GetDayIPAPText() override { DefaultNotSupported(182); }  // slot 182
    QString GetDaySettingB15Bits0To5Text() override { DefaultNotSupported(183); }  // slot 183
    QString GetDaySettingB14Bits0To5Text() override { DefaultNotSupported(184); }  // slot 184
    QString GetDayDUVRELLevelText() override { DefaultNotSupported(185); }  // slot 185
    QString GetDayMaxPressureText() override { DefaultNotSupported(186); }  // slot 186
    QString GetDaySettingB5Bit7Text() override { DefaultNotSupported(187); }  // slot 187
    QString GetAvgAIText() override { DefaultNotSupported(195); }  // slot 195
    QString GetAvgHIText() override { DefaultNotSupported(196); }  // slot 196
    QString GetAvgOAIText() override { DefaultNotSupported(197); }  // slot 197
    QString GetAvgCAIText() override { DefaultNotSupported(198); }  // slot 198
    QString GetLeakPercentileText(uint32_t) override { DefaultNotSupported(201); }  // slot 201
    QString GetAvgRespRateText() override { DefaultNotSupported(204); }  // slot 204
    QString GetMaxRespRateText() override { DefaultNotSupported(205); }  // slot 205
    QString GetIRateText() override { DefaultNotSupported(206); }  // slot 206
    QString GetERateText() override { DefaultNotSupported(207); }  // slot 207
    QString GetAvgTidalVolumeText() override { DefaultNotSupported(208); }  // slot 208
    QString GetMaxTidalVolumeText() override { DefaultNotSupported(209); }  // slot 209
    QString GetAvgMinuteVentText() override { DefaultNotSupported(210); }  // slot 210
    QString GetMaxMinuteVentText() override { DefaultNotSupported(211); }  // slot 211
    QString GetAvgSpO2Text() override { DefaultNotSupported(212); }  // slot 212
    QString GetMinSpO2Text() override { DefaultNotSupported(213); }  // slot 213
    QString GetAvgPulseRateText() override { DefaultNotSupported(214); }  // slot 214
    QString GetODIText() override { DefaultNotSupported(215); }  // slot 215

    const ArchiveSourceData& Data() const { return m_data; }

private:
    ISourceHost& m_host;
    std::unique_ptr<DeviceMemory::IDeviceMemory> m_device;
    ArchiveSourceData m_data;
    ArchiveIdentity m_identity{m_data, m_host};
    ArchiveDaySelection m_selection{m_data, m_host};
    ArchiveStatistics m_statistics{m_data};
    ArchiveReportPages m_pages{m_data, m_host, m_identity};
};
