#include "platform/serial/SerialPortList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fake sysfs tty class folder: entries with or without a device behind them and a UART type.
class FakeTtyClass : public testing::Test
{
protected:
    // The test main lists no machine port to the tests: these look at the machine's list itself.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        unsetenv(platform::kExtraPortsVariable);
        if (const char* only = std::getenv(platform::kOnlyExtraPortsVariable))
            m_onlyExtra = only;
        unsetenv(platform::kOnlyExtraPortsVariable);
    }
    void TearDown() override
    {
        unsetenv(platform::kExtraPortsVariable);
        if (m_onlyExtra)
            setenv(platform::kOnlyExtraPortsVariable, m_onlyExtra->c_str(), 1);
    }

    void addPort(const std::string& name, bool withDevice, const char* uartType = nullptr)
    {
        const fs::path entry = root() / name;
        fs::create_directories(entry);
        if (withDevice)
            fs::create_directories(entry / "device");
        if (uartType)
            std::ofstream(entry / "type") << uartType << "\n";
    }
    fs::path root() const { return m_dir.path().toStdString(); }

    QTemporaryDir m_dir;
    std::optional<std::string> m_onlyExtra;
};

TEST_F(FakeTtyClass, ListsRealSerialPortsInFamilyAndNumberOrder)
{
    addPort("ttyS10", true, "4");
    addPort("ttyS2", true, "4");
    addPort("ttyS1", true, "0");      // no UART at that address
    addPort("ttyS3", true);           // type unknown
    addPort("ttyS4", false, "4");     // nothing behind it
    addPort("ttyACM0", true);
    addPort("ttyUSB1", true);
    addPort("ttyUSB0", true);
    addPort("ttyUSBx", true);
    addPort("tty1", true);
    addPort("console", true);
    addPort("ptmx", false);
    EXPECT_EQ(platform::listSerialPorts(root()),
              (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}));
}

TEST_F(FakeTtyClass, ExtraPortsComeLastInTheirOrder)
{
    addPort("ttyUSB0", true);
    setenv(platform::kExtraPortsVariable, ":/dev/pts/9::/tmp/sim port:", 1);
    EXPECT_EQ(platform::listSerialPorts(root()),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/pts/9", "/tmp/sim port"}));
    EXPECT_EQ(platform::listSerialPorts(root() / "missing"), (std::vector<std::string>{"/dev/pts/9", "/tmp/sim port"}));
}

// With the variable the test programs set, only the listed paths: a search never reaches the machine's ports.
TEST_F(FakeTtyClass, OnlyTheExtraPortsWhenAskedFor)
{
    addPort("ttyS0", true, "4");
    addPort("ttyUSB0", true);
    setenv(platform::kExtraPortsVariable, "/dev/pts/9", 1);
    setenv(platform::kOnlyExtraPortsVariable, "1", 1);
    EXPECT_EQ(platform::listSerialPorts(root()), std::vector<std::string>{"/dev/pts/9"});
    setenv(platform::kOnlyExtraPortsVariable, "", 1);  // set but empty: as not set
    EXPECT_EQ(platform::listSerialPorts(root()), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/pts/9"}));
    unsetenv(platform::kExtraPortsVariable);
    setenv(platform::kOnlyExtraPortsVariable, "1", 1);
    EXPECT_TRUE(platform::listSerialPorts(root()).empty());
}

}  // namespace
