/*
 * Keeps a lazily filled copy of device memory, read one 512-byte sector at a time from an
 * ISectorSource. ReadRange maps a byte range to sectors, drives the progress dialog and calls
 * ReadOneSector for each sector. ReadOneSector skips sectors already read and stops asking once
 * any read has failed. Clear resets the bytes, the read flags and the failure so a new download
 * can start.
 */
#include "download/SectorImage.h"

#include <algorithm>
#include <exception>
#include <span>

namespace tidewire {

SectorImage::SectorImage(ISectorSource& source, uint32_t size)
    : m_source(source), m_bytes(size, 0xFF), m_sectorRead(size / kImageSectorBytes, false)
{
}

void SectorImage::Clear()
{
    std::fill(m_bytes.begin(), m_bytes.end(), 0xFF);
    std::fill(m_sectorRead.begin(), m_sectorRead.end(), false);
    m_readFailed = false;
    m_systemError.clear();
}

bool SectorImage::Holds(uint32_t start, uint32_t length) const
{
    // Compares length against size - start instead of adding, so start + length cannot wrap
    // around.
    return length > 0 && start < m_bytes.size() && length <= m_bytes.size() - start;
}

bool SectorImage::ReadOneSector(uint32_t sector)
{
    // Sectors already read are served before the failure check, so data read earlier stays
    // available after a failure.
    if (m_sectorRead[sector])
        return true;
    if (m_readFailed)
        return false;
    std::span<uint8_t, kImageSectorBytes> out(m_bytes.data() + size_t{sector} * kImageSectorBytes, kImageSectorBytes);
    bool read = false;
    try {
        read = m_source.ReadSector(sector, out);
    } catch (const std::exception& error) {
        m_systemError = error.what();
    }
    m_readFailed = !read;
    m_sectorRead[sector] = read;
    return read;
}

uint32_t SectorImage::ReadRange(uint32_t start, uint32_t length, ReadPhase phase)
{
    if (!Holds(start, length))
        return 0;
    // Every sector the range touches, the last one included when the range does not end on a sector edge.
    const uint32_t first = start / kImageSectorBytes;
    // For example, start 500 and length 20 give sectors 0 and 1. That is two sectors, so the
    // progress is shown and 1024 is returned.
    const uint32_t last = (start + length - 1) / kImageSectorBytes;
    const int count = static_cast<int>(last - first + 1);
    const bool shown = m_progress && count > 1;
    if (shown) {
        m_progress->Show(true);
        m_progress->Range(count);
    }
    bool read = true;
    // The loop stops at the first sector that fails, and the later sectors of the range are not
    // asked for.
    for (uint32_t sector = first; sector <= last && read; ++sector) {
        if (shown) {
            m_progress->Phase(static_cast<int>(phase));
            m_progress->Position(static_cast<int>(sector - first + 1));
        }
        read = ReadOneSector(sector);
    }
    if (shown)
        m_progress->Show(false);
    return read ? static_cast<uint32_t>(count) * kImageSectorBytes : 0;
}

}  // namespace tidewire
