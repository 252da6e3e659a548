/*
 * Linear scan over the top-level entries only; children are never searched.
 */
#include "host/config/MenuTree.h"

int FindTopMenuIndex(const std::string& name, const std::vector<_MenuItem>* tree)
{
    if (name.empty() || !tree)
        return -1;
    for (size_t i = 0; i < tree->size(); ++i)
        if ((*tree)[i].name == name)
            return static_cast<int>(i);
    return -1;
}
