/*
 * CurrentDateTime answers a process-wide set time, guarded by a mutex, while one is present, and
 * the system clock otherwise; ScopedClock swaps its time in.
 */
#include "platform/clock/Clock.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex setTimeMutex;
std::optional<QDateTime> setTime;

std::optional<QDateTime> ExchangeSetTime(std::optional<QDateTime> time)
{
    std::lock_guard lock(setTimeMutex);
    return std::exchange(setTime, std::move(time));
}

}  // namespace

QDateTime CurrentDateTime()
{
    {
        std::lock_guard lock(setTimeMutex);
        if (setTime)
            return *setTime;
    }
    return QDateTime::currentDateTime();
}

// The displaced time is kept so the destructor puts it back; nested guards unwind correctly only
// when destroyed in reverse order.
ScopedClock::ScopedClock(QDateTime now) : m_previous(ExchangeSetTime(std::move(now))) {}

ScopedClock::~ScopedClock()
{
    ExchangeSetTime(std::move(m_previous));
}

}  // namespace platform
