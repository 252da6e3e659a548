#pragma once
// A bound on how long part of a test may take, for a test whose fault is a wait that never ends (such as a read
// of a pipe nobody writes to): where the part has not ended within the bound, the test program ends at once,
// failing, and names the test, instead of hanging until the test runner's own limit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class TimeBound
{
public:
    // Starts the bound for the code that runs from here until this object goes.
    explicit TimeBound(std::chrono::seconds bound)
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + '.' + test->name() : std::string("the test");
        m_watch = std::thread([this, bound, name = std::move(name)] {
            std::unique_lock lock(m_guard);
            if (!m_ended.wait_for(lock, bound, [this] { return m_done; })) {
                std::fprintf(stderr, "%s did not end within %lld s: it waits for something that does not come\n",
                             name.c_str(), static_cast<long long>(bound.count()));
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        });
    }
    ~TimeBound()
    {
        {
            const std::lock_guard lock(m_guard);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

private:
    std::mutex m_guard;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

}  // namespace testsupport
