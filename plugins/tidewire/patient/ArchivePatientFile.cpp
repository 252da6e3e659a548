/*
 * Replaces an archive file's patient record. The whole file is read into memory and its header is
 * checked. The patient block is rewritten in a memory store and the updated header is written back
 * at offset 0. The resulting bytes go to saveReplacing, which puts them on disk in place of the
 * file.
 */
#include "ArchivePatientFile.h"

#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"
#include "platform/files/FileReplace.h"

#include <QFile>

namespace tidewire::patient {

bool WriteArchivePatient(const QString& path, const PatientBytes& record, QString& message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = file.errorString();
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.constData());
    std::optional<Archive::_ArchiveHeader> header =
        Archive::ReadHeader(std::span<const uint8_t>(bytes, static_cast<std::size_t>(content.size())));
    if (!header || !Archive::IsArchiveHeader(*header)) {
        message = QStringLiteral("not an archive file");
        return false;
    }
    Archive::MemoryArchiveStore store;
    // The store starts as an exact copy of the file, so every byte outside the patient block and
    // the header keeps its value.
    store.WriteAt(0, std::span<const uint8_t>(bytes, static_cast<std::size_t>(content.size())));

    // The block keeps whatever follows the record in its 512 bytes.
    Archive::RecordBlock block;
    // Starting from erased bytes means a file with no usable patient block gets a block that is
    // erased after the record.
    block.fill(kErased);
    // An existing block is reused only when its first byte carries the patient tag; the block's
    // contents are read from one byte after that tag.
    if (header->patientBlock != 0 && store.ByteAt(header->patientBlock) == Archive::kPatientTag)
        store.ReadAt(header->patientBlock + 1, block);
    std::copy(record.begin(), record.end(), block.begin());
    // The header takes whatever offset WriteRecordBlock reports, so the header can only be written
    // after the block.
    header->patientBlock = Archive::WriteRecordBlock(store, header->patientBlock, Archive::kPatientTag, block);
    store.WriteAt(0, Archive::HeaderBytes(*header));
    // Store failure is checked once, after both writes, and is reported as an oversize archive.
    if (store.Failed()) {
        message = QStringLiteral("the archive is larger than an archive can be");
        return false;
    }
    // The outcome's message is passed on whether the save succeeded or not.
    const platform::ReplaceOutcome saved = platform::saveReplacing(path, store.Bytes(), true);
    message = saved.message;
    return saved.ok;
}

}  // namespace tidewire::patient
