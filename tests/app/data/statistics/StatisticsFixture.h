#pragma once
// Card sets for the statistics of the card source: days with chosen values and blocks, and index sessions whose
// statistics cache holds chosen figures.
#include <map>

#include "tests/app/data/source/CardSourceFixture.h"
#include "tests/support/cardgen_dayblocks.h"

namespace statisticstest {

// Offsets of the session record's statistics cache.
constexpr size_t kCacheMaxRespRate = 385;
constexpr size_t kCacheMeanRespRate = 386;
constexpr size_t kCacheMinSpO2 = 387;
constexpr size_t kCacheMeanSpO2 = 388;
constexpr size_t kCacheMeanPulse = 389;
constexpr size_t kCacheODI = 400;              // u16
constexpr size_t kCacheOximetryMinutes = 402;  // u16

// A session starting at 22:00 on a day of March 2012, with a complete statistics cache holding `bytes` (a
// value above 255 fills two bytes, low first).
inline std::array<uint8_t, 512> CachedSession(int day, const std::map<size_t, int>& bytes,
                                              const std::array<uint8_t, 64>& settings = {})
{
    cardgen::IndexSession session;
    session.id = static_cast<uint16_t>(day);
    session.start = {2012, 3, day, 22, 0, 0};
    session.settings = settings;
    session.statisticsMark = 0xC3;
    std::array<uint8_t, 512> record = cardgen::indexRecord(session);
    for (const auto& [offset, value] : bytes) {
        record[offset] = static_cast<uint8_t>(value);
        if (value > 255)
            record[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    return record;
}

class StatisticsTest : public sourcetest::CardSourceTest
{
protected:
    bool OpenAllSelected(const cardgen::CardSet& set)
    {
        if (!Open(set))
            return false;
        for (int day = 0; day < m_source->GetDayCount(); ++day)
            m_source->SetDaySelected(day, true);
        return true;
    }
};

}  // namespace statisticstest
