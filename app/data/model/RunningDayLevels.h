#pragma once
// Placing the running day's short level entries on the therapy time line. In older formats the device records
// snore and leak levels only as (value, minutes) pairs; their start minutes follow from the pressure items,
// where step 0 is a pause and any other step is therapy.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace VelkFile {

struct LevelPair
{
    uint8_t value = 0;
    uint8_t minutes = 0;
};

enum class LevelKind
{
    Snore,  // a value above 100 ends the placing
    Leak,   // a value above 100 is limited to 100
};

// The level items (start minute u16 little-endian, counted from 12:00 of the therapy day; value; minutes) that
// the pairs become when laid over the pressure items (2 bytes each: step, minutes). Therapy minutes are taken
// in runs of at most 254 minutes that no pause interrupts; a pair longer than what the run has left is cut and
// its rest waits for the next run.
std::vector<std::array<uint8_t, 4>> PlaceLevels(std::span<const LevelPair> pairs,
                                                std::span<const uint8_t> pressureItems, LevelKind kind);

}  // namespace VelkFile
