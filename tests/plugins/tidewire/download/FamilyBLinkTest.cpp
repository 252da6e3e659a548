// The second family's card download over the real frame link and serial object, from the simulated device on a
// pseudo-terminal at the search rate (this family has no baud switch): every sector asked once, the card file
// as the layout gives it, and answers corrupt beyond the retries leave the user's file and its ".bak" as they were.
#include <filesystem>
#include <fstream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DBClass.h"
#include "DeviceCommands.h"
#include "IRelaymint.h"
#include "PluginUi.h"
#include "Serial.h"
#include "download/CardDownload.h"
#include "download/CardImage.h"
#include "download/LinkSectorSource.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/plugins/tidewire/MessageRecorder.h"
#include "tests/plugins/tidewire/TidewireTestLanguage.h"
#include "tests/plugins/tidewire/download/ExpectedCardFile.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyBImage.h"

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;

// Says yes whenever detail is offered, so each download also writes the detail records. It keeps
// the count last passed to ShowNewDays, so a test can check that the user was shown the same
// number the result reports.
class CardLinkPrompts : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int count) override { shownCount = count; }
    bool AskForDetail() override { return true; }
    int shownCount = 0;
};

// Derives everything from the index entry: entries 0 to 3 give days and sequence values 1 to 4,
// and all four share the same run, apnea and leak lists. The device image and ExpectedFile both
// build their nights here, so the two stay in step.
devicesim::FamilyBDay CardNight(uint32_t entry)
{
    devicesim::FamilyBDay night;
    night.entry = entry;
    night.day = static_cast<int>(entry) + 1;
    night.sequence = entry + 1;
    night.runs = {{10, 200}, {0, 10}, {12, 220}};
    night.apneas = {{1, 2, 12}, {3, 4, 15}};
    night.leak = {{0, 0, 8, 200}, {210, 0, 12, 220}};
    return night;
}

// Must give the same bytes on every call, because Device() feeds it to the simulator and
// ExpectedFile() rebuilds it to know what the card file should hold.
std::vector<uint8_t> CardDeviceImage()
{
    devicesim::FamilyBImage image;
    image.patient("Jane Roe").device("SIMB0001", 0x8A);
    for (uint32_t entry = 0; entry < 4; ++entry)
        image.addDay(CardNight(entry));
    devicesim::FamilyBRunningDay running;
    running.stream = {0x01, 0x0A, 0x02, 0xFF};  // three minutes: 180 detail records
    image.runningDay(running).detail(180);
    std::array<uint8_t, 64> settings{};
    // ExpectedFile fills its settings with 7 as well; change both together.
    settings.fill(7);
    image.settingsEntry(3, settings);
    return image.build();
}

// Gives an empty vector when the file cannot be opened, so a missing file or ".bak" compares
// unequal to any non-empty expectation. Otherwise it reads exactly file_size bytes.
std::vector<uint8_t> FileContent(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(path)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

class FamilyBLinkTest : public testing::Test
{
public:
    static devicesim::DeviceState Device()
    {
        devicesim::DeviceState state = devicesim::familyB();
        state.image = CardDeviceImage();
        return state;
    }
    // Each step needs the one before it. The device record read last fills `device`, which every
    // Download passes on to DownloadToCard.
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        ASSERT_TRUE(UseSimulatedDevice(services, sim.path(), 1));
        ASSERT_TRUE(commands.Connect());
        ASSERT_TRUE(commands.OpenPort());
        tidewire::DeviceRecord record{};
        ASSERT_TRUE(commands.ReadCardDeviceRecord(record, device));
    }
    void TearDown() override
    {
        if (services.serial)
            services.serial->Close();
    }
    // Builds a new card image around the caller's source for each call, so one source's
    // SectorsRead counts only that download's reads.
    tidewire::DownloadResult Download(tidewire::CardTarget target, tidewire::LinkSectorSource& source)
    {
        tidewire::CCardImage image(source);
        return tidewire::DownloadToCard(image, device, path, target, prompts);
    }
    tidewire::SectorRead Reader()
    {
        // Captures `this`, so the source reads through the fixture's commands over the
        // pseudo-terminal; a source must not outlive the fixture.
        return [this](uint32_t address) { return commands.ReadSector(address); };
    }
    // The card file of the device's image as the layout gives it.
    static std::vector<uint8_t> ExpectedFile()
    {
        const std::vector<uint8_t> image = CardDeviceImage();
        ExpectedCardFile expected;
        // The expected file is cut from a freshly built image at fixed offsets: 512 bytes at
        // 0xFC00 for the device sector, and 32 + 7680 = 7712 bytes from 0x10000 for the running
        // day area.
        std::copy_n(image.begin() + 0xFC00, 512, expected.deviceSector.begin());
        expected.runningDayArea = std::vector<uint8_t>(image.begin() + 0x10000, image.begin() + 0x10000 + 32 + 7680);
        expected.settings.emplace().fill(7);
        for (uint32_t entry = 0; entry < 4; ++entry)
            expected.days.push_back(CardNight(entry));
        // 180 records of 24 bytes: 4320 bytes from 0x210000.
        expected.detailRecords = std::vector<uint8_t>(image.begin() + 0x210000, image.begin() + 0x210000 + 180 * 24);
        return expected.bytes();
    }
    size_t SectorRequests() const
    {
        size_t count = 0;
        for (const devicesim::RequestRecord& record : sim.requests())
            count += record.command == 4 && record.sub == 2 ? 1 : 0;
        return count;
    }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim sim{Device()};
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock fakeClock{10ms};
    // Members are built in declaration order, so context must come before services (a reference
    // into it) and commands (built on it). UseSimulatedDevice fills the empty services in SetUp.
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {},
                                     fakeClock, port};
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
    tidewire::Sector device{};
    QTemporaryDir folder;
    QString path = folder.filePath("SIMB0001Jane Roe.USR");
    CardLinkPrompts prompts;
};

