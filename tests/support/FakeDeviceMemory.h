#pragma once
// A device that answers memory reads from a memory image, or fails every read; it records the reads asked.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/data/devicememory/IDeviceMemory.h"

class FakeDeviceMemory : public DeviceMemory::IDeviceMemory
{
public:
    explicit FakeDeviceMemory(std::vector<uint8_t> image) : m_image(std::move(image)) {}
    // A device that never answers.
    FakeDeviceMemory() = default;

    bool ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out) override
    {
        reads.emplace_back(address, length);
        out.clear();
        if (uint64_t{address} + length > m_image.size())
            return false;
        out.assign(m_image.begin() + address, m_image.begin() + address + length);
        return true;
    }

    std::vector<std::pair<uint32_t, uint32_t>> reads;

private:
    std::vector<uint8_t> m_image;
};
