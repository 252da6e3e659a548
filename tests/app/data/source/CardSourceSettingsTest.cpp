/*
 * Checks that setters change the settings record only in memory until SaveSettings writes it back.
 * Saving writes a flag and a checksum and copies the whole file to the backup path. The tests also
 * check that refused values change nothing and that a card without a settings record reads zeros
 * and refuses writes. OpenWithSettings writes the given 64 setting bytes and records where the
 * record lies, so RecordOnDisk can cut the 67 raw bytes out of the saved file. The record is a
 * marker byte, a flag byte, the 64 settings and a checksum.
 */
#include <functional>

#include <QFile>

#include "tests/app/data/source/CardSourceFixture.h"

namespace sourcetest {
namespace {

using Settings = std::array<uint8_t, 64>;

std::vector<uint8_t> RecordOnDisk(const std::filesystem::path& path, uint32_t at)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 67);
}

class CardSourceSettingsTest : public CardSourceTest
{
protected:
    // The settings are stored with a wrong checksum. Any correct checksum found after saving must
    // therefore come from SaveSettings recomputing it. The offset has to be taken from the
    // builder, because Open only receives the set.
    bool OpenWithSettings(const Settings& settings)
    {
        cardgen::CardSet set;
        set.user.settings(settings).badSettingsChecksum().day(cardgen::marchDay(1, 300));
        m_settingsAt = set.user.settingsOffset();
        return Open(set);
    }

    uint32_t m_settingsAt = 0;
};

