#pragma once
// The daily view's texts: a language-table lookup that never adds a key (a missing key gives an empty text).
#include "app/globals/Globals.h"

#include <QString>

inline QString DailyText(const char* key)
{
    const auto found = gLanguageMap.find(key);
    return found == gLanguageMap.end() ? QString() : found->second;
}

// A key's text followed by a colon, as the view labels its fields.
inline QString DailyLabel(const char* key)
{
    return DailyText(key) + QLatin1Char(':');
}
