/*
 * Checks Serial against a pseudo-terminal: raw 8N1 settings at the kept rate, bytes passed
 * unchanged, reads that end on a gap, purging, exclusive hold of a port, baud rate changes, and
 * refusal of names that are not serial ports. makeSerial only stores the settings; each test calls
 * Open itself, and the SerialHandle returns the object through FreeCoreObject when it goes out of
 * scope.
 */
#include "PseudoTerminal.h"
#include "Serial.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <chrono>
#include <cstdlib>

namespace {

struct FreeSerial
{
    // FreeCoreObject clears the copy held in this parameter, not the unique_ptr's own pointer,
    // which is discarded anyway.
    void operator()(Serial* serial) const { FreeCoreObject(&serial); }
};
using SerialHandle = std::unique_ptr<Serial, FreeSerial>;

// Nothing is opened here, so a failing name only shows at the test's own Open.
SerialHandle makeSerial(const std::string& portName, int baud)
{
    Serial* serial = nullptr;
    CreateCoreObject(&serial);
    PortSettings settings;
    settings.comIndex = QString::fromStdString(portName);
    settings.baud = baud;
    serial->SetPortSettings(settings);
    return SerialHandle(serial);
}

bool readInto(Serial& serial, std::vector<uint8_t>& buffer, uint32_t& count)
{
    IoRequest request{buffer.data(), static_cast<uint32_t>(buffer.size()), &count};
    return serial.Read(&request);
}

// The bytes are taken by value so data() gives the non-const pointer IoRequest holds.
bool writeFrom(Serial& serial, std::vector<uint8_t> bytes, uint32_t& count)
{
    IoRequest request{bytes.data(), static_cast<uint32_t>(bytes.size()), &count};
    return serial.Write(&request);
}

class SerialOnPseudoTerminal : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pty.isValid()); }
    PseudoTerminal m_pty;
};

TEST_F(SerialOnPseudoTerminal, OpensRaw8N1AtTheKeptRate)
{
    for (const auto& [baud, code] : {std::pair{9600, B9600}, std::pair{115200, B115200}}) {
        auto serial = makeSerial(m_pty.path(), baud);
        ASSERT_TRUE(serial->Open()) << baud;
        const termios settings = m_pty.settings();
        EXPECT_EQ(cfgetospeed(&settings), code);
        EXPECT_EQ(cfgetispeed(&settings), code);
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(settings.c_iflag & (ICRNL | INLCR | IXON | IXOFF | ISTRIP), 0u);
        EXPECT_EQ(settings.c_oflag & OPOST, 0u);
        // Close reports false when it closes an open port and true when there was nothing left to
        // close.
        EXPECT_FALSE(serial->Close());
        EXPECT_TRUE(serial->Close());
    }
}

TEST_F(SerialOnPseudoTerminal, BytesPassUnchangedBothWays)
{
    // The frame holds line-end, flow-control, interrupt, end-of-file, delete and zero bytes that a
    // terminal not set to raw mode would translate, act on or swallow.
    const std::vector<uint8_t> frame{0xA8, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0x1A, 0x7F, 0xFF, 0x00, 0x16};
    for (const int baud : {9600, 115200}) {
        auto serial = makeSerial(m_pty.path(), baud);
        ASSERT_TRUE(serial->Open());

        m_pty.send(frame);
        std::vector<uint8_t> buffer(frame.size());
        uint32_t count = 99;
        EXPECT_TRUE(readInto(*serial, buffer, count));
        ASSERT_EQ(count, frame.size()) << baud;
        EXPECT_EQ(buffer, frame);
        // An empty controller side proves echo is off, since echoed input would come back there.
        EXPECT_TRUE(m_pty.received(100).empty()) << "echoed back";

        EXPECT_TRUE(writeFrom(*serial, frame, count));
        EXPECT_EQ(count, frame.size());
        EXPECT_EQ(m_pty.received(2000), frame) << baud;
    }
}

TEST_F(SerialOnPseudoTerminal, ReadEndsWithAShortCountOnTimeOut)
{
    auto serial = makeSerial(m_pty.path(), 9600);
    ASSERT_TRUE(serial->Open());

    // Three of ten bytes: the gap after the third ends the read long before the ten-byte budget of 5.5 s.
    m_pty.send({1, 2, 3});
    std::vector<uint8_t> buffer(10, 0xEE);
    uint32_t count = 99;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(readInto(*serial, buffer, count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 0xEE}));
    // At 9600 baud, ten bytes at 5.5 seconds means about 0.55 s allowed per byte; finishing under
    // 4.5 s shows the read stopped at the gap rather than using the whole budget.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));

    // Nothing at all: the read still returns, with nothing.
    std::vector<uint8_t> one(1);
    count = 99;
    EXPECT_TRUE(readInto(*serial, one, count));
    EXPECT_EQ(count, 0u);
}

