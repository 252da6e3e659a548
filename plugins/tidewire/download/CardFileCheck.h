#pragma once
// What a card file to be updated holds, read with every offset, count and chain step checked against the file:
// only a file of the layout this download writes is updated.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <QString>

#include "PackedDate.h"

namespace tidewire {

struct CardFileFacts
{
    PackedDate lastDate = 0;     // the header's last day
    uint32_t dayListAt = 0;      // the day list block
    // The highest sequence value of the day entries reached through the chain (after the device's index wraps
    // the last entry of the chain need not hold it); 0 without days.
    uint32_t lastSequence = 0;
    uint32_t daysFound = 0;      // day entries reached through the chain
    std::optional<uint32_t> lastDayEntry;  // the offset of the last of them
    // The blocks the directory lists, each checked to carry its tag wholly inside the file.
    std::optional<uint32_t> settingsAt;
    std::optional<uint32_t> usageAt;
    std::optional<uint32_t> detailAt;
};

// Nothing when the bytes are not a card file of this layout: the header (magic, size, a card version, the
// directory at its fixed place, a last day that is a date), the running day at its fixed place or its empty
// room, the blocks the directory lists, and the day list block.
std::optional<CardFileFacts> InspectCardFile(std::span<const uint8_t> file);

// Whether the file at path opens, has a device block and the serial number text of its device record equals
// serial (both up to their first zero byte).
bool IsSameCardDevice(const QString& path, std::string_view serial);

}  // namespace tidewire
