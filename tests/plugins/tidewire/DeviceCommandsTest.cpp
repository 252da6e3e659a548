// The device commands against the simulated device, driven directly on the test's thread with an
// injected link clock (no real pauses), the real broker and serial object, and a fresh settings database.
#include "ClockCommands.h"
#include "LoadDataDialog.h"
#include "DeviceCommands.h"
#include "MessageRecorder.h"
#include "PluginUi.h"
#include "SearchDialog.h"
#include "StepDialog.h"
#include "TidewireTestLanguage.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "Serial.h"
#include "platform/draw/RecordingContext.h"
#include "platform/folders/Folders.h"
#include "platform/text/TypedFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <thread>

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;

// Members are built in declaration order, and that order matters. The context binds to the ui,
// clock and port declared above it. The services reference and the commands object both reach into
// the context, so they must come after it. Moving a field above what it uses would bind to an
// object not yet constructed.
class DeviceCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The simulator must be running before its path is handed to the services.
        ASSERT_TRUE(sim.isRunning());
        ASSERT_TRUE(UseSimulatedDevice(services, sim.path(), 3));
        // Connect comes before OpenPort, so every fixture test starts on an open port at the
        // stored baud.
        ASSERT_TRUE(commands.Connect());
        ASSERT_TRUE(commands.OpenPort());
    }
    void TearDown() override
    {
        // This is guarded because an assertion in SetUp returns early and may leave no serial
        // object to close.
        if (services.serial)
            services.serial->Close();
    }

    // Keeps the simulator's log entries for one command and sub code in arrival order. The
    // result's back() is therefore the latest such request, and it is empty when none was sent.
    std::vector<devicesim::RequestRecord> requests(uint8_t command, uint8_t sub) const
    {
        std::vector<devicesim::RequestRecord> matching;
        for (const devicesim::RequestRecord& record : sim.requests())
            if (record.command == command && record.sub == sub)
                matching.push_back(record);
        return matching;
    }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim sim;
    tidewire::PluginUi ui;
    tidewire::PortState port;
    // Each reading of this clock moves it on by 10 ms, so waits end after a few readings with no
    // real pause.
    testsupport::FakeLinkClock clock{10ms};
    // The members are: default services (filled in by SetUp), the test language table, the ui, a
    // default stop token that is never stopped, the injected clock and the port state.
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock, port};
    // This is a reference into the context, so whatever SetUp puts in the services is what the
    // commands object uses.
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
};

TEST_F(DeviceCommandsTest, BaudSwitchGoesBothWaysAndEndSessionReturnsTo9600)
{
    // Switching to 115200 sends command 2, sub 11 with payload 2. Ending the session later sends
    // payload 0 and returns to 9600.
    ASSERT_TRUE(commands.SetDeviceBaud(115200));
    EXPECT_EQ(sim.state().baud, 115200);
    EXPECT_EQ(requests(2, 11).back().payload, std::vector<uint8_t>{2});
    // The request after the switch arrives with the port itself at 115200, which shows the host
    // side moved with the device.
    EXPECT_TRUE(commands.Exchange(1, 5, {}, 6).ok());  // the port follows the device
    EXPECT_EQ(sim.requests().back().portBaud, 115200);

    // EndSession also writes 9600 back to the settings database, checked through ReadConfig below.
    commands.EndSession();
    EXPECT_EQ(sim.state().baud, 9600);
    EXPECT_EQ(requests(2, 11).back().payload, std::vector<uint8_t>{0});
    PortSettings stored;
    ASSERT_TRUE(services.db->ReadConfig(&stored));
    EXPECT_EQ(stored.baud, 9600);
}

