// The first family's archive download over the device link, from the simulated device on a pseudo-terminal,
// when the device fails part-way: silent at the first, a middle or the last sector, answers cut short,
// sectors shorter than a sector, bad checksums, no answers at all from some request on, answers later than
// the time-out (never taken for the answer to a later request). A fault the sector
// retries get past gives the same file as a download from the image in memory; any other fault leaves the
// user's file and its older ".bak" exactly as they were, no temporary file, and the port closed.
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DBClass.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "IRelaymint.h"
#include "PluginUi.h"
#include "Serial.h"
#include "download/ArchiveDownload.h"
#include "download/DeviceImage.h"
#include "download/LinkSectorSource.h"
#include "platform/serial/SerialPort.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/plugins/tidewire/MessageRecorder.h"
#include "tests/plugins/tidewire/TidewireTestLanguage.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;
using tidewire::ArchiveTarget;

constexpr int kDeviceNights = 30;
constexpr int kNightsInTheUsersFile = 20;
constexpr int kLineRate = 115200;
const std::vector<uint8_t> kOlderBackup{7, 7, 7};

// The nights' detail is not asked for: every sector of the download is then read before the file is written.
class NoDetail : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int) override {}
    bool AskForDetail() override { return false; }
};

std::vector<uint8_t> DeviceImage(int nights)
{
    devicesim::FamilyAImage image;
    image.patient("Jane Roe", 80, 2, 29).device("SIM0001", 0x8A);
    for (int night = 1; night <= nights; ++night) {
        devicesim::FamilyADay day;
        day.day = night;
        day.runs = {{10, 200}, {0, 10}, {12, 220}};
        day.apneas = {{1, 2, 12}, {3, 4, 15}};
        day.snore = {{3, 100}, {4, 120}};
        day.leak = {{8, 200}, {12, 220}};
        image.addDay(day);
    }
    devicesim::FamilyARunningDay running;
    running.month = 6;
    running.day = 1;
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 200, 0xFF};
    image.runningDay(running);
    return image.build();
}

devicesim::DeviceState Device()
{
    devicesim::DeviceState state = devicesim::familyA();
    state.image = DeviceImage(kDeviceNights);
    return state;
}

// Where in the download's sector reads the fault begins.
enum class At { First, Middle, Last };

struct FaultRow
{
    const char* name;
    Fault fault;
    At at;
    bool persistent;
    int amount;
    bool downloadFails;
};

const FaultRow kRows[] = {
    {"SilentAtTheFirstSector", Fault::Silence, At::First, true, 0, true},
    {"SilentInTheMiddle", Fault::Silence, At::Middle, true, 0, true},
    {"SilentAtTheLastSector", Fault::Silence, At::Last, true, 0, true},
    {"AnswersCutShort", Fault::Truncate, At::Middle, true, 200, true},
    {"OneAnswerCutShort", Fault::Truncate, At::Middle, false, 200, false},
    {"ShortSectors", Fault::ShortPayload, At::Middle, true, 100, true},
    {"OneShortSector", Fault::ShortPayload, At::Middle, false, 100, false},
    {"BadChecksums", Fault::BadChecksum, At::Last, true, 0, true},
    {"OneBadChecksum", Fault::BadChecksum, At::Last, false, 0, false},
    {"StopsAnswering", Fault::StopAnswering, At::Middle, true, 0, true},
    {"OneLateAnswer", Fault::Late, At::Middle, false, 1500, false},
    {"OneVeryLateAnswer", Fault::Late, At::First, false, 2500, false},
    {"LateAnswers", Fault::Late, At::Last, true, 1500, true},
};

