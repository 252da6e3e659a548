#include "platform/serial/SerialPortList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A fake sysfs tty class folder: entries with or without a device behind them and a UART type.
class FakeTtyClass : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        unsetenv(platform::kExtraPortsVariable);
    }
    void TearDown() override { unsetenv(platform::kExtraPortsVariable); }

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

}  // namespace
