/*
 * Answers questions about the open card's patient, device texts, and the bits and bytes of the
 * device record and the extended device record. Every getter reads through OpenCardSet's files on
 * each call, with nothing cached. Device words come from the base record through ByteReader. Bytes
 * of the extended record read as 0 when that record is absent or the offset cannot be read.
 */
#include "app/data/cardsource/CardIdentity.h"

#include "app/data/cardsource/OpenCardSet.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "app/data/cardfiles/UsrFileFormat.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/bytes/ByteFields.h"

CardIdentity::CardIdentity(const OpenCardSet& set, ISourceHost& host) : m_set(set), m_host(host) {}

namespace {

// Fields of the extended device record.
constexpr size_t kExOximetry = 26;
constexpr size_t kExMaxPressure = 28;
constexpr size_t kExByte29 = 29;
constexpr size_t kExTherapyBits = 30;
constexpr size_t kExByte32 = 32;
constexpr size_t kExByte35 = 35;
constexpr size_t kExEditable = 36;
constexpr size_t kExByte37 = 37;
constexpr size_t kExByte38 = 38;
constexpr size_t kExVentilation = 39;

// The ModelFamily value that GetBilevelSubtype tests for.
constexpr int kBilevelFamily = 4;
// Device types with these bits show the wider day list, the full one-day report and the detail captions.
constexpr int kWideDeviceTypeBits = 0xA0;

// The family sits in bits 12 to 14 of the model word, so 0x4123 gives 4.
int ModelFamily(uint16_t modelWord)
{
    return (modelWord >> 12) & 7;
}

QString Number(int value)
{
    return QString::asprintf("%d", value);
}

}  // namespace

uint8_t* CardIdentity::GetDeviceRecordEx()
{
    return m_set.Files().UserFile().FindDeviceRecordEx();
}

uint8_t* CardIdentity::GetDeviceUsage()
{
    return m_set.Files().UserFile().GetDeviceUsage();
}

uint8_t* CardIdentity::GetUserInfo()
{
    return m_set.Files().GetUserInfo();
}

int CardIdentity::SaveUserInfo()
{
    return m_set.Files().SaveUserInfo();
}

QString CardIdentity::GetPatientName()
{
    return m_set.Files().GetPatientName();
}

// Only F, f, M and m map to a language text key. Any other byte gives an empty string.
QString CardIdentity::GetPatientSex()
{
    const char* key = nullptr;
    switch (m_set.Files().GetPatientSex()) {
    case 'F':
    case 'f':
        key = "Women";
        break;
    case 'M':
    case 'm':
        key = "Man";
        break;
    default:
        return QString();
    }
    return m_host.LanguageText(key);
}

QString CardIdentity::GetPatientBirthday()
{
    const quillon::DateTime birthday = m_set.Files().GetPatientBirthday();
    if (!birthday.isValid())
        return QString();
    // Zero-padded year-month-day text. An invalid birthday gives an empty string.
    return QString::asprintf("%04d-%02d-%02d", birthday.year(), birthday.month(), birthday.day());
}

QString CardIdentity::GetPatientHeight()
{
    const int height = m_set.Files().GetPatientHeight();
    // A zero or negative height gives an empty string rather than "0", and the weight getter below
    // does the same.
    return height > 0 ? Number(height) : QString();
}

QString CardIdentity::GetPatientWeight()
{
    const int weight = m_set.Files().GetPatientWeight();
    return weight > 0 ? Number(weight) : QString();
}

QString CardIdentity::GetPatientPhone()
{
    return m_set.Files().GetPatientPhone();
}

QString CardIdentity::GetPatientNote()
{
    return m_set.Files().GetPatientNote();
}

QString CardIdentity::GetPatientAddress()
{
    return m_set.Files().GetPatientAddress();
}

uint8_t* CardIdentity::GetDeviceRecord()
{
    return m_set.Files().UserFile().GetDeviceRecord();
}

QString CardIdentity::GetSerialNo()
{
    return m_set.Files().GetSerialNo();
}

QString CardIdentity::GetDeviceText0()
{
    return m_set.Files().GetDeviceText0();
}

QString CardIdentity::GetDeviceText32()
{
    return m_set.Files().GetDeviceText32();
}

