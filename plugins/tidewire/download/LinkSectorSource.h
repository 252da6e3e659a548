#pragma once
// The sector source over the device link: each sector is one read request for its byte address, asked again
// after a missing or corrupt answer, three times in all. The read is handed in, so that this library does not depend on the commands.
#include <array>
#include <functional>
#include <optional>

#include "download/SectorSource.h"

namespace tidewire {

using SectorRead = std::function<std::optional<std::array<uint8_t, kImageSectorBytes>>(uint32_t address)>;

class LinkSectorSource final : public ISectorSource
{
public:
    static constexpr int kTriesPerSector = 3;

    explicit LinkSectorSource(SectorRead read) : m_read(std::move(read)) {}

    bool ReadSector(uint32_t sector, std::span<uint8_t, kImageSectorBytes> out) override
    {
        std::optional<std::array<uint8_t, kImageSectorBytes>> bytes;
        for (int attempt = 0; attempt < kTriesPerSector && !bytes; ++attempt)
            bytes = m_read(sector * kImageSectorBytes);
        if (!bytes)
            return false;
        std::copy(bytes->begin(), bytes->end(), out.begin());
        ++m_sectorsRead;
        return true;
    }
    // Sectors that came over the link.
    int SectorsRead() const { return m_sectorsRead; }

private:
    SectorRead m_read;
    int m_sectorsRead = 0;
};

}  // namespace tidewire
