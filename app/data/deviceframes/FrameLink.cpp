#include "app/data/deviceframes/FrameLink.h"

#include "app/data/deviceframes/FrameParser.h"

#include "IPortwickunicateLayer.h"

#include <algorithm>
#include <climits>
#include <thread>

namespace DeviceFrames {

namespace {

// Bytes that a resynchronisation drops at most before it gives up.
constexpr std::size_t kMostBytesDropped = 8 * (kMaxPayload + kFrameOverhead);

class SystemLinkClock final : public LinkClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void pause(std::chrono::milliseconds duration) const override { std::this_thread::sleep_for(duration); }
};

}  // namespace

const LinkClock& systemLinkClock()
{
    static const SystemLinkClock clock;
    return clock;
}

bool isCorruptReply(ReplyStatus status)
{
    return status == ReplyStatus::BadChecksum || status == ReplyStatus::BadEnd || status == ReplyStatus::TooLong;
}

bool FrameLink::write(const uint8_t* bytes, std::size_t count)
{
    uint32_t written = 0;
    IoRequest request{const_cast<uint8_t*>(bytes), static_cast<uint32_t>(count), &written};
    return m_serial.Write(&request) && written == count;
}

bool FrameLink::send(uint8_t command, uint8_t sub, std::span<const uint8_t> payload, SendProgress* progress)
{
    const std::vector<uint8_t> frame = encodeFrame(command, sub, payload);
    if (frame.empty())
        return false;
    if (payload.size() <= kLongFrameThreshold) {
        const bool sent = write(frame.data(), frame.size());
        m_clock.pause(kPauseAfterWrite);
        return sent;
    }
    if (progress)
        progress->started(static_cast<int>(payload.size()));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (m_stop.stop_requested() || !write(&frame[i], 1))
            return false;
        m_clock.pause(kPauseAfterWrite);
        m_clock.pause(kPauseAfterByte);
        if (progress)
            progress->byteWritten(static_cast<int>(i + 1) - static_cast<int>(kFrameOverhead));
    }
    return true;
}

bool FrameLink::read(uint8_t* chunk, std::size_t wanted, uint32_t& got)
{
    got = 0;
    IoRequest request{chunk, static_cast<uint32_t>(wanted), &got};
    return m_serial.Read(&request);
}

FrameLink::WaitBudget::WaitBudget(const LinkClock& clock, std::chrono::milliseconds timeout)
    : m_clock(clock), m_timeout(timeout)
{
    restart();
}

void FrameLink::WaitBudget::restart()
{
    m_deadline = m_clock.now() + m_timeout;
    m_fresh = true;
}

std::chrono::milliseconds FrameLink::WaitBudget::left()
{
    if (m_fresh) {
        m_fresh = false;
        return m_timeout;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - m_clock.now());
    return std::max(left, std::chrono::milliseconds(0));
}

FrameLink::BoundedRead FrameLink::readWithin(WaitBudget& budget, uint8_t* chunk, std::size_t wanted, uint32_t& got)
{
    got = 0;
    const std::chrono::milliseconds left = budget.left();
    if (left.count() <= 0)
        return BoundedRead::TimeUp;
    IoRequest request{chunk, static_cast<uint32_t>(wanted), &got};
    return m_serial.ReadWithin(&request, static_cast<int>(std::min<long long>(left.count(), INT_MAX)))
               ? BoundedRead::Done
               : BoundedRead::Failed;
}

FrameLink::BoundedRead FrameLink::readFor(const FrameParser& parser, WaitBudget& budget, uint8_t* chunk,
                                          std::size_t wanted, uint32_t& got)
{
    if (parser.hunting())
        return readWithin(budget, chunk, wanted, got);
    return read(chunk, wanted, got) ? BoundedRead::Done : BoundedRead::Failed;
}

