/*
 * Implements SerialPort over a non-blocking descriptor. open checks the path's device type, opens,
 * locks and reserves the terminal, configures raw 8N1 and purges; reads and writes then wait with
 * poll against deadlines computed from SerialTimeouts. Every failure goes through fail, which
 * records m_error and returns false, so call sites can return its result. m_fd is -1 whenever the
 * port is closed, and each operation checks it first.
 */
#include "platform/serial/SerialPort.h"

#include "platform/serial/TerminalDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct RateCode
{
    int rate;
    speed_t code;
};

// Only rates in this table are accepted; any other rate, even one between two entries, fails in
// configure.
constexpr RateCode kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool rateCode(int rate, speed_t& code)
{
    for (const RateCode& entry : kRates)
        if (entry.rate == rate) {
            code = entry.code;
            return true;
        }
    return false;
}

// Milliseconds left until deadline, for poll(); 0 once it has passed.
int millisecondsUntil(Clock::time_point deadline)
{
    // A deadline already passed gives 0, so poll returns at once; a negative time-out would make
    // poll wait without limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until deadline. 1 when ready, 0 on time-out, -1 on error.
int waitFor(int fd, short events, Clock::time_point deadline)
{
    // After EINTR the remaining time is computed again from the deadline, so signals never stretch
    // it. POLLHUP alone counts as ready, so the read that follows sees the end of input.
    for (;;) {
        pollfd entry{fd, events, 0};
        const int result = poll(&entry, 1, millisecondsUntil(deadline));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return result;
        if (entry.revents & (POLLERR | POLLNVAL))
            return -1;
        return 1;
    }
}

}  // namespace

SerialPort::~SerialPort()
{
    close();
}

