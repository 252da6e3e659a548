// The device memory reader through the real broker and serial object, against the simulated device.
#include "app/data/devicememory/SerialDeviceMemory.h"
#include "app/data/deviceframes/DeviceFrame.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "Serial.h"
#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using DeviceMemory::ReadOutcome;
using devicesim::Fault;
using namespace std::chrono_literals;

// Brokers live as long as the process, as in the program.
IRelaymint* ProcessBroker()
{
    // The static local runs the lambda once for the whole process. keepLoaded leaves the library
    // mapped after the SharedLibrary object goes, so the broker's code stays callable. If the
    // factory is not found the result is nullptr, which SetUp asserts against.
    static IRelaymint* broker = [] {
        platform::SharedLibrary library = platform::SharedLibrary::load("libRelaymint.so");
        auto* create = library.function<void(IRelaymint**)>("CreateInstanceObject");
        library.keepLoaded();
        IRelaymint* made = nullptr;
        if (create)
            create(&made);
        return made;
    }();
    return broker;
}

std::vector<uint8_t> sectorRequest(uint32_t sector)
{
    // The sector number goes low byte first into a two-byte payload of command 4, sub-command 2.
    const uint8_t payload[2] = {static_cast<uint8_t>(sector), static_cast<uint8_t>(sector >> 8)};
    return DeviceFrames::encodeFrame(4, 2, payload);
}

class SerialDeviceMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        broker = ProcessBroker();
        ASSERT_NE(broker, nullptr);
        DBClass* db = nullptr;
        broker->GetDBObject(&db);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->SetComIndex(QString::fromStdString(sim.path())));
        ASSERT_TRUE(db->SetBaud(9600));
    }

    // Copies from device, the state the simulator was built from. It is declared before sim, so it
    // is set up before sim copies it.
    std::vector<uint8_t> imageBytes(uint32_t address, uint32_t length) const
    {
        const std::vector<uint8_t>& image = device.image;
        return {image.begin() + address, image.begin() + address + length};
    }

    testsupport::ScratchHome home;
    devicesim::DeviceState device = devicesim::familyA();
    devicesim::DeviceSim sim{device};
    IRelaymint* broker = nullptr;
    testsupport::FakeLinkClock clock{10ms};
};

// The sector is the address divided by 512. 0xBE00 is sector 0x5F. 0xA000 plus 7680 bytes is the
// 15 sectors 0x50 to 0x5E, so 1 + 15 = 16 requests.
TEST_F(SerialDeviceMemoryTest, UpgradeReadsAskEachSectorOnceInTheExactFrameAndCloseThePort)
{
    DeviceMemory::SerialDeviceMemory reader(broker, clock);
    std::vector<uint8_t> out;
    ASSERT_TRUE(reader.ReadDeviceMemory(0xBE00, 512, out));
    EXPECT_EQ(out, imageBytes(0xBE00, 512));
    ASSERT_TRUE(reader.ReadDeviceMemory(0xA000, 7680, out));
    EXPECT_EQ(out, imageBytes(0xA000, 7680));
    EXPECT_EQ(sim.requests().size(), 16u);

    // The range 0xA000 to 0xFFFF spans sectors 0x50 to 0x7F. The 16 already read come from the
    // cache, and 32 new requests make 48.
    ASSERT_TRUE(reader.ReadDeviceMemory(0xA000, 0x6000, out));
    EXPECT_EQ(out, imageBytes(0xA000, 0x6000));
    const std::vector<devicesim::RequestRecord> log = sim.requests();
    ASSERT_EQ(log.size(), 48u);
    // The checksum here is 0xA8+0x04+0x02+0x02+0x5F = 0x10F, which gives 0x0F.
    EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0xA8, 0x04, 0x02, 0x00, 0x02, 0x5F, 0x00, 0x0F, 0x16}));
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(log[1 + i].bytes, sectorRequest(0x50 + static_cast<uint32_t>(i)));
    // The third read asks only for the 32 sectors from 0xC000 to 0xFFFF.
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(log[16 + i].bytes, sectorRequest(0x60 + static_cast<uint32_t>(i)));

    // A range wholly in the cache does not touch the port; every read closed it behind itself, so
    // another open of the same port works.
    ASSERT_TRUE(reader.ReadDeviceMemory(0xA000, 512, out));
    // Opening the port again with the broker's own settings works only if the reader closed it
    // behind itself.
    EXPECT_EQ(sim.requests().size(), 48u);
    Serial* serial = nullptr;
    broker->GetCoreObject(&serial);
    PortSettings settings;
    ASSERT_TRUE(broker->GetPortSettings(&settings));
    serial->SetPortSettings(settings);
    EXPECT_TRUE(serial->Open());
    serial->Close();
}

