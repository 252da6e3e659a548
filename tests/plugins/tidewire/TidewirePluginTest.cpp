// The device plug-in loaded at run time by a test host, with the real broker, a fresh settings database
// and the simulated device on a pseudo-terminal listed among the serial ports.
#include "FailingAllocation.h"
#include "PluginFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include "app/data/archivesource/CDataIO.h"
#include "app/globals/Globals.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/ModalDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;

int threadCount()
{
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         it != std::filesystem::directory_iterator(); ++it)
        ++count;
    return count;
}

using tidewiretests::TidewirePluginTest;

TEST_F(TidewirePluginTest, AnswersTheContractWithItsItemsInOrder)
{
    Start();
    EXPECT_EQ(host->info().name, "tidewire");
    EXPECT_EQ(host->info().caption, QStringLiteral("tidewire"));
    const _PluginMenuInfo& menu = host->menu();
    EXPECT_EQ(menu.itemCount, 7);
    EXPECT_EQ(menu.toolbarButtonCount, 3);
    EXPECT_TRUE(menu.popupName.empty());
    const bool inMenu[] = {false, false, true, true, true, true, true, false, false, false};
    const bool onToolbar[] = {true, true, false, false, false, true, false, false, false, false};
    for (int i = 0; i < kMaxPluginItems; ++i) {
        EXPECT_EQ(menu.inMenu[i], inMenu[i]) << i;
        EXPECT_EQ(menu.onToolbar[i], onToolbar[i]) << i;
    }
    const char* names[] = {"CreateArchive", "OpenArchive", "UserInfo", "DeviceTime", "Time", "Download", "Register"};
    ASSERT_EQ(host->items().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(host->items()[i].name, names[i]);
        EXPECT_EQ(host->items()[i].caption, QString::fromLatin1(names[i]));
    }
    for (const int unknown : {7, -1}) {
        const _ItemName empty = host->plugin()->GetItem(unknown);
        EXPECT_TRUE(empty.name.empty());
        EXPECT_TRUE(empty.caption.isEmpty());
    }
    // The test's own port is the only one: no test reaches a port of the machine.
    EXPECT_EQ(host->splashLine().toStdString(), "Initialize :" + sim->path());
    EXPECT_EQ(host->bitmap().size(), QSize(7 * 35, 35));  // the host cuts 35-pixel tiles

    IKernelPluginLayer* kept = host->plugin();
    host->library().function<void(IKernelPluginLayer**)>("CreateObject")(&kept);
    EXPECT_EQ(kept, host->plugin());

    host->Run("devicetime");  // names are exact
    EXPECT_EQ(waitIdle(host->plugin(), 1000), 1);
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_TRUE(recorder.messages().empty());
    EXPECT_EQ(db->GetAutoDetect(), 1);  // the first device command of a run searches the ports
}

// A contract entry that fails (here the language's copy, which gets no memory) tells the user the plug-in's name
// as the menu shows it, in the user's language, never the name of a function of the contract.
TEST_F(TidewirePluginTest, AFailedContractEntryNamesThePluginByItsCaption)
{
    LanguageMap language = TidewireTestLanguage();
    language["tidewire"] = QStringLiteral("Gerät");
    language["CommandFailed"] = QStringLiteral("CommandFailed");
    Start(devicesim::familyA(), language);
    LanguageMap next = language;
    testsupport::FailNextAllocationOnThisThread();
    host->plugin()->SetLanguage(&next);
    ASSERT_EQ(recorder.texts().size(), 1u);
    EXPECT_EQ(recorder.texts()[0].toStdString(), "CommandFailed\n\nGerät");
}

