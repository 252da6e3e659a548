// Opening an archive of an older version with the therapy device on the serial line: the rewritten file takes
// its running day from the device's memory; with the device silent it keeps its own, and the old file stays
// beside it under the name the open gives either way.
#include "app/data/archive/ArchiveReader.h"
#include "app/data/devicememory/SerialDeviceMemory.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ProcessBroker.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "DBClass.h"
#include "IRelaymint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A version 2 archive of two stored days whose running day (5 March) is older than the device's (6 March).
archivegen::ArchiveFile VersionTwoArchive()
{
    archivegen::ArchiveFile file;
    file.version = archivegen::kVersion2;
    archivegen::Day first;
    first.day = 1;
    first.runs({{45, 30}, {10, 60}});
    archivegen::Day second;
    second.day = 2;
    second.runs({{20, 90}});
    file.days = {first, second};
    auto running = archivegen::RunningDay::unsummarised(2012, 3, 5);
    running.stream.pressure(10, 30);
    file.runningDay = running;
    return file;
}

// A family A device whose memory holds a running day of 6 March with 50 minutes at pressure step 12.
devicesim::DeviceState DeviceWithRunningDay()
{
    devicesim::DeviceState device = devicesim::familyA();
    archivegen::Stream stream;
    stream.pressure(12, 50);
    const std::vector<uint8_t> memory = archivegen::deviceImage(2012, 3, 6, stream, {8, 0xFF});
    std::copy(memory.begin(), memory.end(), device.image.begin());
    return device;
}

class ArchiveUpgradeFromDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        broker = testsupport::ProcessBroker();
        ASSERT_NE(broker, nullptr);
        DBClass* db = nullptr;
        broker->GetDBObject(&db);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->SetComIndex(QString::fromStdString(sim.path())));
        ASSERT_TRUE(db->SetBaud(9600));
        written = VersionTwoArchive().write(path);
    }

    // Opens the file with every day shown, the running day included.
    Archive::ArchiveOpenResult OpenThrough(DeviceMemory::IDeviceMemory& device, Archive::ArchiveDayModel& days)
    {
        Archive::ArchiveOpenOptions options;
        options.selectFrom = QDate(2000, 1, 1);
        options.selectTo = QDate(2127, 12, 31);
        options.device = &device;
        return Archive::OpenArchive(QString::fromStdString(path.string()), options, days, nullptr);
    }

    testsupport::ScratchHome home;
    QTemporaryDir folder;
    std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "data.USR";
    archivegen::Written written;
    devicesim::DeviceSim sim{DeviceWithRunningDay()};
    IRelaymint* broker = nullptr;
    testsupport::FakeLinkClock clock{10ms};
};

TEST_F(ArchiveUpgradeFromDeviceTest, TheRunningDayComesFromTheDeviceAndTheOldFileIsKept)
{
    DeviceMemory::SerialDeviceMemory device(broker, clock);
    Archive::ArchiveDayModel days;
    const Archive::ArchiveOpenResult result = OpenThrough(device, days);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.contents.upgraded);
    EXPECT_EQ(result.contents.header.version, 0x10000003u);
    ASSERT_EQ(days.DayCount(), 3);
    EXPECT_TRUE(days.Days()[2].runningDay);
    EXPECT_EQ(days.Days()[2].GetUsage(), 50);
    EXPECT_EQ(result.contents.days.lastDay, QDate(2012, 3, 6));
    EXPECT_GT(sim.countRequests(4, 2), 0);
    EXPECT_EQ(ReadFileBytes(result.contents.keptCopy.toStdString()), written.bytes);
}

TEST_F(ArchiveUpgradeFromDeviceTest, WithTheDeviceSilentTheFileKeepsItsOwnRunningDay)
{
    sim.addFault({devicesim::Fault::Silence, -1, -1, 1, true, 0});
    clock.setStep(1500ms);  // the wait for a silent device runs out after a read or two
    DeviceMemory::SerialDeviceMemory device(broker, clock);
    Archive::ArchiveDayModel days;
    const Archive::ArchiveOpenResult result = OpenThrough(device, days);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.contents.upgraded);
    ASSERT_EQ(days.DayCount(), 3);
    EXPECT_TRUE(days.Days()[2].runningDay);
    EXPECT_EQ(days.Days()[2].GetUsage(), 30);
    EXPECT_EQ(ReadFileBytes(result.contents.keptCopy.toStdString()), written.bytes);
}

}  // namespace
