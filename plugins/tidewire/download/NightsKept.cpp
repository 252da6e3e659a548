#include "download/NightsKept.h"

#include <algorithm>
#include <iterator>

namespace tidewire {

std::vector<PackedDate> NightsLeftOut(std::span<const PackedDate> held, std::span<const PackedDate> deviceAfter,
                                      std::span<const PackedDate> written)
{
    std::vector<PackedDate> wanted(held.begin(), held.end());
    wanted.insert(wanted.end(), deviceAfter.begin(), deviceAfter.end());
    std::vector<PackedDate> present(written.begin(), written.end());
    std::ranges::sort(wanted);
    std::ranges::sort(present);
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<PackedDate> missing;
    std::ranges::set_difference(wanted, present, std::back_inserter(missing));
    return missing;
}

}  // namespace tidewire
