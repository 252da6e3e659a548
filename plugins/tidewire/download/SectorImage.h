#pragma once
// A device's memory as far as it has been read: its bytes (0xFF where nothing was read), which 512-byte
// sectors came from the sector source, and whether a read failed since the image was last cleared. Each
// sector is asked for at most once; once one has failed, none is asked for until the next Clear, so a device
// that stopped answering costs one failed read and not one for every area still to come.
#include "download/ReadProgress.h"
#include "download/SectorSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tidewire {

// Progress phases of the sector loop.
enum class ReadPhase { Slots = 0, Days = 1, Index = 2, Detail = 3 };

class SectorImage
{
public:
    SectorImage(ISectorSource& source, uint32_t size);

    // Back to an image of 0xFF with no sector read and no failure.
    void Clear();
    // Whether [start, start + length) is a non-empty range inside the image.
    bool Holds(uint32_t start, uint32_t length) const;
    // Makes sure the bytes [start, start + length) are in the image, showing the progress of a range of more
    // than one sector; the bytes covered by its sectors (a multiple of 512) or 0 when the range lies outside
    // the image or a sector could not be read.
    uint32_t ReadRange(uint32_t start, uint32_t length, ReadPhase phase);
    void SetProgress(IReadProgress* progress) { m_progress = progress; }

    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    bool ReadFailed() const { return m_readFailed; }
    // The system's message when the sector source threw, else empty.
    const std::string& SystemError() const { return m_systemError; }

private:
    bool ReadOneSector(uint32_t sector);

    ISectorSource& m_source;
    IReadProgress* m_progress = nullptr;
    std::vector<uint8_t> m_bytes;
    std::vector<bool> m_sectorRead;
    bool m_readFailed = false;
    std::string m_systemError;
};

}  // namespace tidewire