TEST_F(DeviceCommandsTest, BaudSwitchRefusals)
{
    // 57600 is refused after only the identity query (command 1, sub 10), with no switch request
    // sent.
    EXPECT_FALSE(commands.SetDeviceBaud(57600));  // asks the identity, never the switch
    EXPECT_EQ(requests(1, 10).size(), 1u);
    EXPECT_TRUE(requests(2, 11).empty());

    // The device refuses the switch once. The command reports failure, and the device stays at
    // 9600 after the one switch request it received.
    sim.addFault({Fault::RefuseBaud, 2, 11});
    EXPECT_FALSE(commands.SetDeviceBaud(115200));
    EXPECT_EQ(sim.state().baud, 9600);
    EXPECT_EQ(requests(2, 11).size(), 1u);
}

TEST(DeviceCommandsOldDevice, AnIdentityBelowTheFirstFamilyIsNotSwitched)
{
    testsupport::ScratchHome home;
    MessageRecorder recorder;
    // This test builds its own setup because the simulator needs a changed identity. The port and
    // baud are stored in the database by hand instead of through SetUp.
    devicesim::DeviceState old = devicesim::familyA();
    old.identity = 0x1000001;
    devicesim::DeviceSim sim(old);
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock(10ms);
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(), ui, {}, clock, port};
    tidewire::DeviceServices& services = context.services;
    ASSERT_TRUE(UseLinkedBroker(services));
    ASSERT_TRUE(services.db->SetComIndex(QString::fromStdString(sim.path())));
    ASSERT_TRUE(services.db->SetBaud(9600));
    tidewire::DeviceCommands commands(context);
    EXPECT_EQ(commands.ReadDeviceId(), 0x1000001u);
    // The identity 0x1000001 is read back unchanged, yet the switch is refused and no (2, 11)
    // request reaches the device.
    EXPECT_FALSE(commands.SetDeviceBaud(115200));
    EXPECT_EQ(sim.countRequests(2, 11), 0);
    ASSERT_NE(services.serial, nullptr);
    services.serial->Close();
}

TEST_F(DeviceCommandsTest, ShortAndDamagedRepliesFailAndTurnAutomaticDetectionOn)
{
    // Auto detection is cleared first, so the 1 read afterwards can only come from the failed
    // reply.
    ASSERT_TRUE(services.db->SetAutoDetect(0));
    // The identity reply is cut to zero bytes. ReadDeviceId turns that into 0, not into some
    // partial value.
    sim.addFault({Fault::ShortPayload, 1, 10, 1, false, 0});
    EXPECT_EQ(commands.ReadDeviceId(), 0u);  // an empty identity reply is no identity
    EXPECT_EQ(services.db->GetAutoDetect(), 1);

    ASSERT_TRUE(services.db->SetAutoDetect(0));
    // A damaged checksum on the clock query (1, 5) fails that exchange and turns detection back
    // on. The identity read that follows still succeeds over the same link.
    sim.addFault({Fault::BadChecksum, 1, 5, 1});
    EXPECT_FALSE(commands.Exchange(1, 5, {}, 6).ok());
    EXPECT_EQ(services.db->GetAutoDetect(), 1);
    EXPECT_EQ(commands.ReadDeviceId(), devicesim::kFamilyAId);
}

TEST_F(DeviceCommandsTest, ShortSectorsAreNoSectorsAndTheClockCheckFailsOnlyOnAnUnsetClock)
{
    ASSERT_TRUE(services.db->SetAutoDetect(0));
    // The reply is cut to 100 bytes, and ReadSector returns nothing for it. The second call is
    // answered in full.
    sim.addFault({Fault::ShortPayload, 4, 2, 1, false, 100});
    EXPECT_FALSE(commands.ReadSector(0xF200));  // not padded into a sector of made-up bytes
    EXPECT_EQ(services.db->GetAutoDetect(), 1);
    const std::optional<tidewire::Sector> sector = commands.ReadSector(0xF200);
    ASSERT_TRUE(sector);
    // 0x79 equals 0xF200 divided by 0x200, so the read request names the sector by that number.
    EXPECT_EQ(requests(4, 2).back().payload, (std::vector<uint8_t>{0x79, 0x00}));
    const devicesim::DeviceState state = sim.state();
    EXPECT_TRUE(std::equal(sector->begin(), sector->end(), state.image.begin() + 0xF200));

    EXPECT_TRUE(commands.CheckDeviceClock());
    // An all-zero date with a set time counts as an unset clock, so the check fails and shows the
    // DownloadCheck message.
    sim.setClock({0, 0, 0, 1, 2, 3});
    EXPECT_FALSE(commands.CheckDeviceClock());
    EXPECT_EQ(recorder.messages().back(), (std::pair<QString, QString>{"DownloadCheck", "pTip"}));
    sim.addFault({Fault::Silence, 1, 5});
    // The device stays silent, and each clock reading now moves on 1.5 s. The wait ends quickly,
    // and a missing answer leaves the check passing.
    clock.setStep(1500ms);
    EXPECT_TRUE(commands.CheckDeviceClock());  // no answer is no verdict
}

