#pragma once
// Per-day blocks of a card day record built from readable values: pressure runs, events and timed series.
// rawBlock gives a block of any tag from its item bytes.
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/cardgen_usr.h"

namespace cardgen {

inline DayBlockData rawBlock(uint8_t tag, uint32_t itemSize, std::vector<uint8_t> items = {})
{
    DayBlockData block;
    block.tag = tag;
    block.itemSize = itemSize;
    block.items = std::move(items);
    return block;
}

// 0x81: runs of (pressure in half units, minutes) from the day's first minute.
inline DayBlockData pressureRuns(const std::vector<std::pair<uint8_t, uint8_t>>& runs)
{
    DayBlockData block = rawBlock(0x81, 2);
    for (const auto& [pressure, minutes] : runs)
        block.items.insert(block.items.end(), {pressure, minutes});
    return block;
}

// 0x83, 0x84 or 0x87: events at (hours after 12:00, minute).
inline DayBlockData events(uint8_t tag, const std::vector<std::pair<uint8_t, uint8_t>>& times)
{
    DayBlockData block = rawBlock(tag, 3);
    for (const auto& [hour, minute] : times)
        block.items.insert(block.items.end(), {hour, minute, 10});
    return block;
}

struct SeriesItem
{
    uint16_t start;  // minute of the therapy day
    uint8_t value;
    uint8_t minutes;
};

// 0x82 or 0x86: (start minute, value, minutes) items.
inline DayBlockData series(uint8_t tag, const std::vector<SeriesItem>& items)
{
    DayBlockData block = rawBlock(tag, 4);
    for (const SeriesItem& item : items)
        block.items.insert(block.items.end(), {static_cast<uint8_t>(item.start), static_cast<uint8_t>(item.start >> 8),
                                               item.value, item.minutes});
    return block;
}

}  // namespace cardgen
