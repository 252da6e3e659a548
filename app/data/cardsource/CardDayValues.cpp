/*
 * Turns one day record into the texts of the day list's columns. Pressure bytes are shown in half
 * units, usage minutes as a clock time, leak as the minute-weighted mean of the day's leak block,
 * AHI from the event counts over the usage, and SpO2 from the record's long form or from the index
 * session's statistics. HasDayDetailData checks the day's own blocks and then the detail file's
 * range for its session. When that range overlaps a later session's range, it also writes to the
 * index file.
 */
#include "app/data/cardsource/CardDayValues.h"

#include "app/data/cardsource/CardIdentity.h"
#include "app/data/cardsource/OpenCardSet.h"
#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;

CardDayValues::CardDayValues(const OpenCardSet& set, CardIdentity& identity) : m_set(set), m_identity(identity) {}

namespace {

const QString kNoValue = QStringLiteral("-----");

// A pressure in half units as the day list shows it: "8.5", "8".
QString PressureText(uint8_t pressure)
{
    // The no-value byte is shown as "-----" instead of a number.
    if (pressure == kNoByteValue)
        return kNoValue;
    return HalfUnitsText(pressure);
}

// Whether the session's detail range [first, end) meets the range of a session recorded after it.
bool RangesClash(uint32_t first, uint32_t end, uint32_t laterFirst, uint32_t laterEnd)
{
    if (laterFirst <= laterEnd)
        return (laterFirst <= first && first < laterEnd) || (laterFirst < end && end <= laterEnd);
    return first > end || laterFirst < end || laterEnd > first;
}

}  // namespace

QString CardDayValues::FormatDayInitPressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayInitPressureOffset));
}

QString CardDayValues::FormatDayMeanPressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayMeanPressureOffset));
}

QString CardDayValues::FormatDayP95Pressure(DayRecord day)
{
    return PressureText(DayByte(day, kDayP95PressureOffset));
}

QString CardDayValues::FormatDayUsage(DayRecord day)
{
    const uint16_t use = DayUse(day);
    if (use == kNoWordValue)
        return kNoValue;
    // Usage is in minutes: 135 is shown as ClockText(2, 15).
    return ClockText(use / 60, use % 60);
}

QString CardDayValues::FormatDayLeak(DayRecord day)
{
    const DayBlockItems leak{m_set.Files().UserFile().DayBlock(day, kBlockLeak), kSeriesItemSize};
    uint64_t minutes = 0;
    uint64_t weighted = 0;
    for (size_t i = 0; i < leak.count(); ++i) {
        const auto item = leak.item(i);
        minutes += item[3];
        // Each leak item holds the level in item[2] and its minutes in item[3]. Items (10, 30 min)
        // and (20, 10 min) give (500 + 20) / 40 = 13, which is rounded to the nearest whole
        // number.
        weighted += uint64_t{item[2]} * item[3];
    }
    if (minutes == 0)
        return {};
    return QString::number((weighted + minutes / 2) / minutes);
}

QString CardDayValues::FormatDayAHI(DayRecord day)
{
    const uint16_t use = DayUse(day);
    if (!UseRecorded(use))
        return kNoValue;
    // Obstructive, hypopnea and central events are counted together, over the recorded usage.
    const uint64_t events = m_set.EventCount(day, {kBlockObstructive, kBlockHypopnea, kBlockCentral});
    return TenthsText(EventIndexTenths(events, use));
}

QString CardDayValues::FormatDaySpO2(DayRecord day)
{
    if (!UseRecorded(DayUse(day)))
        return kNoValue;
    uint8_t spo2 = 0;
    // The long day form carries its own mean SpO2; other records need the index file open and
    // statistics for the day's session.
    if (DayWord(day, kDayBlockListAtOffset) == kLongDayForm) {
        spo2 = DayByte(day, kDayMeanSpO2Offset);
    } else {
        const auto session = m_set.Files().IndexFile().IsOpen() ? m_set.SessionOfDay(DayDate(day)) : std::nullopt;
        if (!session || !m_set.SessionStatisticsAvailable(*session))
            return kNoValue;
        spo2 = session->bytes()[kStatsMeanSpO2Offset];
    }
    // Both 0 and the no-value byte are shown as "-----".
    return spo2 == 0 || spo2 == kNoByteValue ? kNoValue : QString::number(spo2);
}

bool CardDayValues::HasDayDetailData(int day)
{
    if (!m_set.DayInRange(day))
        return false;
    const QString family = m_identity.GetModelFamilyText();
    // These model families never have detail data, whatever the files hold.
    if (family == QLatin1String("Kv1CPAP") || (family == QLatin1String("Kv2") && m_identity.GetTherapyTypeBits() == 2))
        return false;
    const DayRecord record = m_set.Day(day);
    // Any items stated in the day's extra block are enough on their own.
    if (m_set.Items(record, kBlockDayExtra, 1).statedCount() > 0)
        return true;

    VelkFile::CVelkIdxFile& index = m_set.Files().IndexFile();
    VelkFile::CVelkBpdFile& detail = m_set.Files().DetailFile();
    if (!index.IsOpen() || !detail.IsOpen())
        return false;
    const auto session = m_set.SessionOfDay(DayDate(record));
    if (!session)
        return false;
    const uint32_t first = session->FirstOffset();
    const uint32_t end = session->EndOffset();
    // The range must hold data, lie within the detail file and not be empty.
    if (!detail.RangeHasData(first, end) || first >= detail.GetSize() || end > detail.GetSize() || first == end)
        return false;

    const int64_t at = index.FileOffsetOf(*session);
    for (const _IndexItem& later : m_set.Sessions()) {
        // Only sessions stored after this one in the index file are checked against its range.
        if (index.FileOffsetOf(later) <= at || !RangesClash(first, end, later.FirstOffset(), later.EndOffset()))
            continue;
        // The session's detail range is not its own: the index keeps it as an empty session from now on.
        session->SetEndOffset(first);
        session->SetEmptyMark(0);
        // When the session's offset in the file is known, 8 bytes from its end-offset field are
        // written back; otherwise only the in-memory copy changes.
        if (at >= 0)
            index.Flush(at + static_cast<int64_t>(kIndexEndOffset), 8);
        return false;
    }
    return true;
}
