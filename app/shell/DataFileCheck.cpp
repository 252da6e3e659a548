#include "app/shell/DataFileCheck.h"

#include "NotSupported.h"
#include "app/data/archive/ArchiveHeader.h"
#include "platform/bytes/ByteFields.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

constexpr size_t kDataFileHeaderSize = 44;
constexpr uint32_t kDataFileMagic = 0x83470153;
constexpr uint32_t kFirstCardVersion = 0x15000001;
constexpr size_t kHeaderMagicAt = 0;
constexpr size_t kHeaderVersionAt = 4;
constexpr size_t kHeaderSizeAt = 12;
constexpr qsizetype kMaxSystemErrorText = 1024;

DataFileCheck Ready(DataFileKind kind)
{
    return {DataFileStatus::Ready, kind, {}};
}

// A file that cannot be read, the file named: one that is not there (its drive or folder gone, too) as the
// file-not-found message of the card source says it, any other with the system's reason.
DataFileCheck NotReadable(const QString& path, const QFile& file)
{
    const QString why = !QFileInfo::exists(path)
                            ? QString::fromStdString(quillon::FileNotFound(path.toStdString()).what())
                            : file.errorString().left(kMaxSystemErrorText) + QStringLiteral(": ") + path;
    return {DataFileStatus::NotReadable, DataFileKind::Card, why};
}

}  // namespace

DataFileCheck KindOfHeader(std::span<const uint8_t> header)
{
    const platform::ByteReader fields(header);
    const auto version = fields.le32(kHeaderVersionAt);
    if (!version)
        return {};
    // An archive's header with one bit of its magic, size or version flipped is still the archive's: its open
    // reads it as damaged where the file bears that out.
    const auto archive = Archive::ReadHeader(header);
    if (archive && Archive::DamageOf(*archive) != Archive::HeaderDamage::NotAnArchive)
        return Ready(DataFileKind::Archive);
    if (*version >= kFirstCardVersion)
        return Ready(DataFileKind::Card);
    if (fields.le32(kHeaderMagicAt) == kDataFileMagic && fields.le32(kHeaderSizeAt) == kDataFileHeaderSize)
        return Ready(DataFileKind::Archive);
    return {};
}

DataFileCheck CheckDataFile(const QString& path)
{
    const QFileInfo status(path);
    QFile file(path);
    if (!status.exists() && !file.open(QIODevice::ReadOnly))
        return NotReadable(path, file);
    if (!status.isFile() || status.size() < kMinDataFileSize)
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return NotReadable(path, file);
    std::array<uint8_t, kDataFileHeaderSize> header{};
    if (file.read(reinterpret_cast<char*>(header.data()), header.size()) != static_cast<qint64>(header.size()))
        return {};
    return KindOfHeader(header);
}
