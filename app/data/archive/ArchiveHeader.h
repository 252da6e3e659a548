#pragma once
// The 44-byte header of a user file: eleven unsigned 32-bit fields.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <QDateTime>

#include "PackedDate.h"
#include "app/data/archive/ArchiveLayout.h"

namespace Archive {

struct _ArchiveHeader
{
    uint32_t magic = kArchiveMagic;
    uint32_t version = kArchiveVersion;
    uint32_t created = 0;  // DOS date << 16 | DOS time, local time of the writer
    uint32_t headerSize = kHeaderSize;
    uint32_t deviceBlock = 0;
    uint32_t dayList = 0;
    uint32_t patientBlock = 0;
    uint32_t runningDayBlock = 0;
    uint32_t lastDay = 0;  // year << 16 | month << 8 | day; 0 when none
    uint32_t stamp = 0;    // archive writers store `created` here
    uint32_t directory = 0;

    bool operator==(const _ArchiveHeader&) const = default;
};

// The header as stored; nothing when fewer than 44 bytes are given.
std::optional<_ArchiveHeader> ReadHeader(std::span<const uint8_t> bytes);
std::array<uint8_t, kHeaderSize> HeaderBytes(const _ArchiveHeader& header);

// Whether the header opens an archive this program reads: the magic, a 44-byte header and a version of the
// archive layout (this one or an older one).
bool IsArchiveHeader(const _ArchiveHeader& header);

// What a header says of its file. One bit of the magic, the header size or the version (to one above this version)
// flipped is damage of an archive, as long as the rest of the file bears it out; a header with more than one of
// them off names no archive.
enum class HeaderDamage
{
    None,
    MagicOrSize,  // the magic or the header size one bit off what an archive's header holds
    Version,      // a version above this one, one bit off it
    NotAnArchive,
};
HeaderDamage DamageOf(const _ArchiveHeader& header);

// The lastDay field (year << 16 | month << 8 | day) for a packed date; 0 for 0.
uint32_t LastDayField(PackedDate date);
// The lastDay field as a packed date; 0 for 0, nothing for a year the packed date cannot hold.
std::optional<PackedDate> PackedLastDay(uint32_t lastDayField);

// A new archive's header: this version, created = stamp = the DOS stamp of `now`, every block absent.
_ArchiveHeader NewArchiveHeader(const QDateTime& now);
// DOS date (years from 1980, month, day) << 16 | DOS time (hours, minutes, seconds / 2).
uint32_t DosStamp(const QDateTime& local);

}  // namespace Archive
