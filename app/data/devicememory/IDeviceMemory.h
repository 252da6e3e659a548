#pragma once
// Reading the therapy device's memory: what the archive upgrade needs of the device. The reader over the
// serial link implements it; tests hand in a memory image.
#include <cstdint>
#include <vector>

namespace DeviceMemory {

class IDeviceMemory
{
public:
    virtual ~IDeviceMemory() = default;
    // Fills `out` with `length` bytes from `address` of the device's memory. False when the device could not
    // be read (no answer, a corrupt reply after the retries, an address outside the memory); `out` is then
    // left empty.
    virtual bool ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out) = 0;
};

}  // namespace DeviceMemory
