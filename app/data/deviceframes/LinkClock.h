#pragma once
// Time as the frame link needs it: a steady clock for deadlines and a pause between writes. Tests hand in
// their own so that nothing depends on how fast the machine is.
#include <chrono>

namespace DeviceFrames {

class LinkClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~LinkClock() = default;
    virtual TimePoint now() const = 0;
    virtual void pause(std::chrono::milliseconds duration) const = 0;
};

// The machine's steady clock and real pauses.
const LinkClock& systemLinkClock();

}  // namespace DeviceFrames
