// The device plug-in, loaded by the test host, against a simulated device that answers slowly, late, damaged
// or not at all: closing the program never waits on the device, the device is always left at its slow rate,
// the user's files stay as they were, and no device item ends without telling the user why.
#include "PluginFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/devicesim/FamilyAImage.h"

#include "platform/clock/Clock.h"
#include "platform/dialogs/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using devicesim::Fault;
using tidewiretests::TidewirePluginTest;
using namespace std::chrono_literals;
using Texts = std::vector<QString>;

// Texts of the download's questions and notices, each its own key.
LanguageMap DownloadLanguage()
{
    LanguageMap table = TidewireTestLanguage();
    for (const char* key : {"CreateUserFile", "linkDeviceCreate", "Ptip", "DownloadRaw", "RawTitle", "DoNewFile"})
        table[key] = QString::fromLatin1(key);
    table["IsUpdateFile"] = QStringLiteral("IsUpdateFile");
    table["TotalRecord"] = QStringLiteral("TotalRecord");
    table["UpdateRecord"] = QStringLiteral("UpdateRecord");
    return table;
}

class UnsteadyDeviceTest : public TidewirePluginTest
{
protected:
    void StartWithDevice() { Start(devicesim::familyAWithNights(4), DownloadLanguage()); }

    // The user files under the home folder, with their bytes.
    std::map<std::string, std::vector<uint8_t>> UserFiles() const
    {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path().toStdString()))
            if (entry.is_regular_file() && entry.path().filename().string().find(".USR") != std::string::npos)
                files[entry.path().string()] = ReadFileBytes(entry.path());
        return files;
    }

    // Removes the user files under the home folder, so that the next download makes its archive anew.
    void RemoveUserFiles() const
    {
        for (const auto& [path, bytes] : UserFiles())
            std::filesystem::remove(path);
    }

    // Closes the program (the host's shut-down of the plug-in) and gives how long that took.
    std::chrono::milliseconds Close()
    {
        const auto began = std::chrono::steady_clock::now();
        host->Shutdown();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    }

    // Whether the device is at its slow rate once it has worked through every request it got.
    bool DeviceAtSlowRateInTheEnd()
    {
        return sim->waitIdle(60s) && sim->state().baud == 9600;
    }

    // The registration form accepted as the device fills it, or cancelled.
    platform::ScopedModalDialogAnswerer forms{[this](QDialog& form) {
        if (acceptForms)
            form.findChild<QPushButton*>(QStringLiteral("4003"))->click();
        else
            form.reject();
        return form.result();
    }};
    bool acceptForms = true;
};

// Closing the program while the device sends a sector one byte after the other: the program does not wait for
// the sector, the session's end still goes out (the device reads it once it has sent the sector), and the
// archive being updated is left exactly as it was.
TEST_F(UnsteadyDeviceTest, ClosingWhileASectorDripsInIsQuickAndLeavesDeviceAndFilesAsTheyWere)
{
    StartWithDevice();
    RunToEnd("Download");  // the first download writes the patient's archive
    ASSERT_EQ(recorder.texts().front(), QStringLiteral("CreateUserFile"));
    const auto files = UserFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(sim->state().baud, 9600);

    // The update reads the patient and device records twice (four sectors) before the first of the image.
    constexpr int kDrippingSector = 6;
    const int sectorsBefore = sim->countRequests(4, 2);
    sim->addFault({Fault::Drip, 4, 2, kDrippingSector, false, 30});  // 519 bytes: about 16 s
    host->Run("Download");
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return sim->countRequests(4, 2) >= sectorsBefore + kDrippingSector; },
                                            60s));
    const auto inside = std::chrono::steady_clock::now() + 1s;  // well inside the sector
    testsupport::WaitWithEvents([&] { return std::chrono::steady_clock::now() >= inside; }, 5s);
    const std::chrono::milliseconds closing = Close();
    EXPECT_LT(closing, 8s) << "closing waited on the device";

    EXPECT_TRUE(DeviceAtSlowRateInTheEnd());
    EXPECT_EQ(UserFiles(), files);
}

// The switch to the fast rate is answered damaged, cut short or later than the time-out: the device has
// switched, so the session's end goes out at the fast rate (and would at the slow one after it); the user reads
// that the download failed, and nothing is written.
struct SwitchAnswer
{
    const char* name;
    Fault fault;
    int amount;
};

class SwitchAnswers : public UnsteadyDeviceTest, public testing::WithParamInterface<SwitchAnswer>
{
};

TEST_P(SwitchAnswers, LeaveTheDeviceAtTheSlowRateAndTellTheDownloadFailed)
{
    StartWithDevice();
    sim->addFault({GetParam().fault, 2, 11, 1, false, GetParam().amount});
    RunToEnd("Download");
    EXPECT_EQ(recorder.texts(), Texts{QStringLiteral("DownloadErr")});
    EXPECT_EQ(sim->state().baud, 9600);
    EXPECT_TRUE(UserFiles().empty());
    EXPECT_EQ(sim->countRequests(4, 2), 0);
}

INSTANTIATE_TEST_SUITE_P(UnsteadyDevice, SwitchAnswers,
                         testing::Values(SwitchAnswer{"Damaged", Fault::BadChecksum, 0},
                                         SwitchAnswer{"CutShort", Fault::Truncate, 5},
                                         SwitchAnswer{"LaterThanTheTimeOut", Fault::Late, 4000}),
                         [](const testing::TestParamInfo<SwitchAnswer>& info) { return std::string(info.param.name); });

