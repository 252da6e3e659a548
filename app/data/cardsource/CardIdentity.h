#pragma once
// The card source's patient and device identity, the device model and its capabilities: read from the card's
// user file at every call, but the model family, which is worked out once when the set opens.
#include <cstdint>
#include <optional>

#include <QString>

class ISourceHost;
class OpenCardSet;

class CardIdentity
{
public:
    CardIdentity(const OpenCardSet& set, ISourceHost& host);

    uint8_t* GetDeviceRecordEx();
    uint8_t* GetDeviceUsage();
    uint8_t* GetUserInfo();
    int SaveUserInfo();
    QString GetPatientName();
    QString GetPatientSex();
    QString GetPatientBirthday();
    QString GetPatientHeight();
    QString GetPatientWeight();
    QString GetPatientPhone();
    QString GetPatientNote();
    QString GetPatientAddress();
    uint8_t* GetDeviceRecord();
    QString GetSerialNo();
    QString GetDeviceText0();
    QString GetDeviceText32();
    uint32_t GetFormatVersion();
    int GetFeatureFlags();

    // Where the file has no extended device record, the operations that read it answer as for a device without
    // one: 0, or "0".
    QString GetModelFamilyText();
    int GetModeCapabilities();
    int GetBilevelSubtype();
    QString GetMaxPressureClassText();
    int IsDeviceExByte32Set();
    int GetTherapyTypeBits();
    QString GetMaxPressureLimitText();
    QString GetDeviceExByte29Text();
    int HasOximetry();
    int GetDeviceExByte35();
    int GetDeviceExByte37();
    int GetDeviceExByte38();
    int HasVentilationData();
    int IsSettingEditable();
    int GetDeviceTypeCode();
    int GetModelWord();

    // Whether the device type is one of those with the wider day list, one-day report and detail captions.
    bool IsWideDeviceType();

private:
    // A word of the device record as stored (little-endian); nothing without a device record.
    std::optional<uint16_t> DeviceWord(size_t offset);
    // The mode word; 0 without a device record.
    uint16_t ModeWord();
    // A byte of the extended device record; 0 when the file has none.
    uint8_t DeviceExByte(size_t offset);

    const OpenCardSet& m_set;
    ISourceHost& m_host;
};
