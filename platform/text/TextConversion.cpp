/*
 * Converts between QString and UTF-8, UTF-16 (code units and little-endian bytes) and Windows-1252
 * without consulting the process locale. The UTF forms go through Qt's own conversions or plain
 * byte arithmetic. Windows-1252 uses one short-lived IconvConverter per call, whose substitute
 * callbacks carry the code page's five undefined bytes to and from the control characters of the
 * same value and turn any other unconvertible character into '?'.
 */
#include "platform/text/TextConversion.h"

#include "platform/text/IconvConverter.h"

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kLegacyCodePage = "WINDOWS-1252";

// Takes a code point, not a raw byte: toLegacy passes the value decoded from a two-byte UTF-8
// sequence, so U+0081 gives 0x81, which matches.
bool isUndefinedLegacyByte(uint32_t value)
{
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// Length of the UTF-8 sequence that starts with lead (1 for anything that is not a valid lead byte).
size_t utf8SequenceLength(uint8_t lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // Reached with 0xE0 to 0xFF once the four-byte leads are out; 0xF5 to 0xFF are no lead and get
    // 1.
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    // 0x00 to 0xC1: ASCII, continuation bytes and the overlong leads 0xC0 and 0xC1.
    return 1;
}

}  // namespace

QString fromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString fromUtf16(std::u16string_view units)
{
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::u16string toUtf16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString fromUtf16Le(std::span<const uint8_t> bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Low byte first: 0x41 0x00 gives U+0041; the i + 1 bound drops a trailing odd byte.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return fromUtf16(units);
}

std::vector<uint8_t> toUtf16Le(const QString& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(text.size()) * 2);
    for (const QChar unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit.unicode() & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit.unicode() >> 8));
    }
    return bytes;
}

QString fromLegacy(std::string_view bytes)
{
    IconvConverter converter("UTF-8", kLegacyCodePage);
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    converter.convert(bytes, utf8, [](std::string_view rest, std::string& out) {
        // Undefined bytes come out as the control character of the same value (Latin-1 is the identity).
        const auto value = static_cast<uint8_t>(rest.front());
        // Example: 0x81 gives 0xC0 | 2 = 0xC2 and 0x80 | 1 = 0x81, the UTF-8 form of U+0081.
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
        return size_t{1};
    });
    return fromUtf8(utf8);
}

std::string toLegacy(const QString& text)
{
    IconvConverter converter(kLegacyCodePage, "UTF-8");
    const std::string utf8 = toUtf8(text);
    std::string legacy;
    legacy.reserve(utf8.size());
    converter.convert(utf8, legacy, [](std::string_view rest, std::string& out) {
        const auto lead = static_cast<uint8_t>(rest.front());
        // Consumes the whole sequence, clamped to what is left, so a sequence truncated at the end
        // cannot run past the input.
        const size_t length = std::min(utf8SequenceLength(lead), rest.size());
        if (length == 2) {
            // Decodes the two-byte sequence: C2 8D gives (2 << 6) | 0x0D = 0x8D, an undefined
            // byte, which is written back as itself.
            const uint32_t value = ((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(rest[1]) & 0x3Fu);
            if (isUndefinedLegacyByte(value)) {
                out += static_cast<char>(value);
                return length;
            }
        }
        out += '?';
        return length;
    });
    return legacy;
}

}  // namespace platform