TEST_F(DeviceCommandsTest, PatientRecordGoesOutWithoutItsTrailingEmptyBytesAndIsReadBack)
{
    tidewire::Sector record;
    record.fill(0xFF);
    // 476 bytes of data are followed by 0xFF padding, which the write drops.
    for (int i = 0; i < 476; ++i)
        record[i] = static_cast<uint8_t>(i % 200);
    ASSERT_TRUE(commands.WritePatientRecord(record));
    const devicesim::RequestRecord write = requests(5, 1).back();
    // 478 = 2 address bytes (0x00, 0xF0, giving 0xF000 low byte first) + the 476 data bytes. The
    // step dialog counts the same 478.
    ASSERT_EQ(write.payload.size(), 478u);
    EXPECT_EQ(write.payload[0], 0x00);
    EXPECT_EQ(write.payload[1], 0xF0);
    EXPECT_EQ(ui.StepDialog().Maximum(), 478);
    EXPECT_EQ(ui.StepDialog().Position(), 478);
    // Two pauses for each of 478 + 7 bytes, plus one: 2 × 485 + 1 = 971 readings of the injected
    // clock.
    EXPECT_EQ(clock.pauses(), 2 * (478 + 7) + 1);  // 40 ms and 1 ms per byte, then the read-back
    const devicesim::DeviceState state = sim.state();
    EXPECT_TRUE(std::equal(record.begin(), record.end(), state.image.begin() + 0xF000));
    EXPECT_EQ(recorder.messages().back().first, QStringLiteral("WriteToDeiceSucc"));

    record.fill(0xFF);
    // A record that is all 0xFF goes out as the bare address, with no data bytes.
    ASSERT_TRUE(commands.WritePatientRecord(record));
    EXPECT_EQ(requests(5, 1).back().payload, (std::vector<uint8_t>{0x00, 0xF0}));

    // The write itself goes through, but the read-back is cut to 10 bytes. The command still
    // reports failure, with the WriteToDeiceFail message.
    sim.addFault({Fault::ShortPayload, 4, 2, 1, false, 10});  // the read-back is cut short
    record[0] = 0x41;
    record[20] = 0x42;
    EXPECT_FALSE(commands.WritePatientRecord(record));
    EXPECT_EQ(recorder.messages().back().first, QStringLiteral("WriteToDeiceFail"));
}

TEST(DeviceClockTexts, BcdDigitsAndTheComputersClock)
{
    const QString format = QStringLiteral("%X/%X/%X ");
    // BCD bytes print as their hex digits. 0x24 becomes year 2024, month 0x05 prints as 5, and the
    // time fields keep two digits each: 09:07:05.
    EXPECT_EQ(tidewire::deviceClockText(format, {0x24, 0x05, 0x31, 0x09, 0x07, 0x05}), "2024/5/31 09:07:05");
    EXPECT_EQ(tidewire::deviceClockText(format, {0x99, 0x12, 0x31, 0x23, 0x59, 0x59}), "2099/12/31 23:59:59");
    EXPECT_EQ(tidewire::deviceClockText(QStringLiteral("%s%n"), {0x24, 1, 1, 0, 0, 0}), "8228%n00:00:00");

    std::array<uint8_t, 6> payload{};
    // 2031-03-01 09:08:07 packs each two-digit field as BCD, with the year as 31.
    ASSERT_TRUE(tidewire::clockPayload(QDateTime(QDate(2031, 3, 1), QTime(9, 8, 7)), payload));
    EXPECT_EQ(payload, (std::array<uint8_t, 6>{0x31, 0x03, 0x01, 0x09, 0x08, 0x07}));
    // Years whose last two digits would not stand for 20xx, here 2100 and 1999, are refused with
    // false.
    EXPECT_FALSE(tidewire::clockPayload(QDateTime(QDate(2100, 1, 1), QTime(0, 0)), payload));
    EXPECT_FALSE(tidewire::clockPayload(QDateTime(QDate(1999, 12, 31), QTime(0, 0)), payload));
}

