/*
 * Writes the user file, then the index, the single detail file and the split parts, each only when
 * it is set, all named folder/name plus their extension; returns the user file's path.
 */
#include "tests/support/cardgen_cardset.h"

namespace cardgen {

std::filesystem::path CardSet::write(const std::filesystem::path& folder, const std::string& name) const
{
    const std::filesystem::path base = folder / name;
    const std::filesystem::path userPath = folder / (name + userExtension);
    user.write(userPath);
    if (index)
        index->write(folder / (name + indexExtension));
    if (detail)
        detail->write(base, detailExtension);
    if (split)
        split->write(base);
    return userPath;
}

}  // namespace cardgen
