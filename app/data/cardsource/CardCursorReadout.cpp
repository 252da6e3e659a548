// The cursor readout of the detail view: the time under the mouse and the day's values there; and the current
// day's session detail records it reads them from.
#include "app/data/cardsource/CardDetailCharts.h"

#include "app/data/cardsource/CardDayList.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "app/data/model/CardRecords.h"

#include <algorithm>

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;

namespace {

// 0xFFFF marks a channel with no reading. It becomes an empty string, so the readout stays blank
// instead of showing 65535.
QString DetailText(uint16_t value)
{
    return value == 0xFFFF ? QString() : QString::number(value);
}

// The value of the first series entry (start minute u16, value, minutes) that covers the minute; 0 when none.
int SeriesValueAt(std::span<const uint8_t> block, int minute)
{
    // The loop stops at the first entry starting after minute, so entries must be in rising start
    // order. For example, with entries (60, 20, 30) and (120, 5, 10), minute 75 gives 20, minute
    // 95 gives 0 (the first entry ended at 90), and minute 100 stops at start 120 and gives 0.
    const DayBlockItems series{block, kSeriesItemSize};
    for (size_t i = 0; i < series.count(); ++i) {
        const auto entry = series.item(i);
        const int start = SeriesStartMinute(entry);
        if (start > minute)
            break;
        if (minute < start + entry[3])
            return entry[2];
    }
    return 0;
}

}  // namespace

// Snore values come from the day's levels block and leak values from its leak block. Both are
// looked up with the same series rule.
int CardDetailCharts::GetDaySnoreAtMinute(DayRecord day, int minute)
{
    return SeriesValueAt(m_set.Files().UserFile().DayBlock(day, kBlockLevels), minute);
}

int CardDetailCharts::GetDayLeakAtMinute(DayRecord day, int minute)
{
    return SeriesValueAt(m_set.Files().UserFile().DayBlock(day, kBlockLeak), minute);
}

// Returns nothing in any of these cases: no current day, no session for its date, a closed detail
// file or one shorter than the session's end, no records in range, or an invalid therapy day. The
// digests are built once per session and reused while the session key stays the same.
std::optional<CardDetailCharts::SessionDetail> CardDetailCharts::CurrentSessionDetail()
{
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return std::nullopt;
    const auto session = m_set.SessionOfDay(DayDate(*day));
    VelkFile::CVelkBpdFile& detail = m_set.Files().DetailFile();
    if (!session || !detail.IsOpen() || detail.GetSize() < session->EndOffset())
        return std::nullopt;
    const int64_t count = detail.CountRecords(session->FirstOffset(), session->EndOffset());
    const quillon::DateTime therapyDay = SessionTherapyDay(*session);
    if (count <= 0 || !therapyDay.isValid())
        return std::nullopt;
    const SessionKey key{session->SessionId(), session->FirstOffset(), session->EndOffset()};
    if (!m_digest || m_digest->key != key) {
        // One pass through the session's records: their digests and the flow strip's scale, never the whole
        // night in memory.
        m_digest.reset();
        SessionDigest digest{key, {}, {}};
        digest.digests.reserve(static_cast<size_t>(count) * DetailRecords::kDigestSize);
        size_t taken = 0;
        const uint16_t id = session->SessionId();
        const bool read = detail.ReadRecords(
            session->FirstOffset(), session->EndOffset(), [&](std::span<const uint8_t> piece) {
                // Each piece is capped at the records still owed, and bytes after the last whole
                // record are ignored. For example, with count 10, taken 8 and a piece holding 5
                // records, only 2 are taken.
                const size_t records = std::min(piece.size() / kDetailRecordSize, static_cast<size_t>(count) - taken);
                DetailRecords::AppendDigests(piece.first(records * kDetailRecordSize), digest.digests);
                digest.flowScale.merge(DetailFlowScale(DetailRecords(piece.data(), records), id));
                taken += records;
            });
        // A read failure, or fewer records than CountRecords reported, gives no session rather
        // than a partial one.
        if (!read || taken != static_cast<size_t>(count))
            return std::nullopt;
        m_digest = std::move(digest);
    }
    // The records are a view over the cached digests. The origin is set to noon of the therapy day
    // so the view matches the readout's noon-based hours.
    return SessionDetail{*session, DetailRecords::OfDigests(m_digest->digests),
                         quillon::DateTime(therapyDay.year(), therapyDay.month(), therapyDay.day(), 12)};
}

// Returns records first up to, but not including, end, counted from the session's first offset. It
// returns empty when the range is empty, the file is empty, mapping fails or no pointer is given.
DetailRecords CardDetailCharts::WholeRecords(const _IndexItem& session, size_t first, size_t end)
{
    VelkFile::CVelkBpdFile& detail = m_set.Files().DetailFile();
    const uint64_t size = detail.GetSize();
    if (first >= end || size == 0)
        return {};
    // The session's bytes run on across the end of a ring buffer to its start.
    const auto offsetOf = [&](size_t record) {
        // Record n lies at (FirstOffset + n × record size) modulo the file size. A record past the
        // file's end therefore wraps to its start.
        return (uint64_t{session.FirstOffset()} + uint64_t{record} * kDetailRecordSize) % size;
    };
    const uint64_t from = offsetOf(first);
    const uint64_t to = offsetOf(end);
    const uint64_t length = uint64_t{end - first} * kDetailRecordSize;
    // When the range wraps, to can be smaller than from. MapRange is given both ends as they are.
    if (!detail.MapRange(static_cast<int64_t>(from), static_cast<int64_t>(to)))
        return {};
    const uint8_t* records = detail.PointerAt(static_cast<int64_t>(from), length);
    return records ? DetailRecords(records, end - first) : DetailRecords();
}

