#pragma once
// The oximetry accumulator of a session: SpO2 and pulse-rate figures over one-second samples, and the count of
// oxygen desaturations.
//
// A desaturation is a fall of at least 4 points below the level before it followed by a recovery of at least
// 4 points above its lowest value. The detector follows the samples as a small state machine: idle, falling
// (state > 0) or recovering (state < 0), with its counters kept in bytes.
//
// Sample counters and sums are 32-bit: a session may hold more than 65535 one-second samples.
#include <array>
#include <cstdint>

namespace VelkData {

struct OximetryStats
{
    // SpO2 bands of the valid values: 90 and above, 80-89, 75-79, 60-74, 50-59, below 50.
    static constexpr int kBandCount = 6;

    uint32_t samples = 0;
    uint32_t validSpO2 = 0;  // samples whose SpO2 is 1 to 100
    uint32_t invalidSpO2 = 0;
    uint32_t desaturations = 0;

    uint8_t spo2Min = 255;  // 255 until a valid sample
    uint8_t spo2Max = 0;
    uint8_t spo2First = 0;  // the first valid value
    uint8_t spo2Mean = 0;   // set by FinishOximetry
    uint32_t spo2Sum = 0;
    std::array<uint32_t, kBandCount> bands{};

    uint32_t pulseCount = 0;  // samples whose pulse rate is 1 to 254
    uint8_t pulseMin = 255;
    uint8_t pulseMax = 0;
    uint8_t pulseMean = 0;  // set by FinishOximetry
    uint32_t pulseSum = 0;

    // The desaturation detector.
    int8_t state = 0;  // 0 idle, > 0 falling, < 0 recovering
    uint8_t last = 0;  // the last valid value seen
    uint8_t baseline = 0;
    uint8_t nadir = 0;
    uint8_t nadirStep = 0;
    uint8_t peak = 0;
    uint8_t peakStep = 0;
    uint8_t steps = 0;
    uint8_t flats = 0;
    uint8_t rises = 0;
    uint8_t drops = 0;
};

// Adds one sample: the SpO2 byte (valid 1 to 100) and the pulse-rate byte (valid 1 to 254).
void AddOximetrySample(OximetryStats& stats, uint8_t spo2, uint8_t pulse);
// Sets the means (truncated; 0 without values).
void FinishOximetry(OximetryStats& stats);

}  // namespace VelkData
