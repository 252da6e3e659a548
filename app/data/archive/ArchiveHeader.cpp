/*
 * Converts the archive header between its 44-byte little-endian form and `_ArchiveHeader`, judges
 * whether a header names an archive or a damaged one, and converts the dates the header stores.
 * ReadHeader and HeaderBytes walk the same table of member pointers in file order, so reading and
 * writing share one layout and a field is placed only by its table position. DamageOf accepts at
 * most one of magic, header size and version being off, and only by a single flipped bit.
 * LastDayField and PackedLastDay convert between the packed date and the year << 16 field, and
 * DosStamp builds the creation stamp that NewArchiveHeader stores in both created and stamp.
 */
#include "app/data/archive/ArchiveHeader.h"

#include "platform/bytes/ByteFields.h"

#include <bit>

namespace Archive {

namespace {

// The header's fields in file order.
constexpr uint32_t _ArchiveHeader::*kHeaderFields[] = {
    &_ArchiveHeader::magic,       &_ArchiveHeader::version,      &_ArchiveHeader::created,
    &_ArchiveHeader::headerSize,  &_ArchiveHeader::deviceBlock,  &_ArchiveHeader::dayList,
    &_ArchiveHeader::patientBlock, &_ArchiveHeader::runningDayBlock, &_ArchiveHeader::lastDay,
    &_ArchiveHeader::stamp,       &_ArchiveHeader::directory,
};
// Eleven 4-byte fields make up the header, so a table that disagrees with kHeaderSize stops
// compilation.
static_assert(std::size(kHeaderFields) * 4 == kHeaderSize);

bool OneBitApart(uint32_t a, uint32_t b)
{
    // True only when the values differ in exactly one bit; equal values give 0 and so false.
    return std::has_single_bit(a ^ b);
}

}  // namespace

std::optional<_ArchiveHeader> ReadHeader(std::span<const uint8_t> bytes)
{
    const platform::ByteReader reader(bytes);
    if (!reader.contains(0, kHeaderSize))
        return std::nullopt;
    _ArchiveHeader header;
    size_t offset = 0;
    for (const auto field : kHeaderFields) {
        // Every read lies inside the 44 bytes checked above.
        header.*field = *reader.le32(offset);
        offset += 4;
    }
    return header;
}

std::array<uint8_t, kHeaderSize> HeaderBytes(const _ArchiveHeader& header)
{
    std::array<uint8_t, kHeaderSize> bytes{};
    platform::ByteWriter writer(bytes);
    size_t offset = 0;
    for (const auto field : kHeaderFields) {
        writer.le32(offset, header.*field);
        offset += 4;
    }
    return bytes;
}

bool IsArchiveHeader(const _ArchiveHeader& header)
{
    return header.magic == kArchiveMagic && header.headerSize == kHeaderSize && header.version <= kArchiveVersion;
}

HeaderDamage DamageOf(const _ArchiveHeader& header)
{
    const bool magicOff = header.magic != kArchiveMagic;
    const bool sizeOff = header.headerSize != kHeaderSize;
    const bool versionOff = header.version > kArchiveVersion;
    // With one bit of the magic off and the size and version right the result is MagicOrSize; the
    // magic and version both off, or the magic two bits off, gives NotAnArchive. A version at or
    // below this one is never off.
    if (int{magicOff} + int{sizeOff} + int{versionOff} > 1 || (magicOff && !OneBitApart(header.magic, kArchiveMagic)) ||
        (sizeOff && !OneBitApart(header.headerSize, kHeaderSize)) ||
        (versionOff && !OneBitApart(header.version, kArchiveVersion)))
        return HeaderDamage::NotAnArchive;
    if (magicOff || sizeOff)
        return HeaderDamage::MagicOrSize;
    return versionOff ? HeaderDamage::Version : HeaderDamage::None;
}

uint32_t LastDayField(PackedDate date)
{
    if (date == 0)
        return 0;
    // Packed date: years from 2000 in bits 9 and up, month in bits 5 to 8, day in bits 0 to 4.
    const uint32_t year = (date >> 9) + 2000u;
    return year << 16 | uint32_t{(date >> 5) & 0x0Fu} << 8 | (date & 0x1Fu);
}

std::optional<PackedDate> PackedLastDay(uint32_t lastDayField)
{
    if (lastDayField == 0)
        return PackedDate{0};
    const uint32_t year = lastDayField >> 16;
    // The packed year holds 7 bits, so only 2000 to 2127 fit; month and day are masked to 4 and 5
    // bits without a range check.
    if (year < 2000 || year > 2127)
        return std::nullopt;
    return static_cast<PackedDate>((year - 2000) << 9 | ((lastDayField >> 8) & 0x0F) << 5 | (lastDayField & 0x1F));
}

uint32_t DosStamp(const QDateTime& local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    // Years before 1980 are stored as 0 and the 7-bit year field drops anything past 127; seconds
    // are halved, so odd seconds round down.
    const int years = date.year() < 1980 ? 0 : date.year() - 1980;
    const uint32_t dosDate = static_cast<uint32_t>((years & 0x7F) << 9 | date.month() << 5 | date.day());
    const uint32_t dosTime = static_cast<uint32_t>(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
    return dosDate << 16 | dosTime;
}

_ArchiveHeader NewArchiveHeader(const QDateTime& now)
{
    _ArchiveHeader header;
    header.created = DosStamp(now);
    header.stamp = header.created;
    return header;
}

}  // namespace Archive
