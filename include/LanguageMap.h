#pragma once
// The language table: an 8-bit key to its text. Looking up a missing key with [] adds it with an empty text.
#include <QString>

#include <string>
#include <unordered_map>

using LanguageMap = std::unordered_map<std::string, QString>;
