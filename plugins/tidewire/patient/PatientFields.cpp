/*
 * Converts between the fixed-width patient record and Patient. readPatient and writePatient take
 * every field through fieldOf, which cuts the record into a span at the field's offset and width,
 * and through the UTF-8 or legacy readers and writers. Reading goes through fieldText, which stops
 * at the first zero or at the field's end. Writing clears the field to zeros before copying, so no
 * bytes of an older, longer text survive.
 */
#include "PatientFields.h"

#include "platform/text/TextConversion.h"

#include <algorithm>

namespace tidewire::patient {

namespace {

// The full-width parentheses that the phone check allows, as the code page can hold them.
QString asciiParentheses(QString text)
{
    text.replace(QChar(0xFF08), QLatin1Char('('));
    text.replace(QChar(0xFF09), QLatin1Char(')'));
    return text;
}

void storeCut(std::string_view bytes, std::span<uint8_t> field)
{
    // Zeros first, so a shorter text leaves nothing of the old one; callers pass at most
    // field.size() - 1 bytes, so the last byte stays 0.
    std::fill(field.begin(), field.end(), 0);
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

}  // namespace

std::span<const uint8_t> fieldOf(const PatientBytes& record, FieldSpan field)
{
    return std::span<const uint8_t>(record).subspan(field.offset, field.width);
}

std::span<uint8_t> fieldOf(PatientBytes& record, FieldSpan field)
{
    return std::span<uint8_t>(record).subspan(field.offset, field.width);
}

std::string_view fieldText(std::span<const uint8_t> field)
{
    // A field whose first byte is 0xFF reads as empty whatever its later bytes hold.
    if (field.empty() || field.front() == kErased)
        return {};
    const auto end = std::find(field.begin(), field.end(), 0);
    return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

QString readUtf8Field(std::span<const uint8_t> field)
{
    return platform::fromUtf8(fieldText(field));
}

QString readLegacyField(std::span<const uint8_t> field)
{
    return platform::fromLegacy(fieldText(field));
}

std::string cutUtf8(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    std::size_t end = maxBytes;
    // Backs off over continuation bytes (10xxxxxx) at the cut point: "aé" (61 C3 A9) cut to 2
    // bytes finds A9 at index 2, steps back to index 1 where C3 starts a character, and keeps only
    // "a".
    while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

void writeUtf8Field(const QString& text, std::span<uint8_t> field)
{
    // field.size() - 1 leaves room for the terminator: 31 bytes for the 32-byte name.
    storeCut(cutUtf8(platform::toUtf8(text), field.size() - 1), field);
}

void writeLegacyField(const QString& text, std::span<uint8_t> field)
{
    const std::string bytes = platform::toLegacy(asciiParentheses(text));
    storeCut(std::string_view(bytes).substr(0, field.size() - 1), field);
}

std::optional<QDate> readBirthday(const PatientBytes& record)
{
    const uint8_t year = record[kBirthYearAt];
    const uint8_t month = record[kBirthMonthAt];
    // Only the year and month bytes are checked here; a bad day (month 2, day 30) is caught by
    // QDate's validity check. Year byte 90, month 5, day 17 gives 1990-05-17.
    if (year == kErased || month < 1 || month > 12)
        return std::nullopt;
    const QDate date(1900 + year, month, record[kBirthDayAt]);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

Patient readPatient(const PatientBytes& record)
{
    Patient patient;
    patient.name = readUtf8Field(fieldOf(record, kNameField));
    // Any byte other than 'M', an erased 0xFF included, reads as female.
    patient.female = record[kSexAt] != 'M';
    patient.birthday = readBirthday(record);
    patient.height = readLegacyField(fieldOf(record, kHeightField));
    patient.weight = readLegacyField(fieldOf(record, kWeightField));
    patient.phone = readLegacyField(fieldOf(record, kPhoneField));
    patient.address = readUtf8Field(fieldOf(record, kAddressField));
    patient.note = readUtf8Field(fieldOf(record, kNoteField));
    return patient;
}

void writePatient(const Patient& patient, PatientBytes& record)
{
    writeUtf8Field(patient.name, fieldOf(record, kNameField));
    record[kSexAt] = patient.female ? 'F' : 'M';
    const std::optional<QDate>& birthday = patient.birthday;
    // Year 2154 is stored as 254, the highest value short of 0xFF, which means no birthday.
    if (birthday && birthday->isValid() && birthday->year() >= 1900 && birthday->year() <= kLastBirthYear) {
        record[kBirthYearAt] = static_cast<uint8_t>(birthday->year() - 1900);
        record[kBirthMonthAt] = static_cast<uint8_t>(birthday->month());
        record[kBirthDayAt] = static_cast<uint8_t>(birthday->day());
    } else {
        record[kBirthYearAt] = record[kBirthMonthAt] = record[kBirthDayAt] = kErased;
    }
    writeLegacyField(patient.height, fieldOf(record, kHeightField));
    writeLegacyField(patient.weight, fieldOf(record, kWeightField));
    writeLegacyField(patient.phone, fieldOf(record, kPhoneField));
    writeUtf8Field(patient.address, fieldOf(record, kAddressField));
    writeUtf8Field(patient.note, fieldOf(record, kNoteField));
}

bool deviceHoldsPatient(const PatientBytes& record)
{
    // Only the name field's first byte decides.
    return record[0] != kErased;
}

}  // namespace tidewire::patient
