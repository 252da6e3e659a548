// The first family's archive download over the real frame link and serial object, from the simulated device on
// a pseudo-terminal at 115200 baud: every sector asked once, the archive written, and a device that fails in
// the middle (silence, cut answers, bad checksums beyond the retries, no answers from some request on) leaves
// the user's file and its ".bak" as they were.
#include <chrono>
#include <filesystem>
#include <iostream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DBClass.h"
#include "DeviceCommands.h"
#include "IRelaymint.h"
#include "PluginUi.h"
#include "Serial.h"
#include "app/data/archive/ArchiveReader.h"
#include "download/ArchiveDownload.h"
#include "download/DeviceImage.h"
#include "download/LinkSectorSource.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/plugins/tidewire/MessageRecorder.h"
#include "tests/plugins/tidewire/TidewireTestLanguage.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;

class AnswerYes : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int count) override { shownCount = count; }
    bool AskForDetail() override { return true; }
    int shownCount = 0;
};

devicesim::DeviceState DeviceWithNights(int nights)
{
    devicesim::FamilyAImage image;
    image.patient("Jane Roe", 80, 2, 29).device("SIM0001", 0x8A);
    for (int night = 1; night <= nights; ++night) {
        devicesim::FamilyADay day;
        day.day = night;
        day.runs = {{10, 200}, {0, 10}, {12, 220}};
        day.apneas = {{1, 2, 12}, {3, 4, 15}};
        day.hypopneas = {{2, 9, 11}};
        day.snore = {{3, 100}, {4, 120}};
        day.leak = {{8, 200}, {12, 220}};
        image.addDay(day);
    }
    devicesim::FamilyARunningDay running;
    running.month = 6;
    running.day = 1;
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 200, 1, 12, 100, 0xFF};  // five hours: 18000 detail records
    image.runningDay(running).detail(18000);
    devicesim::DeviceState state = devicesim::familyA();
    state.image = image.build();
    state.deviceRecord = image.deviceRecord();
    return state;
}

// With the injected link clock the link's pauses cost nothing, and a wait for a silent device ends after
// the port's own read time-out once the clock has been given a coarse step.
class FamilyALinkTest : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        ASSERT_TRUE(UseSimulatedDevice(services, sim.path(), 1));  // a silent device costs a second a try
        ASSERT_TRUE(commands.Connect());
        ASSERT_TRUE(commands.OpenPort());
        ASSERT_TRUE(commands.SetDeviceBaud(115200));
        const auto patientSector = commands.ReadPatientRecord();
        ASSERT_TRUE(patientSector);
        patient = *patientSector;
        tidewire::DeviceRecord record{};
        ASSERT_TRUE(commands.ReadDeviceRecord(record, device));
    }
    void TearDown() override
    {
        if (services.serial)
            services.serial->Close();
    }
    tidewire::DownloadResult Download(tidewire::ArchiveTarget target, tidewire::LinkSectorSource& source)
    {
        tidewire::CDeviceImage image(source);
        return tidewire::DownloadToArchive(image, patient, device, path, target, QDateTime(QDate(2024, 6, 1),
                                           QTime(8, 0)), prompts);
    }
    tidewire::SectorRead Reader()
    {
        return [this](uint32_t address) { return commands.ReadSector(address); };
    }
    size_t SectorRequests() const
    {
        size_t count = 0;
        for (const devicesim::RequestRecord& record : sim.requests())
            count += record.command == 4 && record.sub == 2 ? 1 : 0;
        return count;
    }
    size_t FilesInFolder() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            ++count;
        return count;
    }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim sim{DeviceWithNights(30)};
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock fakeClock{10ms};
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {},
                                     fakeClock, port};
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
    tidewire::Sector patient{};
    tidewire::Sector device{};
    QTemporaryDir folder;
    QString path = folder.filePath("SIM0001Jane Roe.USR");
    AnswerYes prompts;
};

