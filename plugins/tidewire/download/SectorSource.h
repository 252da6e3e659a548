#pragma once
// Where the memory image's sectors come from: the device over the serial link, or a memory image in tests.
#include <cstdint>
#include <span>

namespace tidewire {

inline constexpr uint32_t kImageSectorBytes = 512;

class ISectorSource
{
public:
    virtual ~ISectorSource() = default;
    // Fills `out` with the 512 bytes of the sector (its byte address is sector * 512). False when the sector
    // could not be read after the link's retries. May throw std::exception on a system error.
    virtual bool ReadSector(uint32_t sector, std::span<uint8_t, kImageSectorBytes> out) = 0;
};

}  // namespace tidewire
