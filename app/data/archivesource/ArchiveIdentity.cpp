/*
 * Reads the patient and device identity out of the raw records held in ArchiveSourceData, at the
 * fixed offsets of ArchivePatientFields. Each text field is cut at its first zero byte or at its
 * field end, then converted with the platform's UTF-8 or legacy conversion. PatientByte exposes a
 * field's first byte, so callers can test for 0xFF, the mark the code treats as a field not set.
 * BmiText combines the height and weight texts through their leading numbers.
 */
#include "app/data/archivesource/ArchiveIdentity.h"

#include <algorithm>

#include "app/data/archivesource/ArchivePatientFields.h"
#include "app/data/archivesource/ArchiveSourceData.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "platform/text/TextConversion.h"

using namespace ArchivePatientFields;

namespace {


// Copies from `offset` up to the first zero byte inside `length` bytes, or all `length` bytes when
// none is zero; the record must hold offset + length bytes.
template <typename Bytes>
std::string FieldBytes(const Bytes& record, size_t offset, size_t length)
{
    const auto first = record.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto last = first + static_cast<std::ptrdiff_t>(length);
    return std::string(first, std::find(first, last, uint8_t{0}));
}

// The leading decimal number of a text; 0 when it starts with none.
int64_t LeadingNumber(const std::string& text)
{
    int64_t value = 0;
    for (const char c : text) {
        // "175cm" gives 175 and "abc" gives 0. Once the value passes 1000000 no further digit is
        // added, which keeps the later height squared and weight product far inside 64 bits.
        if (c < '0' || c > '9' || value > 1000000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

QString ZeroFilledDate(int year, int month, int day)
{
    // (1980, 5, 7) formats as "1980- 5- 7" and becomes "1980-05-07".
    return QString::asprintf("%4d-%2d-%2d", year, month, day).replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString SerialNoText(const std::string& serial)
{
    // "0812345" is cut at any embedded zero first, then becomes "2180345".
    std::string shown = serial.substr(0, serial.find('\0'));
    if (shown.size() >= 4 && shown.compare(0, 2, "08") == 0)
        std::reverse(shown.begin(), shown.begin() + 4);
    return platform::fromLegacy(shown);
}

std::string ArchiveIdentity::PatientBytes(size_t offset, size_t length) const
{
    return FieldBytes(m_data.patient, offset, length);
}

std::string ArchiveIdentity::SerialBytes() const
{
    return FieldBytes(m_data.device, kSerialOffset, kSerialLength);
}

uint8_t ArchiveIdentity::PatientByte(size_t offset) const
{
    return m_data.patient[offset];
}

QString ArchiveIdentity::GetPatientName() const
{
    return platform::fromUtf8(PatientBytes(kNameOffset, kNameLength));
}

// The one reading of the sex byte that every view and dialog shares: M or m a man, F or f a woman, anything
// else not given.
QString ArchiveIdentity::GetPatientSex() const
{
    switch (PatientByte(kSexOffset)) {
    case 'M': case 'm':
        return m_host.LanguageText("Man");
    case 'F': case 'f':
        return m_host.LanguageText("Women");
    default:
        return {};
    }
}

// A birth date that is not set (year byte 0xFF, or no month or day) shows nothing.
QString ArchiveIdentity::GetPatientBirthday() const
{
    const uint8_t year = PatientByte(kBirthYearOffset);
    const uint8_t month = PatientByte(kBirthYearOffset + 1);
    const uint8_t day = PatientByte(kBirthYearOffset + 2);
    // The year byte counts from 1900: 80 gives 1980.
    if (year == 0xFF || month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    return ZeroFilledDate(year + 1900, month, day);
}

QString ArchiveIdentity::GetPatientHeight() const
{
    return platform::fromLegacy(PatientBytes(kHeightOffset, kNumberFieldLength));
}

QString ArchiveIdentity::GetPatientWeight() const
{
    return platform::fromLegacy(PatientBytes(kWeightOffset, kNumberFieldLength));
}

QString ArchiveIdentity::GetPatientPhone() const
{
    return platform::fromLegacy(PatientBytes(kPhoneOffset, kPhoneLength));
}

QString ArchiveIdentity::GetPatientNote() const
{
    return platform::fromUtf8(PatientBytes(kNoteOffset, kNoteLength));
}

QString ArchiveIdentity::GetPatientAddress() const
{
    return platform::fromUtf8(PatientBytes(kAddressOffset, kAddressLength));
}

QString ArchiveIdentity::GetSerialNo() const
{
    return platform::fromLegacy(SerialBytes());
}

QString ArchiveIdentity::GetDeviceText0() const
{
    return platform::fromLegacy(FieldBytes(m_data.device, kDeviceText0Offset, kDeviceTextLength));
}

QString ArchiveIdentity::GetDeviceText32() const
{
    return platform::fromLegacy(FieldBytes(m_data.device, kDeviceText32Offset, kDeviceTextLength));
}

int ArchiveIdentity::GetModelWord() const
{
    // Little-endian word of the two device bytes at the model offset.
    return m_data.device[kModelWordOffset] | m_data.device[kModelWordOffset + 1] << 8;
}

QString ArchiveIdentity::BmiText() const
{
    const QString none = QStringLiteral("-");
    // A first byte of 0xFF marks the height or weight field as not set.
    if (PatientByte(kHeightOffset) == 0xFF || PatientByte(kWeightOffset) == 0xFF)
        return none;
    const int64_t height = LeadingNumber(PatientBytes(kHeightOffset, kNumberFieldLength));
    const int64_t weight = LeadingNumber(PatientBytes(kWeightOffset, kNumberFieldLength));
    // A height of 0 would divide by zero; a weight of 0 passes here but its index of 0 fails the
    // range check.
    if (height <= 0)
        return none;
    // Hundredths of the index: 70 kg and 175 cm give 70000000 / 30625 = 2285; the range 500 to
    // 15000 is 5.00 to 150.00.
    int64_t value = weight * 1000000 / (height * height);
    if (value < 500 || value > 15000)
        return none;
    // Rounds up to tenths: (2285 + 9) / 10 = 229, shown as "22.9".
    value = (value + 9) / 10;
    return QString::asprintf("%d.%d", static_cast<int>(value / 10), static_cast<int>(value % 10));
}
