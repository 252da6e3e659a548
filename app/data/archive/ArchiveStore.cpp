/*
 * Gives the archive writers range-checked access to archive bytes held in a memory vector or in an
 * open file, and records any failure. The base class checks every range and keeps the failed flag.
 * Each subclass only moves bytes in DoRead and DoWrite, which run only after those checks pass.
 * After any failure, ReadAt, WriteAt and Append all refuse, so a writer can run a whole sequence
 * of writes and test Failed() once at the end.
 */
#include "app/data/archive/ArchiveStore.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/bytes/ByteFields.h"

namespace Archive {

bool ArchiveStore::ReadAt(uint64_t offset, std::span<uint8_t> out)
{
    if (m_failed)
        return false;
    // A range running past the end is refused before DoRead, so subclasses never see one. The
    // check subtracts instead of adding, so a huge offset plus a size cannot wrap around.
    if (offset > Size() || out.size() > Size() - offset || !DoRead(offset, out)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ArchiveStore::WriteAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (m_failed)
        return false;
    // A write may start exactly at Size(), which appends, and may run past the end. Only a gap
    // before the written bytes is refused.
    if (offset > Size() || !DoWrite(offset, bytes)) {
        m_failed = true;
        return false;
    }
    return true;
}

std::optional<uint32_t> ArchiveStore::Append(std::span<const uint8_t> bytes)
{
    const uint64_t offset = Size();
    // Offsets are stored as 32-bit fields, so a block must end within that range. For example, a
    // store of 4 294 967 000 bytes cannot take a 400-byte block. The store is then marked failed
    // even though nothing was written.
    if (offset + bytes.size() > std::numeric_limits<uint32_t>::max()) {
        m_failed = true;
        return std::nullopt;
    }
    if (!WriteAt(offset, bytes))
        return std::nullopt;
    return static_cast<uint32_t>(offset);
}

std::optional<uint8_t> ArchiveStore::ByteAt(uint64_t offset)
{
    // A read at or past the end returns nothing without failing the store, so probing a stale
    // offset for a tag does no harm.
    if (offset >= Size())
        return std::nullopt;
    uint8_t byte = 0;
    if (!ReadAt(offset, std::span<uint8_t>(&byte, 1)))
        return std::nullopt;
    return byte;
}

std::optional<uint32_t> ArchiveStore::Le32At(uint64_t offset)
{
    std::array<uint8_t, 4> bytes{};
    if (offset > Size() || Size() - offset < bytes.size() || !ReadAt(offset, bytes))
        return std::nullopt;
    return platform::ByteReader(bytes).le32(0);
}

bool MemoryArchiveStore::DoRead(uint64_t offset, std::span<uint8_t> out)
{
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

bool MemoryArchiveStore::DoWrite(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (offset + bytes.size() > m_bytes.size())
        m_bytes.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

FileArchiveStore::FileArchiveStore(const QString& path) : m_file(path)
{
    // ExistingOnly keeps a missing path from being created. A store that cannot open is failed
    // from the start, and its Size() reports 0.
    if (!m_file.exists() || !m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        MarkFailed();
}

uint64_t FileArchiveStore::Size() const
{
    return m_file.isOpen() ? static_cast<uint64_t>(m_file.size()) : 0;
}

bool FileArchiveStore::Finish()
{
    const bool flushed = m_file.isOpen() && m_file.flush();
    m_file.close();
    return flushed && !Failed();
}

bool FileArchiveStore::DoRead(uint64_t offset, std::span<uint8_t> out)
{
    if (!m_file.seek(static_cast<qint64>(offset)))
        return false;
    return m_file.read(reinterpret_cast<char*>(out.data()), static_cast<qint64>(out.size())) ==
           static_cast<qint64>(out.size());
}

bool FileArchiveStore::DoWrite(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (!m_file.isOpen() || !m_file.seek(static_cast<qint64>(offset)))
        return false;
    return m_file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

}  // namespace Archive
