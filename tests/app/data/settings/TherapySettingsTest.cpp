/*
 * Tests of a fixed-size settings byte array, where each named field picks one byte and a bit range
 * within it. Set, SetScaled, SetTens and SetIPAP return 1 when they store a value and 0 when they
 * refuse one, and a refusal leaves every byte unchanged. Scaled fields store the value times the
 * factor, and tens fields store the value divided by ten, rounded down. IPAP is read as byte 1
 * plus the pressure support held in bits 2 to 7 of byte 8. Before Load, or after Clear, the
 * getters give zero and the setters refuse.
 */
#include <gtest/gtest.h>

#include "app/data/model/TherapySettings.h"

using VelkData::SettingField;
using VelkData::TherapySettings;
namespace F = VelkData::SettingFields;

namespace {

// Builds settings from a known array so that every case starts from the same bytes.
TherapySettings Loaded(const TherapySettings::Bytes& bytes)
{
    TherapySettings settings;
    settings.Load(bytes);
    return settings;
}

// Every byte holds the same value, so any change outside the field shows up.
TherapySettings::Bytes Filled(uint8_t value)
{
    TherapySettings::Bytes bytes;
    bytes.fill(value);
    return bytes;
}

}  // namespace

TEST(TherapySettingsTest, SettersChangeOnlyTheirBitsAndGettersReadThemBack)
{
    struct Case
    {
        const char* name;
        SettingField field;
        uint8_t before;
        int value;
        uint8_t after;
    };
    const Case cases[] = {
        {"whole byte", F::kSettingB4, 0xFF, 0x12, 0x12},
        {"bit 7 cleared", F::kSettingB5Bit7, 0xFF, 0, 0x7F},
        {"bit 7 set", F::kSettingB5Bit7, 0x00, 1, 0x80},
        {"bits 0-6", F::kSettingB5Bits0To6, 0x80, 0x7F, 0xFF},
        {"bits 2-3", F::kSettingB7Bits2To3, 0xFF, 1, 0xF7},
        {"bit 4", F::kSettingB7Bit4, 0x00, 1, 0x10},
        {"bit 5", F::kSettingB7Bit5, 0xFF, 0, 0xDF},
        {"bits 3-5", F::kSettingB9Bits3To5, 0xC7, 5, 0xEF},
        {"bits 0-3 beside the mode", F::kSettingB13Bits0To3, 0x5A, 3, 0x53},
        {"therapy mode", F::kTherapyMode, 0x5A, 6, 0x6A},
        {"bits 6-7", F::kSettingB15Bits6To7, 0x3F, 2, 0xBF},
        {"DUVREL level beside the support", F::kDUVRELLevel, 0x1B, 1, 0x19},
        {"support beside the DUVREL level", F::kPressureSupport, 0x03, 20, 0x53},
        {"bits 0-2 of byte 32", F::kSettingB32Bits0To2, 0xF8, 7, 0xFF},
    };
    for (const Case& c : cases) {
        TherapySettings settings = Loaded(Filled(c.before));
        EXPECT_EQ(settings.Set(c.field, c.value), 1) << c.name;
        EXPECT_EQ(settings.SettingBytes()[c.field.byte], c.after) << c.name;
        EXPECT_EQ(settings.Get(c.field), c.value) << c.name;
        // Checks that a setter touches only its field's own byte.
        for (size_t i = 0; i < VelkData::kTherapySettingsSize; ++i) {
            if (i != c.field.byte) {
                EXPECT_EQ(settings.SettingBytes()[i], c.before) << c.name << " byte " << i;
            }
        }
    }
}

