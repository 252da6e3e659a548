// The card source's identity slots: the patient and device records, the device model and its capabilities.
#include "app/data/cardsource/CDataIOShell.h"

// Each identity slot forwards to m_identity and returns its result unchanged. The raw byte
// pointers are handed back exactly as the identity member returns them, so their length, lifetime
// and null case are set there.
uint8_t* CDataIOShell::GetDeviceRecordEx()
{
    return m_identity.GetDeviceRecordEx();
}

uint8_t* CDataIOShell::GetDeviceUsage()
{
    return m_identity.GetDeviceUsage();
}

uint8_t* CDataIOShell::GetUserInfo()
{
    return m_identity.GetUserInfo();
}

// Saving the user info is delegated whole. Its int status is passed back as is, with no check
// here.
int CDataIOShell::SaveUserInfo()
{
    return m_identity.SaveUserInfo();
}

QString CDataIOShell::GetPatientName()
{
    return m_identity.GetPatientName();
}

QString CDataIOShell::GetPatientSex()
{
    return m_identity.GetPatientSex();
}

QString CDataIOShell::GetPatientBirthday()
{
    return m_identity.GetPatientBirthday();
}

QString CDataIOShell::GetPatientHeight()
{
    return m_identity.GetPatientHeight();
}

QString CDataIOShell::GetPatientWeight()
{
    return m_identity.GetPatientWeight();
}

QString CDataIOShell::GetPatientPhone()
{
    return m_identity.GetPatientPhone();
}

QString CDataIOShell::GetPatientNote()
{
    return m_identity.GetPatientNote();
}

QString CDataIOShell::GetPatientAddress()
{
    return m_identity.GetPatientAddress();
}

uint8_t* CDataIOShell::GetDeviceRecord()
{
    return m_identity.GetDeviceRecord();
}

QString CDataIOShell::GetSerialNo()
{
    return m_identity.GetSerialNo();
}

QString CDataIOShell::GetDeviceText0()
{
    return m_identity.GetDeviceText0();
}

QString CDataIOShell::GetDeviceText32()
{
    return m_identity.GetDeviceText32();
}

// The format version comes back as an unsigned 32-bit value, while the flag and capability slots
// return int.
uint32_t CDataIOShell::GetFormatVersion()
{
    return m_identity.GetFormatVersion();
}

int CDataIOShell::GetFeatureFlags()
{
    return m_identity.GetFeatureFlags();
}

QString CDataIOShell::GetModelFamilyText()
{
    return m_identity.GetModelFamilyText();
}

int CDataIOShell::GetModeCapabilities()
{
    return m_identity.GetModeCapabilities();
}

int CDataIOShell::GetBilevelSubtype()
{
    return m_identity.GetBilevelSubtype();
}

QString CDataIOShell::GetMaxPressureClassText()
{
    return m_identity.GetMaxPressureClassText();
}

int CDataIOShell::IsDeviceExByte32Set()
{
    return m_identity.IsDeviceExByte32Set();
}

int CDataIOShell::GetTherapyTypeBits()
{
    return m_identity.GetTherapyTypeBits();
}

QString CDataIOShell::GetMaxPressureLimitText()
{
    return m_identity.GetMaxPressureLimitText();
}

QString CDataIOShell::GetDeviceExByte29Text()
{
    return m_identity.GetDeviceExByte29Text();
}

// Yes/no capability answers are returned as int, not bool, so callers get the identity member's
// value without conversion.
int CDataIOShell::HasOximetry()
{
    return m_identity.HasOximetry();
}

int CDataIOShell::GetDeviceExByte35()
{
    return m_identity.GetDeviceExByte35();
}

int CDataIOShell::GetDeviceExByte37()
{
    return m_identity.GetDeviceExByte37();
}

int CDataIOShell::GetDeviceExByte38()
{
    return m_identity.GetDeviceExByte38();
}

int CDataIOShell::HasVentilationData()
{
    return m_identity.HasVentilationData();
}

int CDataIOShell::IsSettingEditable()
{
    return m_identity.IsSettingEditable();
}

// The device type code and model word are passed through raw. Any mapping of them to text is done
// by other identity slots such as GetModelFamilyText.
int CDataIOShell::GetDeviceTypeCode()
{
    return m_identity.GetDeviceTypeCode();
}

int CDataIOShell::GetModelWord()
{
    return m_identity.GetModelWord();
}
