/*
 * Checks platform::isSerialTerminalPath against driver tables written to a temporary folder. A
 * real pseudo-terminal is opened and stat gives its device major number. The path should pass only
 * when a table line carries that major with the type pty:slave. The one-argument call reads the
 * kernel's own table instead. Other device nodes, a folder, an empty path and a missing path must
 * all fail.
 */
#include "platform/serial/TerminalDevice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A driver table that lists the given pseudo-terminal's major number as the given type.
std::string writeDriverTable(const QTemporaryDir& dir, unsigned ptyMajor, const std::string& type)
{
    const std::string path = dir.filePath("drivers").toStdString();
    std::ofstream table(path);
    // Before the pty line the table holds a system entry, a serial entry with a minor range and a
    // line with too few fields, so the parser must get past all three to find the match.
    table << "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
          << "serial               /dev/ttyS       4 64-111 serial\n"
          << "garbage line\n"
          << "pty_slave            /dev/pts      " << ptyMajor << " 0-1048575 " << type << "\n";
    return path;
}

}  // namespace

TEST(TerminalDevice, OnlySerialAndPseudoTerminalDevicesPass)
{
    int controller = -1, terminal = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&controller, &terminal, name, nullptr, nullptr), 0);
    struct stat status {};
    ASSERT_EQ(stat(name, &status), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Table lines are matched against this driver number, and ptyMajor + 1 below is therefore sure
    // to match no line.
    const unsigned ptyMajor = major(status.st_rdev);

    EXPECT_TRUE(platform::isSerialTerminalPath(name, writeDriverTable(dir, ptyMajor, "pty:slave")));
    EXPECT_FALSE(platform::isSerialTerminalPath(name, writeDriverTable(dir, ptyMajor, "pty:master")));
    EXPECT_FALSE(platform::isSerialTerminalPath(name, writeDriverTable(dir, ptyMajor + 1, "pty:slave")));
    EXPECT_TRUE(platform::isSerialTerminalPath(name));  // the kernel's own table

    const std::string table = writeDriverTable(dir, ptyMajor, "pty:slave");
    EXPECT_FALSE(platform::isSerialTerminalPath("/dev/tty", table));  // "system" entries are not ports
    EXPECT_FALSE(platform::isSerialTerminalPath("/dev/null", table));
    EXPECT_FALSE(platform::isSerialTerminalPath(dir.path().toStdString(), table));
    EXPECT_FALSE(platform::isSerialTerminalPath("", table));
    EXPECT_FALSE(platform::isSerialTerminalPath("/nonexistent", table));
    close(controller);
    close(terminal);
}
