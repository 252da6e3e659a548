// "Download" on a second-family device: the card file named after the device's serial number is made or
// brought up to date, a file the program has open sends it to its home page instead, and a file of another
// device of that name is replaced only after asking, kept as ".bak".
#include "WorkflowFixture.h"

#include "ArchiveDocument.h"
#include "CardWorkflow.h"
#include "CommandRunner.h"
#include "SearchDialog.h"
#include "Workers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

#include "DBClass.h"
#include "app/data/cardfiles/VelkUsrFile.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stop_token>

#include <gtest/gtest.h>

namespace workflowtests {

namespace {

using CardKeys = std::vector<std::string>;

devicesim::DeviceState FamilyBDevice(int days)
{
    devicesim::FamilyBImage image;
    image.device("SIMB0001", 0x8A).patient("Ana Lee");
    for (int day = 0; day < days; ++day) {
        devicesim::FamilyBDay entry;
        entry.entry = static_cast<uint32_t>(day);
        entry.sequence = static_cast<uint32_t>(day + 1);
        entry.day = day + 1;
        entry.runs = {{10, 200}, {12, 220}};
        entry.apneas = {{1, 2, 12}};
        image.addDay(entry);
    }
    devicesim::FamilyBRunningDay running;
    running.month = 6;
    running.day = 1;
    running.stream = {1, 1, 29, 0xFF};
    image.runningDay(running).detail(1800);
    devicesim::DeviceState state = devicesim::familyB();
    state.image = image.build();
    std::vector<uint8_t> record(state.image.begin() + 0xFC00, state.image.begin() + 0xFC00 + 108);
    state.deviceRecord = record;
    return state;
}

class CardWorkflowTest : public WorkflowTest
{
protected:
    void SetUp() override { answers["DownloadRaw"] = platform::IDNO; }
    void Download() { tidewire::DownloadCard(context, commands); }
    QString CardFile() const { return QDir(DataFolder()).filePath(QStringLiteral("SIMB0001.USR")); }
    std::vector<uint8_t> Bytes(const QString& path) const { return ReadFileBytes(path.toStdString()); }
};

TEST_F(CardWorkflowTest, ANewCardFileAndThenItsUpdateAreOpenedOnceComplete)
{
    Start(FamilyBDevice(3));
    Download();
    EXPECT_EQ(Boxes(), (CardKeys{"CreateUserFile", "TotalRecord", "DownloadRaw"}));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].request.path, CardFile());
    EXPECT_EQ(frame.calls[0].daysAtRequest, 4);  // three days and the running day
    const auto first = Bytes(CardFile());

    Start(FamilyBDevice(4));
    frame.calls.clear();
    Download();
    const CardKeys boxes = Boxes();
    EXPECT_EQ(CardKeys(boxes.begin() + 3, boxes.end()), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 5);
    EXPECT_EQ(Bytes(CardFile() + QStringLiteral(".bak")), first);
    EXPECT_EQ(Files(), (CardKeys{"SIMB0001.USR", "SIMB0001.USR.bak"}));
}

// The card file cut inside its last day: the update links the device's days after the last day still whole, so
// that the file it writes is whole and every day in it holds its own lists.
TEST_F(CardWorkflowTest, AnUpdateOfACardFileCutShortWritesAWholeFile)
{
    Start(FamilyBDevice(3));
    Download();
    std::vector<uint8_t> cut = Bytes(CardFile());
    cut.resize(cut.size() - 5);  // inside the lists of the third day
    ASSERT_TRUE(archivegen::writeFile(CardFile().toStdString(), cut));

    Start(FamilyBDevice(4));
    Download();
    EXPECT_EQ(Boxes().back(), "DownloadRaw");
    ASSERT_EQ(frame.calls.size(), 2u);
    VelkFile::CVelkUsrFile card;
    ASSERT_TRUE(card.Open(CardFile()));
    EXPECT_FALSE(card.Missing().Any());
    ASSERT_EQ(card.Days().size(), 5u);  // four days and the running day
    // The days' lists are alike on the device.
    for (const uint8_t tag : {0x81, 0x83, 0x84, 0x82, 0x86}) {
        const auto first = card.DayBlock(card.Days()[0], tag);
        ASSERT_FALSE(first.empty()) << int{tag};
        for (size_t day = 1; day < 4; ++day) {
            const auto block = card.DayBlock(card.Days()[day], tag);
            EXPECT_TRUE(std::equal(block.begin(), block.end(), first.begin(), first.end()))
                << "day " << day << ", list " << int{tag};
        }
    }
}