TEST_F(TidewirePluginTest, DeviceTimeFindsTheDeviceAndShowsItsClock)
{
    Start();
    RunToEnd("DeviceTime");
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].first, QStringLiteral("Device clock 2024-05-31 09:07:05"));
    EXPECT_EQ(recorder.messages()[0].second, QStringLiteral("pTip"));

    const std::vector<devicesim::RequestRecord> log = sim->requests();
    ASSERT_EQ(log.size(), 3u);  // the search's clock query, the identity query (is a device there?), the item's
    for (const size_t clockQuery : {0u, 2u})
        EXPECT_EQ(log[clockQuery].bytes, (std::vector<uint8_t>{0xA8, 0x01, 0x00, 0x00, 0x05, 0xAE, 0x16}));
    EXPECT_EQ(log[1].bytes, (std::vector<uint8_t>{0xA8, 0x01, 0x00, 0x00, 0x0A, 0xB3, 0x16}));
    for (const devicesim::RequestRecord& request : log)
        EXPECT_EQ(request.portBaud, 9600);
    EXPECT_EQ(db->GetAutoDetect(), 0);
    PortSettings stored;
    ASSERT_TRUE(db->ReadConfig(&stored));
    EXPECT_EQ(stored.comIndex, QString::fromStdString(sim->path()));
    EXPECT_EQ(stored.baud, 9600);
    EXPECT_EQ(stored.ctimeout, 3);

    // The next command goes straight to the found port.
    sim->setClock({0x26, 0x12, 0x14, 0x23, 0x59, 0x59});
    RunToEnd("DeviceTime");
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[1].first, QStringLiteral("Device clock 2026-12-14 23:59:59"));
    EXPECT_EQ(sim->requests().size(), 5u);
}

TEST_F(TidewirePluginTest, TimeSetsTheDeviceClockFromTheComputersClock)
{
    Start();
    platform::ScopedClock now(QDateTime(QDate(2031, 3, 1), QTime(10, 20, 30)));
    RunToEnd("Time");
    ASSERT_EQ(recorder.texts(), std::vector<QString>{QStringLiteral("SynchronizationTimeSucc")});
    const std::array<uint8_t, 6> expected{0x31, 0x03, 0x01, 0x10, 0x20, 0x30};
    EXPECT_EQ(sim->state().clock, expected);
    EXPECT_EQ(sim->countRequests(2, 5), 1);
}

TEST_F(TidewirePluginTest, ADeviceAnsweringAt115200OnlyIsFoundInTheSecondPass)
{
    devicesim::DeviceState fast = devicesim::familyA();
    fast.baud = 115200;
    Start(fast);
    RunToEnd("DeviceTime");
    ASSERT_EQ(recorder.texts(), std::vector<QString>{QStringLiteral("Device clock 2024-05-31 09:07:05")});
    const std::vector<devicesim::RequestRecord> log = sim->requests();
    ASSERT_EQ(log.size(), 4u);  // the search at both rates, the identity and the clock
    EXPECT_EQ(log[0].portBaud, 9600);
    EXPECT_FALSE(log[0].answered);
    for (size_t request = 1; request < log.size(); ++request)
        EXPECT_EQ(log[request].portBaud, 115200);
    PortSettings stored;
    ASSERT_TRUE(db->ReadConfig(&stored));
    EXPECT_EQ(stored.baud, 115200);
}

TEST_F(TidewirePluginTest, AnAbsentDeviceFailsTheSearchAndTheNextCommandSearchesAgain)
{
    Start();
    sim->addFault({Fault::StopAnswering, -1, -1, 1});
    RunToEnd("DeviceTime");
    EXPECT_TRUE(recorder.messages().empty());  // the search dialog said it
    EXPECT_EQ(db->GetAutoDetect(), 1);
    const std::vector<devicesim::RequestRecord> silent = sim->requests();
    ASSERT_EQ(silent.size(), 2u);
    EXPECT_EQ(silent[0].portBaud, 9600);
    EXPECT_EQ(silent[1].portBaud, 115200);

    sim->clearFaults();
    RunToEnd("DeviceTime");
    EXPECT_EQ(recorder.texts(), std::vector<QString>{QStringLiteral("Device clock 2024-05-31 09:07:05")});
    EXPECT_EQ(sim->requests().size(), 5u);  // the search's clock query, the identity and the clock
    EXPECT_EQ(db->GetAutoDetect(), 0);
}

TEST_F(TidewirePluginTest, ASecondCommandWhileOneRunsIsRefused)
{
    Start();
    sim->addFault({Fault::Drip, 1, 5, 1, true, 30});
    host->Run("DeviceTime");
    host->Run("Time");
    ASSERT_TRUE(recorder.waitFor(2));
    ASSERT_EQ(waitIdle(host->plugin(), 120000), 1);
    EXPECT_EQ(recorder.texts(), (std::vector<QString>{QStringLiteral("DeviceBusy"),
                                                       QStringLiteral("Device clock 2024-05-31 09:07:05")}));
    EXPECT_EQ(sim->countRequests(2, 5), 0);
}

