/*
 * Holds one colour in two forms and converts between them lazily. SetRgb or SetHls stores one form
 * and marks the other stale, and each getter first calls ToRgb or ToHsl, which recompute only when
 * their valid flag is false. The constructor unpacks red from the low byte, then green and blue,
 * and keeps the top byte for GetColorRef to restore.
 */
#include "app/charts/CHslColor.h"

#include <algorithm>

namespace {

// Truncates toward zero and keeps the low eight bits.
uint8_t channelOf(float value)
{
    // For example, 1.0 gives 255 and 0.5 gives 127, since 127.5 is truncated.
    return uint8_t(int(value * 255) & 0xFF);
}

} // namespace

// Only the RGB form starts valid, so the first HSL getter converts.
CHslColor::CHslColor(platform::COLORREF color)
    : m_red(uint8_t(color & 0xFF)), m_green(uint8_t((color >> 8) & 0xFF)), m_blue(uint8_t((color >> 16) & 0xFF)),
      m_fourth(uint8_t(color >> 24))
{
}

void CHslColor::SetRgb(uint8_t red, uint8_t green, uint8_t blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_rgbValid = true;
    m_hslValid = false;
}

void CHslColor::SetHls(float hue, float luminance, float saturation)
{
    m_hue = hue;
    m_luminance = luminance;
    m_saturation = saturation;
    m_hslValid = true;
    m_rgbValid = false;
}

uint8_t CHslColor::GetRed()
{
    ToRgb();
    return m_red;
}

uint8_t CHslColor::GetGreen()
{
    ToRgb();
    return m_green;
}

uint8_t CHslColor::GetBlue()
{
    ToRgb();
    return m_blue;
}

float CHslColor::GetHue()
{
    ToHsl();
    return m_hue;
}

float CHslColor::GetSaturation()
{
    ToHsl();
    return m_saturation;
}

float CHslColor::GetLuminance()
{
    ToHsl();
    return m_luminance;
}

platform::COLORREF CHslColor::GetColorRef()
{
    ToRgb();
    return platform::RGB(m_red, m_green, m_blue) | (platform::COLORREF(m_fourth) << 24);
}

// Quotients are taken in double precision and every named intermediate is kept as a float: the results
// (and their truncation) depend on it.
void CHslColor::ToHsl()
{
    if (m_hslValid)
        return;
    const int mx = std::max({m_red, m_green, m_blue});
    const int mn = std::min({m_red, m_green, m_blue});
    const int diff = mx - mn;
    const int sum = mx + mn;
    // Luminance is the mean of the extremes over 255: a maximum of 255 and a minimum of 0 give
    // 0.5.
    m_luminance = float(sum / 510.0);
    if (mx == mn) {
        m_saturation = 0;
        m_hue = 0;
    } else {
        m_saturation = m_luminance <= 0.5f ? float(double(diff) / sum) : float(double(diff) / (510 - sum));
        const float rd = float(double(mx - m_red) / diff);
        const float gd = float(double(mx - m_green) / diff);
        const float bd = float(double(mx - m_blue) / diff);
        // When two channels share the maximum, the later test wins, so blue beats green and green
        // beats red. Pure red (255,0,0) gives bd 1, gd 1 and a hue of (1+6-1)*60 = 360, which the
        // wrap leaves as it is.
        if (m_red == mx)
            m_hue = (bd + 6 - gd) * 60;
        if (m_green == mx)
            m_hue = (rd + 2 - bd) * 60;
        if (m_blue == mx)
            m_hue = (gd + 4 - rd) * 60;
        if (m_hue > 360)
            m_hue -= 360;
    }
    m_hslValid = true;
}

void CHslColor::ToRgb()
{
    if (m_rgbValid)
        return;
    if (m_saturation == 0) {
        m_red = m_green = m_blue = channelOf(m_luminance);
    } else {
        // Luminance 0.5 and saturation 1 give m2 = 1 and m1 = 0; a hue of 0 then yields red 255,
        // green 0 and blue 0.
        const float m2 = m_luminance <= 0.5f ? m_luminance * m_saturation + m_luminance
                                             : (m_luminance + m_saturation) - m_luminance * m_saturation;
        const float m1 = 2 * m_luminance - m2;
        m_red = HueToRgb(m1, m2, m_hue + 120);
        m_green = HueToRgb(m1, m2, m_hue);
        m_blue = HueToRgb(m1, m2, m_hue - 120);
    }
    m_rgbValid = true;
}

uint8_t HueToRgb(float m1, float m2, float hue)
{
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    float value;
    if (hue < 60)
        value = (m2 - m1) * hue / 60 + m1;
    else if (hue < 180)
        value = m2;
    else if (hue < 240)
        value = (m2 - m1) * (240 - hue) / 60 + m1;
    else
        value = m1;
    return channelOf(value);
}
