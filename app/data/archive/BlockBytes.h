#pragma once
// The bytes of a block being put together for writing, little-endian fields appended in order.
#include <cstdint>
#include <span>
#include <vector>

namespace Archive {

class BlockBytes
{
public:
    BlockBytes& u8(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    BlockBytes& le16(uint16_t value) { return u8(static_cast<uint8_t>(value)).u8(static_cast<uint8_t>(value >> 8)); }
    BlockBytes& le32(uint32_t value) { return le16(static_cast<uint16_t>(value)).le16(static_cast<uint16_t>(value >> 16)); }
    BlockBytes& bytes(std::span<const uint8_t> values)
    {
        m_bytes.insert(m_bytes.end(), values.begin(), values.end());
        return *this;
    }
    std::span<const uint8_t> span() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace Archive
