#pragma once
// A sector source over a memory image: it counts the reads, can fail every read from the nth on, or throw.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "download/SectorSource.h"

class ImageSectorSource : public tidewire::ISectorSource
{
public:
    explicit ImageSectorSource(std::vector<uint8_t> image) : m_image(std::move(image)) {}

    bool ReadSector(uint32_t sector, std::span<uint8_t, tidewire::kImageSectorBytes> out) override
    {
        ++reads;
        if (throwAt && reads >= *throwAt)
            throw std::runtime_error("port vanished");
        if (failFrom && reads >= *failFrom)
            return false;
        const size_t at = size_t{sector} * tidewire::kImageSectorBytes;
        if (at + out.size() > m_image.size())
            return false;
        std::copy_n(m_image.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
        return true;
    }

    int reads = 0;
    std::optional<int> failFrom;
    std::optional<int> throwAt;

private:
    std::vector<uint8_t> m_image;
};
