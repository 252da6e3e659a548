// One colour held both as red, green and blue bytes and as hue, saturation and luminance; each form is
// worked out from the other only when it is asked for.
#pragma once

#include "platform/draw/GdiTypes.h"

#include <cstdint>

class CHslColor {
public:
    explicit CHslColor(platform::COLORREF color);

    void SetRgb(uint8_t red, uint8_t green, uint8_t blue);
    // Note the order: hue, luminance, saturation.
    void SetHls(float hue, float luminance, float saturation);

    uint8_t GetRed();
    uint8_t GetGreen();
    uint8_t GetBlue();
    float GetHue();
    float GetSaturation();
    float GetLuminance();

    void ToHsl();
    void ToRgb();

    // The colour word: red, green, blue and the high byte given to the constructor.
    platform::COLORREF GetColorRef();

private:
    uint8_t m_red;
    uint8_t m_green;
    uint8_t m_blue;
    uint8_t m_fourth;
    float m_hue = 0;
    float m_saturation = 0;
    float m_luminance = 0;
    bool m_rgbValid = true;
    bool m_hslValid = false;
};

// One channel of an HSL-to-RGB conversion; the hue is wrapped once into 0..360.
uint8_t HueToRgb(float m1, float m2, float hue);
