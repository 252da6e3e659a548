/*
 * Pins the virtual-table layout of CIDataIO and the behaviour of the operations it gives a body of
 * its own. The first test turns the pointer to each virtual operation into its table position and
 * compares it with a hand-written slot number, so inserting, dropping or reordering a virtual
 * operation fails by slot. The second test builds a source that overrides slots 1 to 20 and 124 to
 * 215 with inert bodies. It then calls every operation in slots 21 to 123 through the base and
 * expects quillon::NotSupported reporting that slot. vtableIndex does the pointer decoding, and
 * SlotPosition and DefaultSlot are the row types of the two tables.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "CIDataIO.h"

namespace {

// A source that supports nothing beyond what every source must declare.
class MinimalSource : public CIDataIO
{
public:
    // Slots 1 to 20 start here. Each body returns a null pointer, an empty QString, 0 or false and
    // keeps no state, so the class has no fields of its own. The run stops at IsSDCard, leaving
    // slots 21 to 123 to CIDataIO's own bodies, which the second test calls.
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
    // Overrides resume at slot 124. The gap between IsSDCard and here is what sends every call in
    // the DefaultSlot table to CIDataIO's body. Adding an override for any slot from 21 to 123
    // that returns normally would make that row report that it did not throw.
    bool UpdateCursorReadout(int, int, int) override { return false; }
    QString GetSelectedRangeText() override { return {}; }
    // Open reports failure for every path and Close does nothing, so this source never holds an
    // open file; neither test opens one.
    bool Open(const QString&) override { return false; }
    void Close() override { }
    int GetDeviceTypeCode() override { return 0; }
    int GetModelWord() override { return 0; }
    int IsCompliantDaysOnly() override { return 0; }
    void SetCompliantDaysOnly(bool) override { }
    // Drawing operations take a platform::DrawContext pointer and integer geometry, and here they
    // return false without touching the context. No context object is needed to construct or call
    // this class.
    bool DrawDayList(platform::DrawContext*, int, int, int, int, int, int, int, bool, int, bool) override { return false; }
    // Day-list state is not kept: the visible count, first visible day and selection setters drop
    // their arguments, and the getters report 0 or false, so the source always looks empty of
    // days.
    void SetVisibleDayCount(int) override { }
    int GetFirstVisibleDay() override { return 0; }
    int SetFirstVisibleDay(int) override { return 0; }
    int GetDayCount() override { return 0; }
    bool SelectDayAtRow(int) override { return false; }
    bool IsDaySelected(int) override { return false; }
    void SetDaySelected(int, bool) override { }
    bool IsDayDeleted(int) override { return false; }
    int GetSelectedDayCount() override { return 0; }
    // The distribution getters fill a PressureSteps passed by reference. Leaving it untouched is
    // enough here because nothing in the tests reads a result.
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
    // Per-day getters write through out-pointers. These bodies ignore the day index and never
    // dereference the pointers, so even null arguments would do nothing here.
    void GetDayPressures(int, int*, int*, PackedDate*) override { }
    void GetSelectedDateRange(PackedDate*, PackedDate*) override { }
    void GetDayUsage(int, int*, PackedDate*) override { }
    void GetDayHighLeakMinutes(int, int*, PackedDate*) override { }
    void GetDayLeak(int, int*, PackedDate*) override { }
    void GetDayEventIndices(int, int*, int*, int*, int*, PackedDate*) override { }
    bool HasDetailData() override { return false; }
    void DrawPatientInfo(platform::DrawContext*, int, int) override { }
    bool DrawDailyReport(platform::DrawContext*, int, int, int, int, int, int, int, int, int, int, int, int) override { return false; }
    QString FormatDate(int, int, int) override { return {}; }
    bool DrawWaveform(int, platform::DrawContext*, int, int, int, int) override { return false; }
    void GetUsageTimeRange(int*, int*) override { }
    void SetTimeWindow(int, int) override { }
    void DrawStatisticsSummary(platform::DrawContext*, int, int, int) override { }
    // FormatSerialNo takes a std::string by const reference and, like every text operation in this
    // class, yields an empty QString.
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
    // CalcDayMinutes, the per-day texts through GetDaySettingB5Bit7Text (slots 179 to 187) and the
    // summary texts after them through slot 215 all return 0 or an empty QString.
    int CalcDayMinutes() override { return 0; }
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
    // GetLeakPercentileText is the one summary text with a parameter. The override keyword turns
    // any mismatch with the base parameter type into a compile error rather than a silent new
    // overload.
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
    // GetODIText is slot 215, the last row of the layout table, so the overrides end where
    // EveryOperationSitsAtItsSlot does.
    QString GetODIText() override { return {}; }
};

// The position of a virtual operation in the table of virtual operations (Itanium C++ ABI: a pointer to a
// virtual member holds 1 + the byte offset of its entry). The destructor takes the first two entries, so
// slot N (N >= 1) sits at entry N + 1.
template <typename Member>
size_t vtableIndex(Member member)
{
    // Under the Itanium ABI a pointer to member function is two words: the function pointer or 1 +
    // vtable byte offset, then the this-adjustment. The assertion stops the build wherever the
    // representation has another size, since the memcpy below copies exactly two words.
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t));
    uintptr_t words[2];
    // A pointer to member cannot be cast to an integer, so its bytes are copied into plain words
    // to read the first one.
    std::memcpy(words, &member, sizeof words);
    // Worked example with 8-byte pointers: slot 1 sits at entry 2, byte offset 16, so words[0] is
    // 17; (17 - 1) / 8 is 2, and subtracting 1 gives 1. With 4-byte pointers the offset is 8,
    // words[0] is 9, and (9 - 1) / 4 - 1 is again 1.
    return (words[0] - 1) / sizeof(void*) - 1;
}

// One row of the layout test: the slot number written by hand and the position measured from the
// named operation's pointer.
struct SlotPosition
{
    // Expected slot, counted from 1. It is size_t so EXPECT_EQ compares it with position without
    // mixing signed and unsigned types.
    size_t slot;
    // Result of vtableIndex, already shifted past the two destructor entries, so it equals slot
    // when the layout is right.
    size_t position;
};

// One row of the default-behaviour test: the slot number the thrown error must report and a call
// that reaches that slot's operation.
struct DefaultSlot
{
    // Compared with the slot() value carried by the caught quillon::NotSupported.
    int slot;
    // Invokes one operation with zero arguments and discards any result; only whether and what it
    // throws matters.
    std::function<void(CIDataIO&)> call;
};

}  // namespace

// Checks all 215 operations in one pass. A shifted layout shows up as every displaced slot failing
// with its own number, not only the first one.
TEST(DataIOSlots, EveryOperationSitsAtItsSlot)
{
    // Rows run in slot order, one per operation. In slots 21 to 106 each getter comes before its
    // setter except at 51 and 52, where SetSettingB13Bits0To3 precedes GetSettingB13Bits0To3; the
    // table pins that order.
    const SlotPosition table[] = {
        {1, vtableIndex(&CIDataIO::GetDeviceRecordEx)},
        {2, vtableIndex(&CIDataIO::GetDeviceUsage)},
        {3, vtableIndex(&CIDataIO::GetUserInfo)},
        {4, vtableIndex(&CIDataIO::SaveUserInfo)},
        {5, vtableIndex(&CIDataIO::GetPatientName)},
        {6, vtableIndex(&CIDataIO::GetPatientSex)},
        {7, vtableIndex(&CIDataIO::GetPatientBirthday)},
        {8, vtableIndex(&CIDataIO::GetPatientHeight)},
        {9, vtableIndex(&CIDataIO::GetPatientWeight)},
        {10, vtableIndex(&CIDataIO::GetPatientPhone)},
        {11, vtableIndex(&CIDataIO::GetPatientNote)},
        {12, vtableIndex(&CIDataIO::GetPatientAddress)},
        {13, vtableIndex(&CIDataIO::GetTopDayIndex)},
        {14, vtableIndex(&CIDataIO::GetDeviceRecord)},
        {15, vtableIndex(&CIDataIO::GetSerialNo)},
        {16, vtableIndex(&CIDataIO::GetDeviceText0)},
        {17, vtableIndex(&CIDataIO::GetDeviceText32)},
        {18, vtableIndex(&CIDataIO::GetFormatVersion)},
        {19, vtableIndex(&CIDataIO::GetFeatureFlags)},
        {20, vtableIndex(&CIDataIO::IsSDCard)},
        {21, vtableIndex(&CIDataIO::GetTreatPressureText)},
        {22, vtableIndex(&CIDataIO::SetTreatPressure)},
        {23, vtableIndex(&CIDataIO::GetPressureB0Text)},
        {24, vtableIndex(&CIDataIO::SetPressureB0)},
        {25, vtableIndex(&CIDataIO::GetMaxPressureText)},
        {26, vtableIndex(&CIDataIO::SetMaxPressure)},
        {27, vtableIndex(&CIDataIO::GetIPAPText)},
        {28, vtableIndex(&CIDataIO::SetIPAP)},
        {29, vtableIndex(&CIDataIO::GetEPAPText)},
        {30, vtableIndex(&CIDataIO::SetEPAP)},
        {31, vtableIndex(&CIDataIO::GetMaxIPAPText)},
        {32, vtableIndex(&CIDataIO::SetMaxIPAP)},
        {33, vtableIndex(&CIDataIO::GetIPAPText2)},
        {34, vtableIndex(&CIDataIO::SetIPAP2)},
        {35, vtableIndex(&CIDataIO::GetSettingB4)},
        {36, vtableIndex(&CIDataIO::SetSettingB4)},
        {37, vtableIndex(&CIDataIO::GetSettingB16)},
        {38, vtableIndex(&CIDataIO::SetSettingB16)},
        {39, vtableIndex(&CIDataIO::GetDUVRELLevel)},
        {40, vtableIndex(&CIDataIO::SetDUVRELLevel)},
        {41, vtableIndex(&CIDataIO::GetSettingB17Bit7)},
        {42, vtableIndex(&CIDataIO::SetSettingB17Bit7)},
        {43, vtableIndex(&CIDataIO::GetSettingB19Text)},
        {44, vtableIndex(&CIDataIO::SetSettingB19)},
        {45, vtableIndex(&CIDataIO::GetSettingB18Text)},
        {46, vtableIndex(&CIDataIO::SetSettingB18)},
        {47, vtableIndex(&CIDataIO::GetSettingB20Text)},
        {48, vtableIndex(&CIDataIO::SetSettingB20)},
        {49, vtableIndex(&CIDataIO::GetSettingB15Bits6To7)},
        {50, vtableIndex(&CIDataIO::SetSettingB15Bits6To7)},
        {51, vtableIndex(&CIDataIO::SetSettingB13Bits0To3)},
        {52, vtableIndex(&CIDataIO::GetSettingB13Bits0To3)},
        {53, vtableIndex(&CIDataIO::GetSettingB9Bits0To2)},
        {54, vtableIndex(&CIDataIO::SetSettingB9Bits0To2)},
        {55, vtableIndex(&CIDataIO::GetSettingB9Bits3To5)},
        {56, vtableIndex(&CIDataIO::SetSettingB9Bits3To5)},
        {57, vtableIndex(&CIDataIO::GetSettingB14Bits0To5Text)},
        {58, vtableIndex(&CIDataIO::SetSettingB14Bits0To5)},
        {59, vtableIndex(&CIDataIO::GetSettingB33Text)},
        {60, vtableIndex(&CIDataIO::SetSettingB33)},
        {61, vtableIndex(&CIDataIO::GetSettingB5Bit7)},
        {62, vtableIndex(&CIDataIO::SetSettingB5Bit7)},
        {63, vtableIndex(&CIDataIO::GetSettingB15Bits0To5)},
        {64, vtableIndex(&CIDataIO::SetSettingB15Bits0To5)},
        {65, vtableIndex(&CIDataIO::GetSettingB7Bit7)},
        {66, vtableIndex(&CIDataIO::SetSettingB7Bit7)},
        {67, vtableIndex(&CIDataIO::GetSettingB7Bits2To3)},
        {68, vtableIndex(&CIDataIO::SetSettingB7Bits2To3)},
        {69, vtableIndex(&CIDataIO::GetSettingB3Bits4To7)},
        {70, vtableIndex(&CIDataIO::SetSettingB3Bits4To7)},
        {71, vtableIndex(&CIDataIO::GetSettingB11)},
        {72, vtableIndex(&CIDataIO::SetSettingB11)},
        {73, vtableIndex(&CIDataIO::GetPressureB22Text)},
        {74, vtableIndex(&CIDataIO::SetPressureB22)},
        {75, vtableIndex(&CIDataIO::GetPressureB21Text)},
        {76, vtableIndex(&CIDataIO::SetPressureB21)},
        {77, vtableIndex(&CIDataIO::GetSettingB5Bits0To6Text)},
        {78, vtableIndex(&CIDataIO::SetSettingB5Bits0To6)},
        {79, vtableIndex(&CIDataIO::GetSettingB24Text)},
        {80, vtableIndex(&CIDataIO::SetSettingB24)},
        {81, vtableIndex(&CIDataIO::GetSettingB10Text)},
        {82, vtableIndex(&CIDataIO::SetSettingB10)},
        {83, vtableIndex(&CIDataIO::GetSettingB25Text)},
        {84, vtableIndex(&CIDataIO::SetSettingB25)},
        {85, vtableIndex(&CIDataIO::GetSettingB6)},
        {86, vtableIndex(&CIDataIO::SetSettingB6)},
        {87, vtableIndex(&CIDataIO::GetReservedSetting1)},
        {88, vtableIndex(&CIDataIO::SetReservedSetting1)},
        {89, vtableIndex(&CIDataIO::GetSettingB2)},
        {90, vtableIndex(&CIDataIO::SetSettingB2)},
        {91, vtableIndex(&CIDataIO::GetSettingB17Bits2To3)},
        {92, vtableIndex(&CIDataIO::SetSettingB17Bits2To3)},
        {93, vtableIndex(&CIDataIO::GetSettingB32Bits0To2)},
        {94, vtableIndex(&CIDataIO::SetSettingB32Bits0To2)},
        {95, vtableIndex(&CIDataIO::GetReservedSetting2)},
        {96, vtableIndex(&CIDataIO::SetReservedSetting2)},
        {97, vtableIndex(&CIDataIO::GetSettingB7Bit0)},
        {98, vtableIndex(&CIDataIO::SetSettingB7Bit0)},
        {99, vtableIndex(&CIDataIO::GetSettingB7Bit1)},
        {100, vtableIndex(&CIDataIO::SetSettingB7Bit1)},
        {101, vtableIndex(&CIDataIO::GetSettingB7Bit5)},
        {102, vtableIndex(&CIDataIO::SetSettingB7Bit5)},
        {103, vtableIndex(&CIDataIO::GetSettingB7Bit4)},
        {104, vtableIndex(&CIDataIO::SetSettingB7Bit4)},
        {105, vtableIndex(&CIDataIO::GetTherapyMode)},
        {106, vtableIndex(&CIDataIO::SetTherapyMode)},
        {107, vtableIndex(&CIDataIO::SaveSettings)},
        {108, vtableIndex(&CIDataIO::GetModelFamilyText)},
        {109, vtableIndex(&CIDataIO::GetModeCapabilities)},
        {110, vtableIndex(&CIDataIO::GetBilevelSubtype)},
        {111, vtableIndex(&CIDataIO::GetMaxPressureClassText)},
        {112, vtableIndex(&CIDataIO::IsDeviceExByte32Set)},
        {113, vtableIndex(&CIDataIO::GetTherapyTypeBits)},
        {114, vtableIndex(&CIDataIO::GetMaxPressureLimitText)},
        {115, vtableIndex(&CIDataIO::GetDeviceExByte29Text)},
        {116, vtableIndex(&CIDataIO::HasOximetry)},
        {117, vtableIndex(&CIDataIO::GetDeviceExByte35)},
        {118, vtableIndex(&CIDataIO::GetDeviceExByte37)},
        {119, vtableIndex(&CIDataIO::GetDeviceExByte38)},
        {120, vtableIndex(&CIDataIO::HasVentilationData)},
        {121, vtableIndex(&CIDataIO::IsSettingEditable)},
        {122, vtableIndex(&CIDataIO::Reserved122)},
        {123, vtableIndex(&CIDataIO::Reserved123)},
        {124, vtableIndex(&CIDataIO::UpdateCursorReadout)},
        {125, vtableIndex(&CIDataIO::GetSelectedRangeText)},
        {126, vtableIndex(&CIDataIO::Open)},
        {127, vtableIndex(&CIDataIO::Close)},
        {128, vtableIndex(&CIDataIO::GetDeviceTypeCode)},
        {129, vtableIndex(&CIDataIO::GetModelWord)},
        {130, vtableIndex(&CIDataIO::IsCompliantDaysOnly)},
        {131, vtableIndex(&CIDataIO::SetCompliantDaysOnly)},
        {132, vtableIndex(&CIDataIO::DrawDayList)},
        {133, vtableIndex(&CIDataIO::SetVisibleDayCount)},
        {134, vtableIndex(&CIDataIO::GetFirstVisibleDay)},
        {135, vtableIndex(&CIDataIO::SetFirstVisibleDay)},
        {136, vtableIndex(&CIDataIO::GetDayCount)},
        {137, vtableIndex(&CIDataIO::SelectDayAtRow)},
        {138, vtableIndex(&CIDataIO::IsDaySelected)},
        {139, vtableIndex(&CIDataIO::SetDaySelected)},
        {140, vtableIndex(&CIDataIO::IsDayDeleted)},
        {141, vtableIndex(&CIDataIO::GetSelectedDayCount)},
        {142, vtableIndex(&CIDataIO::GetPressureDistribution)},
        {143, vtableIndex(&CIDataIO::DeleteSelectedDays)},
        {144, vtableIndex(&CIDataIO::RestoreDay)},
        {145, vtableIndex(&CIDataIO::RestoreAllDays)},
        {146, vtableIndex(&CIDataIO::HasDeletableSelection)},
        {147, vtableIndex(&CIDataIO::HasDeletedDays)},
        {148, vtableIndex(&CIDataIO::GetEventPressureDistribution)},
        {149, vtableIndex(&CIDataIO::GetLeakPressureDistribution)},
        {150, vtableIndex(&CIDataIO::GetAuxPressureDistribution)},
        {151, vtableIndex(&CIDataIO::GetP95DayDistribution)},
        {152, vtableIndex(&CIDataIO::GetDayPressures)},
        {153, vtableIndex(&CIDataIO::GetSelectedDateRange)},
        {154, vtableIndex(&CIDataIO::GetDayUsage)},
        {155, vtableIndex(&CIDataIO::GetDayHighLeakMinutes)},
        {156, vtableIndex(&CIDataIO::GetDayLeak)},
        {157, vtableIndex(&CIDataIO::GetDayEventIndices)},
        {158, vtableIndex(&CIDataIO::HasDetailData)},
        {159, vtableIndex(&CIDataIO::DrawPatientInfo)},
        {160, vtableIndex(&CIDataIO::DrawDailyReport)},
        {161, vtableIndex(&CIDataIO::FormatDate)},
        {162, vtableIndex(&CIDataIO::DrawWaveform)},
        {163, vtableIndex(&CIDataIO::GetUsageTimeRange)},
        {164, vtableIndex(&CIDataIO::SetTimeWindow)},
        {165, vtableIndex(&CIDataIO::DrawStatisticsSummary)},
        {166, vtableIndex(&CIDataIO::FormatSerialNo)},
        {167, vtableIndex(&CIDataIO::SelectAllDays)},
        {168, vtableIndex(&CIDataIO::DrawLeakChart)},
        {169, vtableIndex(&CIDataIO::DrawPressureChart)},
        {170, vtableIndex(&CIDataIO::DrawSnoreChart)},
        {171, vtableIndex(&CIDataIO::DrawApneaChart)},
        {172, vtableIndex(&CIDataIO::DrawSpO2Chart)},
        {173, vtableIndex(&CIDataIO::DrawFlowChart)},
        {174, vtableIndex(&CIDataIO::DrawTidalVolumeChart)},
        {175, vtableIndex(&CIDataIO::DrawRespRateChart)},
        {176, vtableIndex(&CIDataIO::DrawPulseRateChart)},
        {177, vtableIndex(&CIDataIO::DrawDateHeader)},
        {178, vtableIndex(&CIDataIO::DrawCursorTimeText)},
        {179, vtableIndex(&CIDataIO::CalcDayMinutes)},
        {180, vtableIndex(&CIDataIO::GetDayModeText)},
        {181, vtableIndex(&CIDataIO::GetDayTreatPressureText)},
        {182, vtableIndex(&CIDataIO::GetDayIPAPText)},
        {183, vtableIndex(&CIDataIO::GetDaySettingB15Bits0To5Text)},
        {184, vtableIndex(&CIDataIO::GetDaySettingB14Bits0To5Text)},
        {185, vtableIndex(&CIDataIO::GetDayDUVRELLevelText)},
        {186, vtableIndex(&CIDataIO::GetDayMaxPressureText)},
        {187, vtableIndex(&CIDataIO::GetDaySettingB5Bit7Text)},
        {188, vtableIndex(&CIDataIO::GetUsedDaysText)},
        {189, vtableIndex(&CIDataIO::GetDaysOver4hText)},
        {190, vtableIndex(&CIDataIO::GetDaysUnder4hText)},
        {191, vtableIndex(&CIDataIO::GetComplianceText)},
        {192, vtableIndex(&CIDataIO::GetAvgDailyUsageText)},
        {193, vtableIndex(&CIDataIO::GetAvgAHIText)},
        {194, vtableIndex(&CIDataIO::GetMaxAHIText)},
        {195, vtableIndex(&CIDataIO::GetAvgAIText)},
        {196, vtableIndex(&CIDataIO::GetAvgHIText)},
        {197, vtableIndex(&CIDataIO::GetAvgOAIText)},
        {198, vtableIndex(&CIDataIO::GetAvgCAIText)},
        {199, vtableIndex(&CIDataIO::GetAvgLeakText)},
        {200, vtableIndex(&CIDataIO::GetMaxLeakText)},
        {201, vtableIndex(&CIDataIO::GetLeakPercentileText)},
        {202, vtableIndex(&CIDataIO::GetAvgTreatPressureText)},
        {203, vtableIndex(&CIDataIO::GetP95PressureText)},
        {204, vtableIndex(&CIDataIO::GetAvgRespRateText)},
        {205, vtableIndex(&CIDataIO::GetMaxRespRateText)},
        {206, vtableIndex(&CIDataIO::GetIRateText)},
        {207, vtableIndex(&CIDataIO::GetERateText)},
        {208, vtableIndex(&CIDataIO::GetAvgTidalVolumeText)},
        {209, vtableIndex(&CIDataIO::GetMaxTidalVolumeText)},
        {210, vtableIndex(&CIDataIO::GetAvgMinuteVentText)},
        {211, vtableIndex(&CIDataIO::GetMaxMinuteVentText)},
        {212, vtableIndex(&CIDataIO::GetAvgSpO2Text)},
        {213, vtableIndex(&CIDataIO::GetMinSpO2Text)},
        {214, vtableIndex(&CIDataIO::GetAvgPulseRateText)},
        {215, vtableIndex(&CIDataIO::GetODIText)},
    };
    // Guards the row count. A dropped row would otherwise pass unnoticed, and ASSERT stops before
    // the loop when the count differs.
    ASSERT_EQ(std::size(table), 215u);
    // Each row is checked with EXPECT so that one wrong slot does not hide the others; the
    // streamed slot number identifies the row.
    for (const SlotPosition& entry : table)
        EXPECT_EQ(entry.position, entry.slot) << "slot " << entry.slot;
}

// Slots 21 to 123 are exactly the ones MinimalSource leaves to CIDataIO. A default body that
// returns normally, or reports a slot other than its own, fails here.
TEST(DataIOSlots, EveryDefaultSlotThrowsNotSupportedWithItsSlotNumber)
{
    // All arguments are zero and only satisfy the signatures; SetIPAP and SetIPAP2 take two. Rows
    // follow the slot order of the layout table, including the setter-first pair at 51 and 52.
    const DefaultSlot table[] = {
        {21, [](CIDataIO& d) { d.GetTreatPressureText(); }},
        {22, [](CIDataIO& d) { d.SetTreatPressure(0); }},
        {23, [](CIDataIO& d) { d.GetPressureB0Text(); }},
        {24, [](CIDataIO& d) { d.SetPressureB0(0); }},
        {25, [](CIDataIO& d) { d.GetMaxPressureText(); }},
        {26, [](CIDataIO& d) { d.SetMaxPressure(0); }},
        {27, [](CIDataIO& d) { d.GetIPAPText(); }},
        {28, [](CIDataIO& d) { d.SetIPAP(0, 0); }},
        {29, [](CIDataIO& d) { d.GetEPAPText(); }},
        {30, [](CIDataIO& d) { d.SetEPAP(0); }},
        {31, [](CIDataIO& d) { d.GetMaxIPAPText(); }},
        {32, [](CIDataIO& d) { d.SetMaxIPAP(0); }},
        {33, [](CIDataIO& d) { d.GetIPAPText2(); }},
        {34, [](CIDataIO& d) { d.SetIPAP2(0, 0); }},
        {35, [](CIDataIO& d) { d.GetSettingB4(); }},
        {36, [](CIDataIO& d) { d.SetSettingB4(0); }},
        {37, [](CIDataIO& d) { d.GetSettingB16(); }},
        {38, [](CIDataIO& d) { d.SetSettingB16(0); }},
        {39, [](CIDataIO& d) { d.GetDUVRELLevel(); }},
        {40, [](CIDataIO& d) { d.SetDUVRELLevel(0); }},
        {41, [](CIDataIO& d) { d.GetSettingB17Bit7(); }},
        {42, [](CIDataIO& d) { d.SetSettingB17Bit7(0); }},
        {43, [](CIDataIO& d) { d.GetSettingB19Text(); }},
        {44, [](CIDataIO& d) { d.SetSettingB19(0); }},
        {45, [](CIDataIO& d) { d.GetSettingB18Text(); }},
        {46, [](CIDataIO& d) { d.SetSettingB18(0); }},
        {47, [](CIDataIO& d) { d.GetSettingB20Text(); }},
        {48, [](CIDataIO& d) { d.SetSettingB20(0); }},
        {49, [](CIDataIO& d) { d.GetSettingB15Bits6To7(); }},
        {50, [](CIDataIO& d) { d.SetSettingB15Bits6To7(0); }},
        {51, [](CIDataIO& d) { d.SetSettingB13Bits0To3(0); }},
        {52, [](CIDataIO& d) { d.GetSettingB13Bits0To3(); }},
        {53, [](CIDataIO& d) { d.GetSettingB9Bits0To2(); }},
        {54, [](CIDataIO& d) { d.SetSettingB9Bits0To2(0); }},
        {55, [](CIDataIO& d) { d.GetSettingB9Bits3To5(); }},
        {56, [](CIDataIO& d) { d.SetSettingB9Bits3To5(0); }},
        {57, [](CIDataIO& d) { d.GetSettingB14Bits0To5Text(); }},
        {58, [](CIDataIO& d) { d.SetSettingB14Bits0To5(0); }},
        {59, [](CIDataIO& d) { d.GetSettingB33Text(); }},
        {60, [](CIDataIO& d) { d.SetSettingB33(0); }},
        {61, [](CIDataIO& d) { d.GetSettingB5Bit7(); }},
        {62, [](CIDataIO& d) { d.SetSettingB5Bit7(0); }},
        {63, [](CIDataIO& d) { d.GetSettingB15Bits0To5(); }},
        {64, [](CIDataIO& d) { d.SetSettingB15Bits0To5(0); }},
        {65, [](CIDataIO& d) { d.GetSettingB7Bit7(); }},
        {66, [](CIDataIO& d) { d.SetSettingB7Bit7(0); }},
        {67, [](CIDataIO& d) { d.GetSettingB7Bits2To3(); }},
        {68, [](CIDataIO& d) { d.SetSettingB7Bits2To3(0); }},
        {69, [](CIDataIO& d) { d.GetSettingB3Bits4To7(); }},
        {70, [](CIDataIO& d) { d.SetSettingB3Bits4To7(0); }},
        {71, [](CIDataIO& d) { d.GetSettingB11(); }},
        {72, [](CIDataIO& d) { d.SetSettingB11(0); }},
        {73, [](CIDataIO& d) { d.GetPressureB22Text(); }},
        {74, [](CIDataIO& d) { d.SetPressureB22(0); }},
        {75, [](CIDataIO& d) { d.GetPressureB21Text(); }},
        {76, [](CIDataIO& d) { d.SetPressureB21(0); }},
        {77, [](CIDataIO& d) { d.GetSettingB5Bits0To6Text(); }},
        {78, [](CIDataIO& d) { d.SetSettingB5Bits0To6(0); }},
        {79, [](CIDataIO& d) { d.GetSettingB24Text(); }},
        {80, [](CIDataIO& d) { d.SetSettingB24(0); }},
        {81, [](CIDataIO& d) { d.GetSettingB10Text(); }},
        {82, [](CIDataIO& d) { d.SetSettingB10(0); }},
        {83, [](CIDataIO& d) { d.GetSettingB25Text(); }},
        {84, [](CIDataIO& d) { d.SetSettingB25(0); }},
        {85, [](CIDataIO& d) { d.GetSettingB6(); }},
        {86, [](CIDataIO& d) { d.SetSettingB6(0); }},
        {87, [](CIDataIO& d) { d.GetReservedSetting1(); }},
        {88, [](CIDataIO& d) { d.SetReservedSetting1(0); }},
        {89, [](CIDataIO& d) { d.GetSettingB2(); }},
        {90, [](CIDataIO& d) { d.SetSettingB2(0); }},
        {91, [](CIDataIO& d) { d.GetSettingB17Bits2To3(); }},
        {92, [](CIDataIO& d) { d.SetSettingB17Bits2To3(0); }},
        {93, [](CIDataIO& d) { d.GetSettingB32Bits0To2(); }},
        {94, [](CIDataIO& d) { d.SetSettingB32Bits0To2(0); }},
        {95, [](CIDataIO& d) { d.GetReservedSetting2(); }},
        {96, [](CIDataIO& d) { d.SetReservedSetting2(0); }},
        {97, [](CIDataIO& d) { d.GetSettingB7Bit0(); }},
        {98, [](CIDataIO& d) { d.SetSettingB7Bit0(0); }},
        {99, [](CIDataIO& d) { d.GetSettingB7Bit1(); }},
        {100, [](CIDataIO& d) { d.SetSettingB7Bit1(0); }},
        {101, [](CIDataIO& d) { d.GetSettingB7Bit5(); }},
        {102, [](CIDataIO& d) { d.SetSettingB7Bit5(0); }},
        {103, [](CIDataIO& d) { d.GetSettingB7Bit4(); }},
        {104, [](CIDataIO& d) { d.SetSettingB7Bit4(0); }},
        {105, [](CIDataIO& d) { d.GetTherapyMode(); }},
        {106, [](CIDataIO& d) { d.SetTherapyMode(0); }},
        {107, [](CIDataIO& d) { d.SaveSettings(); }},
        {108, [](CIDataIO& d) { d.GetModelFamilyText(); }},
        {109, [](CIDataIO& d) { d.GetModeCapabilities(); }},
        {110, [](CIDataIO& d) { d.GetBilevelSubtype(); }},
        {111, [](CIDataIO& d) { d.GetMaxPressureClassText(); }},
        {112, [](CIDataIO& d) { d.IsDeviceExByte32Set(); }},
        {113, [](CIDataIO& d) { d.GetTherapyTypeBits(); }},
        {114, [](CIDataIO& d) { d.GetMaxPressureLimitText(); }},
        {115, [](CIDataIO& d) { d.GetDeviceExByte29Text(); }},
        {116, [](CIDataIO& d) { d.HasOximetry(); }},
        {117, [](CIDataIO& d) { d.GetDeviceExByte35(); }},
        {118, [](CIDataIO& d) { d.GetDeviceExByte37(); }},
        {119, [](CIDataIO& d) { d.GetDeviceExByte38(); }},
        {120, [](CIDataIO& d) { d.HasVentilationData(); }},
        {121, [](CIDataIO& d) { d.IsSettingEditable(); }},
        {122, [](CIDataIO& d) { d.Reserved122(); }},
        {123, [](CIDataIO& d) { d.Reserved123(0); }},
    };
    // 103 is 123 - 21 + 1, one row per slot from 21 to 123 with no gap.
    ASSERT_EQ(std::size(table), 103u);
    MinimalSource source;
    // Calls go through a CIDataIO reference, the parameter type every stored call expects.
    CIDataIO& data = source;
    for (const DefaultSlot& entry : table) {
        // A try per row keeps one non-throwing slot from ending the loop. An exception of another
        // type is not caught here; it ends the test through gtest's own handling and skips the
        // later rows.
        try {
            entry.call(data);
            // Reached only when the call returned normally; ADD_FAILURE records the slot and the
            // loop moves on to the next row.
            ADD_FAILURE() << "slot " << entry.slot << " did not throw";
        } catch (const quillon::NotSupported& error) {
            // The reported slot must equal the row's slot. Two defaults sharing one number, or a
            // default reporting its neighbour's number, fail here.
            EXPECT_EQ(error.slot(), entry.slot);
        }
    }
}
