/*
 * Walks the running day's event stream in either encoding and hands each usable entry to a
 * visitor. Both walkers rely on PayloadSize: the fixed walker to step over each payload and to
 * stop on a type without a size, the length-prefixed walker to decide whether an entry is long
 * enough to visit.
 */
#include "app/data/model/RunningDayStream.h"

#include <algorithm>

#include "app/data/model/RunningDaySummary.h"

namespace VelkFile {

size_t PayloadSize(uint8_t type, const StreamLayout& layout)
{
    const bool fixed = layout.encoding == StreamEncoding::Fixed;
    switch (type) {
    case StreamType::Pressure:
    case StreamType::Count:
        return 2;
    case StreamType::Snore:
    case StreamType::Leak:
        // Fixed-encoding level entries are 2 or 4 bytes as the layout says; the length-prefixed
        // form needs 4.
        return fixed ? layout.fixedLevelSize : 4;
    case StreamType::Unused:
        return fixed ? 2 : 0;
    case StreamType::CentralApnea:
        // In the fixed encoding a central-apnea type has no size and so ends the stream.
        return fixed ? 0 : 3;
    case StreamType::ObstructiveApnea:
    case StreamType::Hypopnea:
        return 3;
    case StreamType::Oximetry:
        return 8;
    case StreamType::Ventilation:
        return 12;
    default:
        return 0;
    }
}

namespace {

void WalkFixed(std::span<const uint8_t> area, const StreamLayout& layout,
               const std::function<void(const StreamEntry&)>& visit)
{
    size_t position = 0;
    while (position < area.size()) {
        const uint8_t type = area[position];
        const size_t size = PayloadSize(type, layout);
        if (type == StreamType::End || size == 0)
            return;
        // position is below the area size, so the subtraction cannot wrap; the type byte is
        // counted before the payload.
        if (size > area.size() - position - 1)
            return;  // runs past the end of the area
        if (type != StreamType::Unused)
            visit({type, area.subspan(position + 1, size)});
        position += 1 + size;
    }
}

void WalkLengthPrefixed(std::span<const uint8_t> area, const StreamLayout& layout,
                        const std::function<void(const StreamEntry&)>& visit)
{
    size_t position = 0;
    while (position < area.size()) {
        const uint8_t type = area[position];
        if (type == StreamType::End || area.size() - position < 2)
            return;
        const size_t length = area[position + 1];
        if (length > area.size() - position - 2)
            return;  // runs past the end of the area
        const size_t needed = PayloadSize(type, layout);
        // The visited payload keeps its full stated length, which may exceed what the type needs;
        // a short or unusable entry is stepped over by its length.
        if (needed != 0 && length >= needed)
            visit({type, area.subspan(position + 2, length)});
        position += 2 + length;
    }
}

}  // namespace

void WalkEventStream(std::span<const uint8_t> stream, const StreamLayout& layout,
                     const std::function<void(const StreamEntry&)>& visit)
{
    const auto area = stream.first(std::min(stream.size(), kRunningDayStreamSize));
    if (layout.encoding == StreamEncoding::Fixed)
        WalkFixed(area, layout, visit);
    else
        WalkLengthPrefixed(area, layout, visit);
}

}  // namespace VelkFile