class FamilyAFaultTest : public testing::TestWithParam<std::tuple<FaultRow, ArchiveTarget>>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        ASSERT_TRUE(UseSimulatedDevice(services, sim.path(), 1));
        ASSERT_TRUE(commands.Connect());
        ASSERT_TRUE(commands.OpenPort());
        ASSERT_TRUE(commands.SetDeviceBaud(kLineRate));
        port.settings->baud = kLineRate;  // as the download stores it before its own session
        const auto patientSector = commands.ReadPatientRecord();
        ASSERT_TRUE(patientSector);
        patient = *patientSector;
        tidewire::DeviceRecord record{};
        ASSERT_TRUE(commands.ReadDeviceRecord(record, device));
        services.serial->Close();

        // The user's archive of the first nights, written from the image in memory.
        ImageSectorSource earlier(DeviceImage(kNightsInTheUsersFile));
        tidewire::CDeviceImage earlierImage(earlier);
        NoDetail prompts;
        ASSERT_TRUE(Download(earlierImage, path, ArchiveTarget::NewFile, prompts).ok());
        usersFile = ReadFileBytes(path.toStdString());
        ASSERT_FALSE(usersFile.empty());
    }
    void TearDown() override
    {
        if (services.serial)
            services.serial->Close();
    }

    tidewire::DownloadResult Download(tidewire::CDeviceImage& image, const QString& target, ArchiveTarget kind,
                                      tidewire::IDownloadPrompts& prompts)
    {
        return tidewire::DownloadToArchive(image, patient, device, target, kind,
                                           QDateTime(QDate(2024, 6, 1), QTime(8, 0)), prompts);
    }
    // The user's file and its older backup, as they are before every download.
    void PutTheUsersFiles(const QString& at)
    {
        ASSERT_TRUE(archivegen::writeFile(at.toStdString(), usersFile));
        ASSERT_TRUE(archivegen::writeFile(at.toStdString() + ".bak", kOlderBackup));
    }
    // The same download from the device's image in memory: the file it writes and the sectors it reads.
    std::pair<std::vector<uint8_t>, int> Reference(ArchiveTarget kind)
    {
        QTemporaryDir elsewhere;
        const QString at = elsewhere.filePath("SIM0001Jane Roe.USR");
        PutTheUsersFiles(at);
        ImageSectorSource memory(DeviceImage(kDeviceNights));
        tidewire::CDeviceImage image(memory);
        NoDetail prompts;
        EXPECT_TRUE(Download(image, at, kind, prompts).ok());
        return {ReadFileBytes(at.toStdString()), memory.reads};
    }
    // One download in its own session over the link, closed by the session guard as the workflow does.
    tidewire::DownloadResult DownloadOverTheLink(ArchiveTarget kind)
    {
        if (!commands.OpenPort())
            return {tidewire::DownloadFailure::DeviceRead, {}};
        tidewire::DeviceSession session(services);
        tidewire::LinkSectorSource source([this](uint32_t address) { return commands.ReadSector(address); });
        tidewire::CDeviceImage image(source);
        NoDetail prompts;
        return Download(image, path, kind, prompts);
    }
    std::set<std::string> FolderListing() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Nobody holds the port any more: another program could take it for itself.
    bool PortIsFree() const
    {
        platform::SerialPort other;
        const bool opened = other.open(sim.path(), kLineRate);
        other.close();
        return opened;
    }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim sim{Device()};
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock{1s};  // a silent wait ends after one read of the port
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
    tidewire::Sector patient{};
    tidewire::Sector device{};
    QTemporaryDir folder;
    QString path = folder.filePath("SIM0001Jane Roe.USR");
    std::vector<uint8_t> usersFile;
};

TEST_P(FamilyAFaultTest, LeavesTheUsersFilesAsTheyWereOrGivesTheRightFile)
{
    const auto& [row, kind] = GetParam();
    const auto [expected, sectors] = Reference(kind);
    ASSERT_GT(sectors, 2);
    PutTheUsersFiles(path);
    ASSERT_TRUE(services.db->SetAutoDetect(0));

    const int nth = row.at == At::First ? 1 : row.at == At::Middle ? sectors / 2 : sectors;
    const int command = row.fault == Fault::StopAnswering ? -1 : 4;
    const int sub = row.fault == Fault::StopAnswering ? -1 : 2;
    sim.addFault({row.fault, command, sub, nth, row.persistent, row.amount});
    const size_t before = sim.requests().size();
    const tidewire::DownloadResult result = DownloadOverTheLink(kind);
    std::vector<std::vector<uint8_t>> sectorsAsked;  // the sector reads' payloads, in order
    const std::vector<devicesim::RequestRecord> log = sim.requests();
    for (size_t i = before; i < log.size(); ++i)
        if (log[i].command == 4 && log[i].sub == 2)
            sectorsAsked.push_back(log[i].payload);

    const std::string file = folder.filePath("SIM0001Jane Roe.USR").toStdString();
    EXPECT_EQ(FolderListing(), (std::set<std::string>{"SIM0001Jane Roe.USR", "SIM0001Jane Roe.USR.bak"}));
    EXPECT_TRUE(PortIsFree());
    if (row.downloadFails) {
        EXPECT_EQ(result.failure, tidewire::DownloadFailure::DeviceRead);
        EXPECT_EQ(ReadFileBytes(file), usersFile);
        EXPECT_EQ(ReadFileBytes(file + ".bak"), kOlderBackup);
        EXPECT_EQ(services.db->GetAutoDetect(), 1);  // the next command searches the ports first
        // The failing sector was asked at most three times (not while the device was still out of step), and
        // no sector after it.
        ASSERT_GE(sectorsAsked.size(), static_cast<size_t>(nth));
        EXPECT_LE(sectorsAsked.size(), static_cast<size_t>(nth) + 2);
        for (size_t i = static_cast<size_t>(nth); i < sectorsAsked.size(); ++i)
            EXPECT_EQ(sectorsAsked[i], sectorsAsked[static_cast<size_t>(nth) - 1]);
    } else {
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(ReadFileBytes(file), expected);
        EXPECT_EQ(ReadFileBytes(file + ".bak"), usersFile);
        EXPECT_EQ(sectorsAsked.size(), static_cast<size_t>(sectors) + 1);  // one sector asked twice
    }
}

std::string RowName(const testing::TestParamInfo<std::tuple<FaultRow, ArchiveTarget>>& info)
{
    const auto& [row, kind] = info.param;
    return std::string(row.name) + (kind == ArchiveTarget::NewFile ? "_NewArchive" : "_Update");
}

INSTANTIATE_TEST_SUITE_P(Link, FamilyAFaultTest,
                         testing::Combine(testing::ValuesIn(kRows),
                                          testing::Values(ArchiveTarget::NewFile, ArchiveTarget::UpdateFile)),
                         RowName);

}  // namespace
