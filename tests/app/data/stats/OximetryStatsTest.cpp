/*
 * Feeds SpO2 and pulse samples one at a time into an OximetryStats through AddOximetrySample, then
 * closes it with FinishOximetry and checks the figures it holds. Feed captures the order the tests
 * use: every sample first, then one FinishOximetry call, and only then are figures read. The cases
 * cover when dips count as desaturations, which samples count as valid, what is left when none
 * are, and counts that pass 16 bits.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/data/model/OximetryStats.h"

using VelkData::OximetryStats;

namespace {

// Pulse defaults to 60 for every sample, so the desaturation cases vary only SpO2.
OximetryStats Feed(const std::vector<uint8_t>& spo2, uint8_t pulse = 60)
{
    OximetryStats stats;
    for (uint8_t value : spo2)
        VelkData::AddOximetrySample(stats, value, pulse);
    VelkData::FinishOximetry(stats);
    return stats;
}

// Takes the left vector by value and appends to it, so cases can be built as single expressions.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Repeat(uint8_t value, size_t times)
{
    return std::vector<uint8_t>(times, value);
}

// A dip from 96 to 90 and back, then long enough at 96 for the recovery to end.
const std::vector<uint8_t> kDip = {96, 96, 92, 91, 90, 90, 95, 96, 96, 96, 96, 96, 96, 96};

}  // namespace

TEST(OximetryStatsTest, DesaturationsOfSampleSequences)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> samples;
        uint32_t events;
    };
    std::vector<uint8_t> longFall = {96, 90};
    // After the fall, 130 pairs of 91 and 90 add 260 samples in which the value keeps moving,
    // unlike the flat case. The closing 85 and the recovery to 96 then end the event.
    for (int i = 0; i < 130; ++i)
        longFall = longFall + std::vector<uint8_t>{91, 90};
    // Cut by one sample, kDip leaves its recovery unfinished and counts nothing, so FinishOximetry
    // does not count a dip whose recovery is still open.
    const Case cases[] = {
        {"one dip", kDip, 1},
        {"one dip, recovery not yet over", std::vector<uint8_t>(kDip.begin(), kDip.end() - 1), 0},
        {"a fall of two points", std::vector<uint8_t>{96, 94, 96} + Repeat(96, 40), 0},
        {"a fall of three points", std::vector<uint8_t>{96, 93, 96} + Repeat(96, 40), 0},
        {"an invalid sample inside the dip", std::vector<uint8_t>{96, 96, 92, 91, 0, 90, 90, 95, 96} + Repeat(96, 6), 1},
        {"two dips one after the other", kDip + kDip, 2},
        {"a second fall right out of the recovery",
         std::vector<uint8_t>{96, 92, 91, 90, 95, 96, 97, 93, 92, 91, 97} + Repeat(97, 6), 2},
        {"a fall that stays flat too long", std::vector<uint8_t>{96, 90} + Repeat(90, 45) + Repeat(96, 10), 0},
        {"a fall that goes on for minutes", longFall + std::vector<uint8_t>{85, 96} + Repeat(96, 6), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Feed(c.samples).desaturations, c.events) << c.name;
}

TEST(OximetryStatsTest, FiguresOfValidSamples)
{
    OximetryStats stats;
    const struct
    {
        uint8_t spo2;
        uint8_t pulse;
    } samples[] = {{0, 0}, {97, 255}, {101, 254}, {85, 1}, {76, 70}, {255, 80}, {62, 90}, {55, 0}, {40, 100}};
    for (const auto& s : samples)
        VelkData::AddOximetrySample(stats, s.spo2, s.pulse);
    VelkData::FinishOximetry(stats);

    EXPECT_EQ(stats.samples, 9u);
    EXPECT_EQ(stats.validSpO2, 6u);
    EXPECT_EQ(stats.invalidSpO2, 3u);
    EXPECT_EQ(stats.spo2First, 97);
    EXPECT_EQ(stats.spo2Min, 40);
    EXPECT_EQ(stats.spo2Max, 97);
    EXPECT_EQ(stats.spo2Mean, (97 + 85 + 76 + 62 + 55 + 40) / 6);
    // Each of the six valid values, 97, 85, 76, 62, 55 and 40, falls into a different band.
    EXPECT_EQ(stats.bands, (std::array<uint32_t, 6>{1, 1, 1, 1, 1, 1}));
    // Pulse 0 and 255 are not values; 1 and 254 are.
    EXPECT_EQ(stats.pulseCount, 6u);
    EXPECT_EQ(stats.pulseMin, 1);
    EXPECT_EQ(stats.pulseMax, 254);
    EXPECT_EQ(stats.pulseMean, (254 + 1 + 70 + 80 + 90 + 100) / 6);
}

TEST(OximetryStatsTest, WithoutValidSamplesTheMeansAreZeroAndTheMinimaUnset)
{
    const OximetryStats stats = Feed({0, 0, 200});
    EXPECT_EQ(stats.validSpO2, 0u);
    EXPECT_EQ(stats.spo2Mean, 0);
    // A minimum with nothing counted keeps 255. The pulse of 60 still counts without any valid
    // SpO2, while an empty feed leaves pulseMin at 255.
    EXPECT_EQ(stats.spo2Min, 255);
    EXPECT_EQ(stats.pulseMin, 60);
    EXPECT_EQ(stats.pulseMean, 60);
    EXPECT_EQ(Feed({}).pulseMin, 255);
}

TEST(OximetryStatsTest, CountersDoNotWrapInLongSessions)
{
    const OximetryStats stats = Feed(Repeat(95, 70000) + std::vector<uint8_t>{93});
    EXPECT_EQ(stats.samples, 70001u);
    EXPECT_EQ(stats.validSpO2, 70001u);
    EXPECT_EQ(stats.spo2Min, 93);
    // The mean (95 × 70000 + 93) / 70001 is just below 95, and the expected 94 shows the division
    // truncates. The 70001 samples also pass 16 bits.
    EXPECT_EQ(stats.spo2Mean, 94);
}
