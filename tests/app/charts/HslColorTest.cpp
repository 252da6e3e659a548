// Colour conversions between red-green-blue and hue-saturation-luminance.
#include "app/charts/CHslColor.h"

#include <gtest/gtest.h>

using platform::RGB;

namespace {

// One worked example: the colour in, the hue in degrees with saturation and luminance as fractions
// that it should give, and the colour that SetHls gives back from those three.
struct ToHslCase {
    uint8_t red, green, blue;
    float hue, saturation, luminance;
    uint8_t backRed, backGreen, backBlue;
};

} // namespace

TEST(HslColor, WorkedExamplesConvertBothWays)
{
    // As the rows show, luminance is the sum of the largest and smallest channel over 510, so grey
    // 128 gives 256/510. Pure red reports hue 360 rather than 0. The orange's hue is 60 * 128 /
    // 255 = 30.1176.
    const ToHslCase cases[] = {
        {128, 128, 128, 0.0f, 0.0f, 256.0f / 510, 128, 128, 128},
        {255, 0, 0, 360.0f, 1.0f, 0.5f, 255, 0, 0},
        {0, 255, 0, 120.0f, 1.0f, 0.5f, 0, 255, 0},
        {0, 0, 255, 240.0f, 1.0f, 0.5f, 0, 0, 255},
        {255, 255, 0, 60.0f, 1.0f, 0.5f, 255, 255, 0},
        {0, 255, 255, 180.0f, 1.0f, 0.5f, 0, 255, 255},
        {255, 0, 255, 300.0f, 1.0f, 0.5f, 255, 0, 255},
        // Truncation loses one unit of green on the way back.
        {255, 128, 0, 30.1176f, 1.0f, 0.5f, 255, 127, 0},
        {255, 204, 0, 48.0f, 1.0f, 0.5f, 255, 204, 0},
    };
    for (const ToHslCase& c : cases) {
        // Tags every failure in this pass with the input colour, since one loop runs all the rows.
        SCOPED_TRACE(testing::Message() << int(c.red) << "," << int(c.green) << "," << int(c.blue));
        CHslColor color(RGB(c.red, c.green, c.blue));
        // Only the hue is compared loosely, because 30.1176 is itself rounded.
        EXPECT_NEAR(color.GetHue(), c.hue, 1e-4);
        EXPECT_FLOAT_EQ(color.GetSaturation(), c.saturation);
        EXPECT_FLOAT_EQ(color.GetLuminance(), c.luminance);

        CHslColor back(0);
        // SetHls takes hue, luminance, saturation, which is not the order of the getters above.
        back.SetHls(color.GetHue(), color.GetLuminance(), color.GetSaturation());
        EXPECT_EQ(back.GetRed(), c.backRed);
        EXPECT_EQ(back.GetGreen(), c.backGreen);
        EXPECT_EQ(back.GetBlue(), c.backBlue);
    }
}

TEST(HslColor, PalerShadesOfTheScrollBarColour)
{
    struct Case {
        float luminance;
        uint8_t red, green, blue;
    };
    const Case cases[] = {{0.80f, 229, 219, 178}, {0.87f, 238, 231, 205}, {0.92f, 244, 240, 224}};
    for (const Case& c : cases) {
        // Rebuilt on each pass so that every row starts from the same 48-degree, fully saturated
        // colour.
        CHslColor color(RGB(255, 204, 0));
        const float hue = color.GetHue();
        const float saturation = color.GetSaturation();
        // Halving saturation from 1 to 0.5 and raising luminance pales the colour; only luminance
        // differs between the rows.
        color.SetHls(hue, c.luminance, saturation / 2);
        EXPECT_EQ(color.GetRed(), c.red) << c.luminance;
        EXPECT_EQ(color.GetGreen(), c.green) << c.luminance;
        EXPECT_EQ(color.GetBlue(), c.blue) << c.luminance;
    }
}

TEST(HslColor, EachFormIsKeptUntilTheOtherIsSet)
{
    // The top byte lies outside the three channels, and SetRgb must leave it as it is.
    CHslColor color(0xAB000000 | RGB(10, 20, 30));
    color.SetHls(123.456f, 0.3f, 0.7f);
    // Exact equality holds because the three values are stored as given and read back without a
    // round trip through red, green and blue.
    EXPECT_EQ(color.GetHue(), 123.456f) << "no conversion in between";
    EXPECT_EQ(color.GetLuminance(), 0.3f);
    EXPECT_EQ(color.GetSaturation(), 0.7f);

    color.SetRgb(1, 2, 3);
    EXPECT_EQ(color.GetRed(), 1);
    EXPECT_EQ(color.GetGreen(), 2);
    EXPECT_EQ(color.GetBlue(), 3);
    EXPECT_EQ(color.GetColorRef(), 0xAB000000 | RGB(1, 2, 3)) << "the fourth byte survives";
}

TEST(HslColor, HueToRgbWrapsOnceAndTruncates)
{
    struct Case {
        float hue;
        uint8_t expected;
    };
    // m1 = 0.2, m2 = 0.8: rising below 60, flat to 180, falling to 240, low after.
    const Case cases[] = {{30, 127}, {420, 204}, {-60, 51}, {120, 204}, {210, 127}, {300, 51}};
    // Worked: 30 is halfway up the rise, 0.2 + 0.6 * 0.5 = 0.5, times 255 truncated to 127. 420
    // wraps to 60, on the flat, so 0.8 * 255 = 204. -60 wraps to 300, low, so 0.2 * 255 = 51. 210
    // is halfway down the fall, giving 127 again.
    for (const Case& c : cases)
        EXPECT_EQ(HueToRgb(0.2f, 0.8f, c.hue), c.expected) << c.hue;
}
