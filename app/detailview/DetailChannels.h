#pragma once
// Which channels the detail view draws: the device class and capabilities of the open data, the wave
// configuration of that class, and the running numbers of the channels that are enabled and visible.
#include <QString>

#include <array>

class CIDataIO;
class COperateXML;

inline constexpr int kDetailChannelCount = 8;

// Channel ids, which also choose the strip that draws the channel.
enum DetailChannelId {
    kChannelPressure = 0,
    kChannelLeak = 1,
    kChannelApnea = 2,
    kChannelFlow = 3,
    kChannelSpO2 = 4,
    kChannelTidalVolume = 5,
    kChannelRespRate = 6,
    kChannelPulse = 7,
};

struct DetailChannel
{
    QString name;
    int id = 0;
    int enabled = 0;
    int visible = 0;
    int number = 0;  // 1-based among the channels that are enabled and visible; 0 for the others
};

struct DeviceCapabilities
{
    int deviceClass = 0;  // 0 archive and other models, 1 first-generation card models, 2 second generation
    int hasOximetry = 0;
    int hasVentilation = 0;
    bool cardSource = false;  // only the card source draws the SpO2, pulse, tidal-volume and rate strips
};

struct ChannelSet
{
    DeviceCapabilities device;
    std::array<DetailChannel, kDetailChannelCount> channels;
    int shownCount = 0;
};

// The printed pages: the shown channels in their order, `stripsPerPage` to a page; the page of each channel
// (0: none).
struct PrintPagePlan
{
    int pageCount = 1;
    std::array<int, kDetailChannelCount> pageOfChannel{};
};

// Asks only the card source for its model; any other source (or none) is class 0 without capabilities.
DeviceCapabilities ReadDeviceCapabilities(CIDataIO* source);

// The class's stored configuration (defaults stored for a class never seen), the capability overrides kept
// in memory (with the strips the open source cannot draw), and the numbering by position.
ChannelSet LoadChannels(CIDataIO* source, const COperateXML& store);

PrintPagePlan PlanPrintPages(const ChannelSet& set, int stripsPerPage);
