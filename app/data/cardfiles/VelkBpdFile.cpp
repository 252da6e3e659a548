/*
 * Reads the card's detail records, from one file or from a ring of numbered parts, into a buffer
 * that callers address by file offset. Open only stores the base path and mode. MapRange checks a
 * range, grows the buffer and copies the bytes; PointerAt then turns file offsets into buffer
 * positions. ReadRecords streams the same bytes through a small piece buffer and leaves the held
 * range alone. Both read through ReadRange, which in split mode writes timestamped filler records
 * for parts that cannot be read, continuing from the time of the last record read.
 */
#include "app/data/cardfiles/VelkBpdFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "NotSupported.h"
#include "app/data/cardfiles/CardFileNames.h"
#include "app/data/model/CardRecords.h"
#include "app/data/model/TherapyDays.h"

namespace VelkFile {

using namespace VelkData;

namespace {

// The longest range that MapRange or ReadRecords accepts.
constexpr uint64_t kMaxRangeBytes = kMaxSessionRecords * kDetailRecordSize;
// The piece buffer holds exactly 256 records, so a full piece leaves no partial record behind.
constexpr uint64_t kPieceBytes = 256 * kDetailRecordSize;

QString singleFilePath(const QString& basePath)
{
    return basePath + QStringLiteral(".BPD");
}

// A record made up for a missing part: marker 0xFF 0xFF, no data, the given moment.
void writeFiller(uint8_t* record, const quillon::DateTime& moment)
{
    std::memset(record, 0, kDetailRecordSize);
    record[0] = kDetailFillerMarker;
    record[1] = kDetailFillerMarker;
    DateToRecordTime(std::span<uint8_t>(record, kDetailRecordSize), moment);
}

}  // namespace

CVelkBpdFile::CVelkBpdFile() : CMemFileMapping(kDetailRecordSize) {}

CVelkBpdFile::~CVelkBpdFile()
{
    Close();
}

bool CVelkBpdFile::Open(const QString& basePath, int mode)
{
    // Close also forgets the open part; the held range is cleared, but the buffer and its capacity
    // are kept for reuse.
    Close();
    m_heldFirst = 0;
    m_heldEnd = 0;
    m_basePath = basePath;
    m_mode = mode;
    if (mode == kSingleFile) {
        const QString path = FindCardFile(singleFilePath(basePath));
        return !path.isEmpty() && CMemFileMapping::Open(path, mode);
    }
    // Split mode opens nothing here; ReadPiece opens each part when it is needed.
    return mode == kSplitParts;
}

void CVelkBpdFile::Close()
{
    m_openPart = -1;
    CMemFileMapping::Close();
}

bool CVelkBpdFile::Flush(int64_t, uint32_t)
{
    throw quillon::NotSupported();
}

bool CVelkBpdFile::FlushAll()
{
    throw quillon::NotSupported();
}

bool CVelkBpdFile::IsOpen() const
{
    // The file's presence is checked on every call, so a single file that disappears after opening
    // makes IsOpen false.
    if (m_mode == kSingleFile)
        return CMemFileMapping::IsOpen() && CardFileExists(singleFilePath(m_basePath));
    return m_mode == kSplitParts;
}

uint64_t CVelkBpdFile::GetSize() const
{
    if (m_mode == kSingleFile)
        return CMemFileMapping::GetSize();
    // Split parts report the fixed ring size whether or not any part exists; an unknown mode has
    // size 0.
    return m_mode == kSplitParts ? kDetailSplitSize : 0;
}

int64_t CVelkBpdFile::CountRecords(int64_t first, int64_t end) const
{
    const auto size = static_cast<int64_t>(GetSize());
    if (first < 0 || end < 0)
        return 0;
    int64_t records = 0;
    // A wrapping range counts tail records plus head records: with 256-byte records, first = size
    // - 512 and end = 768 give 2 + 3 = 5.
    if (end >= first)
        records = end > size ? 0 : (end - first) / kDetailRecordSize;
    else
        records = first < size ? (size - first) / kDetailRecordSize + end / kDetailRecordSize : 0;
    // A count above the per-session cap reads as 0, the same as an invalid range.
    return records > static_cast<int64_t>(kMaxSessionRecords) ? 0 : records;
}

bool CVelkBpdFile::AnyRangePastEnd(std::span<const VelkData::_IndexItem> sessions) const
{
    if (m_mode != kSingleFile || sessions.empty() || !IsOpen())
        return false;
    const auto size = static_cast<int64_t>(GetSize());
    return std::any_of(sessions.begin(), sessions.end(), [size](const VelkData::_IndexItem& session) {
        const int64_t first = session.FirstOffset();
        const int64_t end = session.EndOffset();
        if (first < 0 || end < 0 || first == end)
            return false;
        // A wrapping range is past the end only when its start is; a plain range is past the end
        // when its end is.
        return end < first ? first >= size : end > size;
    });
}

bool CVelkBpdFile::RangeHasData(int64_t first, int64_t end) const
{
    const auto size = static_cast<int64_t>(GetSize());
    if (first < 0 || end < 0 || first >= size || end > size)
        return false;
    if (m_mode == kSingleFile)
        return CardFileExists(singleFilePath(m_basePath));
    if (m_mode != kSplitParts)
        return false;
    // A wrapping range has data when either its tail or its head does.
    if (end < first)
        return RangeHasData(first, size) || RangeHasData(0, end);
    // Checks each part from the one holding first to the one holding the last byte, end - 1.
    for (int64_t part = first / static_cast<int64_t>(kDetailPartSize);
         part <= (end - 1) / static_cast<int64_t>(kDetailPartSize); ++part)
        if (PartExists(static_cast<int>(part)))
            return true;
    return false;
}

QString CVelkBpdFile::PartPath(const QString& basePath, int part)
{
    return basePath + QStringLiteral(".%1").arg(part, 3, 10, QLatin1Char('0'));
}

bool CVelkBpdFile::PartExists(int part) const
{
    return CardFileExists(PartPath(m_basePath, part));
}

uint64_t CVelkBpdFile::HeldBytes() const
{
    // A wrapped held range counts the tail up to the file size plus the head.
    return m_heldEnd < m_heldFirst ? GetSize() - m_heldFirst + m_heldEnd : m_heldEnd - m_heldFirst;
}

uint8_t* CVelkBpdFile::PointerAt(int64_t offset, uint64_t length, PackedDate)
{
    if (!ValidMode() || (m_mode == kSingleFile && !CMemFileMapping::IsOpen()) || offset < 0)
        return nullptr;
    const auto at = static_cast<uint64_t>(offset);
    uint64_t position = 0;
    // In a wrapped held range the head bytes sit after the tail: held [size - 512, 768) puts
    // offset 256 at position 512 + 256 = 768.
    if (m_heldEnd < m_heldFirst) {
        if (at < m_heldEnd)
            position = GetSize() - m_heldFirst + at;
        else if (at >= m_heldFirst && at < GetSize())
            position = at - m_heldFirst;
        else
            return nullptr;
    } else if (at >= m_heldFirst && at < m_heldEnd) {
        position = at - m_heldFirst;
    } else {
        return nullptr;
    }
    // A zero length still needs the offset itself to be held, and no request may run past the held
    // bytes.
    if (std::max<uint64_t>(length, 1) > HeldBytes() - position)
        return nullptr;
    return m_buffer.get() + position;
}

bool CVelkBpdFile::GrowBuffer(uint64_t bytes)
{
    if (bytes <= m_capacity)
        return true;
    // The old buffer is freed before the larger one is allocated, so its contents and the held
    // range are lost even when the allocation fails, which leaves capacity 0.
    m_buffer.reset();
    m_capacity = 0;
    m_heldFirst = 0;
    m_heldEnd = 0;
    m_buffer.reset(new (std::nothrow) uint8_t[bytes]);
    if (!m_buffer)
        return false;
    m_capacity = bytes;
    return true;
}

uint64_t CVelkBpdFile::CheckedRangeBytes(int64_t first, int64_t end) const
{
    const uint64_t size = GetSize();
    if (!ValidMode() || first < 0 || end < 0 || first == end)
        return 0;
    const auto from = static_cast<uint64_t>(first);
    const auto to = static_cast<uint64_t>(end);
    const bool wraps = to < from;
    // A wrapping range must start inside the file; a plain range must end inside it.
    if (wraps ? from >= size : to > size)
        return 0;
    const uint64_t needed = wraps ? size - from + to : to - from;
    return needed > kMaxRangeBytes ? 0 : needed;
}

bool CVelkBpdFile::MapRange(int64_t first, int64_t end)
{
    const uint64_t needed = CheckedRangeBytes(first, end);
    // Growing clears the held range, so after a grow the reuse checks below cannot match stale
    // bytes.
    if (needed == 0 || !GrowBuffer(needed))
        return false;
    const uint64_t size = GetSize();
    const auto from = static_cast<uint64_t>(first);
    const auto to = static_cast<uint64_t>(end);
    const bool wraps = to < from;
    const bool heldWraps = m_heldEnd < m_heldFirst;
    const bool holdsSomething = m_heldEnd != m_heldFirst;
    // A plain request that lies inside a plain held range is served from the buffer without
    // reading.
    if (holdsSomething && !wraps && !heldWraps && m_heldFirst <= from && to <= m_heldEnd)
        return true;
    // A wrapping request is reused only when it matches the held range exactly.
    if (wraps && from == m_heldFirst && to == m_heldEnd)
        return true;

    // Clearing before the read means a failed read leaves nothing held, so PointerAt returns null
    // instead of partial bytes.
    m_heldFirst = 0;
    m_heldEnd = 0;
    quillon::DateTime lastTime(2000, 1, 1);
    bool read = false;
    // The tail [from, size) goes to the buffer's start and the head [0, to) right after it, at
    // size - from.
    if (wraps)
        read = ReadRange(from, size, m_buffer.get(), lastTime) &&
               ReadRange(0, to, m_buffer.get() + (size - from), lastTime);
    else
        read = ReadRange(from, to, m_buffer.get(), lastTime);
    if (!read)
        return false;
    m_heldFirst = from;
    m_heldEnd = to;
    return true;
}

bool CVelkBpdFile::ReadRecords(int64_t first, int64_t end,
                               const std::function<void(std::span<const uint8_t>)>& take)
{
    if (CheckedRangeBytes(first, end) == 0)
        return false;
    if (!m_piece)
        m_piece.reset(new (std::nothrow) uint8_t[kPieceBytes]);
    if (!m_piece)
        return false;
    const auto from = static_cast<uint64_t>(first);
    const auto to = static_cast<uint64_t>(end);
    quillon::DateTime lastTime(2000, 1, 1);
    // The bytes run on across the wrap as in MapRange's buffer; a record cut by a piece's end waits for the next.
    uint64_t filled = 0;
    const auto readSpan = [&](uint64_t spanFirst, uint64_t spanEnd) {
        for (uint64_t at = spanFirst; at < spanEnd;) {
            // Each read fills at most the room left in the piece after the bytes carried over.
            const uint64_t length = std::min(spanEnd - at, kPieceBytes - filled);
            if (!ReadRange(at, at + length, m_piece.get() + filled, lastTime))
                return false;
            at += length;
            filled += length;
            // Only whole records are handed on: with 300 bytes filled, 256 go to take and the
            // other 44 move to the front, where the next read completes them.
            const uint64_t whole = filled - filled % kDetailRecordSize;
            if (whole > 0)
                take(std::span<const uint8_t>(m_piece.get(), whole));
            std::memmove(m_piece.get(), m_piece.get() + whole, filled - whole);
            filled -= whole;
        }
        return true;
    };
    // Both spans share filled, so a record cut at the file's end is joined with its head bytes.
    if (to < from)
        return readSpan(from, GetSize()) && readSpan(0, to);
    return readSpan(from, to);
}

bool CVelkBpdFile::ReadRange(uint64_t first, uint64_t end, uint8_t* out, quillon::DateTime& lastTime)
{
    if (first == end)
        return true;
    if (m_mode == kSingleFile)
        return ReadSingle(first, end, out);
    // Split reads cannot fail, because unreadable parts are filled instead.
    ReadParts(first, end, out, lastTime);
    return true;
}

bool CVelkBpdFile::ReadSingle(uint64_t first, uint64_t end, uint8_t* out)
{
    return CMemFileMapping::IsOpen() && end <= CMemFileMapping::GetSize() &&
           m_file.read(first, std::span<uint8_t>(out, end - first));
}

void CVelkBpdFile::ReadParts(uint64_t first, uint64_t end, uint8_t* out, quillon::DateTime& lastTime)
{
    const auto firstPart = static_cast<int>(first / kDetailPartSize);
    // end - 1 keeps a range that ends exactly on a part boundary from touching the next part.
    const auto lastPart = static_cast<int>((end - 1) / kDetailPartSize);
    for (int part = firstPart; part <= lastPart; ++part) {
        const uint64_t partStart = static_cast<uint64_t>(part) * kDetailPartSize;
        const uint64_t from = part == firstPart ? first - partStart : 0;
        const uint64_t to = part < lastPart ? kDetailPartSize : end - partStart;
        const uint64_t length = to - from;
        // With P the part size, first = P - 256 and end = P + 512 put part 0's 256 bytes at out
        // and part 1's 512 bytes at out + 256.
        uint8_t* piece = out + (partStart + from - first);
        if (ReadPiece(part, from, to, piece)) {
            // The last record read sets the time that fillers for a later missing part continue
            // from.
            if (length >= kDetailRecordSize)
                lastTime = RecordTimeToDate(std::span<const uint8_t>(piece + length - kDetailRecordSize, kDetailRecordSize));
            continue;
        }
        const uint64_t fillers = length / kDetailRecordSize;
        for (uint64_t k = 0; k < fillers; ++k) {
            const quillon::DateTime next = lastTime.addSeconds(1);
            // Each filler is one second after the previous one; an invalid time restarts at
            // 2000-01-01 00:00:01.
            lastTime = next.isValid() ? next : quillon::DateTime(2000, 1, 1, 0, 0, 1);
            writeFiller(piece + k * kDetailRecordSize, lastTime);
        }
        // Bytes too few to make a whole record are zeroed.
        std::memset(piece + fillers * kDetailRecordSize, 0, length - fillers * kDetailRecordSize);
    }
}

bool CVelkBpdFile::ReadPiece(int part, uint64_t from, uint64_t to, uint8_t* out)
{
    // Only one part is kept open: reading the same part again reuses it, and any other part
    // reopens the mapping.
    if (m_openPart != part) {
        const QString path = FindCardFile(PartPath(m_basePath, part));
        if (path.isEmpty() || !CMemFileMapping::Open(path, m_mode))
            return false;
        m_openPart = part;
    }
    // A part shorter than the requested end fails as a whole and is filled as missing.
    return to <= CMemFileMapping::GetSize() && m_file.read(from, std::span<uint8_t>(out, to - from));
}

}  // namespace VelkFile
