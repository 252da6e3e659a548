// The current day's settings texts from its index session, and its therapy minutes.
#include "tests/app/data/statistics/StatisticsFixture.h"

namespace statisticstest {
namespace {

// Builds two days, with an index session only for the first. The first day's pressure runs are 40
// minutes at 20, a 20-minute pause at 0 and 30 minutes at 16. The serial is passed in because it
// changes the mode text.
cardgen::CardSet DayWithSettings(const std::array<uint8_t, 64>& settings, const std::string& serial = "A100")
{
    cardgen::CardSet set;
    set.user.device({.text = "DEV", .serial = serial, .type = 0x80});
    cardgen::DayData day = cardgen::marchDay(1, 90);
    day.blocks = {cardgen::pressureRuns({{20, 40}, {0, 20}, {16, 30}})};
    set.user.day(day).day(cardgen::marchDay(2, 60));
    set.index.emplace();
    set.index->addRaw(CachedSession(1, {}, settings));
    return set;
}

TEST_F(StatisticsTest, SettingsTextsOfTheCurrentDay)
{
    // Byte 12 = 40 reads as 20.0 in half units. Byte 13 = 0x4A holds mode 4 ("T") in its high
    // nibble. Bytes 14 and 15 keep bits 0-5, so 0x7F gives 63 and 0xC5 gives 5. Byte 5 bit 7 gives
    // "Enable".
    std::array<uint8_t, 64> settings{};
    settings[1] = 15;    // 7.5
    settings[8] = 0x1B;  // 6 half units above, level 3
    settings[12] = 40;
    settings[13] = 0x4A;
    settings[14] = 0x7F;
    settings[15] = 0xC5;
    settings[5] = 0x80;
    ASSERT_TRUE(Open(DayWithSettings(settings)));
    // Both days are made visible first so that rows 0 and 1 can be selected.
    m_source->SetVisibleDayCount(2);
    ASSERT_TRUE(m_source->SelectDayAtRow(0));

    const std::pair<QString, const char*> texts[] = {
        {m_source->GetDayModeText(), "T"},
        {m_source->GetDayTreatPressureText(), "7.5"},
        {m_source->GetDayIPAPText(), "10.5"},
        {m_source->GetDaySettingB15Bits0To5Text(), "5"},
        {m_source->GetDaySettingB14Bits0To5Text(), "63"},
        {m_source->GetDayDUVRELLevelText(), "3"},
        {m_source->GetDayMaxPressureText(), "20.0"},
        {m_source->GetDaySettingB5Bit7Text(), "Enable"},
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    // The minutes count the pause at pressure 0, so the total is 90.
    EXPECT_EQ(m_source->CalcDayMinutes(), 40 + 20 + 30) << "pauses count";

    // The second day has no session: every settings text is empty.
    ASSERT_TRUE(m_source->SelectDayAtRow(1));
    for (const QString& text : {m_source->GetDayModeText(), m_source->GetDayTreatPressureText(),
                                m_source->GetDayIPAPText(), m_source->GetDaySettingB15Bits0To5Text(),
                                m_source->GetDaySettingB14Bits0To5Text(), m_source->GetDayDUVRELLevelText(),
                                m_source->GetDayMaxPressureText(), m_source->GetDaySettingB5Bit7Text()})
        EXPECT_EQ(text, "");
    EXPECT_EQ(m_source->CalcDayMinutes(), 0) << "no pressure runs";
}

TEST_F(StatisticsTest, ModeTexts)
{
    struct Case
    {
        uint8_t mode;
        std::string serial;
        const char* text;
    };
    // Mode 1 reads "AutoCPAP" for serials starting with 'Y' or 'U' and "AUTO" for others. Mode 7
    // has no text.
    const Case cases[] = {
        {0, "A1", "CPAP"}, {1, "Y1", "AutoCPAP"}, {1, "U1", "AutoCPAP"}, {1, "A1", "AUTO"}, {2, "A1", "S"},
        {3, "A1", "S/T"},  {4, "A1", "T"},        {5, "A1", "Titrate"},  {6, "A1", "AutoS"}, {7, "A1", ""},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 64> settings{};
        // The mode sits in the high nibble, and the low nibble is filled with ones. Byte 5 = 0x7F
        // leaves bit 7 clear, so the text reads "Disable" despite the other set bits.
        settings[13] = static_cast<uint8_t>(c.mode << 4 | 0x0F);
        settings[5] = 0x7F;
        ASSERT_TRUE(Open(DayWithSettings(settings, c.serial)));
        m_source->SetVisibleDayCount(2);
        m_source->SelectDayAtRow(0);
        EXPECT_EQ(m_source->GetDayModeText(), c.text) << int{c.mode} << ' ' << c.serial;
        EXPECT_EQ(m_source->GetDaySettingB5Bit7Text(), "Disable");
    }
}

}  // namespace
}  // namespace statisticstest