TEST_F(CardSourceSettingsTest, EverySetterAndItsReading)
{
    struct Case
    {
        const char* name;
        std::function<int(CIDataIO&)> set;
        std::function<QString(CIDataIO&)> read;
        QString expected;
    };
    auto number = [](int (CIDataIO::*getter)()) {
        return [getter](CIDataIO& s) { return QString::number((s.*getter)()); };
    };
    auto text = [](QString (CIDataIO::*getter)()) { return [getter](CIDataIO& s) { return (s.*getter)(); }; };
    auto set = [](int (CIDataIO::*setter)(int), int value) {
        return [setter, value](CIDataIO& s) { return (s.*setter)(value); };
    };
    // Several setters share a byte, so each reading shows the state left by all earlier cases.
    // SetTreatPressure and SetEPAP both write byte 1, and the IPAP texts add the support held in
    // byte 8 above bits 0-1. After SetIPAP(31, 21), EPAP 16 reads (16 + 10) / 2 = 13.0. After
    // SetIPAP2(20, 16), the same text reads (16 + 4) / 2 = 10.0. Five-fold values store five times
    // the value: 7 is stored as 35 and 51 as 255. Byte 33 keeps tens, so 125 reads "120".
    const Case cases[] = {
        {"treatment pressure", set(&CIDataIO::SetTreatPressure, 21), text(&CIDataIO::GetTreatPressureText), "10.5"},
        {"pressure byte 0", set(&CIDataIO::SetPressureB0, 20), text(&CIDataIO::GetPressureB0Text), "10.0"},
        {"maximum pressure", set(&CIDataIO::SetMaxPressure, 40), text(&CIDataIO::GetMaxIPAPText), "20.0"},
        {"IPAP", [](CIDataIO& s) { return s.SetIPAP(31, 21); }, text(&CIDataIO::GetIPAPText2), "15.5"},
        {"EPAP", set(&CIDataIO::SetEPAP, 16), text(&CIDataIO::GetIPAPText), "13.0"},
        {"highest IPAP", set(&CIDataIO::SetMaxIPAP, 41), text(&CIDataIO::GetMaxPressureText), "20.5"},
        {"IPAP again", [](CIDataIO& s) { return s.SetIPAP2(20, 16); }, text(&CIDataIO::GetIPAPText), "10.0"},
        {"byte 4", set(&CIDataIO::SetSettingB4, 200), number(&CIDataIO::GetSettingB4), "200"},
        {"byte 16 five-fold", set(&CIDataIO::SetSettingB16, 7), number(&CIDataIO::GetSettingB16), "7"},
        {"DUVREL level", set(&CIDataIO::SetDUVRELLevel, 2), number(&CIDataIO::GetDUVRELLevel), "2"},
        {"byte 17 bit 7", set(&CIDataIO::SetSettingB17Bit7, 1), number(&CIDataIO::GetSettingB17Bit7), "1"},
        {"byte 19 tenths", set(&CIDataIO::SetSettingB19, 5), text(&CIDataIO::GetSettingB19Text), "0.5"},
        {"byte 18 tenths", set(&CIDataIO::SetSettingB18, 123), text(&CIDataIO::GetSettingB18Text), "12.3"},
        {"byte 20 tenths", set(&CIDataIO::SetSettingB20, 7), text(&CIDataIO::GetSettingB20Text), "0.7"},
        {"byte 15 bits 6-7", set(&CIDataIO::SetSettingB15Bits6To7, 3), number(&CIDataIO::GetSettingB15Bits6To7), "3"},
        {"byte 13 bits 0-3", set(&CIDataIO::SetSettingB13Bits0To3, 9), number(&CIDataIO::GetSettingB13Bits0To3), "9"},
        {"byte 9 bits 0-2", set(&CIDataIO::SetSettingB9Bits0To2, 5), number(&CIDataIO::GetSettingB9Bits0To2), "5"},
        {"byte 9 bits 3-5", set(&CIDataIO::SetSettingB9Bits3To5, 6), number(&CIDataIO::GetSettingB9Bits3To5), "6"},
        {"byte 14 bits 0-5", set(&CIDataIO::SetSettingB14Bits0To5, 33), text(&CIDataIO::GetSettingB14Bits0To5Text), "33"},
        {"byte 33 in tens", set(&CIDataIO::SetSettingB33, 125), text(&CIDataIO::GetSettingB33Text), "120"},
        {"byte 5 bit 7", set(&CIDataIO::SetSettingB5Bit7, 1), number(&CIDataIO::GetSettingB5Bit7), "1"},
        {"byte 15 bits 0-5", set(&CIDataIO::SetSettingB15Bits0To5, 42), number(&CIDataIO::GetSettingB15Bits0To5), "42"},
        {"byte 7 bit 7", set(&CIDataIO::SetSettingB7Bit7, 1), number(&CIDataIO::GetSettingB7Bit7), "1"},
        {"byte 7 bits 2-3", set(&CIDataIO::SetSettingB7Bits2To3, 2), number(&CIDataIO::GetSettingB7Bits2To3), "2"},
        {"byte 3 bits 4-7", set(&CIDataIO::SetSettingB3Bits4To7, 11), number(&CIDataIO::GetSettingB3Bits4To7), "11"},
        {"byte 11", set(&CIDataIO::SetSettingB11, 77), number(&CIDataIO::GetSettingB11), "77"},
        {"pressure byte 22", set(&CIDataIO::SetPressureB22, 9), text(&CIDataIO::GetPressureB22Text), "4.5"},
        {"pressure byte 21", set(&CIDataIO::SetPressureB21, 30), text(&CIDataIO::GetPressureB21Text), "15.0"},
        {"byte 5 bits 0-6", set(&CIDataIO::SetSettingB5Bits0To6, 100), text(&CIDataIO::GetSettingB5Bits0To6Text), "100"},
        {"byte 24", set(&CIDataIO::SetSettingB24, 24), text(&CIDataIO::GetSettingB24Text), "24"},
        {"byte 10", set(&CIDataIO::SetSettingB10, 10), text(&CIDataIO::GetSettingB10Text), "10"},
        {"byte 25", set(&CIDataIO::SetSettingB25, 250), text(&CIDataIO::GetSettingB25Text), "250"},
        {"byte 6", set(&CIDataIO::SetSettingB6, 66), number(&CIDataIO::GetSettingB6), "66"},
        {"byte 2 five-fold", set(&CIDataIO::SetSettingB2, 51), number(&CIDataIO::GetSettingB2), "51"},
        {"byte 17 bits 2-3", set(&CIDataIO::SetSettingB17Bits2To3, 1), number(&CIDataIO::GetSettingB17Bits2To3), "1"},
        {"byte 32 bits 0-2", set(&CIDataIO::SetSettingB32Bits0To2, 4), number(&CIDataIO::GetSettingB32Bits0To2), "4"},
        {"byte 7 bit 0", set(&CIDataIO::SetSettingB7Bit0, 1), number(&CIDataIO::GetSettingB7Bit0), "1"},
        {"byte 7 bit 1", set(&CIDataIO::SetSettingB7Bit1, 1), number(&CIDataIO::GetSettingB7Bit1), "1"},
        {"byte 7 bit 5", set(&CIDataIO::SetSettingB7Bit5, 1), number(&CIDataIO::GetSettingB7Bit5), "1"},
        {"byte 7 bit 4", set(&CIDataIO::SetSettingB7Bit4, 1), number(&CIDataIO::GetSettingB7Bit4), "1"},
        {"therapy mode", set(&CIDataIO::SetTherapyMode, 5), number(&CIDataIO::GetTherapyMode), "5"},
    };
    // Each accepted setter returns 1, and the value reads back at once without a save.
    ASSERT_TRUE(OpenWithSettings(Settings{}));
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(*m_source), 1) << c.name;
        EXPECT_EQ(c.read(*m_source), c.expected) << c.name;
    }
    EXPECT_EQ(m_source->SaveSettings(), 1);
    // The source is destroyed before the file is read back.
    m_source.reset();

    Settings expected{};
    // The packed bytes combine the bit fields set above. For example, byte 13 = 0x59 holds therapy
    // mode 5 in its high nibble and 9 in bits 0-3. Byte 8 = 0x12 holds support 4 above DUVREL
    // level 2.
    const std::pair<size_t, uint8_t> bytes[] = {
        {0, 20},  {1, 16},  {2, 255}, {3, 0xB0}, {4, 200}, {5, 0xE4}, {6, 66},  {7, 0xBB},  {8, 0x12},
        {9, 0x35}, {10, 10}, {11, 77}, {12, 41},  {13, 0x59}, {14, 33}, {15, 0xEA}, {16, 35}, {17, 0x84},
        {18, 123}, {19, 5},  {20, 7},  {21, 30},  {22, 9},   {24, 24}, {25, 250}, {32, 4},  {33, 12}};
    // The checksum is the sum of the 66 bytes before it, modulo 256. It starts at 0xF8, which is
    // the marker 0xF7 plus the flag 1.
    uint8_t checksum = 0xF8;
    for (const auto& [at, value] : bytes) {
        expected[at] = value;
        checksum = static_cast<uint8_t>(checksum + value);
    }
    std::vector<uint8_t> record = {0xF7, 1};
    record.insert(record.end(), expected.begin(), expected.end());
    record.push_back(checksum);
    EXPECT_EQ(RecordOnDisk(m_userPath, m_settingsAt), record);
}

