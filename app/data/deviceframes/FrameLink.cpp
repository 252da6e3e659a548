/*
 * Sends device frames over a serial port and reads replies within bounded waits. send writes the
 * encoded frame; receiveFrame feeds the bytes it reads to a FrameParser until a matching reply, a
 * fault, silence inside a frame or the time-out. When step tracking is present, exchange first
 * resynchronises with marker frames, and a failed reply marks the link out of step. A stop token,
 * with an optional grace period, cuts every wait short, and each failure purges the port.
 */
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

// The clock that systemLinkClock gives: steady-clock time and real sleeps of the calling thread.
class SystemLinkClock final : public LinkClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void pause(std::chrono::milliseconds duration) const override { std::this_thread::sleep_for(duration); }
};

}  // namespace

const LinkClock& systemLinkClock()
{
    // A function-local static, built once on first call and shared by every caller.
    static const SystemLinkClock clock;
    return clock;
}

bool isCorruptReply(ReplyStatus status)
{
    // These are replies whose bytes arrived but did not make a valid frame, unlike NoReply or
    // Truncated.
    return status == ReplyStatus::BadChecksum || status == ReplyStatus::BadEnd || status == ReplyStatus::TooLong;
}

bool FrameLink::write(const uint8_t* bytes, std::size_t count)
{
    uint32_t written = 0;
    IoRequest request{const_cast<uint8_t*>(bytes), static_cast<uint32_t>(count), &written};
    // A short write counts as a failure.
    return m_serial.Write(&request) && written == count;
}

bool FrameLink::send(uint8_t command, uint8_t sub, std::span<const uint8_t> payload, SendProgress* progress)
{
    const std::vector<uint8_t> frame = encodeFrame(command, sub, payload);
    if (frame.empty())
        return false;
    // A payload up to kLongFrameThreshold is written in one call with one pause; a longer one goes
    // a byte at a time with two pauses per byte, checking for a stop before each byte.
    if (payload.size() <= kLongFrameThreshold) {
        const bool sent = write(frame.data(), frame.size());
        m_clock.pause(kPauseAfterWrite);
        return sent;
    }
    if (progress)
        progress->started(static_cast<int>(payload.size()));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (interrupted() || !write(&frame[i], 1))
            return false;
        m_clock.pause(kPauseAfterWrite);
        m_clock.pause(kPauseAfterByte);
        if (progress)
            progress->byteWritten(static_cast<int>(i + 1) - static_cast<int>(kFrameOverhead));
    }
    return true;
}

std::chrono::steady_clock::time_point StopGrace::End()
{
    // The grace end is fixed the first time it is asked for after a stop, not at the stop request
    // itself.
    if (!m_end)
        m_end = std::chrono::steady_clock::now() + m_length;
    return *m_end;
}

bool FrameLink::interrupted()
{
    if (!m_stop.stop_requested())
        return false;
    // Without a grace a stop interrupts at once; with one, only after its end has passed.
    return !m_grace || std::chrono::steady_clock::now() >= m_grace->End();
}

std::chrono::milliseconds FrameLink::stopBound(std::chrono::milliseconds wanted)
{
    // With no stop source attached nothing can stop the link, so the wait is not shortened.
    if (!m_stop.stop_possible())
        return wanted;
    // Waits are cut into slices of at most kStopCheckInterval so that a stop is noticed between
    // them; after a stop with a grace they last no longer than the grace has left, down to 0.
    wanted = std::min(wanted, kStopCheckInterval);
    if (m_grace && m_stop.stop_requested()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_grace->End() - std::chrono::steady_clock::now());
        wanted = std::clamp(left, std::chrono::milliseconds(0), wanted);
    }
    return wanted;
}

FrameLink::WaitBudget::WaitBudget(const LinkClock& clock, std::chrono::milliseconds timeout)
    : m_clock(clock), m_timeout(timeout)
{
    restart();
}

void FrameLink::WaitBudget::restart()
{
    m_deadline = m_clock.now() + m_timeout;
    m_fresh = m_timeout;
}

std::chrono::milliseconds FrameLink::WaitBudget::next(std::chrono::milliseconds most)
{
    // The first reads draw on the whole time-out as a fixed allowance without looking at the
    // clock; once it is used up, the wait is what is left before the deadline, clamped to 0
    // through `most`. Time-out 1000 ms in slices of 250 gives four reads of 250, then the clock
    // decides.
    if (m_fresh.count() > 0) {
        const std::chrono::milliseconds limit = std::min(m_fresh, most);
        m_fresh -= limit;
        return limit;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - m_clock.now());
    return std::clamp(left, std::chrono::milliseconds(0), most);
}

