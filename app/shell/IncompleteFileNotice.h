#pragma once
// The message that tells the user, once, as a file opens, that it is incomplete and what of it is missing.
#include <QString>

#include "LanguageMap.h"
#include "app/data/model/MissingData.h"

// The text in the chosen language: that the file is incomplete, then a line for each kind of data it lacks
// (therapy days, detailed breathing data). Empty when the file lacks nothing.
QString IncompleteFileText(const MissingData& missing, LanguageMap& texts);
