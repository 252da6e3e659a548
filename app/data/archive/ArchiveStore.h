#pragma once
// The bytes of an archive being written: a new file built in memory (and written whole once complete) or an
// existing file opened for update in place. Blocks are appended at the end or rewritten at their offset.
// A failed read or write is kept: every later write is refused and the store reports the failure.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QFile>
#include <QString>

namespace Archive {

class ArchiveStore
{
public:
    virtual ~ArchiveStore() = default;

    virtual uint64_t Size() const = 0;
    // False (and the store failed) unless every byte was read.
    bool ReadAt(uint64_t offset, std::span<uint8_t> out);
    // False (and the store failed) unless every byte was written; the file grows when writing at its end.
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Writes the bytes at the end; their offset, or nothing when they could not be written or would end
    // beyond what 32-bit offsets reach.
    std::optional<uint32_t> Append(std::span<const uint8_t> bytes);
    // The byte at the offset; nothing at or beyond the end (or after a failed read).
    std::optional<uint8_t> ByteAt(uint64_t offset);
    std::optional<uint32_t> Le32At(uint64_t offset);

    bool Failed() const { return m_failed; }

protected:
    void MarkFailed() { m_failed = true; }
    virtual bool DoRead(uint64_t offset, std::span<uint8_t> out) = 0;
    virtual bool DoWrite(uint64_t offset, std::span<const uint8_t> bytes) = 0;

private:
    bool m_failed = false;
};

class MemoryArchiveStore : public ArchiveStore
{
public:
    uint64_t Size() const override { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

protected:
    bool DoRead(uint64_t offset, std::span<uint8_t> out) override;
    bool DoWrite(uint64_t offset, std::span<const uint8_t> bytes) override;

private:
    std::vector<uint8_t> m_bytes;
};

// An existing file opened for reading and writing.
class FileArchiveStore : public ArchiveStore
{
public:
    explicit FileArchiveStore(const QString& path);
    bool IsOpen() const { return m_file.isOpen(); }
    uint64_t Size() const override;
    // Hands the written bytes to the system; false when that or any earlier step failed.
    bool Finish();

protected:
    bool DoRead(uint64_t offset, std::span<uint8_t> out) override;
    bool DoWrite(uint64_t offset, std::span<const uint8_t> bytes) override;

private:
    QFile m_file;
};

}  // namespace Archive