TEST_F(SerialDeviceMemoryTest, ACorruptReplyIsAskedAgainAndThirdFailureFailsTheRead)
{
    // The first two answers to a sector request come back damaged. The third try therefore returns
    // the sector, and three requests have gone out.
    sim.addFault({Fault::BadChecksum, 4, 2, 1});
    sim.addFault({Fault::BadEnd, 4, 2, 2});
    DeviceMemory::SerialDeviceMemory reader(broker, clock);
    std::vector<uint8_t> out;
    ASSERT_TRUE(reader.ReadDeviceMemory(0x1000, 512, out));
    EXPECT_EQ(out, imageBytes(0x1000, 512));
    EXPECT_EQ(sim.countRequests(4, 2), 3);

    // This fault holds for every answer. Sector 9 (0x1200 / 512) is tried three times and then the
    // read fails, so 3 + 3 = 6 requests. The second sector is never asked for, and out is left
    // empty.
    sim.addFault({Fault::LengthHuge, 4, 2, 1, true});
    EXPECT_FALSE(reader.ReadDeviceMemory(0x1200, 1024, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(reader.lastOutcome(), ReadOutcome::CorruptReply);
    EXPECT_EQ(sim.countRequests(4, 2), 6);
}

TEST_F(SerialDeviceMemoryTest, ShortRepliesArePaddedAndWrongRepliesFailAtOnceKeepingEarlierSectors)
{
    // The read covers sectors 0x10 to 0x12. The first answer holds only 300 bytes. The third has
    // the wrong sub-command, which fails the read with no retry, so there are 3 requests.
    sim.addFault({Fault::ShortPayload, 4, 2, 1, false, 300});
    sim.addFault({Fault::WrongSub, 4, 2, 3});
    DeviceMemory::SerialDeviceMemory reader(broker, clock);
    std::vector<uint8_t> out;
    EXPECT_FALSE(reader.ReadDeviceMemory(0x2000, 1536, out));
    EXPECT_EQ(reader.lastOutcome(), ReadOutcome::WrongReply);
    EXPECT_EQ(sim.countRequests(4, 2), 3);

    // The short first sector was kept in the cache with its last 212 bytes set to 0xFF, so this
    // read sends nothing.
    ASSERT_TRUE(reader.ReadDeviceMemory(0x2000, 512, out));  // from the cache
    EXPECT_EQ(sim.countRequests(4, 2), 3);
    std::vector<uint8_t> expected = imageBytes(0x2000, 300);
    expected.resize(512, 0xFF);
    EXPECT_EQ(out, expected);
}

TEST_F(SerialDeviceMemoryTest, SilenceFailsOnceTheBudgetIsUsedWithoutAskingAgain)
{
    // With each clock reading 1.5 s on, the single request's wait uses up its budget within 3 to
    // 4.5 s. The sector is not asked for again.
    sim.addFault({Fault::Silence, 4, 2, 1, true});
    testsupport::FakeLinkClock slow(1500ms);
    DeviceMemory::SerialDeviceMemory reader(broker, slow);
    std::vector<uint8_t> out;
    EXPECT_FALSE(reader.ReadDeviceMemory(0xBE00, 512, out));
    EXPECT_EQ(reader.lastOutcome(), ReadOutcome::NoReply);
    EXPECT_EQ(sim.countRequests(4, 2), 1);
    EXPECT_GE(slow.elapsed(), 3000ms);
    EXPECT_LE(slow.elapsed(), 4500ms);
}

TEST_F(SerialDeviceMemoryTest, RangesOutsideTheMemoryAndAMissingPortFailWithoutARequest)
{
    DeviceMemory::SerialDeviceMemory reader(broker, clock);
    std::vector<uint8_t> out;
    // This range ends beyond the memory the reader accepts, and a length of zero is refused as
    // well. The port is never touched for either.
    EXPECT_FALSE(reader.ReadDeviceMemory(0x20FE00, 1024, out));
    EXPECT_EQ(reader.lastOutcome(), ReadOutcome::OutsideMemory);
    EXPECT_FALSE(reader.ReadDeviceMemory(0, 0, out));

    DBClass* db = nullptr;
    broker->GetDBObject(&db);
    // With the broker pointing at a path that does not exist, the port cannot open. A reader with
    // no broker at all fails even sooner.
    ASSERT_TRUE(db->SetComIndex(QStringLiteral("/nonexistent/ttyQ9")));
    EXPECT_FALSE(reader.ReadDeviceMemory(0, 512, out));
    EXPECT_EQ(reader.lastOutcome(), ReadOutcome::PortNotOpened);

    DeviceMemory::SerialDeviceMemory without(nullptr, clock);
    EXPECT_FALSE(without.ReadDeviceMemory(0, 512, out));
    EXPECT_EQ(without.lastOutcome(), ReadOutcome::NoBroker);
    EXPECT_TRUE(sim.requests().empty());
}

}  // namespace
