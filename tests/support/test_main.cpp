// Test main shared by every test program.
// A test started again as an unprivileged user (tests/support/UnprivilegedRun.h) gives up root here, before
// anything else runs.
// Widgets need an application object, but gtest_discover_tests runs each test program at build time to
// list its tests: no application (and no display connection) is made for that. No test reaches the user's
// session bus, and so never the user's own keyring: a test that wants a Secret Service starts its own bus. No
// test reaches the machine's own serial ports (nor a device on them): only the ports a test lists itself. No test
// reaches the machine's own printers (nor prints on them): a test program's print system has no printer at all,
// whatever the machine has, unless the program starts a private scheduler of its own (tests/support/CupsScheduler.h).
#include "tests/support/UnprivilegedRun.h"

#include "platform/serial/SerialPortList.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

// A test program that runs the program's own application object (with its event guard) defines this; the
// others get a plain one.
std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv) __attribute__((weak));

namespace {

// Becomes the user "nobody" for good; false when that fails.
bool GiveUpRoot()
{
    const passwd* nobody = getpwnam("nobody");
    const uid_t user = nobody ? nobody->pw_uid : 65534;
    const gid_t group = nobody ? nobody->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0)
        return false;
    // The leak checker inspects the process's threads, which changing the user forbids.
    prctl(PR_SET_DUMPABLE, 1);
    // root's runtime folder and home are not the new user's: a runtime folder of its own, removed at the end.
    static char runtime[] = "/tmp/quillon-test-runtime-XXXXXX";
    if (!mkdtemp(runtime))
        return false;
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    std::atexit([] { rmdir(runtime); });
    setenv("HOME", "/nonexistent", 1);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only a root parent starts a program with this mark (tests/support/UnprivilegedRun.h).
    if (std::getenv(testsupport::kUnprivilegedVariable) && !GiveUpRoot()) {
        std::perror("cannot become an unprivileged user");
        return 3;
    }
    bool listingOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listingOnly = true;

    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv(platform::kOnlyExtraPortsVariable, "1", 1);
    // No scheduler answers at a path below a device file, which no user can make; the user's own default
    // printer is then named nowhere either.
    setenv("CUPS_SERVER", "/dev/null/no-print-scheduler", 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!listingOnly)
        app = MakeTestApplication ? MakeTestApplication(argc, argv) : std::make_unique<QApplication>(argc, argv);
    const int result = RUN_ALL_TESTS();
    if (std::getenv(testsupport::kUnprivilegedVariable))
        return testsupport::UnprivilegedChildStatus(result);
    // A program run whole as one ctest test tells a skipped case by its exit code (the test's SKIP_RETURN_CODE).
    const char* skipCode = std::getenv("QUILLON_SKIP_RETURN_CODE");
    if (result == 0 && skipCode && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return std::atoi(skipCode);
    return result;
}