FrameLink::ReadOutcome FrameLink::readWithin(std::chrono::milliseconds limit, uint8_t* chunk, std::size_t wanted)
{
    ReadOutcome outcome;
    outcome.limit = limit;
    // A limit of 0 or less touches no port and returns the outcome as default-built, with nothing
    // read.
    if (limit.count() <= 0)
        return outcome;
    IoRequest request{chunk, static_cast<uint32_t>(wanted), &outcome.got};
    // The limit is clamped to the int the port takes, so an unbounded wait cannot overflow.
    outcome.result = m_serial.ReadWithin(&request, static_cast<int>(std::min<long long>(limit.count(), INT_MAX)))
                         ? BoundedRead::Done
                         : BoundedRead::Failed;
    return outcome;
}

FrameLink::ReadOutcome FrameLink::readFor(const FrameParser& parser, WaitBudget& budget, uint8_t* chunk,
                                          std::size_t wanted)
{
    constexpr std::chrono::milliseconds kNoBound = std::chrono::milliseconds::max();
    // While hunting for a frame start the wait draws on the time-out budget; inside a frame each
    // read waits at most the reply gap and spends none of the budget.
    if (parser.hunting())
        return readWithin(budget.next(stopBound(kNoBound)), chunk, wanted);
    return readWithin(stopBound(kReplyGap), chunk, wanted);
}

Reply FrameLink::receive(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout)
{
    return receiveFrame(command, sub, timeout, StrayFrames::Refuse);
}

Reply FrameLink::receiveFrame(uint8_t command, uint8_t sub, std::chrono::milliseconds timeout, StrayFrames strays)
{
    // One time-out from the request, however many frames are read past meanwhile: a line that keeps talking must
    // not hold the caller beyond it.
    WaitBudget budget(m_clock, timeout);
    FrameParser parser;
    uint8_t chunk[kMaxPayload + kFrameOverhead];
    std::chrono::milliseconds silent{0};  // how long the line has said nothing inside the frame begun
    for (;;) {
        if (interrupted())
            return fail(ReplyStatus::Cancelled);
        // Asks for no more than the parser wants, capped by the chunk size.
        const std::size_t wanted = std::min(parser.bytesWanted(), sizeof chunk);
        const bool inFrame = !parser.hunting();
        const ReadOutcome read = readFor(parser, budget, chunk, wanted);
        switch (read.result) {
        case BoundedRead::Done: break;
        case BoundedRead::Failed: return fail(ReplyStatus::ReadFailed);
        case BoundedRead::TimeUp:
            if (interrupted())
                return fail(ReplyStatus::Cancelled);
            if (!inFrame)
                return fail(ReplyStatus::NoReply);
            // Inside a frame a timed-out read falls through to the silence count below with
            // nothing read.
            break;  // the grace left nothing for this read; the next turn ends the receive
        }
        for (uint32_t i = 0; i < read.got; ++i) {
            ParseEvent event = parser.push(chunk[i]);
            if (event.fault) {
                switch (*event.fault) {
                case FrameFault::TooLong: return fail(ReplyStatus::TooLong);
                case FrameFault::BadChecksum: return fail(ReplyStatus::BadChecksum);
                case FrameFault::BadEnd: return fail(ReplyStatus::BadEnd);
                }
            }
            if (event.frame) {
                const bool answersThis =
                    event.frame->command == static_cast<uint8_t>(command + kReplyFlag) && event.frame->sub == sub;
                // With ReadPast other frames are skipped and reading goes on; with Refuse the
                // first complete frame that is not the answer ends the receive, the command
                // checked before the sub-command.
                if (!answersThis && strays == StrayFrames::ReadPast)
                    continue;
                if (event.frame->command != static_cast<uint8_t>(command + kReplyFlag))
                    return fail(ReplyStatus::WrongCommand);
                if (event.frame->sub != sub)
                    return fail(ReplyStatus::WrongSub);
                return Reply{ReplyStatus::Ok, std::move(event.frame->payload)};
            }
        }
        // Inside a frame the line may pause, but not for the reply gap: then the reply has stopped, and waiting
        // on for the rest (minutes for a sector, as the port reckons) would be for bytes that are not coming.
        if (parser.hunting())
            continue;
        // Silence adds up over empty reads and resets on any byte. With no stop source one empty
        // read lasts the whole reply gap and ends the receive; with one, empty slices of
        // kStopCheckInterval add up to the gap.
        silent = read.got > 0 ? std::chrono::milliseconds(0) : silent + read.limit;
        if (silent >= kReplyGap)
            return fail(ReplyStatus::Truncated);
    }
}

