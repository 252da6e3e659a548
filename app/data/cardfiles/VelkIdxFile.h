#pragma once
// The card's session index: a 2048-byte header, then one 512-byte session record per session. The whole file is
// one view; the sessions are kept as views into it, sorted by start time. A change through a session record must
// be flushed at once (FileOffsetOf gives the place).
#include <vector>

#include "app/data/model/CardRecords.h"
#include "app/data/model/DateTime.h"
#include "app/data/cardfiles/MemFileMapping.h"

namespace VelkFile {

class CVelkIdxFile : public CMemFileMapping
{
public:
    CVelkIdxFile();
    ~CVelkIdxFile() override;

    // Opens the index (the mode is ignored). Session records whose start time is not a real moment are left out;
    // the others are sorted by start time. A file without a whole session record opens with no sessions.
    bool Open(const QString& path, int mode) override;
    void Close() override;

    // The sessions whose therapy day lies from the day before `from` through `to` (keys `from` at 00:00:00 and
    // `to` at 23:59:59). False when the file is not open.
    bool SessionsOfDays(std::vector<VelkData::_IndexItem>& result, const quillon::DateTime& from,
                        const quillon::DateTime& to) const;
    // The number of sessions between the same bounds with keys built from the two moments as given.
    int CountSessionsOfDays(const quillon::DateTime& from, const quillon::DateTime& to) const;

    // Whether the file ends inside its header or a session record: it was cut short, and the sessions after the
    // cut are gone.
    bool EndsInsideARecord() const;

    const std::vector<VelkData::_IndexItem>& Sessions() const { return m_sessions; }
    // The file offset of a session record, for flushing a change made through it; -1 when it is not one of
    // this file's records.
    int64_t FileOffsetOf(const VelkData::_IndexItem& session) const;

private:
    using SessionRange = std::pair<std::vector<VelkData::_IndexItem>::const_iterator,
                                   std::vector<VelkData::_IndexItem>::const_iterator>;
    SessionRange SessionsBetween(const quillon::DateTime& fromKey, const quillon::DateTime& toKey) const;

    std::vector<VelkData::_IndexItem> m_sessions;
    const uint8_t* m_records = nullptr;
    uint64_t m_recordCount = 0;
};

}  // namespace VelkFile
