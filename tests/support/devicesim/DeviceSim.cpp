/*
 * Runs a simulated serial device on a pseudo-terminal. The constructor opens the pair and starts
 * `serve()` on a thread. That thread reads bytes from the controller side, feeds them through the
 * frame parser and answers each complete request through `answerRequest`, shaped by the fault
 * rules. Tests use the terminal end named by `m_path` and read the log, state and counters under
 * `m_mutex`, while `m_inbox`, `m_pending` and the parser belong to the server thread alone. The
 * destructor signals the stop pipe, which every poll here watches, and joins the thread.
 */
#include "tests/support/devicesim/DeviceSim.h"

#include "app/data/deviceframes/FrameParser.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace devicesim {

namespace {

// Maps a termios speed code to bits per second; any other code gives 0.
int rateOf(speed_t code)
{
    switch (code) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

// StopAnswering and persistent rules hit every matching request from the nth on, other rules only
// the nth. Counting starts at 1, since seen is incremented before this check.
bool applies(const FaultRule& rule, int seen)
{
    if (rule.fault == Fault::StopAnswering || rule.persistent)
        return seen >= rule.nth;
    return seen == rule.nth;
}

}  // namespace

DeviceSim::DeviceSim(DeviceState state) : m_state(std::move(state))
{
    char name[256] = {};
    // On failure m_path is not set and no thread starts, so the destructor has nothing to join.
    if (openpty(&m_controller, &m_terminal, name, nullptr, nullptr) != 0)
        return;
    // Raw at once, so nothing written before the program's own open is echoed or translated.
    termios raw{};
    tcgetattr(m_terminal, &raw);
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    tcsetattr(m_terminal, TCSANOW, &raw);
    // The controller side is non-blocking, so a read or write after poll cannot hang the server
    // thread.
    fcntl(m_controller, F_SETFL, fcntl(m_controller, F_GETFL) | O_NONBLOCK);
    if (pipe2(m_stopPipe, O_CLOEXEC) != 0)
        return;
    m_path = name;
    // The thread starts last, once every descriptor it uses is open.
    m_thread = std::thread([this] { serve(); });
}

DeviceSim::~DeviceSim()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        // One byte on the stop pipe wakes whichever poll the server thread is in; the wait it was
        // in gives up, and serve() then returns.
        [[maybe_unused]] const ssize_t written = write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    // Descriptors are closed only after the server thread has ended.
    for (const int fd : {m_controller, m_terminal, m_stopPipe[0], m_stopPipe[1]})
        if (fd >= 0)
            close(fd);
}

void DeviceSim::addFault(const FaultRule& rule)
{
    std::lock_guard lock(m_mutex);
    // Each rule starts with no matching requests seen.
    m_rules.push_back({rule, 0});
}

void DeviceSim::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

std::vector<RequestRecord> DeviceSim::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

int DeviceSim::countRequests(int command, int sub) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const RequestRecord& record) {
        return record.command == command && record.sub == sub;
    }));
}

bool DeviceSim::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    // Counts logged requests whether answered or not; returns false if the limit passes first.
    return m_changed.wait_for(lock, limit, [&] { return m_log.size() >= count; });
}

void DeviceSim::setWorking(bool working)
{
    {
        std::lock_guard lock(m_mutex);
        m_working = working;
    }
    m_changed.notify_all();
}

