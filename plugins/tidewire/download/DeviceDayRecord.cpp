/*
 * Decodes a first-family day record. The helpers turn the head's high-byte-first fields into low
 * byte first in place; CountsOf then reads the five list counts, ClampCounts trims them to a
 * length budget, and FillDayFromRecord builds the archive summary and cuts the lists into item
 * vectors. TurnAddressAndRuns must run before CountsOf or ClampCounts, since both read bytes 20-21
 * low byte first.
 */
#include "download/DeviceDayRecord.h"

#include <algorithm>
#include <vector>

#include "app/data/model/RunningDayLevels.h"

namespace tidewire {

namespace {

constexpr uint8_t kValidDayFlag = 0x01;

void TurnWord(std::span<uint8_t, kRecordHeadSize> head, size_t at)
{
    std::swap(head[at], head[at + 1]);
}

// An odd trailing byte is dropped, since only whole two-byte pairs are taken.
std::vector<VelkFile::LevelPair> PairsOf(std::span<const uint8_t> bytes)
{
    std::vector<VelkFile::LevelPair> pairs;
    pairs.reserve(bytes.size() / 2);
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2)
        pairs.push_back({bytes[at], bytes[at + 1]});
    return pairs;
}

// At most one level item a minute of the day.
constexpr size_t kMostLevelItemsADay = 1440;

// Items past the 1440th are dropped, so a day never holds more level items than a day has minutes.
std::vector<uint8_t> Flatten(const std::vector<std::array<uint8_t, 4>>& items)
{
    std::vector<uint8_t> bytes;
    const size_t kept = std::min(items.size(), kMostLevelItemsADay);
    bytes.reserve(kept * 4);
    for (size_t i = 0; i < kept; ++i)
        bytes.insert(bytes.end(), items[i].begin(), items[i].end());
    return bytes;
}

}  // namespace

uint32_t RecordCounts::RecordLength() const
{
    // Example: 10 runs and 2 apneas with the other counts 0 give 32 + 20 + 6 = 58 bytes.
    return static_cast<uint32_t>(kRecordHeadSize) + 2 * runs + 3 * apneas + 3 * hypopneas + 2 * snore + 2 * leak;
}

uint16_t Be16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t Be32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint16_t HeadDate(std::span<const uint8_t, kRecordHeadSize> head)
{
    return Be16(head.data() + 1);
}

void TurnHeadWords(std::span<uint8_t, kRecordHeadSize> head)
{
    TurnWord(head, 1);
    TurnWord(head, 7);
    TurnWord(head, 14);
}

uint32_t TurnAddressAndRuns(std::span<uint8_t, kRecordHeadSize> head)
{
    const uint32_t address = Be32(head.data() + 16);
    std::reverse(head.begin() + 16, head.begin() + 20);
    TurnWord(head, 20);
    return address;
}

RecordCounts CountsOf(std::span<const uint8_t, kRecordHeadSize> head)
{
    // Runs take two bytes, low byte first once turned; the other four counts are single bytes, so
    // each is at most 255.
    return {static_cast<uint32_t>(head[20] | head[21] << 8), head[22], head[23], head[24], head[25]};
}

RecordCounts ClampCounts(std::span<uint8_t, kRecordHeadSize> head, uint32_t maxRecordLength)
{
    RecordCounts counts = CountsOf(head);
    if (counts.RecordLength() <= maxRecordLength)
        return counts;
    // A maximum of 32 bytes or less leaves no room, and every nonzero count becomes 0.
    uint32_t budget = maxRecordLength > kRecordHeadSize ? maxRecordLength - static_cast<uint32_t>(kRecordHeadSize) : 0;
    // Lists take the budget in order; the first that does not fit is cut to whole items and uses
    // up the rest, so every later nonzero count becomes 0. Example: maximum 60 with 10 runs and 10
    // apneas leaves 28; runs use 20, apneas get 8 / 3 = 2, and the rest get 0.
    const auto spend = [&budget](uint32_t& count, uint32_t itemSize) {
        if (count * itemSize > budget) {
            count = budget / itemSize;
            budget = 0;
        } else {
            budget -= count * itemSize;
        }
    };
    spend(counts.runs, 2);
    spend(counts.apneas, 3);
    spend(counts.hypopneas, 3);
    spend(counts.snore, 2);
    spend(counts.leak, 2);
    // The clamped counts go back in the same layout CountsOf reads, so the head agrees with the
    // lists that are actually read.
    head[20] = static_cast<uint8_t>(counts.runs);
    head[21] = static_cast<uint8_t>(counts.runs >> 8);
    head[22] = static_cast<uint8_t>(counts.apneas);
    head[23] = static_cast<uint8_t>(counts.hypopneas);
    head[24] = static_cast<uint8_t>(counts.snore);
    head[25] = static_cast<uint8_t>(counts.leak);
    return counts;
}

void FillDayFromRecord(Archive::ArchiveDay& day, std::span<const uint8_t, kRecordHeadSize> head,
                       std::span<const uint8_t> lists, const RecordCounts& counts)
{
    // Byte 0 holds the summary size, bytes 2-3 the turned date, byte 4 head byte 0 with bit 0 set,
    // and other head bytes go to shifted places; summary bytes 1, 9, 17 and those past 19 stay
    // zero.
    std::array<uint8_t, Archive::kSummarySize> summary{};
    summary[0] = Archive::kSummarySize;
    summary[2] = head[1];
    summary[3] = head[2];
    summary[4] = static_cast<uint8_t>(head[0] | kValidDayFlag);
    std::copy_n(head.begin() + 3, 4, summary.begin() + 5);
    summary[10] = head[7];
    summary[11] = head[8];
    std::copy_n(head.begin() + 9, 5, summary.begin() + 12);
    summary[18] = head[14];
    summary[19] = head[15];

    Archive::DayItems items;
    size_t at = 0;
    // Each take continues where the last stopped; when the lists are shorter than the counts say,
    // later parts come out short or empty rather than reaching past the end.
    const auto take = [&](size_t bytes) {
        const size_t end = std::min(lists.size(), at + bytes);
        std::vector<uint8_t> part(lists.begin() + static_cast<std::ptrdiff_t>(at),
                                  lists.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
        return part;
    };
    items.runs = take(2 * size_t{counts.runs});
    items.apneas = take(3 * size_t{counts.apneas});
    items.hypopneas = take(3 * size_t{counts.hypopneas});
    const auto snorePairs = PairsOf(take(2 * size_t{counts.snore}));
    const auto leakPairs = PairsOf(take(2 * size_t{counts.leak}));
    // Snore and leak pairs are placed against the runs by PlaceLevels, then held to 1440 items by
    // Flatten.
    items.snore = Flatten(VelkFile::PlaceLevels(snorePairs, items.runs, VelkFile::LevelKind::Snore));
    items.leak = Flatten(VelkFile::PlaceLevels(leakPairs, items.runs, VelkFile::LevelKind::Leak));
    day.SetFromItems(summary, items);
}

}  // namespace tidewire
