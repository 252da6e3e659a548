/*
 * Builds distributions of the selected days over the pressure steps, and reads single-day values,
 * for the card source. Each distribution method walks Days() in order, skips days the CardDayList
 * does not select, and reads the day's blocks from the user file through OpenCardSet. The pressure
 * at a given minute comes from a PressureAt table made once per day. Events, leak and level series
 * are then counted on the step their minute falls in. The per-day getters take a day index, check
 * IsDaySelected first, and write only through the out-pointers that are not null, so callers can
 * pass null for values they do not need.
 */
#include "app/data/cardsource/CardDistributions.h"

#include "app/data/cardsource/CardDayList.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;
using PressureSteps = CardDistributions::PressureSteps;

namespace {

// Pressure bytes from this on (21 units and above) fall outside every step.
constexpr int kPressureBeyondSteps = 42;

// Every step covers two pressure bytes: byte 13 lands in step 6 and byte 40 in step 20. Bytes of
// kPressureBeyondSteps and above are dropped rather than clamped to the last step.
void CountAtPressure(PressureSteps& steps, int pressure, int amount)
{
    if (pressure < kPressureBeyondSteps)
        steps[static_cast<size_t>(pressure / 2)] += amount;
}

// The pressure of one day at a minute of its therapy day, from a table made once for the day.
class PressureAt
{
public:
    // The per-minute table is filled once here, so callers build one PressureAt per day and query
    // it for every event or minute of that day.
    PressureAt(const OpenCardSet& set, DayRecord day) : m_set(set), m_day(day), m_pressures(set.PressureByMinute(day))
    {
    }
    // Minutes past the therapy day, which only damaged records name, are looked up in the runs themselves.
    int operator()(int minute) const
    {
        // The table answers for minutes 0 through kMinutesPerDay - 1. Any other minute, negative
        // ones included, goes to PressureAtMinute, which walks the runs.
        if (minute >= 0 && minute < kMinutesPerDay)
            return m_pressures[static_cast<size_t>(minute)];
        return m_set.PressureAtMinute(m_day, minute);
    }

private:
    const OpenCardSet& m_set;
    DayRecord m_day;
    std::array<uint8_t, kMinutesPerDay> m_pressures;
};

}  // namespace

// Only references are kept, so the set and the day list must outlive this object. Every query
// reads them afresh, so results follow the current selection.
CardDistributions::CardDistributions(const OpenCardSet& set, const CardDayList& dayList)
    : m_set(set), m_dayList(dayList)
{
}

const std::vector<DayRecord>& CardDistributions::Days() const
{
    return m_set.Days();
}

// Gives each step's share of the total recorded use, in tenths of a percent and rounded to the
// nearest tenth. Steps stay 0 when no selected day has recorded use.
void CardDistributions::GetPressureDistribution(PressureSteps& values)
{
    values.fill(0);
    // Indexed by pressure / 2 like the steps. Runs below kPressureBeyondSteps give indices 0 to
    // 20.
    std::array<uint64_t, 21> minutes{};
    uint64_t total = 0;
    for (size_t day = 0; day < Days().size(); ++day) {
        const uint16_t use = DayUse(Days()[day]);
        if (!m_dayList.IsSelected(day) || !UseRecorded(use))
            continue;
        // The denominator is the day's stated use, not the sum of run lengths, so the shares need
        // not add up to exactly 1000.
        total += use;
        const DayBlockItems runs{m_set.Files().UserFile().DayBlock(Days()[day], kBlockPressureMinutes), kPressureRunSize};
        for (size_t i = 0; i < runs.count(); ++i) {
            const auto run = runs.item(i);
            // Runs with zero pressure or zero length are left out. A run's byte 0 is its pressure
            // and byte 1 its length in minutes.
            if (run[0] > 0 && run[1] > 0 && run[0] < kPressureBeyondSteps)
                minutes[run[0] / 2] += run[1];
        }
    }
    if (total == 0)
        return;
    // Example: 90 minutes at a step over a total of 400 gives 90 * 10000 / 400 = 2250, then (2250
    // + 5) / 10 = 225, that is 22.5 percent.
    for (size_t step = 0; step < values.size(); ++step)
        values[step] = static_cast<int>((minutes[step] * 10000 / total + 5) / 10);
}