TEST(StepDialogPhases, NameThePhaseAndCountPositionOverMaximum)
{
    auto table = std::make_shared<LanguageMap>(TidewireTestLanguage());
    tidewire::CStepDlg dialog;
    dialog.SetLanguage(table);
    // The test language gives each key as its own text, so titles and labels equal the keys.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("WritingData"));
    dialog.OnStepRange(70000);
    dialog.OnStepPos(1234);
    for (const auto& [phase, key] : std::vector<std::pair<int, QString>>{
             {1, "Updating"}, {2, "Scaning"}, {3, "ReadingRaw"}, {0, "WritingData"}, {4, "WritingData"},
             {-1, "WritingData"}}) {
        dialog.OnStepPhase(phase);
        EXPECT_EQ(dialog.windowTitle(), key);
        // The dialog's children are found by an object name equal to their control id.
        const auto* text = dialog.findChild<QLabel*>(QString::number(tidewire::IDC_STEP_TEXT));
        ASSERT_NE(text, nullptr);
        // The label is the phase text followed by position/maximum, here 1234/70000.
        EXPECT_EQ(text->text(), key + QStringLiteral("1234/70000"));
    }
    const auto* bar = dialog.findChild<QProgressBar*>(QString::number(tidewire::IDC_STEP_PROGRESS));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 70000);
}

}  // namespace