TEST_F(FamilyBLinkTest, TheNightsAndTheDetailComeOverTheLinkEachSectorOnce)
{
    // SetUp has already logged requests, so the count taken here keeps them out of the comparison
    // below.
    const size_t before = SectorRequests();
    tidewire::LinkSectorSource source(Reader());
    const auto result = Download(tidewire::CardTarget::NewFile, source);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 4);
    EXPECT_EQ(prompts.shownCount, 4);
    EXPECT_TRUE(result.detailWritten);
    // Equal counts mean the link sent exactly as many sector requests as the source took sectors,
    // so no sector was asked twice.
    EXPECT_EQ(SectorRequests() - before, static_cast<size_t>(source.SectorsRead()));
    for (const devicesim::RequestRecord& record : sim.requests()) {
        if (record.command == 4) {
            // Every sector read goes out at 9600, because this family never switches rate.
            EXPECT_EQ(record.portBaud, 9600);
        }
    }

    EXPECT_TRUE(FileContent(path.toStdString()) == ExpectedFile());
}

// One answer later than the time-out, in the index, a night's block or the settings ring: the sector is asked
// again and every later answer still goes to its own request, for a new file and for an update.
TEST_F(FamilyBLinkTest, ALateAnswerNeverShiftsTheFile)
{
    fakeClock.setStep(1s);  // a silent wait ends after one read of the port
    tidewire::LinkSectorSource clean(Reader());
    ASSERT_TRUE(Download(tidewire::CardTarget::NewFile, clean).ok());
    const auto newFile = FileContent(path.toStdString());
    ASSERT_TRUE(newFile == ExpectedFile());
    // A second clean download as an update gives the bytes that each faulted update must
    // reproduce.
    tidewire::LinkSectorSource cleanUpdate(Reader());
    ASSERT_TRUE(Download(tidewire::CardTarget::UpdateFile, cleanUpdate).ok());
    const auto updated = FileContent(path.toStdString());
    for (const int nth : {3, 70, 100}) {
        for (const auto target : {tidewire::CardTarget::NewFile, tidewire::CardTarget::UpdateFile}) {
            SCOPED_TRACE(testing::Message() << nth << (target == tidewire::CardTarget::NewFile ? " new" : " update"));
            // Each round restores the user's file to the new-file bytes. Because of that, ".bak"
            // is expected to equal those bytes for both targets.
            ASSERT_TRUE(archivegen::writeFile(path.toStdString(), newFile));
            // Without clearing, the previous round's fault would also fire in this round.
            sim.clearFaults();
            sim.addFault({Fault::Late, 4, 2, nth, false, 1500});
            tidewire::LinkSectorSource source(Reader());
            ASSERT_TRUE(Download(target, source).ok());
            EXPECT_TRUE(FileContent(path.toStdString()) ==
                        (target == tidewire::CardTarget::NewFile ? newFile : updated));
            EXPECT_TRUE(FileContent(path.toStdString() + ".bak") == newFile);
        }
    }
}

TEST_F(FamilyBLinkTest, CorruptAnswersBeyondTheRetriesLeaveTheUsersFilesAsTheyWere)
{
    tidewire::LinkSectorSource first(Reader());
    ASSERT_TRUE(Download(tidewire::CardTarget::NewFile, first).ok());
    const auto file = FileContent(path.toStdString());
    // A ".bak" content that no download would write, so any rewrite of it shows up.
    ASSERT_TRUE(archivegen::writeFile(path.toStdString() + ".bak", {7, 7, 7}));
    // In the index, a night's block and the settings ring.
    for (const int nth : {3, 70, 100}) {
        SCOPED_TRACE(nth);
        sim.clearFaults();
        sim.addFault({Fault::BadChecksum, 4, 2, nth, true});
        tidewire::LinkSectorSource source(Reader());
        // The download must report the read failure, not succeed with partial data.
        EXPECT_EQ(Download(tidewire::CardTarget::UpdateFile, source).failure, tidewire::DownloadFailure::DeviceRead);
        EXPECT_TRUE(FileContent(path.toStdString()) == file);
        EXPECT_EQ(FileContent(path.toStdString() + ".bak"), (std::vector<uint8_t>{7, 7, 7}));
        // Exactly two entries, the file and its ".bak", so a failed download leaves no extra file
        // in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

}  // namespace
