#pragma once
// A test that needs an ordinary user (the superuser reads and writes every file) asks RanInUnprivilegedChild()
// first, so that its body runs as an ordinary user whoever starts it. Started by an ordinary user, the body runs
// right here. Started by root, the test program starts itself again with only the current test selected and
// QUILLON_TEST_UNPRIVILEGED set to a pipe's writing end; the test main of that process becomes the user "nobody"
// before anything else, runs the body and ends with UnprivilegedChildStatus(). The child's outcome is this test's:
// it passes when the child passed, is skipped with the child's reason when the child skipped, and fails otherwise.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

inline constexpr const char* kUnprivilegedVariable = "QUILLON_TEST_UNPRIVILEGED";
// The child's exit status when its test was skipped; the reasons come through the pipe.
inline constexpr int kSkippedInChildStatus = 77;

// In the unprivileged child, at the end of its run: writes the skip reasons of its tests to the parent's pipe and
// returns the child's exit status.
inline int UnprivilegedChildStatus(int runResult)
{
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (runResult != 0 || run.skipped_test_count() == 0)
        return runResult;
    std::string reasons;
    for (int suite = 0; suite < run.total_test_suite_count(); ++suite) {
        const testing::TestSuite& tests = *run.GetTestSuite(suite);
        for (int test = 0; test < tests.total_test_count(); ++test) {
            const testing::TestResult& result = *tests.GetTestInfo(test)->result();
            for (int part = 0; part < result.total_part_count(); ++part)
                if (result.GetTestPartResult(part).skipped())
                    reasons += std::string(reasons.empty() ? "" : "\n") + result.GetTestPartResult(part).message();
        }
    }
    const int pipe = std::atoi(std::getenv(kUnprivilegedVariable));
    for (size_t written = 0; written < reasons.size();) {
        const ssize_t count = write(pipe, reasons.data() + written, reasons.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += size_t(count);
    }
    return kSkippedInChildStatus;
}

// True when the current test's body ran in an unprivileged child (this process is root), whose outcome is
// recorded here; false when the caller, an ordinary user, runs the body itself.
inline bool RanInUnprivilegedChild()
{
    if (geteuid() != 0)
        return false;
    int reasons[2];
    if (pipe2(reasons, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make the pipe for the unprivileged child: " << std::strerror(errno);
        return true;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string marker = std::string(kUnprivilegedVariable) + "=" + std::to_string(reasons[1]);
    std::vector<char*> environment{marker.data()};
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(nullptr);
    std::string self = "unprivileged-child";
    char* arguments[] = {self.data(), filter.data(), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        fcntl(reasons[1], F_SETFD, 0);
        execve("/proc/self/exe", arguments, environment.data());
        _exit(127);
    }
    const int forkError = errno;
    close(reasons[1]);
    if (child < 0) {
        close(reasons[0]);
        ADD_FAILURE() << "cannot start the unprivileged child: " << std::strerror(forkError);
        return true;
    }
    std::string reason;
    char buffer[4096];
    for (ssize_t count; (count = read(reasons[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0)
            reason.append(buffer, size_t(count));
        else if (errno != EINTR)
            break;
    }
    close(reasons[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkippedInChildStatus)
        [&reason] { GTEST_SKIP() << reason; }();
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the test as an unprivileged user did not pass (its output is above), status " << status;
    return true;
}

}  // namespace testsupport
