#pragma once
// The sums that the running day's record values come from: the pressure histogram, the type-16 counts, the
// oximetry and the ventilation entries. Every sum is 64-bit, so no day of entries can overflow it.
#include <array>
#include <cstdint>
#include <span>

#include "app/data/model/RunningDayStream.h"

namespace VelkFile {

class RunningDayTotals
{
public:
    static constexpr size_t kHistogramCells = 51;  // pressure steps 0 to 50

    // Adds the entry's values when its type feeds the record.
    void Add(const StreamEntry& entry);
    // Writes the record values that the sums give into the 64-byte record.
    void WriteInto(std::span<uint8_t, 64> record) const;

private:
    void AddPressure(std::span<const uint8_t> payload);
    void AddOximetry(std::span<const uint8_t> payload);
    void AddVentilation(std::span<const uint8_t> payload);
    void WritePressure(std::span<uint8_t, 64> record) const;
    void WriteOximetry(std::span<uint8_t, 64> record) const;
    void WriteVentilation(std::span<uint8_t, 64> record) const;

    std::array<uint64_t, kHistogramCells> m_histogram{};  // minutes at each step
    uint64_t m_countSum = 0;                               // type-16 counts

    uint64_t m_oximetryMinutes = 0;
    uint8_t m_lowestSpO2 = 255;
    uint64_t m_spo2Minutes = 0;       // mean SpO2 x minutes
    uint64_t m_pulseMinutes = 0;      // mean pulse rate x minutes
    uint64_t m_desaturationMinutes = 0;

    uint64_t m_ventilationMinutes = 0;
    uint64_t m_rateMinutes = 0;              // mean respiratory rate x minutes
    uint64_t m_minuteVentilationSum = 0;     // mean minute ventilation x minutes
    uint64_t m_inspirationRateSum = 0;       // rate x minutes x I rate
    uint64_t m_expirationRateSum = 0;        // rate x minutes x E rate
    uint8_t m_highestRate = 0;
    uint16_t m_highestTidalVolume = 0;
    uint16_t m_highestMinuteVentilation = 0;
};

}  // namespace VelkFile
