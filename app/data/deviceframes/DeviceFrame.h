#pragma once
// The device's frame format, both directions:
//   A8 | command | payload length (16-bit, low byte first) | sub-command | payload | checksum | 16
// The checksum is the 8-bit sum of every byte before it; a reply carries the request's command + 0x80 and
// the request's sub-command. Pure functions: no port, no clock.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace DeviceFrames {

inline constexpr uint8_t kStartByte = 0xA8;
inline constexpr uint8_t kEndByte = 0x16;
inline constexpr uint8_t kReplyFlag = 0x80;
inline constexpr std::size_t kHeaderSize = 5;   // start, command, length (2), sub-command
inline constexpr std::size_t kFrameOverhead = 7;  // header, checksum and end byte
// The largest payload either side accepts; a longer length field is refused before anything is stored.
inline constexpr std::size_t kMaxPayload = 1024;

struct Frame
{
    uint8_t command = 0;
    uint8_t sub = 0;
    std::vector<uint8_t> payload;
};

// The 8-bit sum of the bytes.
uint8_t frameChecksum(std::span<const uint8_t> bytes);

// The whole frame for the command, sub-command and payload (payload.size() + 7 bytes). A payload longer
// than 65535 bytes cannot be framed and gives an empty vector.
std::vector<uint8_t> encodeFrame(uint8_t command, uint8_t sub, std::span<const uint8_t> payload);

}  // namespace DeviceFrames