TEST_F(CardSourceSettingsTest, RefusedValuesChangeNothing)
{
    Settings settings{};
    // Byte 1 = 10 reads as treatment pressure 5.0, and with support 2 the IPAP reads (10 + 2) / 2
    // = 6.0. Byte 16 = 50 reads five-fold as 10.
    settings[1] = 10;
    settings[8] = 0x0B;  // support 2, DUVREL level 3
    settings[16] = 50;
    ASSERT_TRUE(OpenWithSettings(settings));
    // Each refused call returns 0. The readings below still show the opened bytes.
    EXPECT_EQ(m_source->SetSettingB7Bit0(2), 0);
    EXPECT_EQ(m_source->SetIPAP(9, 10), 0);
    EXPECT_EQ(m_source->SetIPAP2(80, 10), 0);
    EXPECT_EQ(m_source->SetSettingB16(52), 0);
    EXPECT_EQ(m_source->SetTreatPressure(-1), 0);
    EXPECT_EQ(m_source->SetTherapyMode(16), 0);
    EXPECT_EQ(m_source->GetSettingB7Bit0(), 0);
    EXPECT_EQ(m_source->GetIPAPText(), "6.0");
    EXPECT_EQ(m_source->GetDUVRELLevel(), 3);
    EXPECT_EQ(m_source->GetSettingB16(), 10);
    EXPECT_EQ(m_source->GetTreatPressureText(), "5.0");
}

