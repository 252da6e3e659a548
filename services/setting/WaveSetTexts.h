#pragma once
// The wave-settings dialog's texts, taken from the language table by key when the dialog opens. A key that
// the table lacks (or holds empty) gives the English text, so that no control is left blank.
#include "LanguageMap.h"
#include "WaveConfig.h"

#include <QString>

#include <array>

namespace setting {

struct WaveSetTexts
{
    QString caption;
    QString device;
    QString channel;
    QString enabled;
    QString visible;
    QString order;
    QString ok;
    QString cancel;
    QString saveFailed;
    QString orderTwice;
    // The channels' names by channel id; empty where the table lacks one, and the dialog then shows the name the
    // configuration stores.
    std::array<QString, kWaveChannelCount> channelNames;
};

// `languageMap` may be null: every text is then the English one.
WaveSetTexts LoadWaveSetTexts(const LanguageMap* languageMap);

}  // namespace setting
