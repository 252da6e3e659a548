// "Register" and "UserInfo" on the simulated device, driven on the test's thread with an injected link clock,
// the real broker, serial object and settings database, and the real form answered through the modal seam.
#include "DevicePatient.h"
#include "PatientDialogs.h"
#include "PatientTestSupport.h"

#include "DeviceCommands.h"
#include "PluginUi.h"
#include "StepDialog.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "Serial.h"
#include "UserInfoItem.h"

#include <gtest/gtest.h>

namespace {

using devicesim::Fault;
using namespace std::chrono_literals;
using namespace tidewire::patient;

// Family A's device image with a patient record copied to the patient address. The record holds
// the given name, female, birth bytes 71, 3 and 9, and zero in every other field.
devicesim::DeviceState deviceWithPatient(const char* name)
{
    devicesim::DeviceState state = devicesim::familyA();
    PatientBytes record;
    record.fill(0);
    writeUtf8Field(QString::fromUtf8(name), fieldOf(record, kNameField));
    record[kSexAt] = 'F';
    record[kBirthYearAt] = 71;
    record[kBirthMonthAt] = 3;
    record[kBirthDayAt] = 9;
    std::copy(record.begin(), record.end(), state.image.begin() + devicesim::kPatientAddress);
    return state;
}

class DevicePatientTest : public testing::Test
{
protected:
    // Each test starts its own simulator and points the device services at its port; TearDown
    // closes the serial object.
    void Start(devicesim::DeviceState state = devicesim::familyA())
    {
        sim = std::make_unique<devicesim::DeviceSim>(std::move(state));
        ASSERT_TRUE(sim->isRunning());
        ASSERT_TRUE(UseSimulatedDevice(services, sim->path(), 3));
    }
    void TearDown() override
    {
        if (services.serial)
            services.serial->Close();
    }

    // Keeps the logged requests with command 5 and sub-command 1. The tests read these as patient
    // record writes, whose payload is two leading bytes followed by the record.
    std::vector<devicesim::RequestRecord> writes() const
    {
        std::vector<devicesim::RequestRecord> found;
        for (const devicesim::RequestRecord& record : sim->requests())
            if (record.command == 5 && record.sub == 1)
                found.push_back(record);
        return found;
    }
    // Counts the patient rows the settings database holds, so a test can compare the count before
    // and after a command.
    std::size_t storedPatients()
    {
        std::vector<UserInfoItem> rows;
        services.db->GetUserInfo(&rows, 0);
        return rows.size();
    }

    testsupport::ScratchHome home;
    PatientWindows windows;
    std::unique_ptr<devicesim::DeviceSim> sim;
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock{10ms};
    tidewire::LanguageSnapshot language = std::make_shared<const LanguageMap>(PatientTestLanguage());
    // Built from the members declared above it. services is a reference into this context, and
    // commands and dialogs are built from it afterwards, so the declaration order matters.
    tidewire::CommandContext context{{}, language, ui, {}, clock, port};
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
    PatientDialogs dialogs{ui, language};
};

TEST_F(DevicePatientTest, ANewPatientIsWrittenWithProgressAndReadBack)
{
    Start();
    RegisterOnDevice(context, commands, dialogs);
    EXPECT_EQ(windows.formsShown, 1);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("WriteToDeiceSucc")});  // no "ReplaceUser"
    ASSERT_EQ(writes().size(), 1u);
    const std::vector<uint8_t> payload = writes().front().payload;
    ASSERT_EQ(payload.size(), 2 + kPatientRecordSize);
    // The payload is the two bytes 0x00 and 0xF0 followed by the record. The step dialog's range
    // is the whole payload, and it ends at its maximum.
    EXPECT_EQ(payload[0], 0x00);
    EXPECT_EQ(payload[1], 0xF0);
    EXPECT_EQ(ui.StepDialog().Maximum(), static_cast<int>(payload.size()));
    EXPECT_EQ(ui.StepDialog().Position(), static_cast<int>(payload.size()));

    PatientBytes stored;
    std::copy_n(sim->state().image.begin() + devicesim::kPatientAddress, stored.size(), stored.begin());
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), payload.begin() + 2));
    // Reading the stored record back gives the values the form was answered with: Ana Lee, male,
    // born 1980-02-29.
    const Patient patient = readPatient(stored);
    EXPECT_EQ(patient.name, QStringLiteral("Ana Lee"));
    EXPECT_EQ(patient.phone, QStringLiteral("(010)1234-5678"));
    EXPECT_EQ(patient.birthday, QDate(1980, 2, 29));
    EXPECT_FALSE(patient.female);
}

