// The patient and device identity, the device model and its capabilities: read from the card's user file at
// every call.
#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/cardfiles/UsrFileFormat.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/bytes/ByteFields.h"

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

constexpr int kBilevelFamily = 4;
// Device types with these bits show the wider day list, the full one-day report and the detail captions.
constexpr int kWideDeviceTypeBits = 0xA0;

int ModelFamily(uint16_t modelWord)
{
    return (modelWord >> 12) & 7;
}

QString Number(int value)
{
    return QString::asprintf("%d", value);
}

}  // namespace

uint8_t* CDataIOShell::GetDeviceRecordEx()
{
    return m_files.UserFile().FindDeviceRecordEx();
}

uint8_t* CDataIOShell::GetDeviceUsage()
{
    return m_files.UserFile().GetDeviceUsage();
}

uint8_t* CDataIOShell::GetUserInfo()
{
    return m_files.GetUserInfo();
}

int CDataIOShell::SaveUserInfo()
{
    return m_files.SaveUserInfo();
}

QString CDataIOShell::GetPatientName()
{
    return m_files.GetPatientName();
}

QString CDataIOShell::GetPatientSex()
{
    const char* key = nullptr;
    switch (m_files.GetPatientSex()) {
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
    return LanguageText(key);
}

QString CDataIOShell::GetPatientBirthday()
{
    const quillon::DateTime birthday = m_files.GetPatientBirthday();
    if (!birthday.isValid())
        return QString();
    return QString::asprintf("%04d-%02d-%02d", birthday.year(), birthday.month(), birthday.day());
}

QString CDataIOShell::GetPatientHeight()
{
    const int height = m_files.GetPatientHeight();
    return height > 0 ? Number(height) : QString();
}

QString CDataIOShell::GetPatientWeight()
{
    const int weight = m_files.GetPatientWeight();
    return weight > 0 ? Number(weight) : QString();
}

QString CDataIOShell::GetPatientPhone()
{
    return m_files.GetPatientPhone();
}

QString CDataIOShell::GetPatientNote()
{
    return m_files.GetPatientNote();
}

QString CDataIOShell::GetPatientAddress()
{
    return m_files.GetPatientAddress();
}

int CDataIOShell::GetTopDayIndex()
{
    return m_firstVisibleDay;
}

uint8_t* CDataIOShell::GetDeviceRecord()
{
    return m_files.UserFile().GetDeviceRecord();
}

QString CDataIOShell::GetSerialNo()
{
    return m_files.GetSerialNo();
}

QString CDataIOShell::GetDeviceText0()
{
    return m_files.GetDeviceText0();
}

QString CDataIOShell::GetDeviceText32()
{
    return m_files.GetDeviceText32();
}

uint32_t CDataIOShell::GetFormatVersion()
{
    return m_files.UserFile().GetFormatVersion();
}

int CDataIOShell::GetFeatureFlags()
{
    return static_cast<int>(m_files.UserFile().GetFormatFlags());
}

int CDataIOShell::IsSDCard()
{
    return 1;
}

std::optional<uint16_t> CDataIOShell::DeviceWord(size_t offset)
{
    const uint8_t* device = m_files.UserFile().GetDeviceRecord();
    if (!device)
        return std::nullopt;
    return platform::ByteReader(device, VelkData::kDeviceRecordSize).le16(offset);
}

uint16_t CDataIOShell::ModeWord()
{
    return DeviceWord(VelkData::kModeWordOffset).value_or(0);
}

uint8_t CDataIOShell::DeviceExByte(size_t offset)
{
    const uint8_t* extended = m_files.UserFile().FindDeviceRecordEx();
    if (!extended)
        return 0;
    return platform::ByteReader(extended, VelkData::kDeviceRecordExSize).u8(offset).value_or(0);
}

QString CDataIOShell::GetModelFamilyText()
{
    return VelkData::ModelFamilyText(GetFormatVersion(), GetDeviceRecordEx() != nullptr,
                                     DeviceWord(VelkData::kModelWordOffset));
}

int CDataIOShell::GetModeCapabilities()
{
    return ModeWord() & 7;
}

int CDataIOShell::GetBilevelSubtype()
{
    if (ModelFamily(DeviceWord(VelkData::kModelWordOffset).value_or(0)) != kBilevelFamily)
        return 2;
    return (ModeWord() >> 3) & 1;
}

QString CDataIOShell::GetMaxPressureClassText()
{
    static const char* const kClasses[] = {"25", "30", "20", "20"};
    return QString::fromLatin1(kClasses[(ModeWord() >> 4) & 3]);
}

int CDataIOShell::IsDeviceExByte32Set()
{
    return DeviceExByte(kExByte32) != 0 ? 1 : 0;
}

int CDataIOShell::GetTherapyTypeBits()
{
    return DeviceExByte(kExTherapyBits) | DeviceExByte(kExTherapyBits + 1) << 8;
}

QString CDataIOShell::GetMaxPressureLimitText()
{
    return Number(DeviceExByte(kExMaxPressure));
}

QString CDataIOShell::GetDeviceExByte29Text()
{
    return Number(DeviceExByte(kExByte29));
}

int CDataIOShell::HasOximetry()
{
    return DeviceExByte(kExOximetry);
}

int CDataIOShell::GetDeviceExByte35()
{
    return DeviceExByte(kExByte35);
}

int CDataIOShell::GetDeviceExByte37()
{
    return DeviceExByte(kExByte37);
}

int CDataIOShell::GetDeviceExByte38()
{
    return DeviceExByte(kExByte38);
}

int CDataIOShell::HasVentilationData()
{
    return DeviceExByte(kExVentilation);
}

int CDataIOShell::IsSettingEditable()
{
    return DeviceExByte(kExEditable);
}

int CDataIOShell::GetDeviceTypeCode()
{
    return m_files.GetDeviceTypeByte();
}

bool CDataIOShell::IsWideDeviceType()
{
    return (GetDeviceTypeCode() & kWideDeviceTypeBits) != 0;
}

int CDataIOShell::GetModelWord()
{
    return m_files.GetModelWord();
}