TEST_F(CardSourceSettingsTest, AnEditThatIsNotSavedNeverReachesTheCard)
{
    Settings settings{};
    settings[1] = 20;
    ASSERT_TRUE(OpenWithSettings(settings));
    const std::vector<uint8_t> before = ReadFileBytes(m_userPath);
    ASSERT_EQ(m_source->SetTreatPressure(25), 1);
    ASSERT_EQ(m_source->SetTherapyMode(3), 1);
    EXPECT_EQ(m_source->GetTreatPressureText(), "12.5");
    // Close without a save writes nothing, so the file stays byte-identical.
    m_source->Close();
    EXPECT_EQ(ReadFileBytes(m_userPath), before);

    ASSERT_TRUE(Reopen());
    // After reopening, treatment pressure 25 and mode 3 are gone, and the original byte 1 = 20
    // reads 10.0.
    EXPECT_EQ(m_source->GetTreatPressureText(), "10.0");
    EXPECT_EQ(m_source->GetTherapyMode(), 0);
    m_source.reset();
    EXPECT_EQ(ReadFileBytes(m_userPath), before);
}

TEST_F(CardSourceSettingsTest, SaveWritesFlagChecksumAndTheBackupCopy)
{
    Settings settings{};
    settings[0] = 0x07;
    settings[63] = 0x09;  // the setting bytes sum to 0x10
    ASSERT_TRUE(OpenWithSettings(settings));
    const QString backup = QString::fromStdString((Folder() / "backup.usr").string());
    // The backup pair is set in the host before saving, and the copy is checked after each save.
    m_backup = {UserPath(), backup};

    ASSERT_EQ(m_source->SaveSettings(), 1);
    const std::vector<uint8_t> record = RecordOnDisk(m_userPath, m_settingsAt);
    EXPECT_EQ(record[1], 1);
    // Here 0xF8 + 0x10 = 0x108, so the checksum byte is 0x08. After byte 10 becomes 0x20, the sum
    // is 0x30 and the checksum becomes 0x28.
    EXPECT_EQ(record[66], 0x08);
    EXPECT_EQ(ReadFileBytes(backup.toStdString()), ReadFileBytes(m_userPath));

    ASSERT_EQ(m_source->SetSettingB10(0x20), 1);
    ASSERT_EQ(m_source->SaveSettings(), 1);
    EXPECT_EQ(RecordOnDisk(m_userPath, m_settingsAt)[66], 0x28);
    EXPECT_EQ(ReadFileBytes(backup.toStdString()), ReadFileBytes(m_userPath));
    // No notification is raised by either successful save.
    EXPECT_TRUE(m_notifier.keys.empty());
}

TEST_F(CardSourceSettingsTest, WithoutASettingsRecordNothingIsReadOrWritten)
{
    cardgen::CardSet set;
    // The directory points the settings at offset 9000, and that offset is overwritten with a zero
    // byte. The source then treats the card as having no settings record.
    set.user.settingsPlace(cardgen::SettingsPlace::Directory, 9000).patch(9000, {0});
    ASSERT_TRUE(Open(set));
    const std::vector<uint8_t> before = ReadFileBytes(m_userPath);
    // Readings fall back to zero in each text form: "0.0" for half-unit and tenth texts, and "0"
    // for plain numbers.
    EXPECT_EQ(m_source->GetTreatPressureText(), "0.0");
    EXPECT_EQ(m_source->GetIPAPText(), "0.0");
    EXPECT_EQ(m_source->GetSettingB10Text(), "0");
    EXPECT_EQ(m_source->GetSettingB33Text(), "0");
    EXPECT_EQ(m_source->GetSettingB18Text(), "0.0");
    EXPECT_EQ(m_source->GetTherapyMode(), 0);
    // Setters and SaveSettings return 0, and the file is left untouched even when the source is
    // destroyed.
    EXPECT_EQ(m_source->SetTreatPressure(10), 0);
    EXPECT_EQ(m_source->SetIPAP(20, 10), 0);
    EXPECT_EQ(m_source->SaveSettings(), 0);
    m_source.reset();
    EXPECT_EQ(ReadFileBytes(m_userPath), before);
}

TEST_F(CardSourceSettingsTest, SlotsNoSourceOffersStayUnsupported)
{
    ASSERT_TRUE(OpenWithSettings(Settings{}));
    // Reserved slots throw NotSupported instead of returning a default.
    EXPECT_THROW(m_source->GetReservedSetting1(), quillon::NotSupported);
    EXPECT_THROW(m_source->SetReservedSetting2(1), quillon::NotSupported);
    EXPECT_THROW(m_source->Reserved122(), quillon::NotSupported);
}

}  // namespace
}  // namespace sourcetest
