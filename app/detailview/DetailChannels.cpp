/*
 * Builds the channel set that the detail view draws and prints, from the open source and the
 * stored wave configuration. ReadDeviceCapabilities sorts the source into a device class.
 * LoadChannels reads that class's stored configuration, switches off in memory the channels the
 * capabilities exclude, and numbers the channels left enabled and visible in array order.
 * PlanPrintPages then turns those numbers into printed pages.
 */
#include "app/detailview/DetailChannels.h"

#include "CIDataIO.h"
#include "OperateXML.h"

#include <algorithm>

DeviceCapabilities ReadDeviceCapabilities(CIDataIO* source)
{
    DeviceCapabilities device;
    // Without a card source the result stays class 0 with cardSource false, which later switches
    // off the SpO2, pulse, tidal-volume and rate channels.
    if (!source || !source->IsSDCard())
        return device;
    device.cardSource = true;
    const QString family = source->GetModelFamilyText();
    // Only these family texts give a class; any other card family stays class 0, though cardSource
    // is already true.
    if (family == QLatin1String("Kv1CPAP") || family == QLatin1String("Kv1Auto")) {
        device.deviceClass = 1;
    } else if (family == QLatin1String("Kv1BPAP")) {
        device.deviceClass = 1;
        // For this family ventilation rests on bit 0x04 of the mode capabilities; the other
        // first-generation families keep hasVentilation at 0.
        device.hasVentilation = (source->GetModeCapabilities() & 0x04) != 0 ? 1 : 0;
    } else if (family == QLatin1String("Kv2")) {
        device.deviceClass = 2;
        device.hasOximetry = source->HasOximetry() != 0 ? 1 : 0;
        device.hasVentilation = source->HasVentilationData() != 0 ? 1 : 0;
    }
    return device;
}

namespace {

// The channels a device or the open source cannot give are switched off for this view only; the stored
// choice stays.
void ApplyCapabilities(WaveConfig& config, const DeviceCapabilities& device)
{
    auto& items = config.channels;
    switch (device.deviceClass) {
    case 1:
        // Class 1 leaves SpO2 and pulse alone here, so their stored enabled flags pass through for
        // a card source.
        items[kChannelTidalVolume].enabled = items[kChannelRespRate].enabled = device.hasVentilation != 0;
        break;
    case 2:
        items[kChannelSpO2].enabled = items[kChannelPulse].enabled = device.hasOximetry != 0;
        items[kChannelTidalVolume].enabled = items[kChannelRespRate].enabled = device.hasVentilation != 0;
        break;
    default:
        // Class 0 never draws tidal volume or rate, whatever was stored.
        items[kChannelTidalVolume].enabled = items[kChannelRespRate].enabled = false;
        break;
    }
    // Any other source (an archive) has no oximetry or ventilation curves to draw, whatever the class's
    // stored choice says.
    if (!device.cardSource)
        items[kChannelSpO2].enabled = items[kChannelPulse].enabled = false;
}

}  // namespace

ChannelSet LoadChannels(CIDataIO* source, const COperateXML& store)
{
    ChannelSet set;
    set.device = ReadDeviceCapabilities(source);
    WaveConfig config = store.ReadWaveConfig(set.device.deviceClass);
    ApplyCapabilities(config, set.device);
    for (int i = 0; i < kDetailChannelCount; ++i) {
        const WaveChannel& item = config.channels[static_cast<size_t>(i)];
        DetailChannel& channel = set.channels[static_cast<size_t>(i)];
        channel.name = item.name;
        channel.id = item.id;
        channel.enabled = item.enabled ? 1 : 0;
        channel.visible = item.visible ? 1 : 0;
        // Numbers follow array position. Example: channels 0, 1 and 3 enabled and visible, channel
        // 2 hidden gives numbers 1, 2, 0, 3 and shownCount 3.
        channel.number = channel.enabled && channel.visible ? ++set.shownCount : 0;
    }
    return set;
}

PrintPagePlan PlanPrintPages(const ChannelSet& set, int stripsPerPage)
{
    // A strips value below 1 is raised to 1, so the division below never meets zero.
    const int strips = std::max(1, stripsPerPage);
    PrintPagePlan plan;
    // Rounds up: 5 shown channels at 4 strips give (5 + 3) / 4 = 2 pages; with nothing shown there
    // is still one page.
    plan.pageCount = std::max(1, (set.shownCount + strips - 1) / strips);
    for (int i = 0; i < kDetailChannelCount; ++i) {
        const int number = set.channels[static_cast<size_t>(i)].number;
        // Number 5 at 4 strips lands on page (5 - 1) / 4 + 1 = 2; unnumbered channels get page 0.
        plan.pageOfChannel[static_cast<size_t>(i)] = number == 0 ? 0 : (number - 1) / strips + 1;
    }
    return plan;
}
