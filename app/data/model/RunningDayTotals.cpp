/*
 * Accumulates the sums behind the running day's record values entry by entry, then writes them
 * into the record. Add routes pressure, type-16, oximetry and ventilation entries to their sums;
 * WriteInto turns them into minute-weighted means, maxima and a 95th percentile, each group
 * writing its own record bytes.
 */
#include "app/data/model/RunningDayTotals.h"

#include <algorithm>

#include "platform/bytes/ByteFields.h"

namespace VelkFile {

namespace {

// (divisor / 2 + sum) / divisor: the sum's mean rounded half up.
uint64_t RoundedMean(uint64_t sum, uint64_t divisor)
{
    // Example: sum 7 over divisor 2 gives (1 + 7) / 2 = 4; every caller checks its divisor for
    // zero first.
    return (divisor / 2 + sum) / divisor;
}

uint16_t Le16(std::span<const uint8_t> payload, size_t offset)
{
    return platform::ByteReader(payload).le16(offset).value_or(0);
}

}  // namespace

void RunningDayTotals::Add(const StreamEntry& entry)
{
    switch (entry.type) {
    case StreamType::Pressure:
        AddPressure(entry.payload);
        break;
    case StreamType::Count:
        // The type-16 count is read big-endian, unlike the little-endian fields of the other
        // types.
        m_countSum += platform::ByteReader(entry.payload).be16(0).value_or(0);
        break;
    case StreamType::Oximetry:
        AddOximetry(entry.payload);
        break;
    case StreamType::Ventilation:
        AddVentilation(entry.payload);
        break;
    default:
        break;
    }
}

void RunningDayTotals::AddPressure(std::span<const uint8_t> payload)
{
    const uint8_t step = payload[0];
    // Steps of 51 and above are ignored; step 0 is counted but left out of every pressure value.
    if (step < kHistogramCells)
        m_histogram[step] += payload[1];
}

void RunningDayTotals::AddOximetry(std::span<const uint8_t> payload)
{
    // Bytes 1 and 2 and the 16-bit value at 4 are weighted by the minutes at 6; byte 0 lowers the
    // minimum even for a 0-minute entry.
    const uint64_t minutes = Le16(payload, 6);
    m_oximetryMinutes += minutes;
    m_lowestSpO2 = std::min(m_lowestSpO2, payload[0]);
    m_spo2Minutes += payload[1] * minutes;
    m_pulseMinutes += payload[2] * minutes;
    m_desaturationMinutes += Le16(payload, 4) * minutes;
}

void RunningDayTotals::AddVentilation(std::span<const uint8_t> payload)
{
    // Bytes 2 and 3 are weighted by rate × minutes, so their means divide by m_rateMinutes.
    const uint64_t minutes = Le16(payload, 10);
    const uint64_t rateMinutes = payload[1] * minutes;
    m_ventilationMinutes += minutes;
    m_rateMinutes += rateMinutes;
    m_minuteVentilationSum += Le16(payload, 8) * minutes;
    m_inspirationRateSum += rateMinutes * payload[2];
    m_expirationRateSum += rateMinutes * payload[3];
    m_highestRate = std::max(m_highestRate, payload[0]);
    m_highestTidalVolume = std::max(m_highestTidalVolume, Le16(payload, 4));
    m_highestMinuteVentilation = std::max(m_highestMinuteVentilation, Le16(payload, 6));
}

void RunningDayTotals::WriteInto(std::span<uint8_t, 64> record) const
{
    WritePressure(record);
    WriteOximetry(record);
    WriteVentilation(record);
}

void RunningDayTotals::WritePressure(std::span<uint8_t, 64> record) const
{
    platform::ByteWriter out(record);
    uint64_t stepMinutes = 0;
    uint64_t sum = 0;
    for (size_t step = 1; step < kHistogramCells; ++step) {
        sum += m_histogram[step];
        stepMinutes += step * m_histogram[step];
    }
    const uint16_t total = static_cast<uint16_t>(sum);  // the device keeps minutes of use as a 16-bit value
    out.le16(10, total);
    // Example: 60 minutes at step 8 and 30 at step 10 give total 90 and a mean step of (45 + 780)
    // / 90 = 9.
    out.u8(6, total == 0 ? 0 : static_cast<uint8_t>(RoundedMean(stepMinutes, total)));

    uint8_t percentile = 0;
    // The percentile is the first step where the running minutes reach 95% of the total; in the
    // example 85.5 is first reached at step 10.
    const float threshold = static_cast<float>(total) * 95.0f / 100.0f;
    if (threshold > 0.0f) {
        uint64_t running = 0;
        for (size_t step = 1; step < kHistogramCells; ++step) {
            running += m_histogram[step];
            if (static_cast<float>(running) >= threshold) {
                percentile = static_cast<uint8_t>(step);
                break;
            }
        }
    }
    out.u8(7, percentile);

    // Counts per hour, rounded half up: a count sum of 13 over 90 minutes gives (780 + 45) / 90 =
    // 9.
    if (total != 0)
        out.le16(18, static_cast<uint16_t>((m_countSum * 60 + total / 2) / total));
}

void RunningDayTotals::WriteOximetry(std::span<uint8_t, 64> record) const
{
    // Without oximetry minutes, bytes 12 to 17 and 26 keep what StartRecord gave them.
    if (m_oximetryMinutes == 0)
        return;
    platform::ByteWriter out(record);
    out.le16(26, static_cast<uint16_t>(m_oximetryMinutes));
    out.u8(15, static_cast<uint8_t>(RoundedMean(m_spo2Minutes, m_oximetryMinutes)));
    out.u8(14, m_lowestSpO2);
    out.u8(12, static_cast<uint8_t>(RoundedMean(m_pulseMinutes, m_oximetryMinutes)));
    out.le16(16, static_cast<uint16_t>(RoundedMean(m_desaturationMinutes, m_oximetryMinutes)));
}

void RunningDayTotals::WriteVentilation(std::span<uint8_t, 64> record) const
{
    if (m_ventilationMinutes == 0)
        return;  // bytes 32 to 43 keep their "no ventilation data" marks
    platform::ByteWriter out(record);
    // Ventilation minutes whose mean rates are all 0 clear the marks, since the rate-weighted
    // values cannot be divided.
    if (m_rateMinutes == 0) {
        std::fill(record.begin() + 32, record.begin() + 44, uint8_t{0});
        return;
    }
    const uint64_t minutes = m_ventilationMinutes;
    const uint64_t rateMinutes = m_rateMinutes;
    out.le16(42, static_cast<uint16_t>(RoundedMean(m_minuteVentilationSum, minutes)));
    // Minute-weighted minute ventilation × 100 over rate-weighted minutes, truncated rather than
    // rounded.
    out.le16(38, static_cast<uint16_t>(m_minuteVentilationSum * 100 / rateMinutes));
    out.u8(34, static_cast<uint8_t>(RoundedMean(m_inspirationRateSum, rateMinutes)));
    out.u8(35, static_cast<uint8_t>(RoundedMean(m_expirationRateSum, rateMinutes)));
    out.u8(33, static_cast<uint8_t>(RoundedMean(rateMinutes, minutes)));
    out.le16(40, m_highestMinuteVentilation);
    out.le16(36, m_highestTidalVolume);
    out.u8(32, m_highestRate);
}

}  // namespace VelkFile