Reply FrameLink::receive(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout)
{
    WaitBudget budget(m_clock, timeout);
    FrameParser parser;
    uint8_t chunk[kMaxPayload + kFrameOverhead];
    for (;;) {
        if (m_stop.stop_requested())
            return fail(ReplyStatus::Cancelled);
        const std::size_t wanted = std::min(parser.bytesWanted(), sizeof chunk);
        uint32_t got = 0;
        switch (readFor(parser, budget, chunk, wanted, got)) {
        case BoundedRead::Done: break;
        case BoundedRead::Failed: return fail(ReplyStatus::ReadFailed);
        case BoundedRead::TimeUp: return fail(ReplyStatus::NoReply);
        }
        for (uint32_t i = 0; i < got; ++i) {
            ParseEvent event = parser.push(chunk[i]);
            if (event.fault) {
                switch (*event.fault) {
                case FrameFault::TooLong: return fail(ReplyStatus::TooLong);
                case FrameFault::BadChecksum: return fail(ReplyStatus::BadChecksum);
                case FrameFault::BadEnd: return fail(ReplyStatus::BadEnd);
                }
            }
            if (event.frame) {
                if (event.frame->command != static_cast<uint8_t>(command + kReplyFlag))
                    return fail(ReplyStatus::WrongCommand);
                if (event.frame->sub != sub)
                    return fail(ReplyStatus::WrongSub);
                return Reply{ReplyStatus::Ok, std::move(event.frame->payload)};
            }
        }
        // The port ends a read early only after a gap longer than its own read time-out: mid-frame, the
        // reply has stopped. Asking again would wait the port's whole budget for the rest (minutes for a
        // sector) for bytes that are not coming.
        if (got < wanted && !parser.hunting())
            return fail(ReplyStatus::Truncated);
    }
}

Reply FrameLink::exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                          std::chrono::milliseconds timeout, SendProgress* progress)
{
    if (m_stop.stop_requested())
        return fail(ReplyStatus::Cancelled);
    if (m_step && !m_step->inStep && !resynchronise(timeout))
        return fail(m_stop.stop_requested() ? ReplyStatus::Cancelled : ReplyStatus::NoReply);
    m_serial.Purge();
    Reply reply = send(command, sub, payload, progress)
                      ? receive(command, sub, timeout)
                      : fail(m_stop.stop_requested() ? ReplyStatus::Cancelled : ReplyStatus::SendFailed);
    if (!reply.ok() && m_step)
        m_step->inStep = false;
    return reply;
}

bool FrameLink::resynchronise(std::chrono::milliseconds timeout)
{
    if (!m_step)
        return true;
    m_serial.Purge();
    if (!send(kMarkerCommand, kMarkerSub, {}))
        return false;
    ++m_step->markersUnanswered;
    // Every frame that comes shows the device working through its backlog, and gives it the time-out again;
    // the wait ends when the line has been quiet past the time-out, or after more dropped bytes than a backlog
    // of a few long answers (a device that only talks noise).
    WaitBudget budget(m_clock, timeout);
    std::size_t dropped = 0;
    const uint8_t markerAnswer = kMarkerCommand + kReplyFlag;
    FrameParser parser;
    uint8_t chunk[kMaxPayload + kFrameOverhead];
    while (!m_stop.stop_requested() && dropped <= kMostBytesDropped) {
        const std::size_t wanted = std::min(parser.bytesWanted(), sizeof chunk);
        uint32_t got = 0;
        if (readFor(parser, budget, chunk, wanted, got) != BoundedRead::Done)
            break;
        dropped += got;
        for (uint32_t i = 0; i < got; ++i) {
            const ParseEvent event = parser.push(chunk[i]);
            if (!event.frame)
                continue;
            if (event.frame->command == markerAnswer && event.frame->sub == kMarkerSub &&
                --m_step->markersUnanswered == 0) {
                m_step->inStep = true;
                return true;
            }
            budget.restart();
        }
        if (got < wanted) {  // the line went quiet for the port's own read time-out
            // A frame cut short is dropped whole, so that its claimed length swallows none of the frames after it.
            parser.reset();
        }
    }
    m_serial.Purge();
    return false;
}

Reply FrameLink::fail(ReplyStatus status)
{
    m_serial.Purge();
    return Reply{status, {}};
}

}  // namespace DeviceFrames