TEST_F(FamilyALinkTest, ThirtyNightsWithDetailComeOverTheLinkEachSectorOnce)
{
    const size_t before = SectorRequests();
    tidewire::LinkSectorSource source(Reader());
    const auto started = std::chrono::steady_clock::now();
    const auto result = Download(tidewire::ArchiveTarget::NewFile, source);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 30);
    EXPECT_EQ(prompts.shownCount, 30);
    EXPECT_TRUE(result.detailWritten);
    EXPECT_EQ(SectorRequests() - before, static_cast<size_t>(source.SectorsRead()));
    for (const devicesim::RequestRecord& record : sim.requests()) {
        if (record.command == 4) {
            EXPECT_EQ(record.portBaud, 115200);
        }
    }
    // For the record of the download's cost (no assertion: the machine is shared): each sector is a 9-byte
    // request and a 519-byte answer, ten bits a byte on the line.
    const double lineSeconds = source.SectorsRead() * (9.0 + 519.0) * 10.0 / 115200.0;
    std::cout << "sectors " << source.SectorsRead() << ", line time at 115200 baud " << lineSeconds << " s, taken "
              << std::chrono::duration<double>(elapsed).count() << " s over the pseudo-terminal\n";

    Archive::ArchiveDayModel days;
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    ASSERT_TRUE(Archive::OpenArchive(path, options, days, nullptr).ok());
    ASSERT_EQ(days.DayCount(), 31);
    EXPECT_EQ(days.Days()[29].Apneas().items.size(), 2u);
    EXPECT_EQ(days.Days().back().Detail().Count(), 18000u);
}

struct LinkFault
{
    const char* name;
    devicesim::FaultRule rule;
    tidewire::ArchiveTarget target;
};

// Keeps a first archive and an older ".bak" beside it; every failing download must leave both as they are.
template <typename Fixture>
void ExpectFailuresLeaveTheFiles(Fixture& test, const std::vector<LinkFault>& faults)
{
    tidewire::LinkSectorSource first(test.Reader());
    ASSERT_TRUE(test.Download(tidewire::ArchiveTarget::NewFile, first).ok());
    const auto file = ReadFileBytes(test.path.toStdString());
    ASSERT_TRUE(archivegen::writeFile(test.path.toStdString() + ".bak", {7, 7, 7}));
    for (const LinkFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        test.sim.clearFaults();
        test.sim.addFault(fault.rule);  // counted from the requests still to come
        tidewire::LinkSectorSource source(test.Reader());
        const auto result = test.Download(fault.target, source);
        EXPECT_EQ(result.failure, tidewire::DownloadFailure::DeviceRead);
        EXPECT_EQ(ReadFileBytes(test.path.toStdString()), file);
        EXPECT_EQ(ReadFileBytes(test.path.toStdString() + ".bak"), (std::vector<uint8_t>{7, 7, 7}));
        EXPECT_EQ(test.FilesInFolder(), 2u);
    }
}

TEST_F(FamilyALinkTest, CorruptAnswersBeyondTheRetriesLeaveTheUsersFilesAsTheyWere)
{
    // In the index, the nights, the memory copy and the detail.
    ExpectFailuresLeaveTheFiles(*this, {
        {"bad checksums", {Fault::BadChecksum, 4, 2, 3, true}, tidewire::ArchiveTarget::UpdateFile},
        {"wrong answers", {Fault::WrongCommand, 4, 2, 40, true}, tidewire::ArchiveTarget::NewFile},
        {"bad end bytes", {Fault::BadEnd, 4, 2, 10, true}, tidewire::ArchiveTarget::UpdateFile},
        {"bad checksums later", {Fault::BadChecksum, 4, 2, 80, true}, tidewire::ArchiveTarget::NewFile},
    });
    // One bad answer is asked again and the download goes through.
    sim.clearFaults();
    sim.addFault({Fault::BadChecksum, 4, 2, 5});
    tidewire::LinkSectorSource again(Reader());
    EXPECT_TRUE(Download(tidewire::ArchiveTarget::NewFile, again).ok());

    // The detail is read once the nights are in the file: failing there keeps the nights, without detail.
    sim.clearFaults();
    sim.addFault({Fault::BadChecksum, 4, 2, 300, true});
    tidewire::LinkSectorSource detail(Reader());
    const auto result = Download(tidewire::ArchiveTarget::NewFile, detail);
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.detailWritten);
    EXPECT_TRUE(result.detailFailed);  // told to the user, who keeps the nights
    Archive::ArchiveDayModel days;
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    ASSERT_TRUE(Archive::OpenArchive(path, options, days, nullptr).ok());
    EXPECT_EQ(days.DayCount(), 31);
}

TEST_F(FamilyALinkTest, ADeviceThatFallsSilentLeavesTheUsersFilesAsTheyWere)
{
    fakeClock.setStep(1s);  // each try ends after one empty read
    ExpectFailuresLeaveTheFiles(*this, {
        {"stops answering", {Fault::StopAnswering, -1, -1, 30}, tidewire::ArchiveTarget::UpdateFile},
    });
}

}  // namespace
