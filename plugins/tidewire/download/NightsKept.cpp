/*
 * Finds the nights a file about to be written would lose. The wanted set is what the old file held
 * plus the device's newer nights; anything in it that is missing from the new content is reported.
 * LeftOut does the set arithmetic for any ordered night type. CardNightsLeftOut first keeps only
 * the device nights dated after the last held night, then reads the nights out of the card file's
 * bytes.
 */
#include "download/NightsKept.h"

#include <algorithm>
#include <iterator>

namespace tidewire {

namespace {

template <typename Night>
std::vector<Night> LeftOut(std::span<const Night> held, std::span<const Night> deviceAfter,
                           std::span<const Night> written)
{
    std::vector<Night> wanted(held.begin(), held.end());
    wanted.insert(wanted.end(), deviceAfter.begin(), deviceAfter.end());
    std::vector<Night> present(written.begin(), written.end());
    // set_difference needs both ranges sorted by Night's ordering. The result comes out in that
    // order.
    std::ranges::sort(wanted);
    std::ranges::sort(present);
    // Duplicates are removed from wanted only. A night held twice, or held and also on the device,
    // is then reported at most once.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<Night> missing;
    std::ranges::set_difference(wanted, present, std::back_inserter(missing));
    return missing;
}

}  // namespace

std::vector<PackedDate> NightsLeftOut(std::span<const PackedDate> held, std::span<const PackedDate> deviceAfter,
                                      std::span<const PackedDate> written)
{
    return LeftOut(held, deviceAfter, written);
}

std::vector<CardNight> CardNightsLeftOut(std::span<const CardNight> held, std::span<const CardNight> device,
                                         std::span<const uint8_t> written)
{
    // With no held nights, lastNight stays 0, so every device night dated after 0 counts as new.
    PackedDate lastNight = 0;
    for (const CardNight& night : held)
        lastNight = std::max(lastNight, night.Date());
    std::vector<CardNight> deviceAfter;
    std::ranges::copy_if(device, std::back_inserter(deviceAfter),
                         [&](const CardNight& night) { return night.Date() > lastNight; });
    const std::vector<CardNight> present = CardNightsIn(written);
    return LeftOut<CardNight>(held, deviceAfter, present);
}

}  // namespace tidewire
