/*
 * Reads and writes unsigned integers of fixed width at byte offsets of a span, in little- or
 * big-endian order, and checks the bounds of every access. When a field would run past the end,
 * readers give nullopt and writers give false without touching the bytes. Two templates do the
 * shifting; the signed readers reinterpret the unsigned result, and sub and bytes work on byte
 * ranges.
 */
#include "platform/bytes/ByteFields.h"

#include <cstring>

namespace platform {

namespace {

template <typename T, bool bigEndian>
std::optional<T> readUnsigned(std::span<const uint8_t> bytes, size_t offset)
{
    // Testing offset first keeps size - offset from wrapping, and offset + sizeof(T) is never
    // formed, so a huge offset cannot overflow past the test.
    if (offset > bytes.size() || sizeof(T) > bytes.size() - offset)
        return std::nullopt;
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // For bytes 0x12 0x34, big-endian uint16 gives i=0 shift 8 (0x1200), then i=1 shift 0
        // (0x34), so 0x1234; little-endian gives 0x3412.
        const size_t shift = bigEndian ? (sizeof(T) - 1 - i) * 8 : i * 8;
        // The byte is widened to T before the shift, so a 56-bit shift for uint64 is not done on
        // int.
        value |= static_cast<T>(static_cast<T>(bytes[offset + i]) << shift);
    }
    return value;
}

template <typename T, bool bigEndian>
bool writeUnsigned(std::span<uint8_t> bytes, size_t offset, T value)
{
    // This is the same check as for reading, so a field that does not fit writes no byte at all.
    if (offset > bytes.size() || sizeof(T) > bytes.size() - offset)
        return false;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = bigEndian ? (sizeof(T) - 1 - i) * 8 : i * 8;
        bytes[offset + i] = static_cast<uint8_t>(value >> shift);
    }
    return true;
}

}  // namespace

std::optional<uint64_t> ByteReader::le64(size_t offset) const { return readUnsigned<uint64_t, false>(m_bytes, offset); }
std::optional<uint16_t> ByteReader::be16(size_t offset) const { return readUnsigned<uint16_t, true>(m_bytes, offset); }
std::optional<uint32_t> ByteReader::be32(size_t offset) const { return readUnsigned<uint32_t, true>(m_bytes, offset); }

std::optional<int16_t> ByteReader::le16s(size_t offset) const
{
    const auto value = le16(offset);
    // The cast keeps the bit pattern, so 0xFFFF reads as -1 and 0x8000 as -32768.
    return value ? std::optional<int16_t>(static_cast<int16_t>(*value)) : std::nullopt;
}

std::optional<int32_t> ByteReader::le32s(size_t offset) const
{
    const auto value = le32(offset);
    return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
}

ByteReader ByteReader::sub(size_t offset, size_t length) const
{
    const auto part = slice(offset, length);
    // A range that does not fit gives a default reader instead of an error.
    return part ? ByteReader(*part) : ByteReader();
}

bool ByteWriter::u8(size_t offset, uint8_t value) { return writeUnsigned<uint8_t, false>(m_bytes, offset, value); }
bool ByteWriter::le16(size_t offset, uint16_t value) { return writeUnsigned<uint16_t, false>(m_bytes, offset, value); }
bool ByteWriter::le32(size_t offset, uint32_t value) { return writeUnsigned<uint32_t, false>(m_bytes, offset, value); }
bool ByteWriter::le64(size_t offset, uint64_t value) { return writeUnsigned<uint64_t, false>(m_bytes, offset, value); }
bool ByteWriter::be16(size_t offset, uint16_t value) { return writeUnsigned<uint16_t, true>(m_bytes, offset, value); }
bool ByteWriter::be32(size_t offset, uint32_t value) { return writeUnsigned<uint32_t, true>(m_bytes, offset, value); }

bool ByteWriter::bytes(size_t offset, std::span<const uint8_t> source)
{
    if (!contains(offset, source.size()))
        return false;
    // An empty source skips memcpy, because its data() may be null; it still returns true once the
    // range check passes.
    if (!source.empty())
        std::memcpy(m_bytes.data() + offset, source.data(), source.size());
    return true;
}

}  // namespace platform
