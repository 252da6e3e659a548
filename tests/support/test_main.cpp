// Test main shared by every test program.
// Widgets need an application object, but gtest_discover_tests runs each test program at build time to
// list its tests: no application (and no display connection) is made for that. No test reaches the user's
// session bus, and so never the user's own keyring: a test that wants a Secret Service starts its own bus.
#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// A test program that runs the program's own application object (with its event guard) defines this; the
// others get a plain one.
std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    bool listingOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listingOnly = true;

    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!listingOnly)
        app = MakeTestApplication ? MakeTestApplication(argc, argv) : std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
