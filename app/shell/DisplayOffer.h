#pragma once
// The offer at start-up to switch a small screen to 1024 by 768.

inline constexpr int kOfferedWidth = 1024;
inline constexpr int kOfferedHeight = 768;

// The offer is made only when the screen is both narrower and lower than the offered mode.
constexpr bool ShouldOfferDisplaySwitch(int screenWidth, int screenHeight)
{
    return screenWidth < kOfferedWidth && screenHeight < kOfferedHeight;
}
