#pragma once
// Whether an earlier repair already kept everything it could of the file at a path: a copy of the file that the
// repair kept beside it holds nights, each of which the file still holds.
#include <algorithm>
#include <vector>

#include <QString>

#include "platform/files/KeptCopy.h"

namespace tidewire {

// `nights`: the nights the file holds; `nightsOf(copyPath)`: the nights of a copy kept beside it, of the same kind.
template <typename Night, typename NightsOf>
bool KeptCopyHoldsNoOtherNight(const QString& path, std::vector<Night> nights, NightsOf&& nightsOf)
{
    std::ranges::sort(nights);
    for (const QString& kept : platform::keptCopies(path)) {
        std::vector<Night> keptNights = nightsOf(kept);
        std::ranges::sort(keptNights);
        if (!keptNights.empty() && std::ranges::includes(nights, keptNights))
            return true;
    }
    return false;
}

}  // namespace tidewire
