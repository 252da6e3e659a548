// A device command whose worker throws: the guard logs it with the command's name and tells the user from that
// thread; the runner is free for the next command and the process goes on.
#include "CommandRunner.h"

#include "tests/support/FaultLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace {

TEST(CommandRunnerGuard, AWorkerThatThrowsIsReportedAndTheNextCommandRuns)
{
    testsupport::FaultLog faults;
    tidewire::CommandRunner runner;
    std::atomic<int> told{0};
    ASSERT_TRUE(runner.Start(
        "Download", [](std::stop_token) { throw std::runtime_error("the worker's fault"); }, [&] { ++told; }));
    ASSERT_TRUE(runner.WaitIdle(std::chrono::seconds(30), [] {}));
    EXPECT_EQ(told, 1);
    ASSERT_EQ(faults.faults().size(), 1);
    EXPECT_TRUE(faults.faults()[0].contains(QStringLiteral("\"Download\"")));
    EXPECT_TRUE(faults.faults()[0].contains(QStringLiteral("the worker's fault")));

    std::atomic<bool> ran{false};
    ASSERT_TRUE(runner.Start("DeviceTime", [&](std::stop_token) { ran = true; }, [&] { ++told; }));
    ASSERT_TRUE(runner.WaitIdle(std::chrono::seconds(30), [] {}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(faults.faults().size(), 1);
}

}  // namespace
