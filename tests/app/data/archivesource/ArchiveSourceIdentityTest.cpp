// The archive source's identity, statistics texts and unsupported slots, over archives written by the fixture
// writer.
#include <functional>

#include "ArchiveSourceFixture.h"
#include "NotSupported.h"
#include "platform/draw/RecordingContext.h"

namespace archivesourcetest {
namespace {

using archivegen::ArchiveFile;
using archivegen::Day;

// Copies the text's bytes without a terminating zero, so no terminator is written with the field.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class ArchiveIdentityTest : public ArchiveSourceTest
{
};

TEST_F(ArchiveIdentityTest, TextsOfThePatientAndDeviceRecords)
{
    // Full-width letters fill the 32-byte name with no terminator; the sex byte follows at once.
    const std::string fullWidthName = "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\xA5"
                                      "\xEF\xBC\xA6\xEF\xBC\xA7\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xAAxy";
    // The name must fill exactly 32 bytes, so that the sex byte at offset 32 follows it with no
    // terminator.
    ASSERT_EQ(fullWidthName.size(), 32u);
    ArchiveFile file;
    file.patientName = fullWidthName;
    // Patient record offsets as written: 32 sex, 33 to 35 birthday, 36 height, 52 weight, 68
    // phone, 92 address, 348 note. The birthday bytes 80, 5 and 7 are expected as 1980-05-07.
    file.patientBytes = {{32, Bytes("M")},
                         {33, {80, 5, 7}},
                         {36, Bytes("175cm\xB2 ---------")},  // 16 bytes, no terminator
                         {52, Bytes("70")},
                         {68, Bytes("555-\xE9")},
                         {92, Bytes("Rue de l'\xC3\x89glise 3")},
                         {348, Bytes("caf\xC3\xA9 note")}};
    file.device->serial = "08AB1234";
    file.device->text0 = "DEVICE01";  // all eight bytes
    file.device->text32 = "R2";
    file.device->modelWord = 0x4321;
    ASSERT_TRUE(Open(file));

    EXPECT_EQ(m_source->GetPatientName(), QString::fromUtf8(fullWidthName.c_str()));
    EXPECT_EQ(m_source->GetPatientSex(), "text of Man");
    EXPECT_EQ(m_source->GetPatientBirthday(), "1980-05-07");
    // The height and phone hold bytes that are not valid UTF-8, and the expected texts read them
    // byte for byte as Latin-1. The address and note are valid UTF-8 and come back unchanged.
    EXPECT_EQ(m_source->GetPatientHeight(), QString::fromUtf8("175cm\xC2\xB2 ---------"));
    EXPECT_EQ(m_source->GetPatientWeight(), "70");
    EXPECT_EQ(m_source->GetPatientPhone(), QString::fromUtf8("555-\xC3\xA9"));
    EXPECT_EQ(m_source->GetPatientAddress(), QString::fromUtf8("Rue de l'\xC3\x89glise 3"));
    EXPECT_EQ(m_source->GetPatientNote(), QString::fromUtf8("caf\xC3\xA9 note"));
    EXPECT_EQ(m_source->GetSerialNo(), "08AB1234");
    // A serial starting with 08 has its first four characters reversed, 08AB becoming BA80.
    // 09AB1234 and the short 08A stay as given.
    EXPECT_EQ(m_source->FormatSerialNo("08AB1234"), "BA801234");
    EXPECT_EQ(m_source->FormatSerialNo("09AB1234"), "09AB1234");
    EXPECT_EQ(m_source->FormatSerialNo("08A"), "08A");
    EXPECT_EQ(m_source->GetDeviceText0(), "DEVICE01");
    EXPECT_EQ(m_source->GetDeviceText32(), "R2");
    EXPECT_EQ(m_source->GetModelWord(), 0x4321);
    // The device type is not set in this file, so this is the writer's default, the 0x20 that the
    // drawing tests treat as a wide device.
    EXPECT_EQ(m_source->GetDeviceTypeCode(), 0x20);
    EXPECT_EQ(m_source->GetFormatVersion(), 0x10000003u);
    EXPECT_EQ(m_source->GetFeatureFlags(), 0);
    EXPECT_EQ(m_source->IsSDCard(), 0);
    EXPECT_EQ(m_source->FormatDate(2012, 3, 5), "2012-03-05");
}

TEST_F(ArchiveIdentityTest, SexAndBirthdayBytesWithoutValues)
{
    const struct
    {
        uint8_t sex;
        const char* shown;
    } cases[] = {{'M', "text of Man"}, {'F', "text of Women"}, {0xFF, ""}, {'m', "text of Man"}, {'f', "text of Women"},
                 {'x', ""}};
    for (const auto& c : cases) {
        ArchiveFile file;
        // Writes the sex byte followed by the birthday bytes 0xFF, 3 and 4: a year byte of 0xFF
        // with a month and day.
        file.patientBytes = {{32, {c.sex, 0xFF, 3, 4}}};
        ASSERT_TRUE(Open(file));
        EXPECT_EQ(m_source->GetPatientSex(), c.shown) << int(c.sex);
        EXPECT_EQ(m_source->GetPatientBirthday(), "") << "a birth date that is not set shows nothing";
        // Asking leaves the record as it was.
        EXPECT_EQ(m_source->GetPatientBirthday(), "");
        // Reading the birthday twice must not write to the loaded record: offsets 33 to 35 keep
        // 0xFF, 3 and 4.
        EXPECT_EQ(m_source->Data().patient[33], 0xFF);
        EXPECT_EQ(m_source->Data().patient[34], 3);
        EXPECT_EQ(m_source->Data().patient[35], 4);
    }
}

TEST_F(ArchiveIdentityTest, StatisticsTextsOverTheSelectedDays)
{
    Day fourHours = NightOf(1, 240);
    fourHours.meanPressure = 17;
    fourHours.p95Pressure = 20;
    fourHours.apneas({{11, 10, 20}, {11, 20, 20}}).hypopneas({{12, 0, 20}, {12, 5, 20}});
    Day short_ = NightOf(2, 100);
    short_.meanPressure = 0xFF;  // no value: left out of the mean with its minutes
    short_.p95Pressure = 16;
    short_.apneas({{11, 30, 10}});
    short_.channels.erase(short_.channels.begin() + 1);  // its own leak levels instead of the night's
    short_.leak({archivegen::level(700, 10, 1), archivegen::level(701, 11, 1)});
    Day unknown = NightOf(3, 0xFFFF);
    unknown.meanPressure = 40;
    unknown.channels.erase(unknown.channels.begin() + 1);
    unknown.leak({archivegen::level(800, 200, 60)});
    ArchiveFile file;
    file.days = {fourHours, short_, unknown};
    ASSERT_TRUE(Open(file));
    ASSERT_EQ(m_source->GetDayCount(), 3);

    // Nothing selected.
    EXPECT_EQ(m_source->GetUsedDaysText(), "0");
    // With no day selected the value texts are empty, while the used-day count and the average
    // usage still show 0 and 00:00.
    EXPECT_EQ(m_source->GetComplianceText(), "");
    EXPECT_EQ(m_source->GetAvgAHIText(), "");
    EXPECT_EQ(m_source->GetMaxAHIText(), "");
    EXPECT_EQ(m_source->GetAvgLeakText(), "");
    EXPECT_EQ(m_source->GetMaxLeakText(), "");
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), "");
    EXPECT_EQ(m_source->GetAvgDailyUsageText(), "00:00");

