/*
 * Checks that a card source opened on a generated card set reports the patient, device and
 * capability fields written into its user file. Each test builds a cardgen::CardSet and calls the
 * fixture's Open, which writes the files into the temporary folder and replaces m_source with a
 * newly opened source. Read gathers sixteen getters into one Capabilities value, so the defaulted
 * == compares a whole row at once, and operator<< prints both rows when a case fails.
 */
#include <optional>

#include "tests/app/data/source/CardSourceFixture.h"

namespace sourcetest {
namespace {

TEST_F(CardSourceTest, PatientAndDeviceIdentity)
{
    cardgen::CardSet set;
    set.user.version(0x15000102)
        .patient({.name = "Ada Lovelace",
                  .sex = 'F',
                  .birthYear = 85,
                  .birthMonth = 12,
                  .birthDay = 10,
                  .height = "172cm",
                  .weight = "68",
                  .phone = "+44 20 7946 0000",
                  .address = "12 St James's Square",
                  .note = "uses a full face mask"})
        .device({.text = "KV20", .serial = "Y1234567"});
    ASSERT_TRUE(Open(set));

    EXPECT_EQ(m_source->GetPatientName(), "Ada Lovelace");
    // Sex 'F' becomes "text of Women", and the two-digit birth year 85 reads back as 1985.
    EXPECT_EQ(m_source->GetPatientSex(), "text of Women");
    EXPECT_EQ(m_source->GetPatientBirthday(), "1985-12-10");
    // Only the number at the start of the height is kept, so "172cm" reads as "172".
    EXPECT_EQ(m_source->GetPatientHeight(), "172");
    EXPECT_EQ(m_source->GetPatientWeight(), "68");
    EXPECT_EQ(m_source->GetPatientPhone(), "+44 20 7946 0000");
    EXPECT_EQ(m_source->GetPatientAddress(), "12 St James's Square");
    EXPECT_EQ(m_source->GetPatientNote(), "uses a full face mask");
    EXPECT_EQ(m_source->GetSerialNo(), "Y1234567");
    EXPECT_EQ(m_source->GetDeviceText0(), "KV20");
    EXPECT_THROW(m_source->GetDeviceText32(), quillon::NotSupported);
    EXPECT_EQ(m_source->GetFormatVersion(), 0x15000102u);
    // No field of the set feeds these values, yet the test expects feature flags 3, an SD card,
    // and top day index 0 with no days written.
    EXPECT_EQ(m_source->GetFeatureFlags(), 3);
    EXPECT_EQ(m_source->IsSDCard(), 1);
    EXPECT_EQ(m_source->GetTopDayIndex(), 0);
    ASSERT_NE(m_source->GetUserInfo(), nullptr);
    // The raw user-info bytes hold the sex byte at offset 32, and the raw device record holds the
    // first serial character at offset 8.
    EXPECT_EQ(m_source->GetUserInfo()[32], 'F');
    ASSERT_NE(m_source->GetDeviceRecord(), nullptr);
    EXPECT_EQ(m_source->GetDeviceRecord()[8], 'Y');
    EXPECT_NE(m_source->GetDeviceUsage(), nullptr);
}

TEST_F(CardSourceTest, PatientFieldsThatGiveNoText)
{
    struct Case
    {
        uint8_t sex;
        uint8_t birthMonth;
        std::string height;
        QString sexText;
        QString birthday;
        QString heightText;
    };
    // Lower-case 'm' and 'f' map like upper case, and 'x' maps to no text. Months 13 and 0 give an
    // empty birthday. Heights "0", "" and "-5" give empty height text. The year and day left at
    // their defaults read as 1970 and 01.
    const Case cases[] = {
        {'m', 1, "180", "text of Man", "1970-01-01", "180"},
        {'M', 13, "0", "text of Man", "", ""},
        {'f', 0, "", "text of Women", "", ""},
        {'x', 2, "-5", "", "1970-02-01", ""},
    };
    // Open rewrites the files in the same folder and replaces m_source, so no case reads an
    // earlier case's source.
    for (const Case& c : cases) {
        cardgen::CardSet set;
        cardgen::PatientFields patient;
        patient.sex = c.sex;
        patient.birthMonth = c.birthMonth;
        patient.height = c.height;
        set.user.patient(patient);
        ASSERT_TRUE(Open(set));
        EXPECT_EQ(m_source->GetPatientSex(), c.sexText) << c.sex;
        EXPECT_EQ(m_source->GetPatientBirthday(), c.birthday) << c.sex;
        EXPECT_EQ(m_source->GetPatientHeight(), c.heightText) << c.sex;
    }

    cardgen::CardSet anonymous;
    // With no patient section every patient text is empty, and GetUserInfo returns null.
    anonymous.user.noPatient();
    ASSERT_TRUE(Open(anonymous));
    EXPECT_EQ(m_source->GetPatientSex(), "");
    EXPECT_EQ(m_source->GetPatientBirthday(), "");
    EXPECT_EQ(m_source->GetPatientWeight(), "");
    EXPECT_EQ(m_source->GetUserInfo(), nullptr);
}

cardgen::DeviceFields Device(uint8_t type, uint16_t modeWord, uint16_t modelWord)
{
    cardgen::DeviceFields device;
    device.type = type;
    device.modeWord = modeWord;
    device.modelWord = modelWord;
    return device;
}

// Both Read and the expected rows fill these fields by position. Adding or reordering a field must
// change both together, or a row compares the wrong getters.
struct Capabilities
{
    QString family;
    int modes;
    int bilevelSubtype;
    QString pressureClass;
    int exByte32Set;
    int therapyBits;
    QString maxPressure;
    QString exByte29;
    int oximetry;
    int exByte35;
    int exByte37;
    int exByte38;
    int ventilation;
    int editable;
    int typeCode;
    int modelWord;