Reply FrameLink::exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                          std::chrono::milliseconds timeout, SendProgress* progress)
{
    if (interrupted())
        return fail(ReplyStatus::Cancelled);
    // When step tracking is on and the link is not known to be in step, a resynchronisation comes
    // first; its failure reports Cancelled when a stop caused it.
    if (m_step && !m_step->inStep && !resynchronise(timeout))
        return fail(interrupted() ? ReplyStatus::Cancelled : ReplyStatus::NoReply);
    Reply reply = sendAndReceive(command, sub, payload, timeout, progress, StrayFrames::Refuse);
    // Any failed reply puts the link out of step, so the next exchange resynchronises.
    if (!reply.ok() && m_step)
        m_step->inStep = false;
    return reply;
}

Reply FrameLink::exchangeReadingPast(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                                     std::chrono::milliseconds timeout)
{
    if (interrupted())
        return fail(ReplyStatus::Cancelled);
    Reply reply = sendAndReceive(command, sub, payload, timeout, nullptr, StrayFrames::ReadPast);
    // After its own answer nothing earlier is still on its way: every earlier request has been answered or never
    // will be.
    if (m_step && reply.ok())
        *m_step = LinkStep{};
    else if (m_step)
        m_step->inStep = false;
    return reply;
}

Reply FrameLink::sendAndReceive(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                                std::chrono::milliseconds timeout, SendProgress* progress, StrayFrames strays)
{
    // Purging before the send keeps stale bytes from being taken for the reply.
    m_serial.Purge();
    return send(command, sub, payload, progress) ? receiveFrame(command, sub, timeout, strays)
                                                 : fail(interrupted() ? ReplyStatus::Cancelled : ReplyStatus::SendFailed);
}

bool FrameLink::resynchronise(std::chrono::milliseconds timeout)
{
    if (!m_step)
        return true;
    m_serial.Purge();
    if (!send(kMarkerCommand, kMarkerSub, {}))
        return false;
    // The count carries over failed resynchronisations: answers to earlier markers may still
    // arrive, and the link is in step only when every marker sent has been answered. With two left
    // over, this one makes three, and only the third answer brings the count to 0.
    ++m_step->markersUnanswered;
    // Every frame that comes shows the device working through its backlog, and gives it the time-out again;
    // the wait ends when the line has been quiet past the time-out, or after more dropped bytes than a backlog
    // of a few long answers (a device that only talks noise).
    WaitBudget budget(m_clock, timeout);
    std::size_t dropped = 0;
    const uint8_t markerAnswer = kMarkerCommand + kReplyFlag;
    FrameParser parser;
    uint8_t chunk[kMaxPayload + kFrameOverhead];
    std::chrono::milliseconds silent{0};  // inside a frame begun
    // The loop also ends on a read failure, or on a time-out while hunting for a frame start.
    while (!interrupted() && dropped <= kMostBytesDropped) {
        const std::size_t wanted = std::min(parser.bytesWanted(), sizeof chunk);
        const bool inFrame = !parser.hunting();
        const ReadOutcome read = readFor(parser, budget, chunk, wanted);
        if (read.result == BoundedRead::Failed || (read.result == BoundedRead::TimeUp && !inFrame))
            break;
        const uint32_t got = read.got;
        dropped += got;
        for (uint32_t i = 0; i < got; ++i) {
            const ParseEvent event = parser.push(chunk[i]);
            if (!event.frame)
                continue;
            // The count is decremented only for a marker answer, as the && stops short for any
            // other frame.
            if (event.frame->command == markerAnswer && event.frame->sub == kMarkerSub &&
                --m_step->markersUnanswered == 0) {
                m_step->inStep = true;
                return true;
            }
            // Any other frame, or a marker answer that leaves markers unanswered, gives the device
            // the full time-out again.
            budget.restart();
        }
        if (parser.hunting())
            continue;
        silent = got > 0 ? std::chrono::milliseconds(0) : silent + read.limit;
        if (silent >= kReplyGap) {
            // A frame cut short is dropped whole, so that its claimed length swallows none of the frames after it.
            parser.reset();
            silent = std::chrono::milliseconds(0);
        }
    }
    // Leftover bytes are purged on failure; the unanswered markers stay counted for the next
    // attempt.
    m_serial.Purge();
    return false;
}

Reply FrameLink::fail(ReplyStatus status)
{
    // Every failure purges the port so the next exchange starts with no bytes left from this one.
    m_serial.Purge();
    return Reply{status, {}};
}

}  // namespace DeviceFrames