    // Selects all three days, including the one without known usage.
    m_source->SelectAllDays(true);
    // Compliance of 33.3% is the one day of at least 240 minutes out of all three selected days.
    // The unknown day falls in neither the over- nor the under-4-hour count, so those add up to 2.
    const std::pair<std::function<QString()>, const char*> texts[] = {
        {[&] { return m_source->GetUsedDaysText(); }, "2"},  // the day without recorded use is none with use
        {[&] { return m_source->GetDaysOver4hText(); }, "1"},
        {[&] { return m_source->GetDaysUnder4hText(); }, "1"},
        {[&] { return m_source->GetComplianceText(); }, "33.3%"},
        {[&] { return m_source->GetAvgDailyUsageText(); }, "02:50"},  // (340 + 1) / 2 minutes
        {[&] { return m_source->GetAvgAHIText(); }, "0.9"},           // (10 x 240 + 6 x 100 + 170) / 340
        {[&] { return m_source->GetMaxAHIText(); }, "1.0"},
        {[&] { return m_source->GetAvgLeakText(); }, "20"},  // (1200 + 21 + 31) / 62, the unknown day's left out
        {[&] { return m_source->GetMaxLeakText(); }, "20"},
        {[&] { return m_source->GetAvgTreatPressureText(); }, "8.5"},
        {[&] { return m_source->GetP95PressureText(); }, "9.5"},  // (20 x 240 + 16 x 100 + 170) / 340 = 19
    };
    // Mean pressures are in half units, so 17 gives 8.5 once the short day's 0xFF and the unknown
    // day are left out. The highest AHI, 1.0, is four events over the four-hour night.
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(text(), expected);
}

