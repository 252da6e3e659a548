/*
 * Reads the card's session index by mapping the whole file once and building a list of session
 * views, sorted by start time. Open sets the list and the raw record pointer and count, and Close
 * clears them. The day queries binary-search that list. FileOffsetOf uses the raw record pointer
 * and count to turn a view back into a file offset.
 */
#include "app/data/cardfiles/VelkIdxFile.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/data/model/TherapyDays.h"

namespace VelkFile {

using VelkData::_IndexItem;

CVelkIdxFile::CVelkIdxFile() : CMemFileMapping(VelkData::kIndexRecordSize) {}

CVelkIdxFile::~CVelkIdxFile()
{
    m_sessions.clear();
}

bool CVelkIdxFile::EndsInsideARecord() const
{
    if (!IsOpen())
        return false;
    const uint64_t size = GetSize();
    // A file with some bytes but no whole header counts as cut short; an empty file does not.
    if (size < VelkData::kIndexHeaderSize)
        return size != 0;
    // With a 2048-byte header and 512-byte records, a 2748-byte file leaves 188 bytes over, so
    // this returns true.
    return (size - VelkData::kIndexHeaderSize) % VelkData::kIndexRecordSize != 0;
}

bool CVelkIdxFile::Open(const QString& path, int mode)
{
    // State is reset first, so a failed open keeps no sessions of an earlier file and FileOffsetOf
    // answers -1.
    m_sessions.clear();
    m_records = nullptr;
    m_recordCount = 0;
    CMemFileMapping::Open(path, mode);
    if (!IsOpen())
        return false;
    const uint64_t size = GetSize();
    // Too small for one whole record: the file is open but has no sessions, and m_records stays
    // null.
    if (size < VelkData::kIndexHeaderSize + VelkData::kIndexRecordSize)
        return true;
    // Integer division drops a trailing part-record.
    const uint64_t count = (size - VelkData::kIndexHeaderSize) / VelkData::kIndexRecordSize;
    if (!MapRange(0, static_cast<int64_t>(size)))
        return false;
    // Session records are changed only by writers that flush them at once: not watched.
    uint8_t* records = ViewBytes(static_cast<int64_t>(VelkData::kIndexHeaderSize),
                                 count * VelkData::kIndexRecordSize);
    if (!records)
        return false;
    m_records = records;
    m_recordCount = count;
    // Each start time is worked out once; the card writes the sessions in time order, so most indexes need no
    // sorting at all.
    std::vector<std::pair<quillon::DateTime, _IndexItem>> started;
    started.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        // Each item views bytes of the mapping, so it is usable only while the file stays mapped;
        // Close clears them before unmapping.
        const _IndexItem session(records + i * VelkData::kIndexRecordSize);
        // A blank or corrupt record has no real start time; it could not be ordered against the others.
        const quillon::DateTime start = VelkData::SessionTimeToDate(session);
        if (start.isValid())
            started.emplace_back(start, session);
    }
    const auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(started.begin(), started.end(), earlier))
        std::stable_sort(started.begin(), started.end(), earlier);
    m_sessions.reserve(started.size());
    for (const auto& [start, session] : started)
        m_sessions.push_back(session);
    return true;
}

void CVelkIdxFile::Close()
{
    m_sessions.clear();
    m_records = nullptr;
    m_recordCount = 0;
    CMemFileMapping::Close();
}

int64_t CVelkIdxFile::FileOffsetOf(const _IndexItem& session) const
{
    const uint8_t* record = session.data();
    const uint8_t* end = m_records + m_recordCount * VelkData::kIndexRecordSize;
    if (!m_records || record < m_records || record >= end)
        return -1;
    // The third record (index 2) is at 2048 + 2 × 512 = 3072.
    return static_cast<int64_t>(VelkData::kIndexHeaderSize) + (record - m_records);
}

CVelkIdxFile::SessionRange CVelkIdxFile::SessionsBetween(const quillon::DateTime& fromKey,
                                                         const quillon::DateTime& toKey) const
{
    std::array<uint8_t, VelkData::kIndexRecordSize> lowKey{};
    std::array<uint8_t, VelkData::kIndexRecordSize> highKey{};
    const bool keysValid = VelkData::DateToSessionTime(lowKey, fromKey) && VelkData::DateToSessionTime(highKey, toKey);
    // If either moment cannot be encoded as a session time, the range is empty.
    if (!keysValid)
        return {m_sessions.end(), m_sessions.end()};
    const _IndexItem low(lowKey.data());
    const _IndexItem high(highKey.data());
    // The binary searches need m_sessions ordered consistently with this comparator; Open's
    // start-time sort supplies that order.
    const auto first = std::lower_bound(m_sessions.begin(), m_sessions.end(), low, VelkData::LessBySessionTherapyDay);
    const auto last = std::upper_bound(first, m_sessions.end(), high, VelkData::LessBySessionTherapyDay);
    return {first, last};
}

bool CVelkIdxFile::SessionsOfDays(std::vector<_IndexItem>& result, const quillon::DateTime& from,
                                  const quillon::DateTime& to) const
{
    if (!IsOpen())
        return false;
    // The bounds are widened to whole days: from midnight of `from` to the last second of `to`.
    const auto [first, last] = SessionsBetween(quillon::DateTime(from.year(), from.month(), from.day(), 0, 0, 0),
                                               quillon::DateTime(to.year(), to.month(), to.day(), 23, 59, 59));
    result.assign(first, last);
    return true;
}

int CVelkIdxFile::CountSessionsOfDays(const quillon::DateTime& from, const quillon::DateTime& to) const
{
    if (!IsOpen())
        return 0;
    // The moments are passed as given, so the count can differ from SessionsOfDays for the same
    // dates.
    const auto [first, last] = SessionsBetween(from, to);
    return static_cast<int>(last - first);
}

}  // namespace VelkFile
