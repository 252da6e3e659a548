/*
 * Finds candidate user files by name in a folder and its direct subfolders, then identifies single
 * files by reading their fixed-size header and two tagged blocks. ScanFolder only lists names.
 * IsArchiveFile and ReadArchiveInfo each open the file themselves and check the header magic, but
 * the path given as the open file is accepted without that check. BoundedUtf8 turns raw record
 * fields into the index's shorter strings.
 */
#include "plugins/tidewire/openarchive/ArchiveSearch.h"

#include "plugins/tidewire/archiveindex/ModelLabels.h"

#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveLayout.h"
#include "app/data/archive/TaggedBlockRead.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstring>
#include <string_view>

namespace openarchive {

namespace {

constexpr size_t kNameBytes = 32;         // the name field of the patient record
constexpr size_t kSexOffset = 32;
constexpr size_t kAddressOffset = 92;
constexpr size_t kAddressBytes = 256;     // the address field of the patient record
constexpr size_t kIndexTextBytes = 47;    // room for a name or an address in the index
// The serial number starts 8 bytes into the device block; 24 bytes are read, and at most the first
// 20 before a NUL are kept.
constexpr size_t kSerialSkip = 8;
constexpr size_t kSerialBytes = 24;
constexpr size_t kIndexSerialBytes = 20;

bool HasExtension(const QString& name, const QString& extension)
{
    // Only the text after the last dot is compared. "scan.usr" gives "usr", which is upper-cased
    // to "USR"; a name without a dot is compared whole, and "a." gives an empty extension.
    // `extension` itself is not upper-cased, so only an upper-case extension can match.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString own = dot < 0 ? name : name.mid(dot + 1);
    return own.toUpper() == extension;
}

void AddMatchingFiles(const QDir& dir, const QString& folder, const QString& extension,
                      std::vector<_ArchiveInfo>& entries)
{
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!HasExtension(name, extension))
            continue;
        _ArchiveInfo entry;
        entry.fileName = name;
        entry.filePath = folder;
        entries.push_back(std::move(entry));
    }
}

// The text of a field up to its first NUL, at most `room` bytes, cut to `limit` bytes on a UTF-8 boundary.
std::string BoundedUtf8(const uint8_t* field, size_t room, size_t limit)
{
    const auto* text = reinterpret_cast<const char*>(field);
    size_t length = strnlen(text, room);
    if (length > limit) {
        length = limit;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character.
        // With limit 47 and a three-byte character at bytes 45 to 47, text[47] and text[46] are
        // continuation bytes, so the length ends at 45.
        while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    return std::string(text, length);
}

}  // namespace

CArchiveSearch::CArchiveSearch(QString openFilePath, CDeviceTypeList deviceTypes)
    : m_openFilePath(std::move(openFilePath)), m_deviceTypes(std::move(deviceTypes))
{
}

void CArchiveSearch::ScanFolder(const QString& folder, const QString& extension, std::vector<_ArchiveInfo>& entries)
{
    const QDir dir(folder);
    AddMatchingFiles(dir, folder, extension, entries);
    // This goes only one level deep: each subfolder's files get the filePath folder + name + "/",
    // and deeper subfolders are not visited.
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : subfolders)
        AddMatchingFiles(QDir(dir.filePath(name)), folder + name + QLatin1Char('/'), extension, entries);
}

bool CArchiveSearch::IsArchiveFile(const QString& path) const
{
    // The open file counts as an archive without being opened or having its magic checked.
    if (!m_openFilePath.isEmpty() && path == m_openFilePath)
        return true;
    QFile file(path);
    std::array<uint8_t, Archive::kHeaderSize> bytes{};
    if (!file.open(QIODevice::ReadOnly)
        || file.read(reinterpret_cast<char*>(bytes.data()), bytes.size()) != static_cast<qint64>(bytes.size()))
        return false;
    const auto header = Archive::ReadHeader(bytes);
    return header && header->magic == Archive::kArchiveMagic;
}

ArchiveRead CArchiveSearch::ReadArchiveInfo(_ArchiveInfo& info, const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ArchiveRead::Unreadable;
    std::array<uint8_t, Archive::kHeaderSize> headerBytes{};
    const qint64 got = file.read(reinterpret_cast<char*>(headerBytes.data()), headerBytes.size());
    if (got < 0)
        return ArchiveRead::Unreadable;
    // Only the bytes actually read go to ReadHeader. The open file is let through with any magic,
    // but it still needs a header that parses.
    const auto header = Archive::ReadHeader(std::span(headerBytes.data(), static_cast<size_t>(got)));
    const bool isOpenFile = !m_openFilePath.isEmpty() && path == m_openFilePath;
    if (!header || (header->magic != Archive::kArchiveMagic && !isOpenFile))
        return ArchiveRead::NotArchive;

    // Both buffers start zeroed, so any part that ReadTaggedBlock does not fill reads as empty
    // text and a zero sex byte.
    std::array<uint8_t, Archive::kPatientRecordSize> patient{};
    std::array<uint8_t, kSerialBytes> serial{};
    Archive::ReadTaggedBlock(file, header->patientBlock, Archive::kPatientTag, 0, patient);
    Archive::ReadTaggedBlock(file, header->deviceBlock, Archive::kDeviceTag, kSerialSkip, serial);

    // The name field is 32 bytes, below the 47-byte limit, so names are never cut; the 256-byte
    // address is cut to 47.
    info.patientName = BoundedUtf8(patient.data(), kNameBytes, kIndexTextBytes);
    info.gender = static_cast<char>(patient[kSexOffset]);
    info.address = BoundedUtf8(patient.data() + kAddressOffset, kAddressBytes, kIndexTextBytes);
    const auto* serialText = reinterpret_cast<const char*>(serial.data());
    info.deviceSN = std::string(serialText, strnlen(serialText, kIndexSerialBytes));
    info.deviceType = DeviceTypeLabel(header->version, info.deviceSN, m_deviceTypes);
    return ArchiveRead::Read;
}

}  // namespace openarchive