TEST_F(ArchiveIdentityTest, LeakMeanRoundsAndPressuresShowWholeOrHalfUnits)
{
    Day night = NightOf(1, 300);
    night.meanPressure = 16;
    night.channels.erase(night.channels.begin() + 1);
    night.leak({archivegen::level(700, 10, 1), archivegen::level(701, 11, 1)});  // 10.5 rounds up
    Day unused = NightOf(2, 0xFFFF);
    ArchiveFile file;
    file.days = {night, unused};
    ASSERT_TRUE(Open(file));
    m_source->SetDaySelected(0, true);
    // 16 half units is a whole 8, shown without a decimal; the 17 in the test above showed as 8.5.
    EXPECT_EQ(m_source->GetAvgTreatPressureText(), "8");
    // The mean of the leak levels 10 and 11 is 10.5, rounded up to 11. With a single night it is
    // also the maximum.
    EXPECT_EQ(m_source->GetAvgLeakText(), "11");
    EXPECT_EQ(m_source->GetMaxLeakText(), "11");

    // Only days without known use selected.
    m_source->SelectAllDays(false);
    m_source->SetDaySelected(1, true);
    EXPECT_EQ(m_source->GetAvgAHIText(), "");
    EXPECT_EQ(m_source->GetAvgDailyUsageText(), "00:00");
    // No selected day has known usage, so AHI is empty and usage is 00:00. Compliance still reads
    // 0.0%: none of the one selected day.
    EXPECT_EQ(m_source->GetComplianceText(), "0.0%");
}

