// The fonts and shades the chart drawing shares: labels in a bold "Arial" of the roman family, and the
// lighter and darker tones of a colour for the faces of 3-D figures.
#pragma once

#include "platform/draw/GdiObjects.h"

#include <algorithm>

namespace chartstyle {

inline constexpr int romanFamily = 0x10;

inline platform::Font LabelFont(int height, int escapement = 0, int weight = platform::FW_BOLD)
{
    platform::Font font;
    font.height = height;
    font.escapement = escapement;
    font.weight = weight;
    font.pitchAndFamily = romanFamily;
    font.faceName = QStringLiteral("Arial");
    return font;
}

// A chart's title: semi-bold in the chart's title face (the fallback face when none is set).
inline platform::Font TitleFont(int height, const QString& face)
{
    platform::Font font;
    font.height = height;
    font.weight = platform::FW_SEMIBOLD;
    font.pitchAndFamily = romanFamily;
    font.faceName = face;
    return font;
}

// Each channel moved by `delta`, kept within 0..255.
inline platform::COLORREF Shade(platform::COLORREF color, int delta)
{
    const auto channel = [delta](int value) { return uint8_t(std::clamp(value + delta, 0, 255)); };
    return platform::RGB(channel(platform::GetRValue(color)), channel(platform::GetGValue(color)),
                         channel(platform::GetBValue(color)));
}

inline platform::COLORREF SideColor(platform::COLORREF color) { return Shade(color, -35); }
inline platform::COLORREF TopColor(platform::COLORREF color) { return Shade(color, 35); }

} // namespace chartstyle