bool DeviceSim::waitIdle(std::chrono::milliseconds limit) const
{
    const auto until = SimClock::now() + limit;
    std::unique_lock lock(m_mutex);
    for (;;) {
        int unread = 0;
        // Idle means the server thread is waiting for input and no bytes remain unread on the
        // controller side; this is rechecked on each notification or every 20 ms until the limit.
        if (!m_working && ioctl(m_controller, FIONREAD, &unread) == 0 && unread == 0)
            return true;
        if (SimClock::now() >= until)
            return false;
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

DeviceState DeviceSim::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void DeviceSim::setClock(const std::array<uint8_t, 6>& bcd)
{
    std::lock_guard lock(m_mutex);
    m_state.clock = bcd;
}

int DeviceSim::portBaud() const
{
    termios current{};
    if (tcgetattr(m_controller, &current) != 0)
        return 0;
    return rateOf(cfgetospeed(&current));
}

bool DeviceSim::collectInput(std::chrono::milliseconds limit)
{
    pollfd entries[2] = {{m_controller, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    // A negative limit waits with no timeout.
    const int waited = poll(entries, 2, limit.count() < 0 ? -1 : static_cast<int>(limit.count()));
    // An interrupted poll counts as a normal return; any other error tells the caller to stop.
    if (waited < 0)
        return errno == EINTR;
    // A stop takes priority over pending input.
    if (entries[1].revents)
        return false;
    if (!(entries[0].revents & POLLIN))
        return true;
    uint8_t chunk[4096];
    const ssize_t got = read(m_controller, chunk, sizeof chunk);
    if (got <= 0)
        return true;
    Arrival arrival;
    arrival.at = SimClock::now();
    // The port rate is sampled once per read. Bytes count as at the device's rate only when it
    // equals the rate the device currently uses, so bytes sent at the wrong speed can be told
    // apart.
    arrival.portBaud = portBaud();
    {
        std::lock_guard lock(m_mutex);
        arrival.atDeviceRate = arrival.portBaud == m_state.baud;
    }
    for (ssize_t i = 0; i < got; ++i) {
        arrival.byte = chunk[i];
        m_inbox.push_back(arrival);
    }
    return true;
}

void DeviceSim::serve()
{
    DeviceFrames::FrameParser parser;
    for (;;) {
        // The working flag drops only while waiting for fresh input, which is the state waitIdle
        // looks for.
        if (m_inbox.empty()) {
            setWorking(false);
            if (!collectInput(std::chrono::milliseconds(-1)))
                return;
            setWorking(true);
        }
        while (!m_inbox.empty()) {
            const Arrival arrival = m_inbox.front();
            m_inbox.pop_front();
            m_pending.bytes.push_back(arrival.byte);
            m_pending.arrivals.push_back(arrival.at);
            // One byte at a wrong rate taints the whole request, which is then logged but not
            // answered.
            m_pendingAtDeviceRate = m_pendingAtDeviceRate && arrival.atDeviceRate;
            DeviceFrames::ParseEvent event = parser.push(arrival.byte);
            if (event.empty() && parser.hunting()) {  // noise between frames
                m_pending.bytes.pop_back();
                m_pending.arrivals.pop_back();
                m_pendingAtDeviceRate = true;
                continue;
            }
            if (event.fault) {  // a damaged request gets no answer
                m_pending = RequestRecord{};
                m_pendingAtDeviceRate = true;
                continue;
            }
            if (event.frame) {
                // The record keeps the raw bytes and arrival times gathered since the last frame,
                // then takes command, sub and payload from the parsed frame.
                RequestRecord record = std::move(m_pending);
                const bool atDeviceRate = m_pendingAtDeviceRate;
                m_pending = RequestRecord{};
                m_pendingAtDeviceRate = true;
                record.command = event.frame->command;
                record.sub = event.frame->sub;
                record.payload = std::move(event.frame->payload);
                // The record gets the port rate at which the frame's last byte arrived.
                record.portBaud = arrival.portBaud;
                answer(record, atDeviceRate);
            }
        }
    }
}

// Called with m_mutex held. Every matching rule counts the request even when it does not fire, and
// a negative command or sub matches any. The last firing rule with a nonzero amount sets the
// amount for all faults of this request.
std::vector<Fault> DeviceSim::faultsFor(uint8_t command, uint8_t sub, int& amount)
{
    std::vector<Fault> faults;
    for (ActiveRule& active : m_rules) {
        const FaultRule& rule = active.rule;
        if ((rule.command >= 0 && rule.command != command) || (rule.sub >= 0 && rule.sub != sub))
            continue;
        if (applies(rule, ++active.seen)) {
            faults.push_back(rule.fault);
            if (rule.amount)
                amount = rule.amount;
        }
    }
    return faults;
}

void DeviceSim::answer(RequestRecord& record, bool atDeviceRate)
{
    std::vector<uint8_t> reply;
    int gapMs = 0;
    int lateMs = 0;
    bool hold = false;
    std::optional<int> chatterGapMs;
    std::optional<int> newBaud;
    {
        std::lock_guard lock(m_mutex);
        int amount = 0;
        const std::vector<Fault> faults = faultsFor(record.command, record.sub, amount);
        const auto has = [&](Fault fault) { return std::find(faults.begin(), faults.end(), fault) != faults.end(); };
        std::optional<Answer> result;
        // Chatter replaces the answer. A request at the wrong rate, or under Silence or
        // StopAnswering, leaves result empty, so the request is only logged.
        if (atDeviceRate && has(Fault::Chatter))
            chatterGapMs = amount;
        else if (atDeviceRate && !has(Fault::Silence) && !has(Fault::StopAnswering))
            result = answerRequest(m_state, record.command, record.sub, record.payload, has(Fault::RefuseBaud));
        if (result) {
            if (has(Fault::ShortPayload))
                result->payload.resize(std::min<std::size_t>(result->payload.size(), amount));
            // A normal reply sets the top bit of the request's command.
            uint8_t command = static_cast<uint8_t>(record.command | 0x80);
            uint8_t sub = record.sub;
            if (has(Fault::WrongCommand))
                command = record.command;
            if (has(Fault::WrongSub))
                sub = static_cast<uint8_t>(sub + 1);
            reply = DeviceFrames::encodeFrame(command, sub, result->payload);
            // These faults change bytes after encoding. Truncate runs after them, and
            // GarbageBefore then puts amount bytes of 0x55 in front of what is left.
            if (has(Fault::BadChecksum))
                reply[reply.size() - 2] ^= 0x5A;
            if (has(Fault::BadEnd))
                reply.back() = 0x17;
            if (has(Fault::LengthHuge))
                reply[2] = reply[3] = 0xFF;
            if (has(Fault::Truncate))
                reply.resize(std::min<std::size_t>(reply.size(), amount));
            if (has(Fault::GarbageBefore))
                reply.insert(reply.begin(), amount, uint8_t{0x55});
            if (has(Fault::Drip))
                gapMs = amount;
            if (has(Fault::Late))
                lateMs = amount;
            // Hold applies only until release() is called; m_holding lets waitHolding see that the
            // server is paused.
            hold = has(Fault::Hold) && !m_released;
            m_holding = hold;
            newBaud = result->switchToBaud;
            record.answered = true;
        }
        m_log.push_back(record);
    }
    m_changed.notify_all();  // the request is logged before its answer goes out, which may take long
    // Delays and holds run outside the lock so test calls can proceed meanwhile; both keep reading
    // input into m_inbox.
    if (lateMs > 0)
        pauseUnlessStopped(std::chrono::milliseconds(lateMs));
    if (hold)
        waitForRelease();
    if (!reply.empty())
        writeBytes(reply, gapMs);
    if (chatterGapMs)
        chatter(*chatterGapMs);
    // The new rate is set after the reply went out, so the reply leaves at the old rate and later
    // requests are judged against the new one.
    if (newBaud) {
        std::lock_guard lock(m_mutex);
        m_state.baud = *newBaud;
    }
    m_changed.notify_all();
}

void DeviceSim::waitForRelease()
{
    // Checks for release() every 10 ms while still reading input, so bytes sent meanwhile are
    // queued; a stop ends the wait early.
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_released)
                break;
        }
        if (!collectInput(std::chrono::milliseconds(10)))
            break;
    }
    std::lock_guard lock(m_mutex);
    m_holding = false;
}

bool DeviceSim::waitHolding(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_holding; });
}

