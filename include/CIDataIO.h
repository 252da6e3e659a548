#pragma once
// The one interface through which the shell, the report views and the plug-ins reach the open therapy data.
//
// Code in other libraries calls these operations through `gpData` by their position in the table of virtual
// operations: the declaration order below is the contract. Never insert, remove or reorder a line; every line
// carries its slot number.
//
// Slots 21 to 123 have default bodies that throw quillon::NotSupported carrying the slot number; a source
// overrides the ones it supports. Every other slot is pure; a source that does not support one of them
// overrides it with a body that throws the same exception. Callers that may meet either source ask the source
// first (IsSDCard, the model operations) rather than catch.
#include <array>
#include <cstdint>
#include <string>

#include <QString>

#include "NotSupported.h"
#include "PackedDate.h"

namespace platform {
class DrawContext;
}

class CIDataIO
{
public:
    // Per-step values of the pressure distributions: one cell per whole pressure unit 0 to 20.
    using PressureSteps = std::array<int, 21>;

    CIDataIO() = default;
    CIDataIO(const CIDataIO&) = delete;
    CIDataIO& operator=(const CIDataIO&) = delete;

    virtual ~CIDataIO() = default;  // slot 0

    // Identity
    virtual uint8_t* GetDeviceRecordEx() = 0;  // slot 1
    virtual uint8_t* GetDeviceUsage() = 0;  // slot 2
    virtual uint8_t* GetUserInfo() = 0;  // slot 3
    virtual int SaveUserInfo() = 0;  // slot 4
    virtual QString GetPatientName() = 0;  // slot 5
    virtual QString GetPatientSex() = 0;  // slot 6
    virtual QString GetPatientBirthday() = 0;  // slot 7
    virtual QString GetPatientHeight() = 0;  // slot 8
    virtual QString GetPatientWeight() = 0;  // slot 9
    virtual QString GetPatientPhone() = 0;  // slot 10
    virtual QString GetPatientNote() = 0;  // slot 11
    virtual QString GetPatientAddress() = 0;  // slot 12
    virtual int GetTopDayIndex() = 0;  // slot 13
    virtual uint8_t* GetDeviceRecord() = 0;  // slot 14
    virtual QString GetSerialNo() = 0;  // slot 15
    virtual QString GetDeviceText0() = 0;  // slot 16
    virtual QString GetDeviceText32() = 0;  // slot 17
    virtual uint32_t GetFormatVersion() = 0;  // slot 18
    virtual int GetFeatureFlags() = 0;  // slot 19
    virtual int IsSDCard() = 0;  // slot 20