// Counts one per event at the pressure in force when it happened. Bytes 0 and 1 of an event item
// are the hour and the minute of the therapy day, so item 2, 30 is looked up at minute 150.
void CardDistributions::GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea,
                                                PressureSteps& central)
{
    const std::pair<uint8_t, PressureSteps*> kinds[] = {
        {kBlockObstructive, &obstructive}, {kBlockHypopnea, &hypopnea}, {kBlockCentral, &central}};
    for (const auto& [tag, steps] : kinds)
        steps->fill(0);
    for (size_t day = 0; day < Days().size(); ++day) {
        if (!m_dayList.IsSelected(day))
            continue;
        // One table per day, shared by all three event kinds.
        const PressureAt pressure(m_set, Days()[day]);
        for (const auto& [tag, steps] : kinds) {
            // Every block of a kind is counted here. GetDayEventIndices instead takes only the
            // last block's stated count.
            for (const auto block : m_set.Files().UserFile().DayBlocks(Days()[day], tag)) {
                const DayBlockItems events{block, kEventItemSize};
                for (size_t i = 0; i < events.count(); ++i) {
                    const auto event = events.item(i);
                    CountAtPressure(*steps, pressure(event[0] * 60 + event[1]), 1);
                }
            }
        }
    }
}

// Each leak item is spread over the minutes it covers. Its leak value is added to the step of the
// pressure at each of those minutes.
void CardDistributions::GetLeakPressureDistribution(PressureSteps& values)
{
    values.fill(0);
    for (size_t day = 0; day < Days().size(); ++day) {
        if (!m_dayList.IsSelected(day))
            continue;
        const DayBlockItems leak = m_set.Items(Days()[day], kBlockLeak, kSeriesItemSize);
        if (leak.count() == 0)
            continue;
        const PressureAt pressure(m_set, Days()[day]);
        for (size_t i = 0; i < leak.count(); ++i) {
            const auto item = leak.item(i);
            const int start = SeriesStartMinute(item);
            // Byte 2 is the leak value and byte 3 the length in minutes from SeriesStartMinute; a
            // zero value skips the item. Example: start 100, length 3 and leak 7 add 7 to the
            // steps of minutes 100, 101 and 102.
            for (int minute = start; item[2] != 0 && minute < start + item[3]; ++minute)
                CountAtPressure(values, pressure(minute), item[2]);
        }
    }
}

// Unlike the leak distribution, each levels item is counted only once, at the pressure of its
// start minute, weighted by its byte 2. It is not spread over its length.
void CardDistributions::GetAuxPressureDistribution(PressureSteps& values)
{
    values.fill(0);
    for (size_t day = 0; day < Days().size(); ++day) {
        if (!m_dayList.IsSelected(day))
            continue;
        const DayBlockItems series = m_set.Items(Days()[day], kBlockLevels, kSeriesItemSize);
        if (series.count() == 0)
            continue;
        const PressureAt pressure(m_set, Days()[day]);
        for (size_t i = 0; i < series.count(); ++i) {
            const auto item = series.item(i);
            if (item[2] != 0)
                CountAtPressure(values, pressure(SeriesStartMinute(item)), item[2]);
        }
    }
}

// Counts days, not minutes, by their stored p95 byte. Days holding kNoByteValue there are left
// out.
void CardDistributions::GetP95DayDistribution(PressureSteps& values)
{
    values.fill(0);
    for (size_t day = 0; day < Days().size(); ++day) {
        const uint8_t p95 = DayByte(Days()[day], kDayP95PressureOffset);
        if (m_dayList.IsSelected(day) && p95 != kNoByteValue)
            CountAtPressure(values, p95, 1);
    }
}

// An unselected day and a missing byte both read as 0. The date of an unselected day is 0 here,
// while GetDayUsage and the leak getters give kNoWordValue.
void CardDistributions::GetDayPressures(int day, int* p95, int* mean, PackedDate* date)
{
    const bool chosen = m_dayList.IsDaySelected(day);
    const auto value = [&](size_t offset) {
        const uint8_t byte = chosen ? DayByte(Days()[static_cast<size_t>(day)], offset) : 0;
        return byte == kNoByteValue ? 0 : int{byte};
    };
    if (p95)
        *p95 = value(kDayP95PressureOffset);
    if (mean)
        *mean = value(kDayMeanPressureOffset);
    if (date)
        *date = chosen ? DayDate(Days()[static_cast<size_t>(day)]) : 0;
}

