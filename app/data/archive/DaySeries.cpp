#include "app/data/archive/DaySeries.h"

#include <algorithm>


namespace Archive {

int DayLevelSeries::ValueAtMinute(int minute) const
{
    for (const LevelItem& item : items) {
        if (item.start > minute)
            break;
        if (minute < item.start + item.minutes)
            return item.value;
    }
    return 0;
}

void DayLeakSeries::CountHighLeak()
{
    highLeakMinutes = 0;
    for (const LevelItem& item : items)
        if (item.value > 9)
            highLeakMinutes += item.minutes;
}

void DayDetailSeries::Assign(std::span<const uint8_t> recordBytes)
{
    records.assign(recordBytes.begin(), recordBytes.begin() + static_cast<std::ptrdiff_t>(
                                                                  recordBytes.size() / kRecordSize * kRecordSize));
    ComputeExtremes();
}

void DayDetailSeries::ComputeExtremes()
{
    constexpr size_t kFlowSamples = 10;
    constexpr size_t kSnoreOffset = 20;
    constexpr size_t kSnoreSamples = 5;
    highestFlow = 0;
    lowestFlow = 0xFFFF;
    highestSnore = 0;
    lowestSnore = 255;
    if (records.empty()) {
        lowestFlow = 0;
        lowestSnore = 0;
        flowRange = 1;
        snoreRange = 1;
        return;
    }
    // Every record lies wholly inside `records`: the samples are read straight from the bytes.
    const uint8_t* bytes = records.data();
    for (size_t record = 0; record < records.size(); record += kRecordSize) {
        for (size_t sample = 0; sample < kFlowSamples; ++sample) {
            const uint8_t* at = bytes + record + sample * 2;
            const auto flow = static_cast<uint16_t>(at[0] | at[1] << 8);
            if (flow < kNoFlowSample)
                highestFlow = std::max(highestFlow, flow);
            if (flow != 0)
                lowestFlow = std::min(lowestFlow, flow);
        }
        for (size_t sample = 0; sample < kSnoreSamples; ++sample) {
            const uint8_t snore = bytes[record + kSnoreOffset + sample];
            highestSnore = std::max(highestSnore, snore);
            if (snore != 0)
                lowestSnore = std::min(lowestSnore, snore);
        }
    }
    if (highestFlow < lowestFlow) {
        lowestFlow = 0;
        flowRange = 1;
    } else {
        flowRange = static_cast<uint16_t>(highestFlow - lowestFlow + 1);
    }
    if (highestSnore < lowestSnore) {
        lowestSnore = 0;
        snoreRange = 1;
    } else {
        snoreRange = static_cast<uint8_t>(highestSnore - lowestSnore + 1);
    }
}

}  // namespace Archive
