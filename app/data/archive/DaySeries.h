#pragma once
// The channel series of an archive day: pressure runs, snore and leak levels, apnea and hypopnea events and the
// per-second detail records. Each is a plain list of items as the file stores them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Archive {

// A stretch of therapy time at one pressure: step in half units (0 = a pause), minutes. Runs lie end to end
// from minute 0 = 12:00 of the therapy day.
struct PressureRun
{
    uint8_t step = 0;
    uint8_t minutes = 0;
    bool operator==(const PressureRun&) const = default;
};

struct LevelItem
{
    uint16_t start = 0;  // minute from 12:00 of the therapy day
    uint8_t value = 0;
    uint8_t minutes = 0;
    bool operator==(const LevelItem&) const = default;
};

struct EventItem
{
    uint8_t hour = 0;  // from 12:00 of the therapy day
    uint8_t minute = 0;
    uint8_t length = 0;
    bool operator==(const EventItem&) const = default;
};

// Item sizes in the file.
constexpr size_t kRunItemSize = 2;
constexpr size_t kLevelItemSize = 4;
constexpr size_t kEventItemSize = 3;

class DayLevelSeries
{
public:
    std::vector<LevelItem> items;

    // The value of the first item that covers the minute, walking while items start no later than it; 0 when
    // none does.
    int ValueAtMinute(int minute) const;
};

class DayLeakSeries : public DayLevelSeries
{
public:
    // Minutes of the items whose value is above 9; -1 before the series is loaded or built.
    int highLeakMinutes = -1;
    void CountHighLeak();
};

class DayEventSeries
{
public:
    std::vector<EventItem> items;
};

// One record a second of therapy: 10 flow samples (u16, one per 0.1 s; 2048 and above = no sample), 5 snore
// samples (one per 0.2 s), 5 further bytes carried unchanged.
class DayDetailSeries
{
public:
    static constexpr size_t kRecordSize = 30;
    static constexpr uint16_t kNoFlowSample = 2048;

    std::vector<uint8_t> records;  // count x 30 bytes
    uint16_t highestFlow = 0;
    uint16_t lowestFlow = 0;
    uint16_t flowRange = 1;
    uint8_t highestSnore = 0;
    uint8_t lowestSnore = 0;
    uint8_t snoreRange = 1;

    size_t Count() const { return records.size() / kRecordSize; }
    void Assign(std::span<const uint8_t> recordBytes);
    void Clear() { Assign({}); }

private:
    void ComputeExtremes();
};

}  // namespace Archive
