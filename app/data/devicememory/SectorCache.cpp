/*
 * Keeps a 0xFF-filled image of the device memory with a loaded flag per sector; store and copy
 * index it unchecked, so ranges must pass inImage.
 */
#include "app/data/devicememory/SectorCache.h"

#include <algorithm>

namespace DeviceMemory {

void SectorCache::store(uint32_t sector, std::span<const uint8_t> bytes)
{
    // Sector 3 starts at byte 1536; a 300-byte reply fills 1536 to 1835 and the rest becomes 0xFF.
    const auto place = m_image.begin() + static_cast<std::ptrdiff_t>(sector) * kSectorSize;
    const std::size_t kept = std::min<std::size_t>(bytes.size(), kSectorSize);
    std::copy_n(bytes.begin(), kept, place);
    std::fill(place + static_cast<std::ptrdiff_t>(kept), place + kSectorSize, uint8_t{0xFF});
    m_loaded[sector] = true;
}

std::vector<uint8_t> SectorCache::copy(uint32_t address, uint32_t length) const
{
    return {m_image.begin() + address, m_image.begin() + address + length};
}

}  // namespace DeviceMemory