// Closing the program while the switch's answer is late: the session's end goes out at both rates before the
// program has closed, and the device, once it has answered and switched, finds the one sent at its old rate.
TEST_F(UnsteadyDeviceTest, ClosingWhileTheSwitchAnswerIsLateLeavesTheDeviceAtTheSlowRate)
{
    StartWithDevice();
    sim->addFault({Fault::Late, 2, 11, 1, false, 6000});
    host->Run("Download");
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return sim->countRequests(2, 11) >= 1; }, 60s));
    // Timed from the close's own start: the test may notice the request late on a loaded machine, and that delay
    // is no part of the close. Closing ends well before the answer would come.
    const std::chrono::milliseconds closing = Close();
    EXPECT_LT(closing, 4s) << "closing waited on the device: " << closing.count() << " ms";

    EXPECT_TRUE(DeviceAtSlowRateInTheEnd());
    EXPECT_TRUE(UserFiles().empty());
}

// The device answers an identity query of a download later than the time-out, the first or the second one (the
// first family's download asks twice): the port search that follows meets that late answer on the device's own
// port, reads past it and finds the device, and the download ends as one that met no late answer: the same
// questions, and an archive of the same bytes.
TEST_F(UnsteadyDeviceTest, AnIdentityAnsweredLateOnceStillFindsTheDeviceAndDownloadsTheSameArchive)
{
    const platform::ScopedClock now(QDateTime(QDate(2024, 6, 1), QTime(8, 30)));  // the archive holds its time
    StartWithDevice();
    RunToEnd("Download");
    const Texts normalTexts = recorder.texts();
    const auto normalFiles = UserFiles();
    ASSERT_EQ(normalFiles.size(), 1u);

    for (const int lateQuery : {1, 2}) {
        SCOPED_TRACE(lateQuery);
        RemoveUserFiles();
        const Texts textsBefore = recorder.texts();
        const int searchesBefore = sim->countRequests(1, 5);
        sim->addFault({Fault::Late, 1, 10, lateQuery, false, 3200});
        RunToEnd("Download");
        sim->clearFaults();
        const Texts texts = recorder.texts();
        EXPECT_EQ(Texts(texts.begin() + static_cast<std::ptrdiff_t>(textsBefore.size()), texts.end()), normalTexts);
        EXPECT_GT(sim->countRequests(1, 5), searchesBefore);  // it was the search that found the device
        EXPECT_EQ(UserFiles(), normalFiles);
        EXPECT_TRUE(DeviceAtSlowRateInTheEnd());
    }
}

// The device does not tell its identity (the first family's download asks twice): the ports are searched with
// the search dialog, and then the command goes on with the device found, or tells the user that none answers.
struct IdentityCase
{
    const char* name;
    const char* item;
    int silentFrom;  // the identity query that gets no answer
    bool silentAfter;
    Texts texts;
};

class UntoldIdentity : public UnsteadyDeviceTest, public testing::WithParamInterface<IdentityCase>
{
};

TEST_P(UntoldIdentity, SearchesThePortsAndThenGoesOnOrSaysNoDeviceAnswers)
{
    const IdentityCase& row = GetParam();
    StartWithDevice();
    acceptForms = false;
    RunToEnd("DeviceTime");  // finds the device: the next command goes straight to its port
    const int searchesBefore = sim->countRequests(1, 5);
    const size_t boxesBefore = recorder.texts().size();
    sim->addFault({Fault::Silence, 1, 10, row.silentFrom, row.silentAfter});

    RunToEnd(row.item);
    const Texts texts = recorder.texts();
    EXPECT_EQ(Texts(texts.begin() + static_cast<std::ptrdiff_t>(boxesBefore), texts.end()), row.texts);
    EXPECT_GT(sim->countRequests(1, 5), searchesBefore);  // the search's clock query found the device
    EXPECT_EQ(sim->state().baud, 9600);
}

INSTANTIATE_TEST_SUITE_P(
    UnsteadyDevice, UntoldIdentity,
    testing::Values(IdentityCase{"DownloadGoesOn", "Download", 2, false,
                                 {QStringLiteral("CreateUserFile"), QStringLiteral("linkDeviceCreate")}},
                    IdentityCase{"DownloadStops", "Download", 2, true, {QStringLiteral("AutoCheckConnect")}},
                    IdentityCase{"CreateArchiveStops", "CreateArchive", 1, true, {QStringLiteral("AutoCheckConnect")}},
                    IdentityCase{"UserInfoStops", "UserInfo", 1, true, {QStringLiteral("AutoCheckConnect")}}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

// "UserInfo" and "Register" while the device is gone: as every device item, they search the ports with the
// search dialog, which says that no device answers; "NoFunction" stays for a device of another kind.
class PatientItemWithoutDevice : public UnsteadyDeviceTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(PatientItemWithoutDevice, SearchesThePortsAndSaysNoDeviceAnswers)
{
    StartWithDevice();
    RunToEnd("DeviceTime");
    ASSERT_EQ(db->GetAutoDetect(), 0);
    ASSERT_TRUE(db->SetTimeout(1));
    const size_t boxesBefore = recorder.texts().size();
    sim->addFault({Fault::StopAnswering, -1, -1, 1});

    RunToEnd(GetParam());
    EXPECT_EQ(recorder.texts().size(), boxesBefore);
    QWidget* search = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("4017"))
            search = window;
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->accessibleDescription(), QStringLiteral("AutoCheckConnect"));
    EXPECT_EQ(db->GetAutoDetect(), 1);  // the next command searches again
}

INSTANTIATE_TEST_SUITE_P(UnsteadyDevice, PatientItemWithoutDevice, testing::Values("UserInfo", "Register"));

}  // namespace