TEST_F(ArchiveIdentityTest, SlotsAnArchiveHasNothingForThrowAndNameTheirSlot)
{
    ArchiveFile file;
    file.days = {NightOf(1, 420)};
    ASSERT_TRUE(Open(file));
    CIDataIO& source = *m_source;
    platform::RecordingContext dc;
    CIDataIO::PressureSteps steps{};
    // Each entry pairs a slot number with a call through the base interface that is expected to
    // throw NotSupported naming that slot.
    const std::vector<std::pair<int, std::function<void()>>> unsupported = {
        {1, [&] { source.GetDeviceRecordEx(); }},
        {2, [&] { source.GetDeviceUsage(); }},
        {3, [&] { source.GetUserInfo(); }},
        {4, [&] { source.SaveUserInfo(); }},
        {14, [&] { source.GetDeviceRecord(); }},
        {21, [&] { source.GetTreatPressureText(); }},
        {22, [&] { source.SetTreatPressure(8); }},
        {105, [&] { source.GetTherapyMode(); }},
        {107, [&] { source.SaveSettings(); }},
        {108, [&] { source.GetModelFamilyText(); }},
        {116, [&] { source.HasOximetry(); }},
        {121, [&] { source.IsSettingEditable(); }},
        {122, [&] { source.Reserved122(); }},
        {123, [&] { source.Reserved123(0); }},
        {172, [&] { source.DrawSpO2Chart(&dc, 0, 0, 100, 50, 0, 50, 244, false); }},
        {173, [&] { source.DrawFlowChart(&dc, 0, 0, 100, 50, 0, 50, 244, false); }},
        {174, [&] { source.DrawTidalVolumeChart(&dc, 0, 0, 100, 50, 0, 50, 244, false); }},
        {175, [&] { source.DrawRespRateChart(&dc, 0, 0, 100, 50, 0, 50, 244, false); }},
        {176, [&] { source.DrawPulseRateChart(&dc, 0, 0, 100, 50, 0, 50, 244, false); }},
        {180, [&] { source.GetDayModeText(); }},
        {181, [&] { source.GetDayTreatPressureText(); }},
        {182, [&] { source.GetDayIPAPText(); }},
        {183, [&] { source.GetDaySettingB15Bits0To5Text(); }},
        {184, [&] { source.GetDaySettingB14Bits0To5Text(); }},
        {185, [&] { source.GetDayDUVRELLevelText(); }},
        {186, [&] { source.GetDayMaxPressureText(); }},
        {187, [&] { source.GetDaySettingB5Bit7Text(); }},
        {195, [&] { source.GetAvgAIText(); }},
        {196, [&] { source.GetAvgHIText(); }},
        {197, [&] { source.GetAvgOAIText(); }},
        {198, [&] { source.GetAvgCAIText(); }},
        {201, [&] { source.GetLeakPercentileText(95); }},
        {204, [&] { source.GetAvgRespRateText(); }},
        {205, [&] { source.GetMaxRespRateText(); }},
        {206, [&] { source.GetIRateText(); }},
        {207, [&] { source.GetERateText(); }},
        {208, [&] { source.GetAvgTidalVolumeText(); }},
        {209, [&] { source.GetMaxTidalVolumeText(); }},
        {210, [&] { source.GetAvgMinuteVentText(); }},
        {211, [&] { source.GetMaxMinuteVentText(); }},
        {212, [&] { source.GetAvgSpO2Text(); }},
        {213, [&] { source.GetMinSpO2Text(); }},
        {214, [&] { source.GetAvgPulseRateText(); }},
        {215, [&] { source.GetODIText(); }},
    };
    // A call that returns is recorded as a failure. One that throws NotSupported must carry its
    // entry's slot, and any other exception escapes the loop and fails the test.
    for (const auto& [slot, call] : unsupported) {
        try {
            call();
            ADD_FAILURE() << "slot " << slot << " did not throw";
        } catch (const quillon::NotSupported& error) {
            EXPECT_EQ(error.slot(), slot);
        }
    }

    // What the views call on an archive, open and not open, throws nothing.
    CDataIO unopened(m_host);
    // Both sources are called through the base interface pointer, with the same arguments as the
    // drawing tests use.
    for (CIDataIO* each : {static_cast<CIDataIO*>(m_source.get()), static_cast<CIDataIO*>(&unopened)}) {
        EXPECT_NO_THROW({
            each->SetVisibleDayCount(5);
            each->SelectDayAtRow(0);
            each->SetTimeWindow(11, 7);
            each->CalcDayMinutes();
            each->DrawDayList(&dc, 100, 10, 600, 16, 24, 0, 5, true, 500, false);
            each->DrawDayList(&dc, 100, 10, 600, 16, 24, 0, 5, true, 500, true);
            each->DrawPatientInfo(&dc, 10, 10);
            each->DrawDailyReport(&dc, 10, 10, 800, 400, 0, 0, 0, 0, 0, 0, 20, 1);
            each->DrawWaveform(700, &dc, 100, 500, 800, 100);
            each->DrawLeakChart(&dc, 100, 0, 800, 0, 200, 50, 244, false);
            each->DrawPressureChart(&dc, 100, 100, 800, 60, 0, 0, 244, true);
            each->DrawSnoreChart(&dc, 100, 0, 800, 0, 300, 50, 244, false);
            each->DrawApneaChart(&dc, 100, 0, 800, 0, 400, 50, 244, false);
            each->DrawDateHeader(&dc);
            each->DrawCursorTimeText(&dc, 100, 100);
            each->UpdateCursorReadout(300, 0, 1);
            each->DrawStatisticsSummary(&dc, 100, 800, 500);
            each->GetPressureDistribution(steps);
            each->GetSelectedRangeText();
            each->HasDetailData();
            each->GetTopDayIndex();
        });
    }
}

}  // namespace
}  // namespace archivesourcetest
