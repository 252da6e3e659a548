#pragma once
// Keeps the program's events moving until a condition holds or a limit has passed.
#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Condition>
bool WaitWithEvents(Condition condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