    // Therapy settings (card source only)
    virtual QString GetTreatPressureText() { DefaultNotSupported(21); }  // slot 21
    virtual int SetTreatPressure(int /*value*/) { DefaultNotSupported(22); }  // slot 22
    virtual QString GetPressureB0Text() { DefaultNotSupported(23); }  // slot 23
    virtual int SetPressureB0(int /*value*/) { DefaultNotSupported(24); }  // slot 24
    virtual QString GetMaxPressureText() { DefaultNotSupported(25); }  // slot 25
    virtual int SetMaxPressure(int /*value*/) { DefaultNotSupported(26); }  // slot 26
    virtual QString GetIPAPText() { DefaultNotSupported(27); }  // slot 27
    virtual int SetIPAP(int /*ipap*/, int /*basePressure*/) { DefaultNotSupported(28); }  // slot 28
    virtual QString GetEPAPText() { DefaultNotSupported(29); }  // slot 29
    virtual int SetEPAP(int /*value*/) { DefaultNotSupported(30); }  // slot 30
    virtual QString GetMaxIPAPText() { DefaultNotSupported(31); }  // slot 31
    virtual int SetMaxIPAP(int /*value*/) { DefaultNotSupported(32); }  // slot 32
    virtual QString GetIPAPText2() { DefaultNotSupported(33); }  // slot 33
    virtual int SetIPAP2(int /*ipap*/, int /*basePressure*/) { DefaultNotSupported(34); }  // slot 34
    virtual int GetSettingB4() { DefaultNotSupported(35); }  // slot 35
    virtual int SetSettingB4(int /*value*/) { DefaultNotSupported(36); }  // slot 36
    virtual int GetSettingB16() { DefaultNotSupported(37); }  // slot 37
    virtual int SetSettingB16(int /*value*/) { DefaultNotSupported(38); }  // slot 38
    virtual int GetDUVRELLevel() { DefaultNotSupported(39); }  // slot 39
    virtual int SetDUVRELLevel(int /*value*/) { DefaultNotSupported(40); }  // slot 40
    virtual int GetSettingB17Bit7() { DefaultNotSupported(41); }  // slot 41
    virtual int SetSettingB17Bit7(int /*value*/) { DefaultNotSupported(42); }  // slot 42
    virtual QString GetSettingB19Text() { DefaultNotSupported(43); }  // slot 43
    virtual int SetSettingB19(int /*value*/) { DefaultNotSupported(44); }  // slot 44
    virtual QString GetSettingB18Text() { DefaultNotSupported(45); }  // slot 45
    virtual int SetSettingB18(int /*value*/) { DefaultNotSupported(46); }  // slot 46
    virtual QString GetSettingB20Text() { DefaultNotSupported(47); }  // slot 47
    virtual int SetSettingB20(int /*value*/) { DefaultNotSupported(48); }  // slot 48
    virtual int GetSettingB15Bits6To7() { DefaultNotSupported(49); }  // slot 49
    virtual int SetSettingB15Bits6To7(int /*value*/) { DefaultNotSupported(50); }  // slot 50
    virtual int SetSettingB13Bits0To3(int /*value*/) { DefaultNotSupported(51); }  // slot 51
    virtual int GetSettingB13Bits0To3() { DefaultNotSupported(52); }  // slot 52
    virtual int GetSettingB9Bits0To2() { DefaultNotSupported(53); }  // slot 53
    virtual int SetSettingB9Bits0To2(int /*value*/) { DefaultNotSupported(54); }  // slot 54
    virtual int GetSettingB9Bits3To5() { DefaultNotSupported(55); }  // slot 55
    virtual int SetSettingB9Bits3To5(int /*value*/) { DefaultNotSupported(56); }  // slot 56
    virtual QString GetSettingB14Bits0To5Text() { DefaultNotSupported(57); }  // slot 57
    virtual int SetSettingB14Bits0To5(int /*value*/) { DefaultNotSupported(58); }  // slot 58
    virtual QString GetSettingB33Text() { DefaultNotSupported(59); }  // slot 59
    virtual int SetSettingB33(int /*value*/) { DefaultNotSupported(60); }  // slot 60
    virtual int GetSettingB5Bit7() { DefaultNotSupported(61); }  // slot 61
    virtual int SetSettingB5Bit7(int /*value*/) { DefaultNotSupported(62); }  // slot 62
    virtual int GetSettingB15Bits0To5() { DefaultNotSupported(63); }  // slot 63
    virtual int SetSettingB15Bits0To5(int /*value*/) { DefaultNotSupported(64); }  // slot 64
    virtual int GetSettingB7Bit7() { DefaultNotSupported(65); }  // slot 65
    virtual int SetSettingB7Bit7(int /*value*/) { DefaultNotSupported(66); }  // slot 66
    virtual int GetSettingB7Bits2To3() { DefaultNotSupported(67); }  // slot 67
    virtual int SetSettingB7Bits2To3(int /*value*/) { DefaultNotSupported(68); }  // slot 68
    virtual int GetSettingB3Bits4To7() { DefaultNotSupported(69); }  // slot 69
    virtual int SetSettingB3Bits4To7(int /*value*/) { DefaultNotSupported(70); }  // slot 70
    virtual int GetSettingB11() { DefaultNotSupported(71); }  // slot 71
    virtual int SetSettingB11(int /*value*/) { DefaultNotSupported(72); }  // slot 72
    virtual QString GetPressureB22Text() { DefaultNotSupported(73); }  // slot 73
    virtual int SetPressureB22(int /*value*/) { DefaultNotSupported(74); }  // slot 74
    virtual QString GetPressureB21Text() { DefaultNotSupported(75); }  // slot 75
    virtual int SetPressureB21(int /*value*/) { DefaultNotSupported(76); }  // slot 76
    virtual QString GetSettingB5Bits0To6Text() { DefaultNotSupported(77); }  // slot 77
    virtual int SetSettingB5Bits0To6(int /*value*/) { DefaultNotSupported(78); }  // slot 78
    virtual QString GetSettingB24Text() { DefaultNotSupported(79); }  // slot 79
    virtual int SetSettingB24(int /*value*/) { DefaultNotSupported(80); }  // slot 80
    virtual QString GetSettingB10Text() { DefaultNotSupported(81); }  // slot 81
    virtual int SetSettingB10(int /*value*/) { DefaultNotSupported(82); }  // slot 82
    virtual QString GetSettingB25Text() { DefaultNotSupported(83); }  // slot 83
    virtual int SetSettingB25(int /*value*/) { DefaultNotSupported(84); }  // slot 84
    virtual int GetSettingB6() { DefaultNotSupported(85); }  // slot 85
    virtual int SetSettingB6(int /*value*/) { DefaultNotSupported(86); }  // slot 86
    virtual int GetReservedSetting1() { DefaultNotSupported(87); }  // slot 87
    virtual int SetReservedSetting1(int /*value*/) { DefaultNotSupported(88); }  // slot 88
    virtual int GetSettingB2() { DefaultNotSupported(89); }  // slot 89
    virtual int SetSettingB2(int /*value*/) { DefaultNotSupported(90); }  // slot 90
    virtual int GetSettingB17Bits2To3() { DefaultNotSupported(91); }  // slot 91
    virtual int SetSettingB17Bits2To3(int /*value*/) { DefaultNotSupported(92); }  // slot 92
    virtual int GetSettingB32Bits0To2() { DefaultNotSupported(93); }  // slot 93
    virtual int SetSettingB32Bits0To2(int /*value*/) { DefaultNotSupported(94); }  // slot 94
    virtual int GetReservedSetting2() { DefaultNotSupported(95); }  // slot 95
    virtual int SetReservedSetting2(int /*value*/) { DefaultNotSupported(96); }  // slot 96
    virtual int GetSettingB7Bit0() { DefaultNotSupported(97); }  // slot 97
    virtual int SetSettingB7Bit0(int /*value*/) { DefaultNotSupported(98); }  // slot 98
    virtual int GetSettingB7Bit1() { DefaultNotSupported(99); }  // slot 99
    virtual int SetSettingB7Bit1(int /*value*/) { DefaultNotSupported(100); }  // slot 100
    virtual int GetSettingB7Bit5() { DefaultNotSupported(101); }  // slot 101
    virtual int SetSettingB7Bit5(int /*value*/) { DefaultNotSupported(102); }  // slot 102
    virtual int GetSettingB7Bit4() { DefaultNotSupported(103); }  // slot 103
    virtual int SetSettingB7Bit4(int /*value*/) { DefaultNotSupported(104); }  // slot 104
    virtual int GetTherapyMode() { DefaultNotSupported(105); }  // slot 105
    virtual int SetTherapyMode(int /*value*/) { DefaultNotSupported(106); }  // slot 106
    virtual int SaveSettings() { DefaultNotSupported(107); }  // slot 107