namespace {

// The port search over three listed ports: two silent ones after the device in the list.
TEST(DevicePortSearch, TriesTheListFromTheLastPortAndStoresTheOneThatAnswered)
{
    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim device;
    devicesim::DeviceSim silentA;
    devicesim::DeviceSim silentB;
    // Both extra ports stop answering, so only the device can end the search with success.
    silentA.addFault({Fault::StopAnswering, -1, -1, 1});
    silentB.addFault({Fault::StopAnswering, -1, -1, 1});
    // The list is colon-separated with the device first. The asserts below show the search starts
    // from its end.
    const std::string ports = device.path() + ":" + silentA.path() + ":" + silentB.path();
    setenv("QUILLON_EXTRA_PORTS", ports.c_str(), 1);

    tidewire::PluginUi ui;
    tidewire::PortState port;
    // Each clock reading jumps 1.5 s, so a silent port's wait runs out after a few readings.
    testsupport::FakeLinkClock clock(1500ms);
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    tidewire::DeviceServices& services = context.services;
    ASSERT_TRUE(UseLinkedBroker(services));
    tidewire::DeviceCommands commands(context);
    const bool found = commands.ProbePorts();
    ASSERT_TRUE(found);

    // Each port is asked exactly once. The device answers at 9600, so no second baud is tried on
    // any port.
    ASSERT_EQ(silentB.requests().size(), 1u);
    ASSERT_EQ(silentA.requests().size(), 1u);
    ASSERT_EQ(device.requests().size(), 1u);
    // Arrival times prove the order: silentB, then silentA, then the device.
    EXPECT_LT(silentB.requests()[0].arrivals[0], silentA.requests()[0].arrivals[0]);
    EXPECT_LT(silentA.requests()[0].arrivals[0], device.requests()[0].arrivals[0]);
    PortSettings stored;
    ASSERT_TRUE(services.db->ReadConfig(&stored));
    EXPECT_EQ(stored.comIndex, QString::fromStdString(device.path()));
    // The search stores the answering port at 9600 with a ctimeout of 3.
    EXPECT_EQ(stored.baud, 9600);
    EXPECT_EQ(stored.ctimeout, 3);
    EXPECT_EQ(ui.SearchDialog().StatusText(),
              QStringLiteral("Searching %1 at 9600 baud").arg(QString::fromStdString(device.path())));
    EXPECT_TRUE(ui.SearchDialog().StatusOk());
    // The dialog is hidden once the search ends, and no message box was raised.
    EXPECT_FALSE(ui.SearchDialog().isVisible());
    EXPECT_TRUE(recorder.messages().empty());

    // The port is closed behind the search: it opens again.
    services.serial->SetPortSettings(stored);
    EXPECT_TRUE(services.serial->Open());
    services.serial->Close();
}

TEST(DevicePortSearch, NothingAnsweringShowsTheFailureInRed)
{
    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim silent;
    silent.addFault({Fault::StopAnswering, -1, -1, 1});
    setenv("QUILLON_EXTRA_PORTS", silent.path().c_str(), 1);
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock(1500ms);
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    ASSERT_TRUE(UseLinkedBroker(context.services));
    tidewire::DeviceCommands commands(context);
    const bool found = commands.ProbePorts();
    EXPECT_FALSE(found);
    EXPECT_EQ(ui.SearchDialog().StatusText(), QStringLiteral("AutoCheckConnect"));
    EXPECT_FALSE(ui.SearchDialog().StatusOk());
    const std::vector<devicesim::RequestRecord> log = silent.requests();
    // With nothing answering, the single port is asked twice, first at 9600 and then at 115200,
    // before the search gives up. The status then shows AutoCheckConnect in the failure colour.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].portBaud, 9600);
    EXPECT_EQ(log[1].portBaud, 115200);
}

// The ports of a search: first one that keeps sending whole answers to another request instead of answering the
// search's query, then the device: the extra ports the search sees while this lives.
struct ChatteringPortFirst
{
    ChatteringPortFirst()
    {
        // The chattering port answers the clock query (1, 5) with a stream of other whole answers.
        chattering.addFault({Fault::Chatter, 1, 5, 1, true, 1});
        // The device is listed first, so a search that starts from the list's end meets the
        // chattering port first.
        const std::string ports = device.path() + ":" + chattering.path();
        setenv("QUILLON_EXTRA_PORTS", ports.c_str(), 1);
    }
    // Clearing the variable keeps these ports out of later tests in the same process.
    ~ChatteringPortFirst() { unsetenv("QUILLON_EXTRA_PORTS"); }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceSim device;
    devicesim::DeviceSim chattering;
};

// A port that answers the clock query with nothing but whole answers to another request, one after the other, for
// as long as it is read. Each reading of the link clock moves it on by 1.5 s, so the clock counts the waits: the
// query on that port ends within one time-out of its sending, however many frames came, and the search goes on
// to the device on the next port.
TEST(DevicePortSearch, APortThatKeepsSendingOtherAnswersHoldsItsQueryOneTimeOutAtMost)
{
    ChatteringPortFirst ports;
    devicesim::DeviceSim& device = ports.device;
    devicesim::DeviceSim& chattering = ports.chattering;
    tidewire::PluginUi ui;
    tidewire::PortState port;
    constexpr auto kStep = 1500ms;
    testsupport::FakeLinkClock clock(kStep);
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    ASSERT_TRUE(UseLinkedBroker(context.services));
    tidewire::DeviceCommands commands(context);
    const bool found = commands.ProbePorts();
    ASSERT_TRUE(found);

    // The chattering port received one query and sent other frames back. The search still moved on
    // and asked the device once.
    ASSERT_EQ(chattering.countRequests(1, 5), 1);
    EXPECT_GT(chattering.chatterFrames(), 0);  // the port did send other answers
    ASSERT_EQ(device.countRequests(1, 5), 1);
    // Two queries, each over within one time-out and the clock reading that finds it passed.
    EXPECT_LE(clock.elapsed(), 2 * (std::chrono::milliseconds(tidewire::kSearchTimeout) + kStep));
    PortSettings stored;
    ASSERT_TRUE(context.services.db->ReadConfig(&stored));
    EXPECT_EQ(stored.comIndex, QString::fromStdString(device.path()));
}

// The stop request ends a query on such a port at once, with a link clock that never moves (only the stop can end
// it), and the search with it: no other port is tried.
TEST(DevicePortSearch, TheStopRequestEndsAQueryOnAPortThatKeepsSendingOtherAnswers)
{
    ChatteringPortFirst ports;
    devicesim::DeviceSim& device = ports.device;
    devicesim::DeviceSim& chattering = ports.chattering;
    tidewire::PluginUi ui;
    tidewire::PortState port;
    // This clock never moves, so only the stop request can end the wait on the chattering port.
    testsupport::FakeLinkClock clock;
    std::stop_source stop;
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui,
                                     stop.get_token(), clock, port};
    ASSERT_TRUE(UseLinkedBroker(context.services));
    tidewire::DeviceCommands commands(context);
    // Stop is requested only once the chattering port has received its query. The jthread is
    // declared after the objects it uses, so it is joined before they are destroyed.
    std::jthread stopper([&] {
        if (chattering.waitForRequests(1, 60s))
            stop.request_stop();
    });
    const bool found = commands.ProbePorts();
    EXPECT_FALSE(found);
    // This confirms the stop actually fired, rather than the search ending by itself.
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_EQ(chattering.requests().size(), 1u);
    // The device on the next port was never asked, so the stop ended the whole search.
    EXPECT_TRUE(device.requests().empty());
    EXPECT_FALSE(ui.SearchDialog().isVisible());
}

