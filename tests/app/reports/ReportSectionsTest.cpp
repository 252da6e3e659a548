// The statistics page and the device set-up table drawn on the recording context: which page and sections each
// device class gets and where, the day counts of a range, the leak percentile setting and the set-up lines.
#include "app/reports/CReportSections.h"
#include "platform/clock/Clock.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tests/services/hearthkit/KitHandle.h"
#include "tests/support/ScratchHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace reportstest;

namespace {

constexpr int kLeft = 180;
constexpr int kTop = 100;
constexpr int kWidth = 1004;
// The right-hand value column: right labels end at kLeft + kWidth - 80 = 1104 and their values
// start 10 further on, at 1114.
constexpr int kValueLeft2 = kLeft + kWidth - 80 + 10;

const platform::Font kTitleFont = platform::Font::Point(150, QStringLiteral("DejaVu Sans"));
const platform::Font kTextFont = platform::Font::Point(140, QStringLiteral("DejaVu Sans"));

// Installs the source for this call only, draws the statistics and returns the texts in draw
// order; the true before range is the flag the screen-layout tests pass as false, and
// DrawStatistics must report 1.
std::vector<DrawnText> DrawPrintedStatistics(CIDataIO& source, int lineHeight, const ReportDateRange& range = {},
                                             Hearthkit* sys = nullptr)
{
    ScopedReportGlobals globals(&source);
    platform::RecordingContext dc(1364, 2000, true);
    CReportSections sections;
    // sys stays null unless a kit is passed; only LeakPercentileOnThePage passes one.
    sections.sys = sys;
    EXPECT_EQ(sections.DrawStatistics(&dc, kLeft, kTop, kWidth, lineHeight, kTitleFont, kTextFont, true, range), 1);
    return DrawnTexts(dc);
}

// Section titles: blue texts at the title column below the range line, as "title@y".
std::vector<std::string> TitlesOf(const std::vector<DrawnText>& texts)
{
    std::vector<std::string> titles;
    for (const DrawnText& text : texts) {
        // Titles sit exactly at kLeft, below kTop where the period line is drawn, and carry the
        // blue colour in their recorded state; the y is kept so layouts can be compared.
        if (text.x == kLeft && text.y > kTop && text.state.contains(QStringLiteral("color=RGB(0,0,250)")))
            titles.push_back(text.text.toStdString() + "@" + std::to_string(text.y));
    }
    return titles;
}

// One device class: archive selects ArchiveLikeSource, the other fields are fed to a card source,
// and titles lists the expected "title@y" strings.
struct LayoutCase
{
    const char* name;
    bool archive;
    const char* family;
    int modeCapabilities;
    int bilevelSubtype;
    int oximetry;
    int ventilation;
    int featureFlags;
    int lineHeight;
    std::vector<std::string> titles;
};

class StatisticsLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(StatisticsLayoutTest, PageAndSectionsFollowTheDeviceClass)
{
    const LayoutCase& c = GetParam();
    ArchiveLikeSource archive;
    ScriptedSource card;
    // One reference switches between the two sources; the fields are copied only into the card
    // source, since the archive source throws from its card-only answers.
    ScriptedSource& source = c.archive ? archive : card;
    if (!c.archive) {
        card.family = QString::fromLatin1(c.family);
        card.modeCapabilities = c.modeCapabilities;
        card.bilevelSubtype = c.bilevelSubtype;
        card.oximetry = c.oximetry;
        card.ventilation = c.ventilation;
        card.featureFlags = c.featureFlags;
    }
    std::vector<DrawnText> texts;
    ASSERT_NO_THROW(texts = DrawPrintedStatistics(source, c.lineHeight)) << "only card sources are asked card questions";
    // Traced from the rows: lineHeight 20 puts Usage at 100 + 2*20 = 140; Kv2 with flag 0x08 drops
    // Leak to 399, 50 below Kv1CPAP's 349; Kv1BPAP with subtype 0 gets the tidal volume, minute
    // ventilation and respiratory rate sections even with its ventilation field 0, subtype 1 does
    // not; Kv1CPAP shows neither although oximetry and ventilation are 1; Kv2 with both set adds
    // Oximetry at 597.
    EXPECT_EQ(TitlesOf(texts), c.titles);
}

// Basic page: 2 lines before each title. Full page: 1.5 lines truncated (25 -> 37), 2 lines before the leak
// section without ventilation data.
INSTANTIATE_TEST_SUITE_P(
    Classes, StatisticsLayoutTest,
    testing::Values(
        LayoutCase{"ArchiveSourceBasicPage", true, "", 0, 0, 0, 0, 0x08, 20,
                   {"Usage@140", "Pressure and AHI@240", "Leak@320"}},
        LayoutCase{"UnknownFamilyBasicPage", false, "Kv9", 0, 0, 1, 1, 0x08, 20,
                   {"Usage@140", "Pressure and AHI@240", "Leak@320"}},
        LayoutCase{"Kv1CpapFullPage", false, "Kv1CPAP", 0x04, 0, 1, 1, 0, 25,
                   {"Usage@137", "Pressure and AHI@249", "Leak@349"}},
        LayoutCase{"Kv2IndexLines", false, "Kv2", 0, 0, 0, 0, 0x08, 25,
                   {"Usage@137", "Pressure and AHI@249", "Leak@399"}},
        LayoutCase{"Kv1BpapVentilation", false, "Kv1BPAP", 0x04, 0, 0, 0, 0, 25,
                   {"Usage@137", "Pressure and AHI@249", "Leak and tidal volume@336", "Minute ventilation@448",
                    "Respiratory rate@510"}},
        LayoutCase{"Kv1BpapOtherSubtypeNoVentilation", false, "Kv1BPAP", 0x04, 1, 0, 0, 0, 25,
                   {"Usage@137", "Pressure and AHI@249", "Leak@349"}},
        LayoutCase{"Kv2OximetryAndVentilation", false, "Kv2", 0, 0, 1, 1, 0, 25,
                   {"Usage@137", "Pressure and AHI@249", "Leak and tidal volume@336", "Minute ventilation@448",
                    "Respiratory rate@510", "Oximetry@597"}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(StatisticsRows, LabelsCarryUnitsAndValuesSitBesideThem)
{
    ScriptedSource source;
    source.featureFlags = 0x08;
    // Flag 0x08 makes the rows carry units and the AI line; left labels are at kLeft + 350 = 530,
    // their values at kLeft + 360 = 540, right labels at 1104.
    const auto texts = DrawPrintedStatistics(source, 25);
    const DrawnText* pressure = FindText(texts, QStringLiteral("Average pressure cmH2O:"));
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->x, kLeft + 350);
    const DrawnText* leak = FindText(texts, QStringLiteral("Maximum leak (L/min):"));
    ASSERT_NE(leak, nullptr);
    EXPECT_EQ(leak->x, kLeft + kWidth - 80);
    EXPECT_NE(FindText(texts, QStringLiteral("Average AI:")), nullptr);
    // With sections.sys left null the percentile label reads 95.
    EXPECT_NE(FindText(texts, QStringLiteral("Leak percentile 95 (L/min):")), nullptr);
    const DrawnText* percentile = FindText(texts, QStringLiteral("v:percentile"));
    ASSERT_NE(percentile, nullptr);
    EXPECT_EQ(percentile->x, kLeft + 360);
}

// The day count of the range, the unused days and the share of long days, by where the range comes from.
struct RangeCase
{
    const char* name;
    ReportDateRange pickers;
    PackedDate firstSelected;
    PackedDate lastSelected;
    QString sourceRangeText;
    QString toText;
    QString usedDays;
    QString over4h;
    QString expectedHead;
    int expectedDays;
    QString expectedUnused;
    QString expectedPercent;
};

class RangeDaysTest : public testing::TestWithParam<RangeCase>
{
};

// Each row sets the source's selection, counts and range text, then checks the period head, the
// day count, the unused days and the long-day share.
TEST_P(RangeDaysTest, DaysComeFromTheDates)
{
    const RangeCase& c = GetParam();
    ScriptedSource source;
    source.firstSelected = c.firstSelected;
    source.lastSelected = c.lastSelected;
    source.rangeText = c.sourceRangeText;
    source.usedDays = c.usedDays;
    source.over4h = c.over4h;
    // The clock is fixed at 2024-05-20 09:00, so a range ending "Today" resolves the same on every
    // run: the last row runs 18 to 20 May, 3 days.
    platform::ScopedClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    ScopedReportGlobals globals(&source);
    // A null toText keeps the English "to"; in the hyphen row the head then equals the source's
    // range text as given.
    if (!c.toText.isNull())
        gLanguageMap["to"] = c.toText;
    platform::RecordingContext dc(1364, 2000, true);
    CReportSections sections;
    sections.DrawStatistics(&dc, kLeft, kTop, kWidth, 20, kTitleFont, kTextFont, true, c.pickers);
    const auto texts = DrawnTexts(dc);

    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, QStringLiteral("Report period:  ") + c.expectedHead);
    const DrawnText* days = nullptr;
    for (const DrawnText& text : texts)
        if (text.x == kValueLeft2 && text.y == kTop)
            days = &text;
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text, QString::number(c.expectedDays));
    const DrawnText* unused = nullptr;
    for (const DrawnText& text : texts)
        if (text.x == kValueLeft2 && text.y == kTop + 30 + 20)
            unused = &text;
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(unused->text, c.expectedUnused);
    EXPECT_NE(FindText(texts, c.expectedPercent), nullptr) << c.expectedPercent.toStdString();
}

// Traced: 30 March to 1 April counts 3 days across the clock change, 2 used leave 1 unused and 1
// long day of 3 is 33.3%; 31 days with 28 used give 3 unused and 20/31 = 64.5%; a 2012 selection
// overrides May 2024 pickers, giving 92 days and 78/92 = 84.8%; no selection with 3 used days
// gives 0 unused, never -3; 3 long days over 2 days stop at 100.0%; pickers ending 10 May stretch
// to a selection ending 20 May, 20 days.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeDaysTest,
    testing::Values(
        RangeCase{"PickersOneDay", {QDate(2024, 3, 5), QDate(2024, 3, 5)}, 0xFFFF, 0xFFFF, {}, {}, "1", "1",
                  "2024-03-05", 1, "0", "100.0%"},
        RangeCase{"PickersAcrossSpringForward", {QDate(2024, 3, 30), QDate(2024, 4, 1)}, 0xFFFF, 0xFFFF, {}, {}, "2",
                  "1", "2024-03-30 to 2024-04-01", 3, "1", "33.3%"},
        RangeCase{"SelectedDaysWithHyphenInToText", {}, Packed(2024, 1, 1), Packed(2024, 1, 10),
                  "2024-01-01 - 2024-01-10", "-", "7", "5", "2024-01-01 - 2024-01-10", 10, "3", "50.0%"},
        RangeCase{"NoSelectionNeverNegative", {}, 0xFFFF, 0xFFFF, {}, {}, "3", "2", "", 0, "0", "0"},
        RangeCase{"PickersCoveringTheSelection", {QDate(2024, 5, 1), QDate(2024, 5, 31)}, Packed(2024, 5, 3),
                  Packed(2024, 5, 30), {}, {}, "28", "20", "2024-05-01 to 2024-05-31", 31, "3", "64.5%"},
        RangeCase{"PickersOfAnotherWindowGiveWayToTheSelection", {QDate(2024, 5, 1), QDate(2024, 5, 31)},
                  Packed(2012, 3, 1), Packed(2012, 5, 31), {}, {}, "92", "78", "2012-03-01 to 2012-05-31", 92, "0",
                  "84.8%"},
        RangeCase{"PickersEndingBeforeTheLastSelectedDay", {QDate(2024, 5, 1), QDate(2024, 5, 10)}, Packed(2024, 5, 1),
                  Packed(2024, 5, 20), {}, {}, "20", "20", "2024-05-01 to 2024-05-20", 20, "0", "100.0%"},
        RangeCase{"MoreLongDaysThanTheSourceCountsNeverPast100", {QDate(2024, 5, 1), QDate(2024, 5, 2)}, 0xFFFF,
                  0xFFFF, {}, {}, "2", "3", "2024-05-01 to 2024-05-02", 2, "0", "100.0%"},
        RangeCase{"RunningDayCountsAsToday", {}, Packed(2024, 5, 18), Packed(2024, 5, 0), "2024-05-18 to Today", {},
                  "3", "3", "2024-05-18 to Today", 3, "0", "100.0%"}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// One settings file content and the percentile LeakPercentile should return for it.
struct PercentileCase
{
    const char* name;
    const char* fileText;  // null: no file
    int expected;
};

class LeakPercentileTest : public testing::TestWithParam<PercentileCase>
{
};

TEST_P(LeakPercentileTest, ReadFromTheUsersSettingFile)
{
    const PercentileCase& c = GetParam();
    // Each case gets its own empty folder; with fileText null, no Config folder is made at all.
    QTemporaryDir folder;
    if (c.fileText) {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Config")));
        QFile file(folder.path() + QStringLiteral("/Config/SystemCof.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.fileText);
    }
    EXPECT_EQ(CReportSections::LeakPercentile(folder.path()), c.expected);
}

// Traced: section and key match regardless of case and blanks, so "[ leak ]" with " leakpercentnow
// = 80 " gives 80 while the [other] section's 10 is skipped; "85abc" reads its leading digits as
// 85; 0, 150, -5, no digits, a missing key or the key in another section all give 95.
INSTANTIATE_TEST_SUITE_P(
    Files, LeakPercentileTest,
    testing::Values(PercentileCase{"NoFile", nullptr, 95},
                    PercentileCase{"KeyGiven", "[LEAK]\nLeakPercentNow=90\n", 90},
                    PercentileCase{"OtherCaseAndBlanks", "[other]\nLeakPercentNow=10\n[ leak ]\r\n  leakpercentnow = 80 \r\n", 80},
                    PercentileCase{"LeadingDigits", "[LEAK]\nLeakPercentNow=85abc\n", 85},
                    PercentileCase{"KeyMissing", "[LEAK]\nOther=3\n", 95},
                    PercentileCase{"KeyInOtherSection", "[MAIN]\nLeakPercentNow=70\n", 95},
                    PercentileCase{"Zero", "[LEAK]\nLeakPercentNow=0\n", 95},
                    PercentileCase{"TooLarge", "[LEAK]\nLeakPercentNow=150\n", 95},
                    PercentileCase{"Negative", "[LEAK]\nLeakPercentNow=-5\n", 95},
                    PercentileCase{"NoDigits", "[LEAK]\nLeakPercentNow=high\n", 95}),
    [](const testing::TestParamInfo<PercentileCase>& info) { return std::string(info.param.name); });

// Writes the setting into the kit's user data folder, then checks the page uses it: the label
// reads 90 and the source is asked for exactly one percentile, 90.
TEST(LeakPercentileOnThePage, TheSystemServicesFolderGivesTheValue)
{
    testsupport::ScratchHome home;
    auto kit = makeKit();
    const QString folder = kit->GetUserDataFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Config")));
    QFile file(folder + QStringLiteral("/Config/SystemCof.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[LEAK]\nLeakPercentNow=90\n");
    file.close();

    ScriptedSource source;
    const auto texts = DrawPrintedStatistics(source, 25, {}, kit.get());
    EXPECT_NE(FindText(texts, QStringLiteral("Leak percentile 90 (L/min):")), nullptr);
    EXPECT_EQ(source.percentilesAsked, std::vector<uint32_t>{90});
}

// Screen layout with a 300-wide panel: the days label sits at 500 + 100 + 300*9/10 = 870, and a
// LineTo ends at 910,145, which is left 500 + width 400 + 10 and top 120 + one 25 line.
TEST(StatisticsScreenLayout, ColumnsFollowTheDailyPanel)
{
    ScriptedSource source;
    ScopedReportGlobals globals(&source, 300);
    platform::RecordingContext dc;
    CReportSections sections;
    sections.DrawStatistics(&dc, 500, 120, 400, 25, kTitleFont, kTextFont, false, {});
    const auto texts = DrawnTexts(dc);
    const DrawnText* days = FindText(texts, QStringLiteral("Days in the period:"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->x, 500 + 100 + 300 * 9 / 10);
    EXPECT_EQ(FindText(texts, QStringLiteral("Days with use:"))->x, 670);
    EXPECT_TRUE(dc.calls(QStringLiteral("LineTo")).contains(QStringLiteral("LineTo(910,145)")))
        << dc.calls(QStringLiteral("LineTo")).join(u' ').toStdString();
}

TEST(StatisticsScreenLayout, ARightHandLabelNeverRunsIntoTheValueOnItsLeft)
{
    ScriptedSource source;
    ScopedReportGlobals globals(&source, 60);  // a narrow panel: the usual right column lies too far left
    platform::RecordingContext dc;
    CReportSections sections;
    sections.DrawStatistics(&dc, 500, 120, 400, 25, kTitleFont, kTextFont, false, {});
    std::map<int, std::vector<DrawnText>> lines;
    for (const DrawnText& text : DrawnTexts(dc))
        lines[text.y].push_back(text);
    // Rows with exactly four texts are label, value, label, value; after sorting by x, the right
    // label's left edge (x minus its extent) must not lie left of the left value's end, and its
    // own value starts 10 past its x.
    int checked = 0;
    for (auto& [y, texts] : lines) {
        if (texts.size() != 4)
            continue;
        std::sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) { return a.x < b.x; });
        const DrawnText& leftValue = texts[1];
        const DrawnText& rightLabel = texts[2];  // drawn right-aligned: x is its right edge
        EXPECT_GE(rightLabel.x - dc.GetTextExtent(rightLabel.text).cx,
                  leftValue.x + dc.GetTextExtent(leftValue.text).cx)
            << rightLabel.text.toStdString();
        EXPECT_EQ(texts[3].x, rightLabel.x + 10);
        ++checked;
    }
    // At least three rows must be checked, so the test cannot pass on a layout that has no
    // four-text rows.
    EXPECT_GE(checked, 3);
}

// The set-up table: caption lines at x, value lines at x + 76, one line each.
struct SetupCase
{
    // archive selects ArchiveLikeSource, family and mode feed the card source, and lines marks
    // texts at the value column with two leading spaces.
    const char* name;
    bool archive;
    const char* family;
    const char* mode;
    std::vector<std::string> lines;
};

class DeviceSetupTest : public testing::TestWithParam<SetupCase>
{
};

TEST_P(DeviceSetupTest, LinesFollowTheTherapyMode)
{
    const SetupCase& c = GetParam();
    ArchiveLikeSource archive;
    ScriptedSource card;
    ScriptedSource& source = c.archive ? archive : card;
    // Family and mode are set on the card object even when the archive source is drawn; the
    // archive rows pass only if the drawing never asks it for the mode.
    card.family = QString::fromLatin1(c.family);
    card.dayMode = QString::fromLatin1(c.mode);
    ScopedReportGlobals globals(&source);
    platform::RecordingContext dc;
    CReportSections sections;
    ASSERT_NO_THROW(sections.DrawDeviceSetup(&dc, 10, 300, 16));
    std::vector<std::string> lines;
    // Each text must lie one 16 line below the last, starting at 300; x 86 is 10 + 76, the value
    // column.
    int expectedY = 300;
    for (const DrawnText& text : DrawnTexts(dc)) {
        EXPECT_EQ(text.y, expectedY);
        expectedY += 16;
        lines.push_back((text.x == 86 ? "  " : "") + text.text.toStdString());
    }
    EXPECT_EQ(lines, c.lines);
}

// Traced: an empty mode or an archive source shows only the serial; CPAP adds treatment pressure
// and relief, AUTO on Kv2 adds the maximum, AutoS shows EPAP, IPAP and maximum IPAP, and T on Kv2
// drops the relief that S on Kv2 keeps.
INSTANTIATE_TEST_SUITE_P(
    Modes, DeviceSetupTest,
    testing::Values(
        SetupCase{"ArchiveSerialOnly", true, "", "", {"Device settings", "Serial number:", "  SN1234"}},
        SetupCase{"UnknownModeSerialOnly", false, "Kv2", "", {"Device settings", "Serial number:", "  SN1234"}},
        SetupCase{"Cpap", false, "Kv1CPAP", "CPAP",
                  {"Device settings", "Serial number:", "  SN1234", "Mode:", "  CPAP", "Treatment pressure cmH2O:",
                   "  v:treat", "Exhalation relief:", "  v:duvrel"}},
        SetupCase{"AutoOnKv2", false, "Kv2", "AUTO",
                  {"Device settings", "Serial number:", "  SN1234", "Mode:", "  AUTO", "Treatment pressure cmH2O:",
                   "  v:treat", "Maximum pressure cmH2O:", "  v:max", "Exhalation relief:", "  v:duvrel"}},
        SetupCase{"AutoS", false, "Kv1BPAP", "AutoS",
                  {"Device settings", "Serial number:", "  SN1234", "Mode:", "  AutoS", "EPAP cmH2O:", "  v:treat",
                   "IPAP cmH2O:", "  v:ipap", "Maximum IPAP cmH2O:", "  v:max", "Exhalation relief:", "  v:duvrel"}},
        SetupCase{"TimedOnKv2WithoutRelief", false, "Kv2", "T",
                  {"Device settings", "Serial number:", "  SN1234", "Mode:", "  T", "EPAP cmH2O:", "  v:treat",
                   "IPAP cmH2O:", "  v:ipap"}},
        SetupCase{"SpontaneousOnKv2WithRelief", false, "Kv2", "S",
                  {"Device settings", "Serial number:", "  SN1234", "Mode:", "  S", "EPAP cmH2O:", "  v:treat",
                   "IPAP cmH2O:", "  v:ipap", "Exhalation relief:", "  v:duvrel"}}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

}  // namespace