// Any port held before is closed first, and the timeouts are stored even when opening fails.
// O_NONBLOCK keeps open from waiting on modem lines and makes all waiting go through poll;
// O_NOCTTY keeps the port from becoming the controlling terminal.
bool SerialPort::open(const std::string& path, int baudRate, const SerialTimeouts& timeouts)
{
    close();
    m_error.clear();
    m_timeouts = timeouts;
    if (!isSerialTerminalPath(path))
        return fail(path + " is not a serial port");
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return fail("cannot open " + path + ": " + std::strerror(errno));
    const bool ready = [&] {
        if (!isatty(m_fd))
            return fail(path + " is not a terminal");
        // The flock keeps out another open that also locks; TIOCEXCL then makes further opens of
        // the terminal fail.
        if (flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return fail(path + " is in use");
        if (ioctl(m_fd, TIOCEXCL) != 0)
            return fail("cannot reserve " + path + ": " + std::strerror(errno));
        if (configure(baudRate))
            return true;
        // Reached only after TIOCEXCL succeeded on this descriptor, so the flag cleared here is
        // the one just set.
        ioctl(m_fd, TIOCNXCL);
        return false;
    }();
    if (!ready) {
        ::close(m_fd);  // leaves the exclusive flag of the other holder alone
        m_fd = -1;
        return false;
    }
    // Drops bytes that were queued before this open.
    purge();
    return true;
}

void SerialPort::close()
{
    if (m_fd < 0)
        return;
    // Clearing the exclusive flag lets the next open succeed; m_baudRate returns to 0, so
    // baudRate() reads 0 while closed, while error() is kept.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);  // also releases the lock
    m_fd = -1;
    m_baudRate = 0;
}

// After cfmakeraw, software and hardware flow control, parity and the second stop bit are cleared,
// 8 data bits set, modem lines ignored and the receiver enabled. m_baudRate changes only after
// tcsetattr succeeds, so a refused rate keeps the old one.
bool SerialPort::configure(int baudRate)
{
    speed_t speed = 0;
    if (!rateCode(baudRate, speed))
        return fail("unsupported baud rate " + std::to_string(baudRate));
    termios settings{};
    if (tcgetattr(m_fd, &settings) != 0)
        return fail(std::string("cannot read the port settings: ") + std::strerror(errno));
    cfmakeraw(&settings);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN and VTIME at 0, a read returns at once with whatever is there; all waiting is done
    // by poll.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0)
        return fail("unsupported baud rate " + std::to_string(baudRate));
    if (tcsetattr(m_fd, TCSANOW, &settings) != 0)
        return fail(std::string("cannot set the port settings: ") + std::strerror(errno));
    m_baudRate = baudRate;
    return true;
}

bool SerialPort::read(uint8_t* buffer, uint32_t length, uint32_t* count)
{
    // The deadline is the constant plus the per-byte time for every requested byte: with the
    // defaults, 10 bytes give 500 + 10 × 500 = 5500 ms.
    return readUntil(buffer, length, count,
                     Clock::now() + m_timeouts.readTotalConstant + m_timeouts.readTotalPerByte * length);
}

bool SerialPort::read(uint8_t* buffer, uint32_t length, uint32_t* count, std::chrono::milliseconds limit)
{
    const auto start = Clock::now();
    const auto budget = m_timeouts.readTotalConstant + m_timeouts.readTotalPerByte * length;
    // The limit is clamped into 0 through the budget: with a 5500 ms budget, 2000 stays 2000 and
    // -5 becomes 0, so only bytes that keep arriving are taken.
    return readUntil(buffer, length, count, start + std::clamp(limit, std::chrono::milliseconds(0), budget));
}

// Before the first byte only the total deadline applies; once bytes have come, each wait also ends
// readInterval from now, so a gap longer than that ends the read early. A time-out or a hang-up
// ends it with true and a short count.
bool SerialPort::readUntil(uint8_t* buffer, uint32_t length, uint32_t* count, Clock::time_point totalDeadline)
{
    if (count)
        *count = 0;
    if (m_fd < 0 || (!buffer && length > 0))
        return false;
    uint32_t received = 0;
    while (received < length) {
        auto deadline = totalDeadline;
        if (received > 0)
            deadline = std::min(deadline, Clock::now() + m_timeouts.readInterval);
        const int ready = waitFor(m_fd, POLLIN, deadline);
        if (ready < 0)
            return fail(std::string("read failed: ") + std::strerror(errno));
        if (ready == 0)
            break;
        const ssize_t got = ::read(m_fd, buffer + received, length - received);
        if (got < 0) {
            // EINTR, or EAGAIN after poll said ready, goes back to waiting rather than failing.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            if (count)
                *count = received;
            return fail(std::string("read failed: ") + std::strerror(errno));
        }
        if (got == 0)
            break;  // the other end hung up
        received += static_cast<uint32_t>(got);
    }
    if (count)
        *count = received;
    return true;
}

bool SerialPort::write(const uint8_t* buffer, uint32_t length, uint32_t* count)
{
    if (count)
        *count = 0;
    if (m_fd < 0 || (!buffer && length > 0))
        return false;
    // One deadline covers the whole write, without a limit between bytes; a time-out, a poll error
    // or a write error other than EAGAIN or EINTR all end in the short-count failure below.
    const auto deadline = Clock::now() + m_timeouts.writeTotalConstant + m_timeouts.writeTotalPerByte * length;
    uint32_t sent = 0;
    while (sent < length) {
        const int ready = waitFor(m_fd, POLLOUT, deadline);
        if (ready <= 0)
            break;
        const ssize_t put = ::write(m_fd, buffer + sent, length - sent);
        if (put < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            break;
        }
        sent += static_cast<uint32_t>(put);
    }
    if (count)
        *count = sent;
    if (sent < length)
        return fail("write timed out");
    // tcdrain waits until the driver has sent the queued bytes, so true means they have left the
    // port.
    tcdrain(m_fd);
    return true;
}

bool SerialPort::purge()
{
    // TCIOFLUSH discards both the input and the output queues; false when closed.
    return m_fd >= 0 && tcflush(m_fd, TCIOFLUSH) == 0;
}

bool SerialPort::setBaudRate(int baudRate)
{
    if (m_fd < 0)
        return false;
    // configure rewrites every setting, not only the speed.
    return configure(baudRate);
}

bool SerialPort::fail(const std::string& what)
{
    m_error = what;
    return false;
}

}  // namespace platform
