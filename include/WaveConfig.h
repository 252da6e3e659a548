#pragma once
// The wave configuration of the detail view: which of the eight channels it draws, for one device class.
// The item at position i describes channel i (0 pressure, 1 leak, 2 apnea events, 3 flow waveform, 4 SpO2,
// 5 tidal volume, 6 respiratory rate, 7 pulse). The Setting library keeps one configuration per class.
#include <QString>

#include <array>

inline constexpr int kWaveChannelCount = 8;

// Device classes: 0 archive and other models (label KV13), 1 first-generation card models (KV15),
// 2 second-generation card models (KV2).
inline constexpr int kWaveDeviceClassCount = 3;

struct WaveChannel
{
    QString name;
    int id = 0;
    bool enabled = false;
    bool visible = false;
    int order = 0;

    bool operator==(const WaveChannel&) const = default;
};

struct WaveConfig
{
    int deviceClass = 0;
    std::array<WaveChannel, kWaveChannelCount> channels;

    bool operator==(const WaveConfig&) const = default;
};
