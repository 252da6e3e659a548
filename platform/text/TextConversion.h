#pragma once
// Text conversions between QString and the encodings that cross files, libraries and devices:
// UTF-8, UTF-16 little-endian (char16_t) and the fixed legacy code page Windows-1252.
// The process locale is never consulted.
#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8. Malformed sequences decode to U+FFFD; a lone surrogate encodes as U+FFFD.
QString fromUtf8(std::string_view utf8);
std::string toUtf8(const QString& text);

// UTF-16 code units in memory and UTF-16 little-endian bytes on disk.
QString fromUtf16(std::u16string_view units);
std::u16string toUtf16(const QString& text);
QString fromUtf16Le(std::span<const uint8_t> bytes);  // a trailing odd byte is ignored
std::vector<uint8_t> toUtf16Le(const QString& text);

// Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to
// the control characters of the same value and encode back to the same byte, so such text survives a
// round trip. A character the code page cannot hold encodes as '?'.
QString fromLegacy(std::string_view bytes);
std::string toLegacy(const QString& text);

}  // namespace platform
