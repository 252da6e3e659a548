/*
 * Builds outgoing device frames and the 8-bit checksum they carry.
 */
#include "app/data/deviceframes/DeviceFrame.h"

#include <limits>

namespace DeviceFrames {

uint8_t frameChecksum(std::span<const uint8_t> bytes)
{
    uint8_t sum = 0;
    for (const uint8_t byte : bytes)
        sum = static_cast<uint8_t>(sum + byte);
    return sum;
}

std::vector<uint8_t> encodeFrame(uint8_t command, uint8_t sub, std::span<const uint8_t> payload)
{
    // The length field has 16 bits, so a longer payload gives an empty frame rather than a wrong
    // length.
    if (payload.size() > std::numeric_limits<uint16_t>::max())
        return {};
    const auto length = static_cast<uint16_t>(payload.size());
    std::vector<uint8_t> frame;
    frame.reserve(payload.size() + kFrameOverhead);
    frame.push_back(kStartByte);
    frame.push_back(command);
    frame.push_back(static_cast<uint8_t>(length & 0xFF));
    frame.push_back(static_cast<uint8_t>(length >> 8));
    frame.push_back(sub);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The sum is taken over start byte, header and payload, before the end byte is added; command
    // 0x01, sub 0 and no payload give 0xA9.
    frame.push_back(frameChecksum(frame));
    frame.push_back(kEndByte);
    return frame;
}

}  // namespace DeviceFrames