TEST(SearchDialogDrawing, TheStatusLineIsArial15OverThePicturesUpperPart)
{
    QImage picture(360, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The same drawing is checked with the green colour for success and the red one for failure.
    for (const bool ok : {true, false}) {
        platform::RecordingContext dc;
        tidewire::DrawSearchStatus(dc, picture, QStringLiteral("Searching"), ok);
        // The 360×150 picture is drawn once, stretched into 360×100 at the top left.
        EXPECT_EQ(dc.calls(QStringLiteral("DrawIconEx")), QStringList{QStringLiteral("DrawIconEx(0,0,360,100,360,100)")});
        const QStringList text = dc.calls(QStringLiteral("TextOut"), true);
        ASSERT_EQ(text.size(), 1);
        // There is exactly one text call, at (10, 20), carrying the status text in Arial.
        EXPECT_TRUE(text[0].startsWith(QStringLiteral("TextOut(10,20,\"Searching\")"))) << text[0].toStdString();
        EXPECT_TRUE(text[0].contains(QStringLiteral("Arial"))) << text[0].toStdString();
        EXPECT_TRUE(text[0].contains(ok ? QStringLiteral("RGB(0,128,0)") : QStringLiteral("RGB(255,0,0)")))
            << text[0].toStdString();
    }
    platform::RecordingContext plain;
    // A null picture draws no image, only the text.
    tidewire::DrawSearchStatus(plain, QImage(), QStringLiteral("x"), true);
    EXPECT_TRUE(plain.calls(QStringLiteral("DrawIconEx")).isEmpty());
}

// The shipped language file's text of `key`, empty when it has none.
QString ShippedText(const QString& file, const QString& key)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Scans start elements in document order and returns the text of the first whose key attribute
    // matches.
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().value(QStringLiteral("key")) == key)
            return xml.readElementText();
    }
    return {};
}