    bool operator==(const Capabilities&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Capabilities& c)
{
    return out << c.family.toStdString() << " modes " << c.modes << " subtype " << c.bilevelSubtype << " class "
               << c.pressureClass.toStdString() << " ex " << c.exByte32Set << "/" << c.therapyBits << "/"
               << c.maxPressure.toStdString() << "/" << c.exByte29.toStdString() << "/" << c.oximetry << "/"
               << c.exByte35 << "/" << c.exByte37 << "/" << c.exByte38 << "/" << c.ventilation << "/" << c.editable
               << " type " << c.typeCode << " model " << c.modelWord;
}

Capabilities Read(CIDataIO& source)
{
    return {source.GetModelFamilyText(),     source.GetModeCapabilities(),  source.GetBilevelSubtype(),
            source.GetMaxPressureClassText(), source.IsDeviceExByte32Set(),  source.GetTherapyTypeBits(),
            source.GetMaxPressureLimitText(), source.GetDeviceExByte29Text(), source.HasOximetry(),
            source.GetDeviceExByte35(),       source.GetDeviceExByte37(),    source.GetDeviceExByte38(),
            source.HasVentilationData(),      source.IsSettingEditable(),    source.GetDeviceTypeCode(),
            source.GetModelWord()};
}

TEST_F(CardSourceTest, ModelAndCapabilitiesWithAndWithoutTheExtendedRecord)
{
    // Bytes 30 and 31 combine little-endian into therapy bits 0x0105. Bytes 28 and 29 come back as
    // the texts "30" and "7", and bytes 35, 37 and 38 come back unchanged. Byte 32 = 9 reads only
    // as the flag 1.
    std::array<uint8_t, 40> extended{};
    extended[26] = 1;
    extended[28] = 30;
    extended[29] = 7;
    extended[30] = 0x05;
    extended[31] = 0x01;
    extended[32] = 9;
    extended[35] = 35;
    extended[36] = 1;
    extended[37] = 37;
    extended[38] = 38;
    extended[39] = 1;
    // Without the extended record the two limit texts read "0" rather than empty.
    const Capabilities none = {"", 0, 0, "", 0, 0, "0", "0", 0, 0, 0, 0, 0, 0, 0, 0};
    const Capabilities fromExtended = {"", 0, 0, "", 1, 0x0105, "30", "7", 1, 35, 37, 38, 1, 1, 0, 0};

    struct Case
    {
        const char* name;
        uint32_t version;
        std::optional<cardgen::DeviceFields> device;
        bool withExtended;
        Capabilities expected;
    };
    auto with = [](Capabilities c, QString family, int modes, int subtype, QString pressureClass, int type,
                   int modelWord) {
        c.family = family;
        c.modes = modes;
        c.bilevelSubtype = subtype;
        c.pressureClass = pressureClass;
        c.typeCode = type;
        c.modelWord = modelWord;
        return c;
    };
    // The model word reads byte-swapped, so 0x4000 gives 0x0040. In the older format it picks the
    // family: 0x4000 is bilevel, 0x2000 is auto, and 0x1000 and 0x3000 are fixed. With no device
    // record the type code and the model word both read 255.
    const Case cases[] = {
        {"bilevel family", 0x15000001, Device(0x20, 0x003D, 0x4000), false,
         with(none, "Kv1BPAP", 5, 1, "20", 0x20, 0x0040)},
        {"auto family", 0x15000001, Device(0x80, 0x0012, 0x2000), false,
         with(none, "Kv1Auto", 2, 2, "30", 0x80, 0x0020)},
        {"fixed family", 0x15000001, Device(0, 0x0020, 0x1000), false,
         with(none, "Kv1CPAP", 0, 2, "20", 0, 0x0010)},
        {"unknown family", 0x15000001, Device(0, 0, 0x3000), false,
         with(none, "Kv1CPAP", 0, 2, "25", 0, 0x0030)},
        {"no device record", 0x15000001, std::nullopt, false, with(none, "Kv1CPAP", 0, 2, "25", 255, 255)},
        {"newer format", 0x20000200, Device(0xFA, 0, 0x1234), true,
         with(fromExtended, "Kv2", 0, 2, "25", 0xFA, 0x3412)},
        {"older format carrying the extended record", 0x15000001, Device(0, 0, 0x2000), true,
         with(fromExtended, "Kv1Auto", 0, 2, "25", 0, 0x0020)},
        {"version with the top bit set", 0x80000001, Device(0, 0, 0x4000), false,
         with(none, "Kv1BPAP", 0, 0, "25", 0, 0x0040)},
    };
    for (const Case& c : cases) {
        cardgen::CardSet set;
        set.user.version(c.version);
        if (c.device)
            set.user.device(*c.device);
        else
            set.user.noDevice();
        if (c.withExtended)
            set.user.deviceEx(extended);
        ASSERT_TRUE(Open(set)) << c.name;
        EXPECT_EQ(Read(*m_source), c.expected) << c.name;
    }
}

// Opening writes the bilevel flag into the host, where the program reads it.
TEST_F(CardSourceTest, BilevelFlagOfTheDeviceRecordsReachesTheProgram)
{
    cardgen::CardSet set;
    set.user.device(Device(0xFA, 0, 0x4000));
    ASSERT_TRUE(Open(set));
    EXPECT_EQ(m_isBilevel, 1);
}

}  // namespace
}  // namespace sourcetest
