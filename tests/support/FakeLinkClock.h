#pragma once
// A link clock for tests: every reading moves time on by a fixed step, and pauses are recorded instead of
// waited, so a time-out runs out after a known number of readings whatever the machine's speed.
#include "app/data/deviceframes/LinkClock.h"

#include <atomic>
#include <chrono>

namespace testsupport {

class FakeLinkClock final : public DeviceFrames::LinkClock
{
public:
    explicit FakeLinkClock(std::chrono::milliseconds step = std::chrono::milliseconds(0)) : m_step(step.count()) {}

    // A coarse step lets a wait for a silent device end after a read or two.
    void setStep(std::chrono::milliseconds step) { m_step = step.count(); }

    TimePoint now() const override
    {
        const long long step = m_step.load();
        return TimePoint(std::chrono::milliseconds(m_elapsed.fetch_add(step) + step));
    }
    void pause(std::chrono::milliseconds duration) const override
    {
        m_paused += duration.count();
        ++m_pauses;
    }

    std::chrono::milliseconds elapsed() const { return std::chrono::milliseconds(m_elapsed.load()); }
    std::chrono::milliseconds paused() const { return std::chrono::milliseconds(m_paused.load()); }
    int pauses() const { return m_pauses.load(); }

private:
    std::atomic<long long> m_step;
    mutable std::atomic<long long> m_elapsed{0};
    mutable std::atomic<long long> m_paused{0};
    mutable std::atomic<int> m_pauses{0};
};

}  // namespace testsupport
