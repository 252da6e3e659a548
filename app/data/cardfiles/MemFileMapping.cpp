/*
 * Gives card-file readers one sliding view over a platform::FileWindow. ViewBytes checks that a
 * range lies wholly in the file; when the loaded window does not cover it, MapRange loads a new
 * one. PointerAt is ViewBytes plus watching the returned bytes for changes. Flush, FlushAll and
 * Close act only on an open file, and a pointer handed out is valid only while the window it
 * points into stays loaded.
 */
#include "app/data/cardfiles/MemFileMapping.h"

#include <algorithm>

namespace VelkFile {

CMemFileMapping::CMemFileMapping(uint32_t recordUnit) : m_recordUnit(recordUnit) {}

CMemFileMapping::~CMemFileMapping()
{
    m_file.close();
}

// The mode is ignored, and any file already open is closed first, so reopening never keeps the old
// view.
bool CMemFileMapping::Open(const QString& path, int /*mode*/)
{
    Close();
    return m_file.open(path);
}

void CMemFileMapping::Close()
{
    m_file.close();
}

bool CMemFileMapping::Flush(int64_t offset, uint32_t length)
{
    // The sum is taken in 64 bits, so a large offset plus length cannot wrap into a range that
    // passes.
    if (!m_file.isOpen() || offset < 0 || static_cast<uint64_t>(offset) + length > m_file.size())
        return false;
    return m_file.flush(static_cast<uint64_t>(offset), length);
}

bool CMemFileMapping::FlushAll()
{
    return m_file.isOpen() && m_file.flushWindow();
}

uint8_t* CMemFileMapping::PointerAt(int64_t offset, uint64_t length, PackedDate /*key*/)
{
    uint8_t* bytes = ViewBytes(offset, length);
    if (bytes)
        Watch(offset, length);
    return bytes;
}

void CMemFileMapping::Watch(int64_t offset, uint64_t length)
{
    // A zero length is watched as one byte, and a negative offset is not watched at all.
    if (offset >= 0)
        m_file.watch(static_cast<uint64_t>(offset), std::max<uint64_t>(length, 1));
}

uint8_t* CMemFileMapping::ViewBytes(int64_t offset, uint64_t length)
{
    const uint64_t size = m_file.size();
    // A zero length still needs one byte inside the file, so an offset equal to the size gives
    // null.
    const uint64_t needed = std::max<uint64_t>(length, 1);
    if (!m_file.isOpen() || offset < 0 || static_cast<uint64_t>(offset) > size ||
        needed > size - static_cast<uint64_t>(offset))
        return nullptr;
    const auto first = static_cast<uint64_t>(offset);
    if (!m_file.hasWindow() || first < m_file.windowFirst() || first + needed > m_file.windowEnd()) {
        // The new window spans kWindowRecords record units from the offset, or the asked range if
        // that is longer, capped at the file size; with a unit of 16 that is 32768 bytes.
        const uint64_t windowEnd = std::min(std::max(first + m_recordUnit * kWindowRecords, first + needed), size);
        if (!MapRange(offset, static_cast<int64_t>(windowEnd)))
            return nullptr;
        // The loaded window is checked again, and a range it still does not cover gives null
        // instead of a pointer outside it.
        if (first < m_file.windowFirst() || first + needed > m_file.windowEnd())
            return nullptr;
    }
    return m_file.windowData() + (first - m_file.windowFirst());
}

bool CMemFileMapping::MapRange(int64_t first, int64_t end)
{
    if (!m_file.isOpen() || first < 0 || first >= end || static_cast<uint64_t>(end) > m_file.size())
        return false;
    const auto from = static_cast<uint64_t>(first);
    const auto to = static_cast<uint64_t>(end);
    if (m_file.hasWindow() && m_file.windowFirst() <= from && to <= m_file.windowEnd())
        return true;
    // The start is moved down to the granularity, and the span is rounded up to whole record
    // units. For example, with granularity 65536, unit 16 and the range [70000, 70100): the start
    // becomes 65536, units = 7, and length = 112 + 4464 = 4576, capped at the file end.
    const uint64_t alignedStart = from - from % Granularity();
    const uint64_t units = (to - from + m_recordUnit - 1) / m_recordUnit;
    const uint64_t length = std::min(units * m_recordUnit + (from - alignedStart), m_file.size() - alignedStart);
    // A failed release stops here, before anything is loaded.
    if (!m_file.release())
        return false;
    if (!m_file.load(alignedStart, alignedStart + length))
        return false;
    // Only real loads are counted, not requests the current window already covered.
    ++m_viewLoads;
    return true;
}

bool CMemFileMapping::IsOpen() const
{
    return m_file.isOpen();
}

uint64_t CMemFileMapping::GetSize() const
{
    return m_file.size();
}

uint64_t CMemFileMapping::Granularity()
{
    return platform::FileWindow::granularity();
}

}  // namespace VelkFile
