/*
 * Rewrites one day entry's 20-byte summary through a file window: the entry head is loaded, its
 * tag checked, and only the summary bytes are flushed.
 */
#include "app/data/archive/ArchiveMarkWriter.h"

#include <algorithm>
#include <array>

namespace Archive {

ArchiveMarkWriter::ArchiveMarkWriter(const QString& path)
{
    m_file.open(path);
}

bool ArchiveMarkWriter::WriteSummary(uint32_t entryOffset, std::span<const uint8_t, kSummarySize> summary)
{
    // The end is summed in 64 bits, and the whole 25-byte head must lie inside the file before it
    // is loaded.
    const uint64_t end = uint64_t{entryOffset} + kEntryHeadSize;
    if (!m_file.isOpen() || end > m_file.size() || !m_file.load(entryOffset, end))
        return false;
    uint8_t* entry = m_file.windowData();
    if (entry[0] != kDayEntryTag)
        return false;
    std::array<uint8_t, kSummarySize> before{};
    uint8_t* stored = entry + 5;
    std::copy_n(stored, kSummarySize, before.begin());
    // The summary starts 5 bytes in, after the tag and the u32 next offset.
    std::copy(summary.begin(), summary.end(), stored);
    if (m_file.flush(uint64_t{entryOffset} + 5, kSummarySize))
        return true;
    std::copy(before.begin(), before.end(), stored);  // nothing left to write back
    return false;
}

}  // namespace Archive