TEST_F(SerialOnPseudoTerminal, PurgeDropsPendingInput)
{
    auto serial = makeSerial(m_pty.path(), 9600);
    ASSERT_TRUE(serial->Open());
    m_pty.send({0x55, 0x66});
    // Waiting until the bytes actually reach the terminal side makes sure Purge has something to
    // drop.
    ASSERT_TRUE(m_pty.inputWaiting(2000));
    EXPECT_TRUE(serial->Purge());
    EXPECT_FALSE(m_pty.inputWaiting(0));

    m_pty.send({0x77});
    std::vector<uint8_t> buffer(1);
    uint32_t count = 0;
    EXPECT_TRUE(readInto(*serial, buffer, count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(buffer[0], 0x77);
}

TEST_F(SerialOnPseudoTerminal, PortIsHeldExclusively)
{
    auto first = makeSerial(m_pty.path(), 9600);
    auto second = makeSerial(m_pty.path(), 9600);
    ASSERT_TRUE(first->Open());
    EXPECT_FALSE(second->Open());
    EXPECT_TRUE(second->Close());  // stayed closed

    m_pty.send({0x42});  // the first holder is undisturbed
    std::vector<uint8_t> buffer(1);
    uint32_t count = 0;
    EXPECT_TRUE(readInto(*first, buffer, count));
    EXPECT_EQ(count, 1u);

    first.reset();  // releasing the object gives the port back
    EXPECT_TRUE(second->Open());
}

TEST_F(SerialOnPseudoTerminal, BaudRateChangesOnlyToTheSwitchableRates)
{
    auto serial = makeSerial(m_pty.path(), 9600);
    EXPECT_FALSE(serial->SetBaudRate(115200));  // nothing open
    ASSERT_TRUE(serial->Open());

    // Unsupported values such as 4800 and 0 still report true but leave the previous rate in
    // place: 4800 keeps 115200 and 0 keeps 19200.
    const struct { int asked; speed_t expected; } cases[] = {
        {115200, B115200}, {4800, B115200}, {19200, B19200}, {0, B19200}, {57600, B57600}, {38400, B38400}, {9600, B9600}};
    for (const auto& c : cases) {
        EXPECT_TRUE(serial->SetBaudRate(c.asked)) << c.asked;
        const termios settings = m_pty.settings();
        EXPECT_EQ(cfgetospeed(&settings), c.expected) << c.asked;
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    }

    // The kept rate is untouched: the next open uses it again, and new settings wait for that open.
    ASSERT_TRUE(serial->SetBaudRate(57600));
    PortSettings settings;
    settings.comIndex = QString::fromStdString(m_pty.path());
    settings.baud = 115200;
    serial->SetPortSettings(settings);
    termios current = m_pty.settings();
    EXPECT_EQ(cfgetospeed(&current), B57600);
    // Opening again while already open succeeds and applies the stored 115200.
    ASSERT_TRUE(serial->Open());
    current = m_pty.settings();
    EXPECT_EQ(cfgetospeed(&current), B115200);
}

TEST(Serial, NamesThatAreNotSerialPortsDoNotOpen)
{
    QTemporaryFile plainFile;
    ASSERT_TRUE(plainFile.open());
    // Null devices, traversal paths, a plain file and missing devices must all fail, and
    // afterwards every call acts as if nothing were open.
    const std::string names[] = {"", "null", "/dev/null", "zero", "../dev/null", "pts/../null",
                                 plainFile.fileName().toStdString(), "/nonexistent/ttyUSB0", "ttyUSB999"};
    for (const auto& name : names) {
        auto serial = makeSerial(name, 9600);
        EXPECT_FALSE(serial->Open()) << name;
        EXPECT_TRUE(serial->Close()) << name;  // nothing is open
        std::vector<uint8_t> buffer(1);
        uint32_t count = 99;
        EXPECT_FALSE(readInto(*serial, buffer, count)) << name;
        EXPECT_EQ(count, 0u);
        EXPECT_FALSE(writeFrom(*serial, {1}, count)) << name;
        // Purge reports true even with no port open, while SetBaudRate reports false.
        EXPECT_TRUE(serial->Purge());
        EXPECT_FALSE(serial->SetBaudRate(9600));
    }
}

TEST_F(SerialOnPseudoTerminal, AFailedConfigurationIsAFailedOpen)
{
    // Unsupported and unset rates make Open fail, and the later successful open shows that neither
    // left the port held.
    auto serial = makeSerial(m_pty.path(), 12345);
    EXPECT_FALSE(serial->Open());
    EXPECT_TRUE(serial->Close());
    auto unset = makeSerial(m_pty.path(), 0);
    EXPECT_FALSE(unset->Open());
    auto good = makeSerial(m_pty.path(), 9600);  // the failed opens left nothing reserved
    EXPECT_TRUE(good->Open());
}

TEST(Serial, PortListEmptiesTheCallersListAndEndsWithTheExtraPorts)
{
    setenv("QUILLON_EXTRA_PORTS", "/dev/pts/3", 1);
    auto serial = makeSerial("", 0);
    QStringList ports{"stale"};
    serial->GetPortList(&ports);
    // Not inside the folder fixture, so the variable is removed straight after the call rather
    // than by TearDown.
    unsetenv("QUILLON_EXTRA_PORTS");
    EXPECT_FALSE(ports.contains("stale"));
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports.last(), "/dev/pts/3");
}

}  // namespace