void DeviceSim::release()
{
    std::lock_guard lock(m_mutex);
    m_released = true;
}

void DeviceSim::pauseUnlessStopped(std::chrono::milliseconds duration)
{
    const auto until = SimClock::now() + duration;
    // Sleeps by polling for input, so bytes arriving during the pause still reach m_inbox and a
    // stop cuts it short. ceil keeps a sub-millisecond remainder from becoming a zero-timeout
    // poll.
    for (auto now = SimClock::now(); now < until; now = SimClock::now())
        if (!collectInput(std::chrono::ceil<std::chrono::milliseconds>(until - now)))
            return;
}

bool DeviceSim::writeBytes(const std::vector<uint8_t>& bytes, int gapMs)
{
    // Without a gap the reply goes out in as few write calls as the line takes. With one it goes a
    // byte per call, pausing between bytes but not after the last.
    const std::size_t step = gapMs > 0 ? 1 : bytes.size();
    for (std::size_t sent = 0; sent < bytes.size();) {
        pollfd entries[2] = {{m_controller, POLLOUT, 0}, {m_stopPipe[0], POLLIN, 0}};
        // Two seconds without room to write, a stop or a poll error abandons the rest of the
        // reply.
        if (poll(entries, 2, 2000) <= 0 || entries[1].revents)
            return false;  // nobody reads the line any more, or the simulator is being stopped
        const ssize_t put = write(m_controller, bytes.data() + sent, std::min(step, bytes.size() - sent));
        if (put < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        // Partial writes are fine, since sent advances by however many bytes were taken.
        sent += static_cast<std::size_t>(put);
        if (gapMs > 0 && sent < bytes.size())
            pauseUnlessStopped(std::chrono::milliseconds(gapMs));
    }
    return true;
}

void DeviceSim::chatter(int gapMs)
{
    std::vector<uint8_t> other;
    {
        std::lock_guard lock(m_mutex);
        // The identity frame is built once under the lock, from the identity held at that moment.
        const std::optional<Answer> identity = answerRequest(m_state, 1, 10, {}, false);
        if (!identity)
            return;
        other = DeviceFrames::encodeFrame(0x81, 10, identity->payload);
    }
    // Sends the frame again and again, gapMs apart, until a byte arrives in m_inbox, a write fails
    // or a stop comes; each frame sent counts in m_chatterFrames.
    while (m_inbox.empty() && writeBytes(other, 0)) {
        {
            std::lock_guard lock(m_mutex);
            ++m_chatterFrames;
        }
        if (!collectInput(std::chrono::milliseconds(gapMs)))
            return;
    }
}

int DeviceSim::chatterFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_chatterFrames;
}

}  // namespace devicesim