uint32_t CardIdentity::GetFormatVersion()
{
    return m_set.Files().UserFile().GetFormatVersion();
}

int CardIdentity::GetFeatureFlags()
{
    return static_cast<int>(m_set.Files().UserFile().GetFormatFlags());
}

// Gives nullopt when there is no device record or the word cannot be read at that offset.
std::optional<uint16_t> CardIdentity::DeviceWord(size_t offset)
{
    const uint8_t* device = m_set.Files().UserFile().GetDeviceRecord();
    if (!device)
        return std::nullopt;
    return platform::ByteReader(device, VelkData::kDeviceRecordSize).le16(offset);
}

uint16_t CardIdentity::ModeWord()
{
    // A missing mode word reads as 0, so every bit field taken from it reads as 0.
    return DeviceWord(VelkData::kModeWordOffset).value_or(0);
}

uint8_t CardIdentity::DeviceExByte(size_t offset)
{
    const uint8_t* extended = m_set.Files().UserFile().FindDeviceRecordEx();
    if (!extended)
        return 0;
    return platform::ByteReader(extended, VelkData::kDeviceRecordExSize).u8(offset).value_or(0);
}

// A family name held by the set takes precedence. Otherwise the name is derived from the format
// version, whether an extended record exists, and the model word.
QString CardIdentity::GetModelFamilyText()
{
    if (!m_set.ModelFamily().isEmpty())
        return m_set.ModelFamily();
    return VelkData::ModelFamilyText(GetFormatVersion(), GetDeviceRecordEx() != nullptr,
                                     DeviceWord(VelkData::kModelWordOffset));
}

int CardIdentity::GetModeCapabilities()
{
    return ModeWord() & 7;
}

// Gives 2 for any device outside the bilevel family, which includes a missing device record
// because its model word reads as 0. Otherwise it gives bit 3 of the mode word, 0 or 1.
int CardIdentity::GetBilevelSubtype()
{
    if (ModelFamily(DeviceWord(VelkData::kModelWordOffset).value_or(0)) != kBilevelFamily)
        return 2;
    return (ModeWord() >> 3) & 1;
}

// Bits 4 and 5 of the mode word pick one of the four class texts; the last two give the same text.
QString CardIdentity::GetMaxPressureClassText()
{
    static const char* const kClasses[] = {"25", "30", "20", "20"};
    return QString::fromLatin1(kClasses[(ModeWord() >> 4) & 3]);
}

int CardIdentity::IsDeviceExByte32Set()
{
    return DeviceExByte(kExByte32) != 0 ? 1 : 0;
}

int CardIdentity::GetTherapyTypeBits()
{
    // Joins bytes 30 and 31 little-endian: 0x05 then 0x01 gives 0x0105.
    return DeviceExByte(kExTherapyBits) | DeviceExByte(kExTherapyBits + 1) << 8;
}

QString CardIdentity::GetMaxPressureLimitText()
{
    return Number(DeviceExByte(kExMaxPressure));
}

QString CardIdentity::GetDeviceExByte29Text()
{
    return Number(DeviceExByte(kExByte29));
}

// Returns the raw byte, so any nonzero value means yes. The other byte getters below likewise pass
// the byte through unchanged.
int CardIdentity::HasOximetry()
{
    return DeviceExByte(kExOximetry);
}

int CardIdentity::GetDeviceExByte35()
{
    return DeviceExByte(kExByte35);
}

int CardIdentity::GetDeviceExByte37()
{
    return DeviceExByte(kExByte37);
}

int CardIdentity::GetDeviceExByte38()
{
    return DeviceExByte(kExByte38);
}

int CardIdentity::HasVentilationData()
{
    return DeviceExByte(kExVentilation);
}

int CardIdentity::IsSettingEditable()
{
    return DeviceExByte(kExEditable);
}

int CardIdentity::GetDeviceTypeCode()
{
    return m_set.Files().GetDeviceTypeByte();
}

// True when either of the two bits in kWideDeviceTypeBits is set in the device type byte.
bool CardIdentity::IsWideDeviceType()
{
    return (GetDeviceTypeCode() & kWideDeviceTypeBits) != 0;
}

int CardIdentity::GetModelWord()
{
    return m_set.Files().GetModelWord();
}
