/*
 * Fills the dialog's texts by looking up fixed keys in the language table. Every caption and
 * message falls back to English. The channel names have no English fallback: a missing key leaves
 * the name empty, and the dialog then shows the configuration's own name.
 */
#include "WaveSetTexts.h"

namespace setting {
namespace {

// A null table, a missing key and an empty entry all give the English text.
QString TextOf(const LanguageMap* languageMap, const char* key, const char* english)
{
    if (languageMap) {
        const auto found = languageMap->find(key);
        if (found != languageMap->end() && !found->second.isEmpty())
            return found->second;
    }
    return QString::fromLatin1(english);
}

// The texts the detail view captions its strips with, by channel id.
constexpr const char* kChannelNameKeys[kWaveChannelCount] = {
    "Pressurehpa", "StatisLeak", "Apnea", "SetFLOW", "SpO2", "SetTidalVolume", "StatisRespiratoryRate", "SetPulseRate"};

}  // namespace

WaveSetTexts LoadWaveSetTexts(const LanguageMap* languageMap)
{
    WaveSetTexts texts;
    texts.caption = TextOf(languageMap, "WaveSetting", "Wave Settings");
    texts.device = TextOf(languageMap, "WaveDevice", "Device type");
    texts.channel = TextOf(languageMap, "WaveChannel", "Channel");
    texts.enabled = TextOf(languageMap, "WaveEnabled", "Enabled");
    texts.visible = TextOf(languageMap, "WaveVisible", "Visible");
    texts.order = TextOf(languageMap, "WaveOrder", "Order");
    texts.ok = TextOf(languageMap, "SettingButtonOK", "OK");
    texts.cancel = TextOf(languageMap, "SettingButtonCancel", "Cancel");
    texts.saveFailed = TextOf(languageMap, "WaveSaveFailed", "The wave settings could not be saved.");
    texts.orderTwice = TextOf(languageMap, "WaveOrderTwice", "Two channels have the same order number. Give each channel a number of its own.");
    // Each id's key comes from kChannelNameKeys at the same index. A found entry is copied even
    // when it is empty, which leaves the empty result that makes the dialog use the stored name.
    if (languageMap) {
        for (size_t id = 0; id < texts.channelNames.size(); ++id) {
            const auto found = languageMap->find(kChannelNameKeys[id]);
            if (found != languageMap->end())
                texts.channelNames[id] = found->second;
        }
    }
    return texts;
}

}  // namespace setting
