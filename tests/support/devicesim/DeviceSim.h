#pragma once
// A simulated therapy device on a pseudo-terminal. The code under test opens path() like a serial port;
// a thread serves the other side: it reads request frames with the program's own frame parser, answers
// them from a DeviceState, and keeps a log of every request with the arrival time of each byte. It answers
// only requests that reached it while the port was set to the device's own rate at that moment (other rates
// would be garbage on a real line), stays silent on a request with a bad checksum, and can be told to misbehave
// by fault rules. Like a device, it answers one request after the other: what arrives while it is still busy
// with an answer (a late or a dripping one) waits its turn, judged by the rates of the moment it arrived.
#include "tests/support/devicesim/DeviceModel.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devicesim {

enum class Fault {
    Silence,        // no answer
    GarbageBefore,  // `amount` bytes of noise before the answer
    WrongCommand,   // the request's command without 0x80
    WrongSub,       // another sub-command
    BadChecksum,
    BadEnd,
    Truncate,       // only the first `amount` bytes of the answer
    LengthHuge,     // a length field of 0xFFFF
    Drip,           // the answer one byte at a time, `amount` ms apart
    ShortPayload,   // only the first `amount` payload bytes
    RefuseBaud,     // the baud switch answered with 1 and not made
    StopAnswering,  // silent from the `nth` matching request on
    Late,           // the answer `amount` ms late (later than the time-out); the requests after it wait their turn
    Hold,           // the answer waits until the test releases it (`waitHolding`, `release`)
    Chatter,        // instead of the answer, whole answers to the identity query, one every `amount` ms, until the
                    // next request comes or nobody reads the line
};

struct FaultRule
{
    Fault fault = Fault::Silence;
    int command = -1;  // -1: any
    int sub = -1;      // -1: any
    int nth = 1;       // the first matching request it applies to (1 = the first)
    bool persistent = false;  // also every matching request after the nth
    int amount = 0;
};

using SimClock = std::chrono::steady_clock;

struct RequestRecord
{
    uint8_t command = 0;
    uint8_t sub = 0;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> bytes;                  // every byte since the previous request, the frame's last
    std::vector<SimClock::time_point> arrivals;  // one per byte
    int portBaud = 0;                            // the rate the port was set to when it arrived
    bool answered = false;
};

class DeviceSim
{
public:
    explicit DeviceSim(DeviceState state = familyA());
    ~DeviceSim();
    DeviceSim(const DeviceSim&) = delete;
    DeviceSim& operator=(const DeviceSim&) = delete;

    bool isRunning() const { return m_thread.joinable(); }
    const std::string& path() const { return m_path; }

    void addFault(const FaultRule& rule);
    void clearFaults();
    std::vector<RequestRecord> requests() const;
    int countRequests(int command, int sub) const;
    // Waits until at least `count` requests arrived (for tests that run the code under test on a thread).
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
    // Waits until the device has read and answered everything sent to it so far.
    bool waitIdle(std::chrono::milliseconds limit) const;
    // Waits until an answer is being held back by a Hold rule.
    bool waitHolding(std::chrono::milliseconds limit) const;
    // Lets every held answer, and those of later Hold rules, go out.
    void release();
    DeviceState state() const;
    // The answers to other requests sent by Chatter rules so far.
    int chatterFrames() const;
    void setClock(const std::array<uint8_t, 6>& bcd);

private:
    struct ActiveRule
    {
        FaultRule rule;
        int seen = 0;
    };

    // A byte as it reached the device: when, and whether the line and the device were at the same rate.
    struct Arrival
    {
        uint8_t byte = 0;
        SimClock::time_point at;
        int portBaud = 0;
        bool atDeviceRate = false;
    };

    void serve();
    void setWorking(bool working);
    void answer(RequestRecord& record, bool atDeviceRate);
    std::vector<Fault> faultsFor(uint8_t command, uint8_t sub, int& amount);
    // False when the bytes could not all go out (nobody reads the line, or the simulator is being stopped).
    bool writeBytes(const std::vector<uint8_t>& bytes, int gapMs);
    // Sends answers to another request than the one just read until the next request comes.
    void chatter(int gapMs);
    // Waits up to `limit` for bytes (none: for ever) and takes what has come into the inbox; false once the
    // simulator is being stopped.
    bool collectInput(std::chrono::milliseconds limit);
    // Waits, taking what arrives meanwhile, unless the simulator is being stopped.
    void pauseUnlessStopped(std::chrono::milliseconds duration);
    // Waits until the test releases held answers, taking what arrives meanwhile, unless being stopped.
    void waitForRelease();
    int portBaud() const;

    int m_controller = -1;
    int m_terminal = -1;
    int m_stopPipe[2] = {-1, -1};
    std::string m_path;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    DeviceState m_state;
    std::vector<ActiveRule> m_rules;
    std::vector<RequestRecord> m_log;
    bool m_holding = false;
    bool m_released = false;
    int m_chatterFrames = 0;
    bool m_working = false;  // reading or answering (false only while it waits for bytes with none unread)
    RequestRecord m_pending;
    bool m_pendingAtDeviceRate = true;  // every byte of the pending request came at the device's rate
    std::deque<Arrival> m_inbox;        // bytes not yet read by the device (serving thread only)
};

}  // namespace devicesim
