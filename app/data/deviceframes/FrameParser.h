#pragma once
// Reads frames out of a byte stream, one byte or one run of bytes at a time. Bytes before a start byte are
// skipped; a frame whose length field is above the limit is refused at once, one whose checksum or end
// byte is wrong when that byte arrives. After a frame or a refusal the parser hunts for the next start
// byte.
#include "app/data/deviceframes/DeviceFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace DeviceFrames {

enum class FrameFault { TooLong, BadChecksum, BadEnd };

struct ParseEvent
{
    std::optional<Frame> frame;        // a complete, checked frame
    std::optional<FrameFault> fault;   // a refused frame
    bool empty() const { return !frame && !fault; }
};

class FrameParser
{
public:
    explicit FrameParser(std::size_t maxPayload = kMaxPayload) : m_maxPayload(maxPayload) {}

    // Takes one byte; gives a frame or a refusal when this byte completes one, else an empty event.
    ParseEvent push(uint8_t byte);
    void reset();

    // True while no frame has begun (looking for the start byte).
    bool hunting() const { return m_state == State::Hunt; }
    // How many bytes may be read at once without reading past the end of the current frame (at least 1).
    std::size_t bytesWanted() const;
    // Bytes skipped while hunting since the parser was made or reset.
    std::size_t skipped() const { return m_skipped; }

private:
    enum class State { Hunt, Command, LengthLow, LengthHigh, Sub, Payload, Checksum, End };

    ParseEvent refuse(FrameFault fault);

    std::size_t m_maxPayload;
    State m_state = State::Hunt;
    uint16_t m_length = 0;
    uint8_t m_sum = 0;
    bool m_checksumGood = false;
    Frame m_frame;
    std::size_t m_skipped = 0;
};

}  // namespace DeviceFrames