TEST_F(TidewirePluginTest, UnloadingDuringACommandCancelsItAndLeavesNoThread)
{
    Start();
    sim->addFault({Fault::Silence, -1, -1, 1, true});
    const int before = threadCount();
    host->Run("DeviceTime");
    // The command waits for the user-interface thread while it shows the search: keep it moving.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (sim->requests().empty() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    ASSERT_FALSE(sim->requests().empty());
    host->Shutdown();
    EXPECT_LE(threadCount(), before);
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(TidewirePluginTest, RegisterShowsTheFormFromItsWorkerAndWritesTheFamilyADevice)
{
    Start();
    int forms = 0;
    platform::ScopedModalDialogAnswerer answerer([&](QDialog& form) {
        ++forms;
        EXPECT_EQ(form.objectName(), QStringLiteral("4003"));  // the registration form
        form.findChild<QLineEdit*>(QStringLiteral("4017"))->setText(QStringLiteral("Ana"));
        form.findChild<QPushButton*>(QStringLiteral("4003"))->click();
        return form.result();
    });
    RunToEnd("Register");
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(recorder.texts(), std::vector<QString>{QStringLiteral("WriteToDeiceSucc")});
    const std::vector<uint8_t> image = sim->state().image;
    EXPECT_EQ(std::string(image.begin() + devicesim::kPatientAddress, image.begin() + devicesim::kPatientAddress + 4),
              std::string("Ana\0", 4));
}

TEST_F(TidewirePluginTest, PatientItemsOnASecondFamilyDeviceAreNoFunction)
{
    Start(devicesim::familyB());
    RunToEnd("UserInfo");
    RunToEnd("Register");
    EXPECT_EQ(recorder.texts(), (std::vector<QString>{QStringLiteral("NoFunction"), QStringLiteral("NoFunction")}));
    EXPECT_EQ(sim->countRequests(5, 1), 0);
}

// With an archive open (the demo archive, opened by the archive source as the program does), "UserInfo" and
// "Register" work on the device: an archive holds no device or usage record to show or save a patient in.
TEST_F(TidewirePluginTest, WithAnArchiveOpenThePatientItemsWorkOnTheDevice)
{
    devicesim::FamilyAImage image;
    image.device("SIM0001", 0x8A).patient("Ana Lee", 80, 2, 29);
    devicesim::DeviceState state = devicesim::familyA();
    state.image = image.build();
    state.deviceRecord = image.deviceRecord();
    Start(state);

    QTemporaryDir folder;
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "demo.USR";
    demo::DemoArchiveOptions options;
    options.days = 7;
    const archivegen::Written written = demo::DemoArchive(options).write(path);
    RecordingSourceHost sourceHost;
    CDataIO archive(sourceHost);
    ASSERT_TRUE(archive.Open(QString::fromStdString(path.string())));
    gpData = &archive;

    std::vector<QString> dialogs;
    platform::ScopedModalDialogAnswerer answerer([&](QDialog& dialog) {
        dialogs.push_back(dialog.objectName());
        dialog.reject();
        return dialog.result();
    });
    RunToEnd("UserInfo");
    EXPECT_EQ(dialogs, std::vector<QString>{QStringLiteral("4013")});  // the device's patient information
    EXPECT_GE(sim->countRequests(4, 2), 1);  // the patient sector was read from the device
    const int readsBefore = sim->countRequests(4, 2);

    RunToEnd("Register");
    EXPECT_EQ(dialogs.back(), QStringLiteral("4003"));  // the registration form, cancelled
    EXPECT_GT(sim->countRequests(4, 2), readsBefore);
    EXPECT_TRUE(recorder.texts().empty());
    gpData = nullptr;

    EXPECT_EQ(ReadFileBytes(path), written.bytes);
    const std::vector<uint8_t> device = sim->state().image;
    EXPECT_EQ(std::vector<uint8_t>(device.begin() + devicesim::kPatientAddress, device.begin() + devicesim::kPatientAddress + 8),
              std::vector<uint8_t>(state.image.begin() + devicesim::kPatientAddress,
                                   state.image.begin() + devicesim::kPatientAddress + 8));
}

}  // namespace
