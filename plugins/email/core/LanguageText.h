#pragma once
// A text of the plug-in's language copy; a key the table lacks gives an empty text (and is not added).
#include "LanguageMap.h"

namespace email {

inline QString LanguageText(const LanguageMap& table, const char* key)
{
    const auto found = table.find(key);
    return found == table.end() ? QString() : found->second;
}

}  // namespace email
