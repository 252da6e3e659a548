#pragma once
// Bounds-checked field access over byte spans, little- and big-endian.
// Records in files and frames are read and written field by field through these: never by casting a struct
// over the bytes. A field that is not wholly inside the span reads as empty and is never written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class ByteReader
{
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    ByteReader(const uint8_t* data, size_t size) : m_bytes(data, size) {}

    size_t size() const { return m_bytes.size(); }
    const uint8_t* data() const { return m_bytes.data(); }
    bool contains(size_t offset, size_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    // The readers used in loops over whole files are defined here, so that they compile into their callers.
    std::optional<uint8_t> u8(size_t offset) const
    {
        if (offset >= m_bytes.size())
            return std::nullopt;
        return m_bytes[offset];
    }
    std::optional<uint16_t> le16(size_t offset) const
    {
        if (!contains(offset, 2))
            return std::nullopt;
        return static_cast<uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8);
    }
    std::optional<uint32_t> le32(size_t offset) const
    {
        if (!contains(offset, 4))
            return std::nullopt;
        return static_cast<uint32_t>(m_bytes[offset] | m_bytes[offset + 1] << 8 | m_bytes[offset + 2] << 16 |
                                     static_cast<uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::optional<uint64_t> le64(size_t offset) const;
    std::optional<uint16_t> be16(size_t offset) const;
    std::optional<uint32_t> be32(size_t offset) const;
    std::optional<int16_t> le16s(size_t offset) const;
    std::optional<int32_t> le32s(size_t offset) const;

    // The sub-span [offset, offset + length), or nothing when it is not wholly inside.
    std::optional<std::span<const uint8_t>> slice(size_t offset, size_t length) const
    {
        if (!contains(offset, length))
            return std::nullopt;
        return m_bytes.subspan(offset, length);
    }
    // A sub-reader over [offset, offset + length); empty when it is not wholly inside.
    ByteReader sub(size_t offset, size_t length) const;

private:
    std::span<const uint8_t> m_bytes;
};

class ByteWriter
{
public:
    explicit ByteWriter(std::span<uint8_t> bytes) : m_bytes(bytes) {}
    ByteWriter(uint8_t* data, size_t size) : m_bytes(data, size) {}

    size_t size() const { return m_bytes.size(); }
    bool contains(size_t offset, size_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    bool u8(size_t offset, uint8_t value);
    bool le16(size_t offset, uint16_t value);
    bool le32(size_t offset, uint32_t value);
    bool le64(size_t offset, uint64_t value);
    bool be16(size_t offset, uint16_t value);
    bool be32(size_t offset, uint32_t value);
    bool bytes(size_t offset, std::span<const uint8_t> source);

private:
    std::span<uint8_t> m_bytes;
};

}  // namespace platform
