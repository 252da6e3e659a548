/*
 * Reads who a user file belongs to and compares patient records. ReadUserFileBlocks reads the
 * header directly and follows its pointers to the tagged patient and device blocks. When the
 * header looks damaged, or a block is not where the header says, it uses the archive reader's open
 * instead. IsSameArchive combines these blocks with DeviceSerial and SameIdentity.
 * FindMatchingArchive applies that check to each ".USR" file in a folder, in name order, and
 * returns the first match.
 */
#include "download/UserFileIdentity.h"

#include "download/DownloadNames.h"

#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/TaggedBlockRead.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tidewire {

namespace {

struct TextField
{
    std::size_t offset;
    std::size_t width;
};

constexpr TextField kName{0, 32};
// These are (offset, width) pairs for the six text fields compared by SamePatientRecord. The 4
// bytes from 32 to 35 between the first two fields hold the sex byte and the three birth-date
// bytes.
constexpr std::array<TextField, 6> kRecordTexts{{{0, 32}, {36, 16}, {52, 16}, {68, 24}, {92, 256}, {348, 128}}};
constexpr std::size_t kSexAt = 32;
constexpr std::size_t kBirthAt = 33;

// The field's bytes up to its terminator or its end.
std::string_view FieldText(std::span<const uint8_t> record, TextField field)
{
    // A record too short for the field gives an empty text. The view points into `record` and is
    // valid only while that record lives.
    if (record.size() < field.offset + field.width)
        return {};
    const auto bytes = record.subspan(field.offset, field.width);
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(end - bytes.begin())};
}

bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::size_t offset, std::size_t count)
{
    // False when either record is too short for the span, so a short record never matches.
    return a.size() >= offset + count && b.size() >= offset + count &&
           std::equal(a.begin() + static_cast<std::ptrdiff_t>(offset),
                      a.begin() + static_cast<std::ptrdiff_t>(offset + count),
                      b.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The block's 512 bytes when the byte at `offset` carries its tag.
std::optional<RecordSector> ReadBlock(QFile& file, uint32_t offset, uint8_t tag)
{
    RecordSector block;
    if (!Archive::ReadTaggedBlock(file, offset, tag, 0, block))
        return std::nullopt;
    return block;
}

// The patient and device blocks of an archive as its open finds them, also where the header's pointers fail or
// its header is damaged; none where the open takes the file for no archive.
std::optional<UserFileBlocks> FoundArchiveBlocks(const QString& path)
{
    Archive::ArchiveOpenOptions storedDays;
    // Asks the open for the stored days only; the day model is then discarded, and only the
    // contents' blocks are used.
    storedDays.storedDaysOnly = true;
    Archive::ArchiveDayModel days;
    const Archive::ArchiveOpenResult read = Archive::ReadArchiveFile(path, storedDays, days, nullptr);
    if (!read.ok())
        return std::nullopt;
    UserFileBlocks blocks;
    if (read.contents.hasPatient)
        blocks.patient = read.contents.patientBlock;
    if (read.contents.hasDevice)
        blocks.device = read.contents.deviceBlock;
    return blocks;
}

}  // namespace

std::optional<UserFileBlocks> ReadUserFileBlocks(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(Archive::kHeaderSize);
    const auto header = Archive::ReadHeader(
        std::span(reinterpret_cast<const uint8_t*>(head.constData()), static_cast<std::size_t>(head.size())));
    // A file too short or unreadable as a header is treated as no user file; the open is not
    // tried.
    if (!header)
        return std::nullopt;
    // A header the archive's open reads as damaged is the open's to judge.
    if (header->magic != Archive::kArchiveMagic || header->headerSize != Archive::kHeaderSize)
        return FoundArchiveBlocks(path);
    UserFileBlocks blocks;
    blocks.patient = ReadBlock(file, header->patientBlock, Archive::kPatientTag);
    blocks.device = ReadBlock(file, header->deviceBlock, Archive::kDeviceTag);
    // If the open rejects the file, the blocks read through the header's pointers are returned as
    // they are, with any block that failed left empty.
    if (!blocks.patient || !blocks.device) {
        if (std::optional<UserFileBlocks> found = FoundArchiveBlocks(path))
            return found;
    }
    return blocks;
}

bool SameIdentity(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    // Height, weight, phone, address and note are ignored here, so an edited record still matches
    // the same person.
    return FieldText(a, kName) == FieldText(b, kName) && SameBytes(a, b, kBirthAt, 3);
}

bool SamePatientRecord(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    return SameBytes(a, b, kSexAt, 4) && std::all_of(kRecordTexts.begin(), kRecordTexts.end(), [&](TextField field) {
               return FieldText(a, field) == FieldText(b, field);
           });
}

bool IsSameArchive(const QString& path, std::string_view serial, std::span<const uint8_t> patient)
{
    const auto blocks = ReadUserFileBlocks(path);
    // The serial must match byte for byte; no display formatting is applied.
    return blocks && blocks->patient && blocks->device && DeviceSerial(*blocks->device) == serial &&
           SameIdentity(*blocks->patient, patient);
}

QString FindMatchingArchive(const QString& folder, std::string_view serial, std::span<const uint8_t> patient)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // Only files the process can read are listed. Unreadable ones are skipped without error.
    const QStringList names = dir.entryList({QStringLiteral("*.USR")}, QDir::Files | QDir::Readable,
                                            QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (IsSameArchive(path, serial, patient))
            return path;
    }
    return {};
}

}  // namespace tidewire