bool CardDetailCharts::FindDetailRecordAt(const quillon::DateTime& moment, DetailValues& values)
{
    const auto session = CurrentSessionDetail();
    if (!session)
        return false;
    const DetailRecords& records = session->records;
    // lowerBound finds the first record at or after the mouse time. Index 0 is rejected as well as
    // no match, and so is a record from another session.
    const size_t found = records.lowerBound(moment);
    if (found == records.count() || found == 0 || !records.belongsTo(found, session->item.SessionId()))
        return false;
    // The nearest later record is far enough from the mouse time to count as the value there only within a
    // tolerance that grows with the window (7 s for one hour, 86 s for twelve).
    if (records.seconds(found) - MomentSeconds(moment) >= int64_t{m_windowHours} * 36 / 5)
        return false;
    values.spo2 = records.field(found, kDetailSpO2Offset);
    values.tidalVolume = records.field(found, kDetailTidalVolumeOffset);
    values.respRate = records.field(found, kDetailRespRateOffset);
    values.pulseRate = records.field(found, kDetailPulseOffset);
    return true;
}

// Returns false only when no card set is open. With no current day or no usable plot geometry, it
// returns true without touching the readout. The y argument is not used.
bool CardDetailCharts::UpdateCursorReadout(int x, int, int channel)
{
    if (!m_set.IsOpen())
        return false;
    ForgetReadoutOfOtherDay();
    const auto day = m_dayList.CurrentDay();
    if (!day || m_windowHours <= 0 || m_plotX <= 0 || m_plotWidth <= 0)
        return true;
    const int64_t start = m_windowStartHour;
    const int64_t hours = m_windowHours;
    const int64_t offset = int64_t{x} - m_plotX;
    // The mouse x is converted to minutes since the window's zero hour. For example, with plot x
    // 100, width 600, start 0, 12 hours and mouse x 400, the offset is 300, which gives 300 × 12 ×
    // 60 / 600 = 360 minutes, so hour 6, minute 0.
    const int64_t minuteOfDay = offset * hours * 60 / m_plotWidth + start * 60;

    int64_t hour = minuteOfDay / 60;
    // Left of the plot, the offset is negative and % yields a negative remainder. max turns it
    // into 0, and the start clamp below then pins the hour to the window's first hour.
    int64_t minute = std::max<int64_t>(minuteOfDay % 60, 0);
    // Past the window's end, only the minute is zeroed; the hour is not clamped.
    if (hour >= start + hours)
        minute = 0;
    if (hour < start) {
        hour = start;
        minute = 0;
    }
    // Window hours count from noon. Hour 6 becomes clock hour 18, and hour 14 becomes clock hour
    // 2.
    const int64_t clockHour = hour < 12 ? hour + 12 : hour - 12;
    m_readout.time = (ClockText(static_cast<int>(clockHour), static_cast<int>(minute)));

    const int dayMinute = static_cast<int>(minuteOfDay);
    switch (channel) {
    case 1: {
        // Pressure is read at dayMinute. On two-pressure devices, the second value is the pressure
        // plus the day's support byte. It is skipped when that byte is unset or the pressure is 0.
        const int pressure = m_set.PressureAtMinute(*day, dayMinute);
        QString text = HalfUnitsText(pressure);
        const uint8_t support = DayByte(*day, kDayPressureSupportOffset);
        if (HasTwoPressures() && support != kNoByteValue && pressure != 0)
            text += QLatin1Char('/') + HalfUnitsText(pressure + support);
        m_readout.pressure = text;
        break;
    }
    case 2:
        m_readout.snore = (QString::asprintf("%d%%", GetDaySnoreAtMinute(*day, dayMinute)));
        break;
    case 3:
        m_readout.leak = (QString::number(GetDayLeakAtMinute(*day, dayMinute)));
        break;
    default:
        break;
    }

    // Seconds come from the same offset at a finer scale. For example, an offset of 301 in a
    // 600-pixel, 12-hour window gives 21,672 s, so second 12.
    const int64_t second = (offset * hours * 3600 / m_plotWidth) % 60;
    // Clock hours before noon belong to the night after the day's date, so one day is added. For
    // example, clock hour 2 on a day's date maps to 02:mm:ss the next day.
    const quillon::DateTime moment = PackedDateToDate(DayDate(*day))
                                         .addDays(clockHour < 12 ? 1 : 0)
                                         .addSeconds(clockHour * 3600 + minute * 60 + second);
    DetailValues values;
    // With an invalid moment or no matching record, all four detail fields are cleared rather than
    // kept from the last position.
    const bool found = moment.isValid() && FindDetailRecordAt(moment, values);
    m_readout.spo2 = (found ? DetailText(values.spo2) : QString());
    m_readout.tidalVolume = (found ? DetailText(values.tidalVolume) : QString());
    m_readout.respRate = (found ? DetailText(values.respRate) : QString());
    m_readout.pulseRate = (found ? DetailText(values.pulseRate) : QString());
    // The host is told on every call that gets this far, even when no field changed.
    m_host.CursorReadoutChanged(m_readout);
    return true;
}

void CardDetailCharts::ClearCursorReadout()
{
    m_readout = {};
    m_host.CursorReadoutChanged(m_readout);
    // Records which day the now-empty readout belongs to, so ForgetReadoutOfOtherDay clears it
    // again only after the current day changes.
    m_readoutDay = m_dayList.CurrentDayIndex();
}

void CardDetailCharts::ForgetReadoutOfOtherDay()
{
    if (m_readoutDay != m_dayList.CurrentDayIndex())
        ClearCursorReadout();
}
