#pragma once
// A test that needs an ordinary user (the superuser reads and writes every file) asks RanInUnprivilegedChild()
// first, so that its body runs as an ordinary user whoever starts it. Started by an ordinary user, the body runs
// right here. Started by root, the test program starts itself again with only the current test selected and
// QUILLON_TEST_UNPRIVILEGED set; the test main of that process becomes the user "nobody" before anything else
// and runs the body, and the child's outcome is this test's: it passes only when the child passed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

inline constexpr const char* kUnprivilegedVariable = "QUILLON_TEST_UNPRIVILEGED";

// True when the current test's body ran in an unprivileged child (this process is root), whose failure is
// recorded here; false when the caller, an ordinary user, runs the body itself.
inline bool RanInUnprivilegedChild()
{
    if (geteuid() != 0)
        return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string marker = std::string(kUnprivilegedVariable) + "=1";
    std::vector<char*> environment{marker.data()};
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(nullptr);
    std::string self = "unprivileged-child";
    char* arguments[] = {self.data(), filter.data(), nullptr};

    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start the unprivileged child: " << std::strerror(errno);
        return true;
    }
    if (child == 0) {
        execve("/proc/self/exe", arguments, environment.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test as an unprivileged user did not pass (its output is above), status " << status;
    return true;
}

}  // namespace testsupport
