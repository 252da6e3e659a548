#pragma once
// Request and reply frames over the serial object: a request goes out with the pacing the device needs, a
// reply is read until it is complete and checked (start byte within the time-out, then one byte after the
// other without a gap longer than the port's own read time-out).
#include "app/data/deviceframes/DeviceFrame.h"
#include "app/data/deviceframes/LinkClock.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <span>
#include <stop_token>
#include <vector>

class IPortwickunicateLayer;

namespace DeviceFrames {

// Requests with more payload than this go out one byte per write.
inline constexpr std::size_t kLongFrameThreshold = 16;
inline constexpr std::chrono::milliseconds kPauseAfterWrite{40};
inline constexpr std::chrono::milliseconds kPauseAfterByte{1};

enum class ReplyStatus {
    Ok,
    NoReply,       // no start byte before the time-out
    SendFailed,    // the port did not take the whole request
    ReadFailed,    // the port reported an error
    Truncated,     // the reply stopped before its end
    WrongCommand,  // not the request's command + 0x80
    WrongSub,      // not the request's sub-command
    TooLong,       // a length above the payload limit
    BadChecksum,
    BadEnd,
    Cancelled,     // the caller asked to stop
};

// A reply that arrived whole but damaged: worth asking again.
bool isCorruptReply(ReplyStatus status);

struct Reply
{
    ReplyStatus status = ReplyStatus::NoReply;
    std::vector<uint8_t> payload;
    bool ok() const { return status == ReplyStatus::Ok; }
};

// Told about the bytes of a long request as they go out.
class SendProgress
{
public:
    virtual ~SendProgress() = default;
    virtual void started(int payloadLength) = 0;
    // position: bytes written so far - 7, from -6 up to the payload length.
    virtual void byteWritten(int position) = 0;
};

class FrameLink
{
public:
    // A stop request ends a long send and a wait for a reply between two reads.
    FrameLink(IPortwickunicateLayer& serial, const LinkClock& clock, std::stop_token stop = {})
        : m_serial(serial), m_clock(clock), m_stop(std::move(stop))
    {
    }

    // Sends one request frame. False when the port did not take every byte (the rest is not sent).
    bool send(uint8_t command, uint8_t sub, std::span<const uint8_t> payload, SendProgress* progress = nullptr);
    // Waits up to `timeout` for the start of the reply to (command, sub) and reads it whole. Anything but
    // a good reply leaves the port purged.
    Reply receive(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout);
    // send, then receive when the send went out.
    Reply exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                   std::chrono::milliseconds timeout, SendProgress* progress = nullptr);

private:
    bool write(const uint8_t* bytes, std::size_t count);
    Reply fail(ReplyStatus status);

    IPortwickunicateLayer& m_serial;
    const LinkClock& m_clock;
    std::stop_token m_stop;
};

}  // namespace DeviceFrames
