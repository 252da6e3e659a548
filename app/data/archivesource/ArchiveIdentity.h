#pragma once
// The archive source's patient and device identity: texts of the patient and device records as Open read them.
// Texts end at their first NUL byte or at the end of their field; name, note and address are UTF-8, the other
// texts Windows-1252.
#include <cstdint>
#include <string>

#include <QString>

class ISourceHost;
struct ArchiveSourceData;

class ArchiveIdentity
{
public:
    ArchiveIdentity(const ArchiveSourceData& data, const ISourceHost& host) : m_data(data), m_host(host) {}

    QString GetPatientName() const;
    QString GetPatientSex() const;
    // "1980-05-07"; "1900-00-00" for a record without birthday (the record is left as it is).
    QString GetPatientBirthday() const;
    QString GetPatientHeight() const;
    QString GetPatientWeight() const;
    QString GetPatientPhone() const;
    QString GetPatientNote() const;
    QString GetPatientAddress() const;
    QString GetSerialNo() const;
    QString GetDeviceText0() const;
    QString GetDeviceText32() const;
    int GetModelWord() const;

    // The bytes of a patient text field up to its first NUL.
    std::string PatientBytes(size_t offset, size_t length) const;
    std::string SerialBytes() const;
    uint8_t PatientByte(size_t offset) const;
    // Body mass index in tenths as "22.9", from the leading numbers of the height (cm) and weight (kg) texts;
    // "-" when either is missing or the index lies outside 5.0 to 150.0.
    QString BmiText() const;

private:
    const ArchiveSourceData& m_data;
    const ISourceHost& m_host;
};

// "%4d-%2d-%2d" of the numbers with every blank replaced by the digit 0.
QString ZeroFilledDate(int year, int month, int day);
// A serial number as shown: one of four or more characters that begins with "08" has its first four reversed.
QString SerialNoText(const std::string& serial);
