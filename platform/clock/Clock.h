#pragma once
// The current time: every reading of "now" goes through this one clock, so that tests can set it.
#include <QDateTime>

#include <optional>

namespace platform {

// The local date and time now, to the millisecond; the set time while a ScopedClock lives.
QDateTime CurrentDateTime();

// Makes CurrentDateTime answer `now` until the guard is destroyed; guards nest (tests).
class ScopedClock
{
public:
    explicit ScopedClock(QDateTime now);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::optional<QDateTime> m_previous;
};

}  // namespace platform
