/*
 * Accumulates oximetry statistics sample by sample in one OximetryStats: SpO2 and pulse counts,
 * sums, minima and maxima, time in saturation bands, and desaturation events. Each valid SpO2
 * value goes to a detector whose `state` is 0 when idle, positive while falling and negative while
 * recovering. A fall from `baseline` to `nadir`, followed by a recovery whose peak is at least 4
 * points above the nadir, counts one desaturation. FinishOximetry, called after the last sample,
 * computes the means from the sums.
 */
#include "app/data/model/OximetryStats.h"

#include <limits>

namespace VelkData {

namespace {

constexpr uint8_t kSpO2Highest = 100;
constexpr uint8_t kPulseHighest = 254;
constexpr int kEventDepth = 4;  // points of fall and of recovery that make a desaturation

bool ValidSpO2(uint8_t value)
{
    return value >= 1 && value <= kSpO2Highest;
}

int BandOf(uint8_t spo2)
{
    // Bands: 0 for 90 and up, 1 for 80-89, 2 for 75-79, 3 for 60-74, 4 for 50-59, 5 below 50.
    if (spo2 >= 90)
        return 0;
    if (spo2 >= 80)
        return 1;
    if (spo2 >= 75)
        return 2;
    if (spo2 >= 60)
        return 3;
    if (spo2 >= 50)
        return 4;
    return 5;
}

void EndEpisode(OximetryStats& s)
{
    s.state = 0;
    s.flats = 0;
    s.steps = 0;
}

void StartFall(OximetryStats& s, uint8_t value)
{
    s.drops = 0;
    s.rises = 0;
    s.flats = 0;
    s.steps = 0;
    s.baseline = s.last;
    // The state starts as the first drop in points. It is positive here because the caller starts
    // a fall only when `last` is above the value.
    s.state = static_cast<int8_t>(s.last - value);
    s.last = value;
    s.nadir = value;
}

// A rise while falling: the recovery begins when the fall went deep enough, otherwise the detector is idle again.
void RecoverOrGiveUp(OximetryStats& s, uint8_t value, bool resetRisesWhenGivingUp)
{
    // Recovery needs a nadir more than 3 points below the baseline. For example, baseline 96 with
    // nadir 92 qualifies, but nadir 93 does not.
    if (s.baseline > s.nadir + 3) {
        s.state = -2;
        s.last = value;
        s.peak = value;
        s.peakStep = s.steps;
        s.flats = 0;
        return;
    }
    s.last = value;
    s.state = 0;
    if (resetRisesWhenGivingUp)
        s.rises = 0;
}

void FallingStep(OximetryStats& s, uint8_t value)
{
    ++s.steps;
    if (value < s.nadir) {
        s.nadir = value;
        s.nadirStep = s.steps;
    }
    if (value == s.last)
        ++s.flats;
    if (s.last > value + 1) {
        s.rises = 0;
        s.flats = 0;
        s.last = value;
    }
    if (s.last == value + 1) {
        s.rises = 0;
        // Only the sign of the state matters: a long fall must not turn into a recovery by overflow.
        if (s.state < std::numeric_limits<int8_t>::max())
            ++s.state;
        s.last = value;
        s.flats = 0;
    }
    // A rise of two or more points always leaves the fall. A single one-point rise is tolerated
    // while the value stays within one point of the nadir. A second rise leads to the recovery
    // check.
    if (value > s.last + 1) {
        RecoverOrGiveUp(s, value, false);
    } else if (value == s.last + 1) {
        if (s.rises > 0 || value - s.nadir > 1) {
            RecoverOrGiveUp(s, value, true);
        } else {
            s.last = value;
            ++s.rises;
            s.flats = 0;
        }
    }
    // A long plateau ends the episode without counting it: more than 40 level samples, or more
    // than 10 after a rise.
    if (s.flats > 40 || (s.flats > 10 && s.rises != 0))
        EndEpisode(s);
}

void RecoveringStep(OximetryStats& s, uint8_t value)
{
    ++s.steps;
    if (value > s.peak) {
        s.peak = value;
        s.peakStep = s.steps;
    }
    if (value == s.last)
        ++s.flats;
    if (value > s.last) {
        s.last = value;
        s.flats = 0;
        s.drops = 0;
        return;
    }
    if (s.last == value + 1) {
        ++s.drops;
        s.last = value;
        return;
    }
    // The recovery ends on a drop of two or more points, or a long plateau: over 30 samples, over
    // 10 after a drop, or over 5 once the peak reached the baseline. A level sample after two
    // one-point drops also ends it.
    const bool ends = s.last > value + 1 || s.flats > 30 || (s.flats > 10 && s.drops != 0) ||
                      (s.flats > 5 && s.peak >= s.baseline) || s.drops > 1;
    if (!ends)
        return;
    // For example, nadir 88 and peak 91 give a depth of 3, so no event is counted.
    if (s.peak - s.nadir < kEventDepth) {
        EndEpisode(s);
        return;
    }
    ++s.desaturations;
    if (s.last > value && value >= 1 && value < kSpO2Highest) {
        // The value that ended the recovery already starts the next fall.
        s.state = 1;
        s.baseline = s.last;
        s.nadir = value;
        s.drops = 0;
        s.rises = 0;
        s.flats = 0;
        s.steps = 1;
    } else {
        // Otherwise the detector goes idle, keeping `last` for the next comparison.
        s.state = 0;
    }
}

void DesaturationStep(OximetryStats& s, uint8_t value)
{
    if (s.state == 0) {
        // While idle, `last` follows the latest value. A fall starts only from a higher previous
        // value in the valid range.
        if (s.last == 0 || s.last > kSpO2Highest || s.last <= value)
            s.last = value;
        else
            StartFall(s, value);
    } else if (s.state > 0) {
        FallingStep(s, value);
    } else {
        RecoveringStep(s, value);
    }
}

}  // namespace

void AddOximetrySample(OximetryStats& stats, uint8_t spo2, uint8_t pulse)
{
    if (ValidSpO2(spo2)) {
        if (stats.spo2First == 0)
            stats.spo2First = spo2;
        if (spo2 > stats.spo2Max)
            stats.spo2Max = spo2;
        if (spo2 < stats.spo2Min)
            stats.spo2Min = spo2;
        ++stats.validSpO2;
        stats.spo2Sum += spo2;
        ++stats.bands[BandOf(spo2)];
        DesaturationStep(stats, spo2);
    } else {
        // An invalid SpO2 is neither summed nor banded, but it advances the step and plateau
        // counters, so a long gap can end an episode at the next valid sample.
        ++stats.steps;
        ++stats.flats;
        ++stats.invalidSpO2;
    }
    // Pulse is checked on its own, apart from SpO2: values 1 to 254 count.
    if (pulse >= 1 && pulse <= kPulseHighest) {
        if (pulse > stats.pulseMax)
            stats.pulseMax = pulse;
        if (pulse < stats.pulseMin)
            stats.pulseMin = pulse;
        ++stats.pulseCount;
        stats.pulseSum += pulse;
    }
    ++stats.samples;
}

void FinishOximetry(OximetryStats& stats)
{
    // Integer means truncate: for example, a sum of 283 over 3 samples gives 94. A zero count
    // gives 0.
    stats.spo2Mean = stats.validSpO2 ? static_cast<uint8_t>(stats.spo2Sum / stats.validSpO2) : 0;
    stats.pulseMean = stats.pulseCount ? static_cast<uint8_t>(stats.pulseSum / stats.pulseCount) : 0;
}

}  // namespace VelkData
