#pragma once
// The card's detail data: 256-byte records in one file (base path + ".BPD", mode 1) or in the split ring buffer
// of thirty 16 MiB parts (base path + ".000" to ".029", mode 2). A range of records is copied into one buffer
// that only grows and is then reached through PointerAt; a range that wraps ([first, size) then [0, end)) lies
// in the buffer in that order, so its records follow each other. Parts that are missing read as filler records.
#include <functional>
#include <memory>
#include <span>

#include "app/data/model/CardRecords.h"
#include "app/data/model/DateTime.h"
#include "app/data/cardfiles/MemFileMapping.h"

namespace VelkFile {

class CVelkBpdFile : public CMemFileMapping
{
public:
    static constexpr int kSingleFile = 1;
    static constexpr int kSplitParts = 2;

    CVelkBpdFile();
    ~CVelkBpdFile() override;

    // Mode 1 opens base + ".BPD" (found without regard to case); mode 2 opens nothing and always succeeds;
    // other modes fail.
    bool Open(const QString& basePath, int mode) override;
    void Close() override;
    // Detail data are never written back: both throw quillon::NotSupported.
    bool Flush(int64_t offset, uint32_t length) override;
    bool FlushAll() override;
    // A pointer into the held range, never loading anything: call MapRange for the range first. Null unless
    // [offset, offset + length) lies in what the buffer holds.
    uint8_t* PointerAt(int64_t offset, uint64_t length, PackedDate key = 0) override;
    // Copies [first, end) (wrapping when end < first) into the buffer. A range longer than one night of
    // records fails.
    bool MapRange(int64_t first, int64_t end) override;
    // Reads [first, end) (wrapping when end < first) a piece at a time through one small buffer and hands each
    // piece, whole records in file order with the same bytes MapRange would hold, to `take`; the held range
    // stays as it is. False, after the pieces read so far, when a piece cannot be read; the same ranges fail
    // as for MapRange.
    bool ReadRecords(int64_t first, int64_t end, const std::function<void(std::span<const uint8_t>)>& take);
    bool IsOpen() const override;
    uint64_t GetSize() const override;

    // The number of whole records in the range; 0 when the range leaves the file or is longer than a night.
    int64_t CountRecords(int64_t first, int64_t end) const;
    // Whether the detail range of any of the sessions reaches past the end of the single detail file (the file was
    // cut short); false for the split parts, whose missing parts read as filler records. The file is asked for its
    // size once.
    bool AnyRangePastEnd(std::span<const VelkData::_IndexItem> sessions) const;
    // Whether any file that the range touches exists.
    bool RangeHasData(int64_t first, int64_t end) const;

    int Mode() const { return m_mode; }
    // The name of a part of the split detail file.
    static QString PartPath(const QString& basePath, int part);

private:
    bool ValidMode() const { return m_mode == kSingleFile || m_mode == kSplitParts; }
    bool GrowBuffer(uint64_t bytes);
    // The range's bytes after the checks that MapRange and ReadRecords share; 0 when it cannot be read.
    uint64_t CheckedRangeBytes(int64_t first, int64_t end) const;
    bool ReadRange(uint64_t first, uint64_t end, uint8_t* out, quillon::DateTime& lastTime);
    bool ReadSingle(uint64_t first, uint64_t end, uint8_t* out);
    void ReadParts(uint64_t first, uint64_t end, uint8_t* out, quillon::DateTime& lastTime);
    bool ReadPiece(int part, uint64_t from, uint64_t to, uint8_t* out);
    bool PartExists(int part) const;
    uint64_t HeldBytes() const;

    QString m_basePath;
    int m_mode = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint64_t m_capacity = 0;
    std::unique_ptr<uint8_t[]> m_piece;  // ReadRecords' buffer
    uint64_t m_heldFirst = 0;
    uint64_t m_heldEnd = 0;
    int m_openPart = -1;
};

}  // namespace VelkFile
