// Value types of the drawing layer: colours as 0x00BBGGRR words, rectangles, points and sizes.
#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

namespace platform {

// A colour word in the byte order the stored data and the drawing code use: 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr uint8_t GetRValue(COLORREF colour) { return uint8_t(colour & 0xFF); }
constexpr uint8_t GetGValue(COLORREF colour) { return uint8_t((colour >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF colour) { return uint8_t((colour >> 16) & 0xFF); }

// Returned by GetPixel where there is no pixel to read.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline QColor toQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }
inline COLORREF fromQColor(const QColor& colour)
{
    return RGB(uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()));
}
// A QImage pixel (0xAARRGGBB) as a colour word.
constexpr COLORREF fromQRgb(uint32_t argb)
{
    return RGB(uint8_t((argb >> 16) & 0xFF), uint8_t((argb >> 8) & 0xFF), uint8_t(argb & 0xFF));
}

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are outside the rectangle.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

inline QRect toQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

} // namespace platform