TEST(TherapySettingsTest, ValuesThatDoNotFitAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        int (*set)(TherapySettings&);
    };
    const Case cases[] = {
        {"one bit given 2", [](TherapySettings& s) { return s.Set(F::kSettingB7Bit0, 2); }},
        {"two bits given 4", [](TherapySettings& s) { return s.Set(F::kSettingB17Bits2To3, 4); }},
        {"six bits given 64", [](TherapySettings& s) { return s.Set(F::kSettingB14Bits0To5, 64); }},
        {"mode given 16", [](TherapySettings& s) { return s.Set(F::kTherapyMode, 16); }},
        {"byte given 256", [](TherapySettings& s) { return s.Set(F::kTreatPressure, 256); }},
        {"byte given -1", [](TherapySettings& s) { return s.Set(F::kMaxPressure, -1); }},
        {"five-fold given 52", [](TherapySettings& s) { return s.SetScaled(F::kSettingB16, 52, 5); }},
        {"five-fold given -1", [](TherapySettings& s) { return s.SetScaled(F::kSettingB2, -1, 5); }},
        {"tens given 2560", [](TherapySettings& s) { return s.SetTens(F::kSettingB33, 2560); }},
        {"tens given -5", [](TherapySettings& s) { return s.SetTens(F::kSettingB33, -5); }},
        {"IPAP below EPAP", [](TherapySettings& s) { return s.SetIPAP(10, 11); }},
        {"difference of 64", [](TherapySettings& s) { return s.SetIPAP(74, 10); }},
        {"IPAP beyond a byte", [](TherapySettings& s) { return s.SetIPAP(300, 250); }},
        {"negative EPAP", [](TherapySettings& s) { return s.SetIPAP(5, -3); }},
    };
    // Every refusal case is compared against this fill of 0x5A, so any stray write is caught.
    const TherapySettings::Bytes before = Filled(0x5A);
    for (const Case& c : cases) {
        TherapySettings settings = Loaded(before);
        EXPECT_EQ(c.set(settings), 0) << c.name;
        EXPECT_EQ(settings.SettingBytes(), before) << c.name;
    }
    TherapySettings edge = Loaded(before);
    // 51 × 5 = 255 still fits in a byte, while 52 × 5 = 260 was refused above.
    EXPECT_EQ(edge.SetScaled(F::kSettingB16, 51, 5), 1);
    EXPECT_EQ(edge.SettingBytes()[16], 255);
    // 2559 / 10 gives 255, while 2560 / 10 = 256 was refused.
    EXPECT_EQ(edge.SetTens(F::kSettingB33, 2559), 1);
    EXPECT_EQ(edge.SettingBytes()[33], 255);
    // The support field has six bits, so 73 − 10 = 63 fits while 74 − 10 = 64 does not.
    EXPECT_EQ(edge.SetIPAP(73, 10), 1);
    EXPECT_EQ(edge.Get(F::kPressureSupport), 63);
}

TEST(TherapySettingsTest, WorkedExamples)
{
    TherapySettings::Bytes bytes{};
    bytes[1] = 15;
    // 0x1B is DUVREL level 3 in bits 0 to 1 and support 6 in bits 2 to 7.
    bytes[8] = 0x1B;
    bytes[19] = 5;
    bytes[21] = 21;
    bytes[22] = 20;
    TherapySettings settings = Loaded(bytes);
    EXPECT_EQ(settings.PressureText(F::kTreatPressure), "7.5");
    // 15 plus support 6 gives 21 half units, which prints as 10.5.
    EXPECT_EQ(TherapySettings::FormatPressure(settings.GetIPAP()), "10.5");
    EXPECT_EQ(settings.Get(F::kDUVRELLevel), 3);
    EXPECT_EQ(settings.TenthsText(F::kSettingB19), "0.5");
    EXPECT_EQ(settings.PressureText(F::kPressureB21), "10.5");
    EXPECT_EQ(settings.PressureText(F::kPressureB22), "10.0");

    // Clearing the support keeps level 3 in the low bits, giving 0x03.
    settings.Set(F::kPressureSupport, 0);
    EXPECT_EQ(settings.SettingBytes()[8], 0x03);
    EXPECT_EQ(settings.SetIPAP(30, 10), 1);
    // 30 − 10 = 20, and 20 shifted left by 2 is 0x50; with level 3 kept the byte becomes 0x53.
    EXPECT_EQ(settings.SettingBytes()[8], 0x53);

    EXPECT_EQ(settings.SetTens(F::kSettingB33, 125), 1);
    // 125 / 10 = 12 drops the 5, so reading it back gives 120.
    EXPECT_EQ(settings.SettingBytes()[33], 12);
    EXPECT_EQ(settings.GetTens(F::kSettingB33), 120);

    EXPECT_EQ(settings.SetScaled(F::kSettingB16, 4, 5), 1);
    EXPECT_EQ(settings.SettingBytes()[16], 20);
    EXPECT_EQ(settings.GetScaled(F::kSettingB16, 5), 4);
}

TEST(TherapySettingsTest, WithoutSettingsGettersGiveZeroAndSettersRefuse)
{
    TherapySettings settings;
    EXPECT_FALSE(settings.IsPresent());
    EXPECT_EQ(settings.Get(F::kSettingB4), 0);
    EXPECT_EQ(settings.PressureText(F::kTreatPressure), "0.0");
    EXPECT_EQ(settings.NumberText(F::kSettingB10), "0");
    EXPECT_EQ(settings.TenthsText(F::kSettingB18), "0.0");
    EXPECT_EQ(settings.Set(F::kSettingB4, 1), 0);
    EXPECT_EQ(settings.SetIPAP(20, 10), 0);

    // Clear after a Load has to return the object to the same state as a fresh one.
    settings = Loaded(Filled(7));
    settings.Clear();
    EXPECT_FALSE(settings.IsPresent());
    EXPECT_EQ(settings.Get(F::kSettingB4), 0);
}
