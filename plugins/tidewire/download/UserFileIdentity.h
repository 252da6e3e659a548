#pragma once
// Whose data a user file holds: the patient and device blocks of an archive or card file, read without
// loading its days, and the comparisons a download makes between a file and the device it talks to.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tidewire {

inline constexpr std::size_t kRecordBlockBytes = 512;
inline constexpr std::size_t kPatientRecordBytes = 476;
using RecordSector = std::array<uint8_t, kRecordBlockBytes>;

struct UserFileBlocks
{
    std::optional<RecordSector> patient;  // the patient block, when the file has one
    std::optional<RecordSector> device;   // the device block, likewise
};

// The blocks of a file that starts with a user-file header (archive or card layout), where its header says; an
// archive whose header names either where the file holds something else, or whose magic or header size is
// damaged, gives those its open finds instead. None when the file cannot be read or is no user file.
std::optional<UserFileBlocks> ReadUserFileBlocks(const QString& path);

// The identity fields of two patient records are equal: the name and the three birth-date bytes.
bool SameIdentity(std::span<const uint8_t> a, std::span<const uint8_t> b);
// Every field of two patient records is equal: name, sex, birth date, height, weight, phone, address and note.
bool SamePatientRecord(std::span<const uint8_t> a, std::span<const uint8_t> b);

// The file holds a patient and a device block, its device's serial number is `serial` and its patient has
// the identity of `patient`. A file that cannot be read is not the same.
bool IsSameArchive(const QString& path, std::string_view serial, std::span<const uint8_t> patient);
// The first "*.USR" file of the folder (by name; the suffix in any case) that IsSameArchive accepts;
// empty when none does.
QString FindMatchingArchive(const QString& folder, std::string_view serial, std::span<const uint8_t> patient);

}  // namespace tidewire
