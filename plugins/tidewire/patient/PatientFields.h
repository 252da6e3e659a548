#pragma once
// The patient record (476 bytes) as the device and the user files keep it: name, address and note in UTF-8,
// height, weight and phone in Windows-1252, each in a field of fixed width. Reading stays within a field even
// when it holds no terminator, and a field erased to 0xFF reads as empty; writing cuts a text to its field on
// a character boundary and leaves the field's last byte 0.
#include <QDate>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tidewire::patient {

inline constexpr std::size_t kPatientRecordSize = 476;
using PatientBytes = std::array<uint8_t, kPatientRecordSize>;

struct FieldSpan
{
    std::size_t offset;
    std::size_t width;
};

inline constexpr FieldSpan kNameField{0, 32};
inline constexpr FieldSpan kHeightField{36, 16};
inline constexpr FieldSpan kWeightField{52, 16};
inline constexpr FieldSpan kPhoneField{68, 24};
inline constexpr FieldSpan kAddressField{92, 256};
inline constexpr FieldSpan kNoteField{348, 128};
inline constexpr std::size_t kSexAt = 32;
inline constexpr std::size_t kBirthYearAt = 33;
inline constexpr std::size_t kBirthMonthAt = 34;
inline constexpr std::size_t kBirthDayAt = 35;
inline constexpr uint8_t kErased = 0xFF;
inline constexpr int kLastBirthYear = 1900 + 254;  // 255 in the year byte means no birthday

// The patient as the forms and dialogs show it.
struct Patient
{
    QString name;
    bool female = false;
    std::optional<QDate> birthday;
    QString height;
    QString weight;
    QString phone;
    QString address;
    QString note;
};

std::span<const uint8_t> fieldOf(const PatientBytes& record, FieldSpan field);
std::span<uint8_t> fieldOf(PatientBytes& record, FieldSpan field);

// The bytes of a field up to its terminator or its end; none when it starts erased.
std::string_view fieldText(std::span<const uint8_t> field);
QString readUtf8Field(std::span<const uint8_t> field);
QString readLegacyField(std::span<const uint8_t> field);

// At most maxBytes of the UTF-8 text, never ending inside a character.
std::string cutUtf8(std::string_view utf8, std::size_t maxBytes);
// The text, cut to the field less its terminator, and zeros up to the field's end.
void writeUtf8Field(const QString& text, std::span<uint8_t> field);
void writeLegacyField(const QString& text, std::span<uint8_t> field);

// The birthday of the record: none when the year byte is erased or the date is no real date.
std::optional<QDate> readBirthday(const PatientBytes& record);
Patient readPatient(const PatientBytes& record);
// Stores every field; a birthday outside 1900 .. 2154 is stored as none (0xFF in all three bytes).
void writePatient(const Patient& patient, PatientBytes& record);

// Two BCD digits as a number.
constexpr int fromBcd(uint8_t value)
{
    return (value >> 4) * 10 + (value & 0x0F);
}

// A device sector whose first byte is erased holds no patient; open data with an empty name holds none.
bool deviceHoldsPatient(const PatientBytes& record);

}  // namespace tidewire::patient