TEST_F(DevicePatientTest, ARegisteredPatientIsReplacedOnlyAfterConfirmation)
{
    Start(deviceWithPatient("Old Name"));
    // The first run cancels at the ReplaceUser box and writes nothing. With the answers cleared,
    // the second run replaces the old record.
    windows.answers[QStringLiteral("ReplaceUser")] = platform::IDCANCEL;
    RegisterOnDevice(context, commands, dialogs);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("ReplaceUser")});
    EXPECT_TRUE(writes().empty());

    windows.answers.clear();
    RegisterOnDevice(context, commands, dialogs);
    EXPECT_EQ(writes().size(), 1u);
    PatientBytes stored;
    std::copy_n(sim->state().image.begin() + devicesim::kPatientAddress, stored.size(), stored.begin());
    EXPECT_EQ(readPatient(stored).name, QStringLiteral("Ana Lee"));
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("WriteToDeiceSucc"));
}

TEST_F(DevicePatientTest, ADeviceThatStopsAnsweringMidWriteClaimsNoSuccess)
{
    Start();
    // The device goes silent on the write command, so the write cannot finish. The run reports
    // failure and leaves no progress dialog visible.
    sim->addFault({Fault::StopAnswering, 5, 1, 1, true, 0});
    clock.setStep(1500ms);  // a silent device's time-out passes after a read or two
    RegisterOnDevice(context, commands, dialogs);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("WriteToDeiceFail")});
    EXPECT_FALSE(ui.StepDialog().isVisible());
}

TEST_F(DevicePatientTest, UserInfoStoresTheRowsAndShowsPatientAndDeviceFacts)
{
    Start(deviceWithPatient("Bea"));
    const std::size_t before = storedPatients();
    ShowDeviceUserInfo(context, commands, dialogs);
    EXPECT_TRUE(windows.boxes().empty());
    ASSERT_EQ(windows.infoShown.size(), 1u);
    std::map<int, QString>& shown = windows.infoShown.front();
    EXPECT_EQ(shown[IDC_INFO_NAME], QStringLiteral("Bea"));
    EXPECT_EQ(shown[IDC_INFO_SEX], QStringLiteral("Women"));
    EXPECT_EQ(shown[IDC_INFO_BIRTHDAY], QStringLiteral("1971-03-09"));
    EXPECT_EQ(shown[IDC_INFO_SERIAL], QStringLiteral("SIM0001"));
    // 2048 / 60 is 34.1, shown as 34 hours.
    EXPECT_EQ(shown[IDC_INFO_WORK], QStringLiteral("34 Hour"));  // 2048 minutes
    EXPECT_EQ(shown[IDC_INFO_TREATMENTS], QStringLiteral("42"));
    EXPECT_EQ(shown[IDC_INFO_DATE], QStringLiteral("2024-05-31"));
    // A successful read adds one patient row to the settings database.
    EXPECT_EQ(storedPatients(), before + 1);
}

TEST_F(DevicePatientTest, UserInfoWithoutPatientOrFacts)
{
    Start();  // erased patient sector
    const std::size_t before = storedPatients();
    ShowDeviceUserInfo(context, commands, dialogs);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("GetUsrErr")});
    EXPECT_TRUE(windows.infoShown.empty());
    EXPECT_EQ(storedPatients(), before + 1);  // the erased record is stored all the same

    devicesim::DeviceState noFacts = deviceWithPatient("Bea");
    // With this facts byte erased, no info is shown, no second box appears and the row count stays
    // the same.
    noFacts.facts[2] = 0xFF;
    // Resetting first destroys the old simulator before Start makes the next one, so the two never
    // run at once.
    sim.reset();
    Start(noFacts);
    ShowDeviceUserInfo(context, commands, dialogs);
    EXPECT_EQ(windows.boxes().size(), 1u);  // nothing more
    EXPECT_TRUE(windows.infoShown.empty());
    EXPECT_EQ(storedPatients(), before + 1);

    devicesim::DeviceState state = deviceWithPatient("Bea");
    sim.reset();
    Start(state);
    // Silence on the read, with the 1500 ms clock step, lets the read time out, and the box is
    // GetUsrErr again.
    sim->addFault({Fault::Silence, 4, 2, 1, true, 0});
    clock.setStep(1500ms);
    ShowDeviceUserInfo(context, commands, dialogs);
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("GetUsrErr"));
    EXPECT_EQ(storedPatients(), before + 1);  // nothing stored from a failed read
}

}  // namespace