// Takes the dates of the first and the last selected day in list order. Both stay kNoWordValue
// when no day is selected.
void CardDistributions::GetSelectedDateRange(PackedDate* first, PackedDate* last)
{
    PackedDate from = kNoWordValue;
    PackedDate to = kNoWordValue;
    for (size_t day = 0; day < Days().size(); ++day) {
        if (!m_dayList.IsSelected(day))
            continue;
        if (from == kNoWordValue)
            from = DayDate(Days()[day]);
        to = DayDate(Days()[day]);
    }
    if (first)
        *first = from;
    if (last)
        *last = to;
}

// A stored use of kNoWordValue reads as 0 minutes, the same as for an unselected day.
void CardDistributions::GetDayUsage(int day, int* minutes, PackedDate* date)
{
    const bool chosen = m_dayList.IsDaySelected(day);
    const uint16_t use = chosen ? DayUse(Days()[static_cast<size_t>(day)]) : 0;
    if (minutes)
        *minutes = use == kNoWordValue ? 0 : use;
    if (date)
        *date = chosen ? DayDate(Days()[static_cast<size_t>(day)]) : kNoWordValue;
}

// Sums the lengths of leak items whose value is 10 or more. An unselected day gives 0 minutes.
void CardDistributions::GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date)
{
    const bool chosen = m_dayList.IsDaySelected(day);
    int high = 0;
    if (chosen) {
        const DayBlockItems leak{m_set.Files().UserFile().DayBlock(Days()[static_cast<size_t>(day)], kBlockLeak),
                                 kSeriesItemSize};
        for (size_t i = 0; i < leak.count(); ++i) {
            if (leak.item(i)[2] >= 10)
                high += leak.item(i)[3];
        }
    }
    if (minutes)
        *minutes = high;
    if (date)
        *date = chosen ? DayDate(Days()[static_cast<size_t>(day)]) : kNoWordValue;
}

// Gives the minute-weighted mean leak, truncated: items (leak 4, 30 minutes) and (leak 10, 10
// minutes) give 220 / 40 = 5. The 64-bit sums keep the products from overflowing.
void CardDistributions::GetDayLeak(int day, int* leak, PackedDate* date)
{
    const bool chosen = m_dayList.IsDaySelected(day);
    uint64_t minutes = 0;
    uint64_t weighted = 0;
    if (chosen) {
        const DayBlockItems items{m_set.Files().UserFile().DayBlock(Days()[static_cast<size_t>(day)], kBlockLeak),
                                  kSeriesItemSize};
        for (size_t i = 0; i < items.count(); ++i) {
            minutes += items.item(i)[3];
            weighted += uint64_t{items.item(i)[2]} * items.item(i)[3];
        }
    }
    if (leak)
        *leak = minutes == 0 ? 0 : static_cast<int>(weighted / minutes);
    if (date)
        *date = chosen ? DayDate(Days()[static_cast<size_t>(day)]) : kNoWordValue;
}

// Each index comes from EventIndexTenths over the day's use, and is -1 when no use is recorded.
// For an unselected day every output stays 0, the date included.
void CardDistributions::GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date)
{
    int indices[3] = {0, 0, 0};
    int snore = 0;
    PackedDate when = 0;
    if (m_dayList.IsDaySelected(day)) {
        const DayRecord record = Days()[static_cast<size_t>(day)];
        const uint16_t use = DayUse(record);
        // Where the list holds several blocks of one kind, the last one's count stands.
        const auto lastCount = [&](uint8_t tag) -> uint64_t {
            const auto blocks = m_set.Files().UserFile().DayBlocks(record, tag);
            return blocks.empty() ? 0 : DayBlockItems{blocks.back(), kEventItemSize}.statedCount();
        };
        const uint64_t o = lastCount(kBlockObstructive);
        const uint64_t h = lastCount(kBlockHypopnea);
        const uint64_t c = lastCount(kBlockCentral);
        // AHI counts all three kinds, AI obstructive plus central, and CAI central only.
        const uint64_t counts[3] = {o + h + c, o + c, c};
        for (int i = 0; i < 3; ++i)
            indices[i] = UseRecorded(use) ? static_cast<int>(EventIndexTenths(counts[i], use)) : -1;
        const uint16_t snoreIndex = DayWord(record, kDaySnoreIndexOffset);
        // A snore-index word of 255 reads as 0.
        snore = snoreIndex == 255 ? 0 : snoreIndex;
        when = DayDate(record);
    }
    if (ahi)
        *ahi = indices[0];
    if (ai)
        *ai = indices[1];
    if (cai)
        *cai = indices[2];
    if (sni)
        *sni = snore;
    if (date)
        *date = when;
}