TEST_F(CardWorkflowTest, TheFileTheProgramHasOpenSendsItToItsHomePageWithoutADownload)
{
    Start(FamilyBDevice(2));
    Download();
    const auto written = Bytes(CardFile());
    frame.calls.clear();
    SetOpenFile(true, CardFile());
    Start(FamilyBDevice(3));
    Download();
    EXPECT_EQ(Boxes().back(), "FileOpend");
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].message, WM_SWITCH_VIEW);
    EXPECT_EQ(frame.calls[0].wParam, static_cast<uintptr_t>(VIEW_HOME));
    EXPECT_EQ(Bytes(CardFile()), written);
}

TEST_F(CardWorkflowTest, AFileOfAnotherDeviceUnderTheSameNameIsReplacedOnlyWhenTheUserAgrees)
{
    Start(FamilyBDevice(2));
    archivegen::ArchiveFile foreign;
    foreign.device = archivegen::Device{};
    foreign.device->serial = "OTHER";
    foreign.write(CardFile().toStdString());
    const auto before = Bytes(CardFile());

    answers["CreateUserFile"] = platform::IDCANCEL;
    Download();
    EXPECT_EQ(Boxes(), CardKeys{"CreateUserFile"});
    EXPECT_EQ(Bytes(CardFile()), before);
    EXPECT_TRUE(frame.calls.empty());

    answers.erase("CreateUserFile");
    Download();
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 3);
    EXPECT_EQ(Bytes(CardFile() + QStringLiteral(".bak")), before);
}

// "Download" when nothing answers at the stored port: the ports are searched at once with the search dialog,
// which says when no device is found; a device found elsewhere is downloaded.
TEST_F(CardWorkflowTest, WithoutAnAnswerAtTheStoredPortThePortsAreSearchedWithTheSearchDialog)
{
    Start(FamilyBDevice(2));
    devicesim::DeviceSim silent;
    silent.addFault({devicesim::Fault::StopAnswering, -1, -1, 1});
    ASSERT_TRUE(services.db->SetComIndex(QString::fromStdString(silent.path())));
    ASSERT_TRUE(services.db->SetAutoDetect(0));
    tidewire::ArchiveDocument archive;

    setenv("QUILLON_EXTRA_PORTS", silent.path().c_str(), 1);
    tidewire::DownloadWorker(context, archive);
    EXPECT_EQ(ui.SearchDialog().StatusText(), QStringLiteral("AutoCheckConnect"));
    EXPECT_FALSE(ui.SearchDialog().StatusOk());
    EXPECT_FALSE(ui.SearchDialog().isVisible());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(silent.countRequests(1, 5), 2);  // the search asked at both rates

    const std::string ports = sim->path() + ":" + silent.path();
    setenv("QUILLON_EXTRA_PORTS", ports.c_str(), 1);
    tidewire::DownloadWorker(context, archive);
    unsetenv("QUILLON_EXTRA_PORTS");
    EXPECT_TRUE(ui.SearchDialog().StatusOk());
    EXPECT_EQ(Boxes(), (CardKeys{"CreateUserFile", "TotalRecord", "DownloadRaw"}));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 3);
}

// "Download" as the plug-in runs it, on a command thread: the program opens the finished file and, as the
// file names no patient, prompts to register one; that prompt's command is not refused as a second device
// command, while another device command still is until the download's thread has ended.
TEST_F(CardWorkflowTest, TheProgramsPromptAfterTheOpenRequestIsNotRefusedAsABusyDevice)
{
    Start(FamilyBDevice(2));
    tidewire::CommandRunner runner;
    std::optional<bool> promptRan;
    std::optional<bool> deviceCommandRan;
    frame.onOpenRequest = [&] {
        promptRan = runner.RunHere([] {});
        deviceCommandRan = runner.Start("Download", [](std::stop_token) {});
    };
    context.releaseDevice = [&] { runner.ReleaseDevice(); };
    ASSERT_TRUE(runner.Start("Download", [&](std::stop_token) { Download(); }));
    ASSERT_TRUE(runner.WaitIdle(std::chrono::seconds(60), [] { QCoreApplication::processEvents(); }));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(promptRan, true);
    EXPECT_EQ(deviceCommandRan, false);
    EXPECT_FALSE(runner.IsBusy());
    EXPECT_TRUE(runner.Start("Download", [](std::stop_token) {}));  // once the download's thread has ended
}

}  // namespace

}  // namespace workflowtests