    // Device model and capabilities (card source only)
    virtual QString GetModelFamilyText() { DefaultNotSupported(108); }  // slot 108
    virtual int GetModeCapabilities() { DefaultNotSupported(109); }  // slot 109
    virtual int GetBilevelSubtype() { DefaultNotSupported(110); }  // slot 110
    virtual QString GetMaxPressureClassText() { DefaultNotSupported(111); }  // slot 111
    virtual int IsDeviceExByte32Set() { DefaultNotSupported(112); }  // slot 112
    virtual int GetTherapyTypeBits() { DefaultNotSupported(113); }  // slot 113
    virtual QString GetMaxPressureLimitText() { DefaultNotSupported(114); }  // slot 114
    virtual QString GetDeviceExByte29Text() { DefaultNotSupported(115); }  // slot 115
    virtual int HasOximetry() { DefaultNotSupported(116); }  // slot 116
    virtual int GetDeviceExByte35() { DefaultNotSupported(117); }  // slot 117
    virtual int GetDeviceExByte37() { DefaultNotSupported(118); }  // slot 118
    virtual int GetDeviceExByte38() { DefaultNotSupported(119); }  // slot 119
    virtual int HasVentilationData() { DefaultNotSupported(120); }  // slot 120
    virtual int IsSettingEditable() { DefaultNotSupported(121); }  // slot 121

