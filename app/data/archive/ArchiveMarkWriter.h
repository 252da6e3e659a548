#pragma once
// Writes day summaries of an open archive in place (the deletion marks): each write reaches the disk before it
// reports success, and touches the file only when a day entry's tag is at the given offset.
#include <cstdint>
#include <span>

#include <QString>

#include "app/data/archive/ArchiveLayout.h"
#include "platform/mapping/FileWindow.h"

namespace Archive {

class ArchiveMarkWriter
{
public:
    explicit ArchiveMarkWriter(const QString& path);
    bool IsOpen() const { return m_file.isOpen(); }
    // Rewrites the summary of the day entry at `entryOffset`. False when the file is not open, no day entry
    // starts there or the write failed (the file then keeps its bytes).
    bool WriteSummary(uint32_t entryOffset, std::span<const uint8_t, kSummarySize> summary);

private:
    platform::FileWindow m_file;
};

}  // namespace Archive
