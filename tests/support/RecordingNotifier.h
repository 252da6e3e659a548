#pragma once
// Records the language keys that the data layer reports, in order.
#include "app/data/cardfiles/INotifier.h"

#include <string>
#include <vector>

struct RecordingNotifier : INotifier
{
    void Notify(const std::string& languageKey) override { keys.push_back(languageKey); }
    std::vector<std::string> keys;
};
