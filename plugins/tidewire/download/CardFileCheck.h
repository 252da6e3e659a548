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

struct CardReading;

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
// room, the blocks the directory lists, and the day list block. The nights are those the open finds.
std::optional<CardFileFacts> InspectCardFile(std::span<const uint8_t> file);

// The header says the bytes are a card file of this layout: magic, header size and a card version.
bool HasCardHeader(std::span<const uint8_t> file);

// A card file of this layout (also one whose header is damaged) that lacks what it names: InspectCardFile refuses
// it (a damaged header, cut short or damaged anywhere after its header), or the card readers take it as damaged or
// cut short (a day list, first entry, link or list reference that names the wrong place, a night or list that
// reaches past the end, a last day that does not fit its nights, the directory's detail entry naming another
// place).
struct CardDamage
{
    bool identified = false;  // its device block can still be read
};

// Nothing for a whole card file or bytes that are no card file of this layout.
std::optional<CardDamage> FindCardDamage(std::span<const uint8_t> file);

// Whether the card file at path, as the open reads it (`reading`), has a device block whose serial number text
// equals serial (both up to their first zero byte); a file the open refuses by the device block its header names.
bool IsSameCardDevice(const CardReading& reading, const QString& path, std::string_view serial);

}  // namespace tidewire
