// Per-day values of the card source's day list: the pressure at a minute, the value texts of the day list's
// columns and whether a day has detail data.
#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = VelkFile::CVelkUsrFile::DayRecord;

namespace {

// Dashes mark a value that was not recorded. FormatDayLeak returns empty text instead.
const QString kNoValue = QStringLiteral("-----");

// A pressure in half units as the day list shows it: "8.5", "8".
QString PressureText(uint8_t pressure)
{
    if (pressure == kNoByteValue)
        return kNoValue;
    return HalfUnitsText(pressure);
}

// Whether the session's detail range [first, end) meets the range of a session recorded after it.
bool RangesClash(uint32_t first, uint32_t end, uint32_t laterFirst, uint32_t laterEnd)
{
    // A later range that does not wrap clashes when our first offset falls in [laterFirst,
    // laterEnd) or our end falls in (laterFirst, laterEnd]. Example: ours [100, 200) and later
    // [150, 300) clash through the end.
    if (laterFirst <= laterEnd)
        return (laterFirst <= first && first < laterEnd) || (laterFirst < end && end <= laterEnd);
    return first > end || laterFirst < end || laterEnd > first;
}

}  // namespace

// Runs of (pressure, minutes) are laid end to end from minute 0. Example: runs (16, 60) and (18,
// 30) give 18 for minute 75, and 0 for any minute past 90.
int CDataIOShell::GetDayPressureAtMinute(DayRecord day, int minute)
{
    const DayBlockItems runs{m_files.UserFile().DayBlock(day, kBlockPressureMinutes), kPressureRunSize};
    int64_t start = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        const auto run = runs.item(i);
        if (start <= minute && minute < start + run[1])
            return run[0];
        start += run[1];
    }
    return 0;
}

QString CDataIOShell::FormatDayInitPressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayInitPressureOffset));
}

QString CDataIOShell::FormatDayMeanPressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayMeanPressureOffset));
}

QString CDataIOShell::FormatDayP95Pressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayP95PressureOffset));
}

QString CDataIOShell::FormatDayUsage(DayRecord day)
{
    // Example: 425 minutes of use show as 7 hours 5 minutes.
    const uint16_t use = DayUse(day);
    if (use == kNoWordValue)
        return kNoValue;
    return ClockText(use / 60, use % 60);
}

QString CDataIOShell::FormatDayLeak(DayRecord day)
{
    const DayBlockItems leak{m_files.UserFile().DayBlock(day, kBlockLeak), kSeriesItemSize};
    uint64_t minutes = 0;
    uint64_t weighted = 0;
    for (size_t i = 0; i < leak.count(); ++i) {
        const auto item = leak.item(i);
        minutes += item[3];
        weighted += uint64_t{item[2]} * item[3];
    }
    if (minutes == 0)
        return {};
    // This is the leak mean weighted by minutes, rounded half up. Example: 20 for 30 minutes and
    // 40 for 10 minutes give (1000 + 20) / 40 = 25.
    return QString::number((weighted + minutes / 2) / minutes);
}

QString CDataIOShell::FormatDayAHI(DayRecord day)
{
    const uint16_t use = DayUse(day);
    if (!UseRecorded(use))
        return kNoValue;
    uint64_t events = 0;
    // A day may hold several blocks per event type. The stated counts of all of them are added up
    // before being divided over the use time.
    for (const uint8_t tag : {kBlockObstructive, kBlockHypopnea, kBlockCentral}) {
        for (const auto block : m_files.UserFile().DayBlocks(day, tag))
            events += DayBlockItems{block, kEventItemSize}.statedCount();
    }
    return TenthsText(EventIndexTenths(events, use));
}

QString CDataIOShell::FormatDaySpO2(DayRecord day)
{
    if (!UseRecorded(DayUse(day)))
        return kNoValue;
    uint8_t spo2 = 0;
    // Long-form days carry their mean SpO2 in the day record. Other days take it from the
    // session's statistics, which need an open index and available statistics.
    if (DayWord(day, kDayBlockListAtOffset) == kLongDayForm) {
        spo2 = DayByte(day, kDayMeanSpO2Offset);
    } else {
        const auto session = m_files.IndexFile().IsOpen() ? SessionOfDay(DayDate(day)) : std::nullopt;
        if (!session || !SessionStatisticsAvailable(*session))
            return kNoValue;
        spo2 = session->bytes()[kStatsMeanSpO2Offset];
    }
    return spo2 == 0 || spo2 == kNoByteValue ? kNoValue : QString::number(spo2);
}

bool CDataIOShell::HasDayDetailData(int day)
{
    if (!DayInRange(day))
        return false;
    const QString family = GetModelFamilyText();
    // These device families never report detail data, whatever the files hold.
    if (family == QLatin1String("Kv1CPAP") || (family == QLatin1String("Kv2") && GetTherapyTypeBits() == 2))
        return false;
    const DayRecord record = m_days[static_cast<size_t>(day)];
    // A non-empty extra block is enough, with no check of the index or detail files.
    if (DayBlockItems{m_files.UserFile().DayBlock(record, kBlockDayExtra), 1}.statedCount() > 0)
        return true;

    VelkFile::CVelkIdxFile& index = m_files.IndexFile();
    VelkFile::CVelkBpdFile& detail = m_files.DetailFile();
    if (!index.IsOpen() || !detail.IsOpen())
        return false;
    const auto session = SessionOfDay(DayDate(record));
    if (!session)
        return false;
    const uint32_t first = session->FirstOffset();
    const uint32_t end = session->EndOffset();
    // The session's detail range must be non-empty, must lie inside the detail file and must hold
    // data.
    if (!detail.RangeHasData(first, end) || first >= detail.GetSize() || end > detail.GetSize() || first == end)
        return false;

    const int64_t at = index.FileOffsetOf(*session);
    // Only sessions stored after this one in the index are checked. A clash clears this session
    // and writes its 8 bytes from kIndexEndOffset back to the index, so a check here also changes
    // the file.
    for (const _IndexItem& later : m_sessions) {
        if (index.FileOffsetOf(later) <= at || !RangesClash(first, end, later.FirstOffset(), later.EndOffset()))
            continue;
        // The session's detail range is not its own: the index keeps it as an empty session from now on.
        session->SetEndOffset(first);
        session->SetEmptyMark(0);
        // The flush happens only when the session's offset in the index file is known.
        if (at >= 0)
            index.Flush(at + static_cast<int64_t>(kIndexEndOffset), 8);
        return false;
    }
    return true;
}

std::optional<DayRecord> CDataIOShell::CurrentDay() const
{
    if (!m_opened || !DayInRange(m_currentDay))
        return std::nullopt;
    return m_days[static_cast<size_t>(m_currentDay)];
}

// While no file is open, every index is out of range.
bool CDataIOShell::DayInRange(int day) const
{
    return m_opened && day >= 0 && static_cast<size_t>(day) < m_days.size();
}

bool CDataIOShell::IsRunningDay(size_t day)
{
    // A running-day date of 0 means no day is running, so no day matches.
    const PackedDate running = m_files.UserFile().RunningDayDate();
    return running != 0 && day < m_days.size() && DayDate(m_days[day]) == running;
}