// The status lines of a port search in every shipped language, as the search dialog shows them over the
// program's own picture: each text's ink and a margin about it lie on a part of the picture of one colour, and
// the text ends inside the dialog.
TEST(SearchDialogDrawing, TheStatusLineReadsOnAPlainPartOfThePicture)
{
    const QDir languages(QDir(platform::programFolder()).filePath(QStringLiteral("Language")));
    const QStringList files = languages.entryList({QStringLiteral("*.la")}, QDir::Files);
    // Exactly 12 language files are expected. The path is printed if the count differs.
    ASSERT_EQ(files.size(), 12) << languages.path().toStdString();
    tidewire::PluginUi ui;
    // An empty status shows the dialog with the bare picture, which serves as the reference grab.
    ui.SearchStatus(QString(), true);
    tidewire::CAutoCheckDlg& dialog = ui.SearchDialog();
    const QImage picture = dialog.grab().toImage();
    // The pixel at (5, 5) must differ from the window colour, proving the picture was drawn.
    ASSERT_NE(picture.pixel(5, 5), dialog.palette().window().color().rgb()) << "the dialog shows its picture";

    for (const QString& file : files) {
        const QString path = languages.filePath(file);
        // Each language yields two lines. The success line fills AutoCheckDevice with a port name
        // and 115200, and the failure line is AutoCheckConnect as it stands.
        const std::pair<QString, bool> lines[] = {
            {platform::FormatText(ShippedText(path, QStringLiteral("AutoCheckDevice")),
                                  {QStringLiteral("/dev/ttyUSB0"), 115200}),
             true},
            {ShippedText(path, QStringLiteral("AutoCheckConnect")), false}};
        for (const auto& [text, ok] : lines) {
            ASSERT_FALSE(text.isEmpty()) << file.toStdString();
            ui.SearchStatus(text, ok);
            const QImage shown = dialog.grab().toImage();
            // The ink is the bounding box of every pixel that differs from the bare picture.
            QRect ink;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != picture.pixel(x, y))
                        ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty()) << text.toStdString();
            // The ink must end at least two pixels inside the dialog's right edge.
            EXPECT_LT(ink.right(), shown.width() - 2) << text.toStdString() << ": the text runs to the dialog's edge";
            // A 3-pixel margin around the ink, clipped to the picture, is the ground the text sits
            // on.
            const QRect around = ink.adjusted(-3, -3, 3, 3) & picture.rect();
            int mixed = 0;
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    mixed += picture.pixel(x, y) != picture.pixel(around.topLeft()) ? 1 : 0;
            EXPECT_EQ(mixed, 0) << text.toStdString() << ": " << mixed << " pixels of the picture in "
                                << around.x() << "," << around.y() << " " << around.width() << "x" << around.height()
                                << " differ from its ground";
        }
    }
}

}  // namespace

namespace {

TEST(LoadDataDialog, KeepsRangeAndPositionButNeverShowsItsBar)
{
    tidewire::PluginUi ui;
    ui.LoadShow(true);
    // Range and position are kept while the bar stays hidden. The bar's value still follows the
    // position, as checked below.
    ui.LoadRange(70000);
    ui.LoadPosition(1234);
    tidewire::CLoadData& dialog = ui.LoadDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Maximum(), 70000);
    EXPECT_EQ(dialog.Position(), 1234);
    const auto* bar = dialog.findChild<QProgressBar*>(QString::number(tidewire::IDC_STEP_PROGRESS));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 1234);
    ui.LoadShow(false);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace

namespace {

TEST_F(DeviceCommandsTest, DeviceRecordsAreTurnedIntoTheFilesByteOrder)
{
    devicesim::DeviceState state = sim.state();
    // The first 108 bytes at 0xF200 in the simulator's image are the stored device record.
    std::vector<uint8_t> record(state.image.begin() + 0xF200, state.image.begin() + 0xF200 + 108);
    tidewire::DeviceRecord expected;
    std::copy(record.begin(), record.end(), expected.begin());
    // Byte 8 must not be 0xFF, so there is a record to convert. An erased record is reported as
    // DeviceNull instead, as the last test shows.
    ASSERT_NE(expected[8], 0xFF);
    // Bytes 46–47 hold a 16-bit value, 48–51 a 32-bit value reversed end to end, and 52–77
    // thirteen more 16-bit values swapped in pairs.
    std::swap(expected[46], expected[47]);
    std::swap(expected[48], expected[51]);
    std::swap(expected[49], expected[50]);
    for (std::size_t offset = 52; offset <= 76; offset += 2)
        std::swap(expected[offset], expected[offset + 1]);

    tidewire::DeviceRecord converted{};
    tidewire::Sector sector{};
    ASSERT_TRUE(commands.ReadDeviceRecord(converted, sector));
    EXPECT_EQ(converted, expected);
    // The converted bytes also replace the sector's first 108 bytes. The rest of the sector is
    // left as the image holds it.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sector.begin()));
    EXPECT_TRUE(std::equal(sector.begin() + 108, sector.end(), state.image.begin() + 0xF200 + 108));
    EXPECT_EQ(requests(4, 2).back().payload, (std::vector<uint8_t>{0x79, 0x00}));

    ASSERT_TRUE(commands.ReadCardDeviceRecord(converted, sector));
    // The card record is read from sector 0x7E, where the device record comes from 0x79.
    EXPECT_EQ(requests(4, 2).back().payload, (std::vector<uint8_t>{0x7E, 0x00}));
    EXPECT_TRUE(recorder.messages().empty());

    const std::optional<tidewire::Sector> patient = commands.ReadPatientRecord();
    ASSERT_TRUE(patient);
    EXPECT_EQ((*patient)[0], 0xFF);  // no patient registered; the caller judges that
}

TEST_F(DeviceCommandsTest, RecordReadsReportWhatWentWrong)
{
    // An empty reply is no record sector at all.
    sim.addFault({Fault::ShortPayload, 4, 2, 1, false, 0});
    tidewire::DeviceRecord record{};
    tidewire::Sector sector{};
    EXPECT_FALSE(commands.ReadDeviceRecord(record, sector));
    EXPECT_EQ(recorder.messages().back(), (std::pair<QString, QString>{"ReadDeviceErr", "pTip"}));

    sim.addFault({Fault::WrongCommand, 4, 2, 1});
    EXPECT_FALSE(commands.ReadDeviceRecord(record, sector));
    EXPECT_EQ(recorder.messages().back().first, QStringLiteral("ReadDeviceErr"));

    sim.addFault({Fault::BadEnd, 4, 2, 1});
    EXPECT_FALSE(commands.ReadPatientRecord());
    // A bad frame end on the patient read gives its own message, CanNotReadRegister, rather than
    // ReadDeviceErr.
    EXPECT_EQ(recorder.messages().back().first, QStringLiteral("CanNotReadRegister"));
}

TEST(DeviceCommandsEmptyDevice, AnErasedDeviceRecordMeansTheDeviceHoldsNone)
{
    testsupport::ScratchHome home;
    MessageRecorder recorder;
    devicesim::DeviceState erased = devicesim::familyA();
    // Erasing the 512 bytes at 0xF200 to 0xFF leaves the device without a record. The read then
    // fails with DeviceNull rather than a read error.
    std::fill_n(erased.image.begin() + 0xF200, 512, uint8_t{0xFF});
    devicesim::DeviceSim sim(erased);
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock(10ms);
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    tidewire::DeviceServices& services = context.services;
    ASSERT_TRUE(UseLinkedBroker(services));
    ASSERT_TRUE(services.db->SetComIndex(QString::fromStdString(sim.path())));
    ASSERT_TRUE(services.db->SetBaud(9600));
    tidewire::DeviceCommands commands(context);
    ASSERT_TRUE(commands.Connect());
    ASSERT_TRUE(commands.OpenPort());
    tidewire::DeviceRecord record{};
    tidewire::Sector sector{};
    EXPECT_FALSE(commands.ReadDeviceRecord(record, sector));
    EXPECT_EQ(recorder.messages().back(), (std::pair<QString, QString>{"DeviceNull", "pTip"}));
    services.serial->Close();
}

}  // namespace