    // Declared, implemented by no source
    virtual void Reserved122() { DefaultNotSupported(122); }  // slot 122
    virtual void Reserved123(int /*value*/) { DefaultNotSupported(123); }  // slot 123

    // Source state
    virtual bool UpdateCursorReadout(int x, int y, int channel) = 0;  // slot 124
    virtual QString GetSelectedRangeText() = 0;  // slot 125
    virtual bool Open(const QString& path) = 0;  // slot 126
    virtual void Close() = 0;  // slot 127
    virtual int GetDeviceTypeCode() = 0;  // slot 128
    virtual int GetModelWord() = 0;  // slot 129
    virtual int IsCompliantDaysOnly() = 0;  // slot 130
    virtual void SetCompliantDaysOnly(bool compliantOnly) = 0;  // slot 131

    // Day list, selection, distributions and report pages
    virtual bool DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch, int firstDay, int rowCount, bool showValues, int valuesX, bool printing) = 0;  // slot 132
    virtual void SetVisibleDayCount(int rows) = 0;  // slot 133
    virtual int GetFirstVisibleDay() = 0;  // slot 134
    virtual int SetFirstVisibleDay(int index) = 0;  // slot 135
    virtual int GetDayCount() = 0;  // slot 136
    virtual bool SelectDayAtRow(int row) = 0;  // slot 137
    virtual bool IsDaySelected(int day) = 0;  // slot 138
    virtual void SetDaySelected(int day, bool selected) = 0;  // slot 139
    virtual bool IsDayDeleted(int day) = 0;  // slot 140
    virtual int GetSelectedDayCount() = 0;  // slot 141
    virtual void GetPressureDistribution(PressureSteps& values) = 0;  // slot 142
    virtual int DeleteSelectedDays(bool remove, const QString& path) = 0;  // slot 143
    virtual bool RestoreDay(int day, const QString& path) = 0;  // slot 144
    virtual bool RestoreAllDays(const QString& path) = 0;  // slot 145
    virtual bool HasDeletableSelection() = 0;  // slot 146
    virtual bool HasDeletedDays() = 0;  // slot 147
    virtual void GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea, PressureSteps& central) = 0;  // slot 148
    virtual void GetLeakPressureDistribution(PressureSteps& values) = 0;  // slot 149
    virtual void GetAuxPressureDistribution(PressureSteps& values) = 0;  // slot 150
    virtual void GetP95DayDistribution(PressureSteps& values) = 0;  // slot 151
    virtual void GetDayPressures(int day, int* p95, int* mean, PackedDate* date) = 0;  // slot 152
    virtual void GetSelectedDateRange(PackedDate* first, PackedDate* last) = 0;  // slot 153
    virtual void GetDayUsage(int day, int* minutes, PackedDate* date) = 0;  // slot 154
    virtual void GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date) = 0;  // slot 155
    virtual void GetDayLeak(int day, int* leak, PackedDate* date) = 0;  // slot 156
    virtual void GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date) = 0;  // slot 157
    virtual bool HasDetailData() = 0;  // slot 158
    virtual void DrawPatientInfo(platform::DrawContext* dc, int x, int y) = 0;  // slot 159
    virtual bool DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int unused1, int unused2, int unused3, int unused4, int unused5, int unused6, int textTop, int reportFlag) = 0;  // slot 160
    virtual QString FormatDate(int year, int month, int day) = 0;  // slot 161
    virtual bool DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy) = 0;  // slot 162
    virtual void GetUsageTimeRange(int* startMinute, int* lengthMinutes) = 0;  // slot 163
    virtual void SetTimeWindow(int startHour, int hours) = 0;  // slot 164
    virtual void DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width) = 0;  // slot 165
    virtual QString FormatSerialNo(const std::string& serial) = 0;  // slot 166
    virtual void SelectAllDays(bool select) = 0;  // slot 167

    // Detail charts
    virtual bool DrawLeakChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 168
    virtual bool DrawPressureChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 169
    virtual bool DrawSnoreChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 170
    virtual bool DrawApneaChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 171
    virtual bool DrawSpO2Chart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 172
    virtual bool DrawFlowChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 173
    virtual bool DrawTidalVolumeChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 174
    virtual bool DrawRespRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 175
    virtual bool DrawPulseRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, bool forPrint) = 0;  // slot 176
    virtual void DrawDateHeader(platform::DrawContext* dc) = 0;  // slot 177
    virtual void DrawCursorTimeText(platform::DrawContext* dc, int x, int y) = 0;  // slot 178
    virtual int CalcDayMinutes() = 0;  // slot 179

    // Settings of the current day (card source only)
    virtual QString GetDayModeText() = 0;  // slot 180
    virtual QString GetDayTreatPressureText() = 0;  // slot 181
    virtual QString GetDayIPAPText() = 0;  // slot 182
    virtual QString GetDaySettingB15Bits0To5Text() = 0;  // slot 183
    virtual QString GetDaySettingB14Bits0To5Text() = 0;  // slot 184
    virtual QString GetDayDUVRELLevelText() = 0;  // slot 185
    virtual QString GetDayMaxPressureText() = 0;  // slot 186
    virtual QString GetDaySettingB5Bit7Text() = 0;  // slot 187

    // Statistics texts over the selected days
    virtual QString GetUsedDaysText() = 0;  // slot 188
    virtual QString GetDaysOver4hText() = 0;  // slot 189
    virtual QString GetDaysUnder4hText() = 0;  // slot 190
    virtual QString GetComplianceText() = 0;  // slot 191
    virtual QString GetAvgDailyUsageText() = 0;  // slot 192
    virtual QString GetAvgAHIText() = 0;  // slot 193
    virtual QString GetMaxAHIText() = 0;  // slot 194
    virtual QString GetAvgAIText() = 0;  // slot 195
    virtual QString GetAvgHIText() = 0;  // slot 196
    virtual QString GetAvgOAIText() = 0;  // slot 197
    virtual QString GetAvgCAIText() = 0;  // slot 198
    virtual QString GetAvgLeakText() = 0;  // slot 199
    virtual QString GetMaxLeakText() = 0;  // slot 200
    virtual QString GetLeakPercentileText(uint32_t percent) = 0;  // slot 201
    virtual QString GetAvgTreatPressureText() = 0;  // slot 202
    virtual QString GetP95PressureText() = 0;  // slot 203
    virtual QString GetAvgRespRateText() = 0;  // slot 204
    virtual QString GetMaxRespRateText() = 0;  // slot 205
    virtual QString GetIRateText() = 0;  // slot 206
    virtual QString GetERateText() = 0;  // slot 207
    virtual QString GetAvgTidalVolumeText() = 0;  // slot 208
    virtual QString GetMaxTidalVolumeText() = 0;  // slot 209
    virtual QString GetAvgMinuteVentText() = 0;  // slot 210
    virtual QString GetMaxMinuteVentText() = 0;  // slot 211
    virtual QString GetAvgSpO2Text() = 0;  // slot 212
    virtual QString GetMinSpO2Text() = 0;  // slot 213
    virtual QString GetAvgPulseRateText() = 0;  // slot 214
    virtual QString GetODIText() = 0;  // slot 215

protected:
    // The body of every default slot: the operation is not supported by this source.
    [[noreturn]] static void DefaultNotSupported(int slot) { throw quillon::NotSupported(slot); }
};
