#pragma once
// Request and reply frames over the serial object: a request goes out with the pacing the device needs, a
// reply is read until it is complete and checked (start byte within the time-out, each read for it bounded by
// what is left of the time-out, then the rest of the frame without a silence longer than the reply gap). No
// read waits longer than the reply time-out, and none of a link that can be stopped waits longer than the
// stop-check interval, inside a frame too, so a stop request ends a wait for a slow device at once.
//
// The device answers its requests one after the other, in order, but may answer one after the link has given
// up waiting for it. Such a late answer must never be taken for the answer to a later request: after a failed
// exchange the link counts as out of step, and before it sends another request it sends a marker request (the
// identity query) and drops everything until the marker's answer has come; as the device answers in order,
// every earlier answer has then arrived and been dropped. Every request goes out on an emptied input. A request
// that only asks whether a device is there (the port search) is its own marker instead: its exchange reads past
// every whole frame that answers another request until its own answer comes, within one time-out from the
// request however many such frames come.
#include "app/data/deviceframes/DeviceFrame.h"
#include "app/data/deviceframes/LinkClock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <span>
#include <stop_token>
#include <vector>

class IPortwickunicateLayer;

namespace DeviceFrames {

class FrameParser;

// Requests with more payload than this go out one byte per write.
inline constexpr std::size_t kLongFrameThreshold = 16;
inline constexpr std::chrono::milliseconds kPauseAfterWrite{40};
inline constexpr std::chrono::milliseconds kPauseAfterByte{1};
// The longest a read of a link that can be stopped waits before the link looks at the stop request again.
inline constexpr std::chrono::milliseconds kStopCheckInterval{250};
// A reply that has begun and then sends nothing for this long has stopped (as the port's own gap rule says).
inline constexpr std::chrono::milliseconds kReplyGap{500};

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

// The marker request: the identity query, harmless and answered by every device of both families.
inline constexpr uint8_t kMarkerCommand = 1;
inline constexpr uint8_t kMarkerSub = 10;

// Whether answers to earlier requests may still be on their way. Kept by the owner of the open port across
// the links it makes, and made anew (in step) when the port is opened.
struct LinkStep
{
    bool inStep = true;
    int markersUnanswered = 0;  // marker requests sent whose answers have not come yet
};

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

// The requests that end a session still go out while their command is being stopped, but only for a short
// time after the stop request, in real time, as the program waits for them while it closes. The first link
// that sees the stop request starts the grace; every link given the same grace shares it.
class StopGrace
{
public:
    explicit StopGrace(std::chrono::milliseconds length) : m_length(length) {}
    // When the grace ends; it starts at the first call.
    std::chrono::steady_clock::time_point End();

private:
    std::chrono::milliseconds m_length;
    std::optional<std::chrono::steady_clock::time_point> m_end;
};

class FrameLink
{
public:
    // A stop request ends a long send and a wait for a reply within the stop-check interval; with a grace, it
    // only bounds what is left of them by the grace. Without a step record, no marker is sent: each request
    // still goes out on an emptied input.
    FrameLink(IPortwickunicateLayer& serial, const LinkClock& clock, std::stop_token stop = {},
              LinkStep* step = nullptr, StopGrace* grace = nullptr)
        : m_serial(serial), m_clock(clock), m_stop(std::move(stop)), m_step(step), m_grace(grace)
    {
    }

    // Sends one request frame. False when the port did not take every byte (the rest is not sent).
    bool send(uint8_t command, uint8_t sub, std::span<const uint8_t> payload, SendProgress* progress = nullptr);
    // Waits up to `timeout` for the start of the reply to (command, sub) and reads it whole. Anything but
    // a good reply leaves the port purged.
    Reply receive(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout);
    // Brings the link back in step when it is out of step (see above), then empties the input, sends, and
    // receives when the send went out. A failed reply puts the link out of step. When the marker's answer
    // does not come within the time-out the request is not sent (NoReply).
    Reply exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                   std::chrono::milliseconds timeout, SendProgress* progress = nullptr);
    // Empties the input, sends, and reads past every whole frame that answers another request (a late answer still
    // on its way) until the request's own answer comes: as the device answers in order, every earlier answer has
    // then come, and the link is in step. No marker is sent first. A damaged frame fails the exchange as in
    // `exchange`; so does the time-out, counted once from the request: the frames read past do not extend it, so
    // a line that keeps sending answers to other requests ends the exchange as a silent one does.
    Reply exchangeReadingPast(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                              std::chrono::milliseconds timeout);
    // Sends a marker and drops every frame until the answers to all markers sent have come: true then (the
    // link is in step), false when the time-out passed first.
    bool resynchronise(std::chrono::milliseconds timeout);

private:
    // What a receive does with a whole frame that is not the answer it waits for.
    enum class StrayFrames { Refuse, ReadPast };

    Reply receiveFrame(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout, StrayFrames strays);
    // Empties the input, sends the request and receives its answer.
    Reply sendAndReceive(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                         std::chrono::milliseconds timeout, SendProgress* progress, StrayFrames strays);
    bool write(const uint8_t* bytes, std::size_t count);
    Reply fail(ReplyStatus status);
    // The stop request ends the link's work: at once without a grace, once the grace has passed with one.
    bool interrupted();
    // The longest the next read may wait as far as the stop request and the grace allow.
    std::chrono::milliseconds stopBound(std::chrono::milliseconds wanted);
    // The time left to wait for the start of a frame. The reads after a (re)start may together take the whole
    // time-out before the clock is asked; each later one what the clock says is left of it, nothing once it
    // has passed.
    class WaitBudget
    {
    public:
        WaitBudget(const LinkClock& clock, std::chrono::milliseconds timeout);
        void restart();
        // The limit of the next read, at most `most`.
        std::chrono::milliseconds next(std::chrono::milliseconds most);

    private:
        const LinkClock& m_clock;
        std::chrono::milliseconds m_timeout;
        LinkClock::TimePoint m_deadline;
        std::chrono::milliseconds m_fresh{0};  // what the reads may still take before the clock is asked
    };
    enum class BoundedRead { Done, Failed, TimeUp };
    struct ReadOutcome
    {
        BoundedRead result = BoundedRead::TimeUp;
        uint32_t got = 0;
        std::chrono::milliseconds limit{0};  // the longest the read could wait
    };
    // One read of up to `wanted` bytes, ended by the port after `limit`; TimeUp (nothing read) when the limit
    // is 0.
    ReadOutcome readWithin(std::chrono::milliseconds limit, uint8_t* chunk, std::size_t wanted);
    // While the parser hunts for a start byte, a read bounded by what is left of the budget; within a frame, by
    // the reply gap. Both also by the stop request.
    ReadOutcome readFor(const FrameParser& parser, WaitBudget& budget, uint8_t* chunk, std::size_t wanted);

    IPortwickunicateLayer& m_serial;
    const LinkClock& m_clock;
    std::stop_token m_stop;
    LinkStep* m_step;
    StopGrace* m_grace;
};

}  // namespace DeviceFrames
