#pragma once
// A test that needs an ordinary user (the superuser reads and writes every file) asks RanInUnprivilegedChild()
// first. Run as root, the test program starts itself again with only the current test selected and
// QUILLON_TEST_UNPRIVILEGED set; that process gives up root for the user "nobody" before anything else (the test
// main) and runs the test, whose outcome (passed, failed or skipped) becomes this test's. Run by anyone else, the
// test runs right here.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

inline constexpr const char* kUnprivilegedVariable = "QUILLON_TEST_UNPRIVILEGED";
inline constexpr const char* kSkipCodeVariable = "QUILLON_SKIP_RETURN_CODE";
inline constexpr int kChildSkipped = 77;

// True when the current test ran in an unprivileged child (this process is root); a failure of the child is
// recorded here. False when the caller runs the test itself.
inline bool RanInUnprivilegedChild()
{
    if (geteuid() != 0)
        return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> variables{std::string(kUnprivilegedVariable) + "=1",
                                       std::string(kSkipCodeVariable) + "=" + std::to_string(kChildSkipped)};
    const auto ours = [](const char* variable) {
        for (const char* name : {kUnprivilegedVariable, kSkipCodeVariable})
            if (std::strncmp(variable, name, std::strlen(name)) == 0 && variable[std::strlen(name)] == '=')
                return true;
        return false;
    };
    for (char** variable = environ; *variable; ++variable)
        if (!ours(*variable))
            variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string self = "unprivileged-child";
    std::string filterArgument = filter;
    char* arguments[] = {self.data(), filterArgument.data(), nullptr};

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
    if (WIFEXITED(status) && WEXITSTATUS(status) == kChildSkipped) {
        [] { GTEST_SKIP() << "skipped as an unprivileged user (the reason is in the output above)"; }();
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test as an unprivileged user failed (its output is above), status " << status;
    return true;
}

}  // namespace testsupport
