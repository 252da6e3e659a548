#pragma once
// The device memory as far as it has been read: 512-byte sectors kept for the life of the reader, each
// marked once it holds device data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace DeviceMemory {

inline constexpr uint32_t kSectorSize = 512;
inline constexpr uint32_t kImageSize = 0x210000;  // the device memory: addresses 0 .. 0x20FFFF

class SectorCache
{
public:
    SectorCache() : m_image(kImageSize, 0xFF), m_loaded(kImageSize / kSectorSize, false) {}

    static bool inImage(uint32_t address, uint32_t length)
    {
        return length > 0 && address < kImageSize && length <= kImageSize - address;
    }
    bool isLoaded(uint32_t sector) const { return m_loaded[sector]; }
    // Stores a sector's bytes: a short reply is padded with 0xFF, a long one cut to the sector.
    void store(uint32_t sector, std::span<const uint8_t> bytes);
    // The bytes of a range that lies in the image.
    std::vector<uint8_t> copy(uint32_t address, uint32_t length) const;

private:
    std::vector<uint8_t> m_image;
    std::vector<bool> m_loaded;
};

}  // namespace DeviceMemory
