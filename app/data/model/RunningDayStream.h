#pragma once
// The running day's event stream: a sequence of entries, each a type byte and a payload, ended by type 0xFF or
// by the end of its area (at most 7680 bytes). Two encodings exist: fixed payload sizes by type, or a length
// byte after the type.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace VelkFile {

enum class StreamEncoding
{
    Fixed,           // type, then a payload whose size the type gives; a type without a size ends the stream
    LengthPrefixed,  // type, length byte, then that many payload bytes
};

namespace StreamType {
constexpr uint8_t Pressure = 1;
constexpr uint8_t Snore = 4;
constexpr uint8_t Leak = 5;
constexpr uint8_t Unused = 6;
constexpr uint8_t CentralApnea = 7;
constexpr uint8_t ObstructiveApnea = 8;
constexpr uint8_t Hypopnea = 9;
constexpr uint8_t Count = 16;
constexpr uint8_t Oximetry = 17;
constexpr uint8_t Ventilation = 18;
constexpr uint8_t End = 0xFF;
}  // namespace StreamType

struct StreamEntry
{
    uint8_t type = 0;
    std::span<const uint8_t> payload;  // at least the payload size the type needs
};

// How the stream is laid out: the encoding and the payload size of the level entries (types 4 and 5) in the
// fixed encoding, 4 (start minute, value, minutes) or 2 (value, minutes).
struct StreamLayout
{
    StreamEncoding encoding = StreamEncoding::Fixed;
    size_t fixedLevelSize = 2;
};

// Calls `visit` for every entry of the stream, in order, that carries the whole payload its type needs.
// Stops at type 0xFF, at a type that ends the fixed encoding, or at an entry that runs past the end of the
// area. A length-prefixed entry shorter than its type's payload is skipped, and so is every type without a use.
void WalkEventStream(std::span<const uint8_t> stream, const StreamLayout& layout,
                     const std::function<void(const StreamEntry&)>& visit);

// The payload size the type needs: in the fixed encoding its size on disk (0 = the type ends the stream), in
// the length-prefixed encoding the least length that carries its fields (0 = a type without a use).
size_t PayloadSize(uint8_t type, const StreamLayout& layout);

}  // namespace VelkFile
