/*
 * Works out values from a day's series when they are asked for. A level at a minute is found by
 * walking the items in start order. Two figures are kept once worked out: the minutes of leak
 * above 9, and the flow and snore extremes of the detail records. Each stays until its series
 * clears it, through Forget for the leak and View for the detail.
 */
#include "app/data/archive/DaySeries.h"

namespace Archive {

int DayLevelSeries::ValueAtMinute(int minute) const
{
    for (const LevelItem item : items) {
        // The items are taken as sorted by start, so the walk stops at the first one that starts
        // after the minute. With items at 0 (20 minutes) and 40, minute 30 matches neither and
        // gives 0.
        if (item.start > minute)
            break;
        if (minute < item.start + item.minutes)
            return item.value;
    }
    return 0;
}

int DayLeakSeries::HighLeakMinutes() const
{
    // The total is kept in a mutable optional, so const callers pay for the walk once. Items
    // changed later keep the old total until Forget is called.
    if (!m_highLeakMinutes) {
        int minutes = 0;
        for (const LevelItem item : items)
            if (item.value > 9)
                minutes += item.minutes;
        m_highLeakMinutes = minutes;
    }
    return *m_highLeakMinutes;
}

void DayDetailSeries::View(std::span<const uint8_t> records)
{
    m_records = records.data();
    m_count = static_cast<uint32_t>(records.size() / kRecordSize);
    m_extremes.reset();
}

const DetailExtremes& DayDetailSeries::Extremes() const
{
    if (m_extremes)
        return *m_extremes;
    constexpr size_t kFlowSamples = 10;
    constexpr size_t kSnoreOffset = 20;
    constexpr size_t kSnoreSamples = 5;
    // It is emplaced before the empty check, so an empty series also keeps the defaults: lows 0
    // and ranges 1.
    DetailExtremes& found = m_extremes.emplace();
    const std::span<const uint8_t> records = Records();
    if (records.empty())
        return found;
    uint16_t lowestFlow = 0xFFFF;
    uint8_t lowestSnore = 255;
    for (size_t record = 0; record < records.size(); record += kRecordSize) {
        const uint8_t* bytes = records.data() + record;
        for (size_t sample = 0; sample < kFlowSamples; ++sample) {
            const auto flow = static_cast<uint16_t>(bytes[sample * 2] | bytes[sample * 2 + 1] << 8);
            if (flow < kNoFlowSample)
                found.highestFlow = std::max(found.highestFlow, flow);
            // Only a zero sample is left out of the lowest. If every flow sample is zero, the
            // lowest stays 0xFFFF and the check below fails.
            if (flow != 0)
                lowestFlow = std::min(lowestFlow, flow);
        }
        for (size_t sample = 0; sample < kSnoreSamples; ++sample) {
            const uint8_t snore = bytes[kSnoreOffset + sample];
            found.highestSnore = std::max(found.highestSnore, snore);
            if (snore != 0)
                lowestSnore = std::min(lowestSnore, snore);
        }
    }
    // This holds only when a nonzero sample was found at or below the highest. With highest 900
    // and lowest 100 the range is 801, the count of values from 100 to 900. Otherwise the defaults
    // stay, and the range of 1 keeps the drawing's divisors nonzero.
    if (found.highestFlow >= lowestFlow) {
        found.lowestFlow = lowestFlow;
        found.flowRange = static_cast<uint16_t>(found.highestFlow - lowestFlow + 1);
    }
    if (found.highestSnore >= lowestSnore) {
        found.lowestSnore = lowestSnore;
        found.snoreRange = static_cast<uint8_t>(found.highestSnore - lowestSnore + 1);
    }
    return found;
}

}  // namespace Archive
