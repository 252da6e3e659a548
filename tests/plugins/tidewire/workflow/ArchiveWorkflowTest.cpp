// "Download" and "CreateArchive" on a first-family device: a new archive when none matches, the update of
// the matching one, the questions where the device and the archive disagree, and a device that stops in
// the middle, all through the real link, broker, settings and archive files.
#include "WorkflowFixture.h"

#include "ArchiveDocument.h"
#include "app/data/archive/ArchiveReader.h"
#include "ArchiveWorkflow.h"
#include "StepDialog.h"
#include "patient/InfoDifferentDialog.h"
#include "patient/UpdateUserInfoDialog.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include "DBClass.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <cstdlib>
#include <stop_token>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

namespace workflowtests {

namespace {

using devicesim::Fault;
using Keys = std::vector<std::string>;

constexpr std::size_t kPhoneAt = 68;

// A device with the nights `firstNight` to `nights` of May 2024 and a running day on 1 June; the patient, when
// named, born 1980-02-29. The nights are alike but for their dates, unless `ownUsage` gives each a usage of its own.
devicesim::DeviceState FamilyADevice(int nights, std::optional<std::string> patient = std::string("Ana Lee"),
                                     const std::string& phone = {}, int firstNight = 1, bool ownUsage = false)
{
    std::vector<devicesim::FamilyADay> days;
    for (int night = firstNight; night <= nights; ++night) {
        devicesim::FamilyADay day;
        day.day = night;
        day.runs = {{10, 200}, {0, 10}, {12, 220}};
        day.apneas = {{1, 2, 12}};
        if (ownUsage)
            day.minutes = static_cast<uint16_t>(day.minutes + night);
        days.push_back(day);
    }
    std::optional<devicesim::FamilyAPatient> registered;
    if (patient)
        registered = devicesim::FamilyAPatient{*patient, 80, 2, 29};
    devicesim::DeviceState state = devicesim::familyADevice("SIM0001", registered, days, {2024, 6, 1}, 1800);
    std::copy(phone.begin(), phone.end(), state.image.begin() + devicesim::kPatientAddress + kPhoneAt);
    return state;
}

class ArchiveWorkflowTest : public WorkflowTest
{
protected:
    void SetUp() override { answers["DownloadRaw"] = platform::IDNO; }

    void Download() { tidewire::DownloadArchive(context, commands, document, dialogs); }
    void Create() { tidewire::CreateArchiveFromDevice(context, commands, document, dialogs); }
    QString FileOf(const char* name) const { return QDir(DataFolder()).filePath(QString::fromUtf8(name)); }
    std::vector<uint8_t> Bytes(const char* name) const { return ReadFileBytes(FileOf(name).toStdString()); }
    std::vector<_FrameRequest> OpenRequests() const
    {
        std::vector<_FrameRequest> requests;
        for (const FrameCall& call : frame.calls)
            if (call.message == WM_FRAME_REQUEST)
                requests.push_back(call.request);
        return requests;
    }
    // The archive as the program's reader finds it, with what it lacks.
    static Archive::ArchiveOpenResult ReadBack(const std::vector<uint8_t>& bytes, Archive::ArchiveDayModel& days)
    {
        Archive::ArchiveOpenOptions everything;
        everything.everyEntry = true;
        return Archive::ReadArchive(Archive::FileImage::Copy(bytes), everything, days, nullptr);
    }
    // Cuts the archive short; the bytes it keeps.
    std::vector<uint8_t> CutShort(const char* name, size_t size)
    {
        std::vector<uint8_t> bytes = Bytes(name);
        bytes.resize(size);
        EXPECT_TRUE(archivegen::writeFile(FileOf(name).toStdString(), bytes));
        return bytes;
    }
    // A download into the damaged archive, which asks to repair it (with these boxes: the question, the count of
    // new nights, the detail question) and opens the repaired file; that file read back.
    Archive::ArchiveOpenResult DownloadRepairing(Archive::ArchiveDayModel& days,
                                                 const Keys& boxes = {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"})
    {
        const std::size_t boxesBefore = Boxes().size();
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), boxes);
        EXPECT_EQ(OpenRequests().size(), 1u);
        Archive::ArchiveOpenResult repaired = ReadBack(Bytes("SIM0001Ana Lee.USR"), days);
        EXPECT_TRUE(repaired.ok());
        EXPECT_FALSE(repaired.contents.missing.Any());
        return repaired;
    }
    // The message boxes shown after the first `count`.
    Keys BoxesSince(std::size_t count) const
    {
        const Keys boxes = Boxes();
        return Keys(boxes.begin() + static_cast<std::ptrdiff_t>(count), boxes.end());
    }
    // The names beside the archive other than itself: the copies kept of it.
    Keys KeptCopies() const
    {
        Keys kept;
        for (const std::string& name : Files())
            if (name != "SIM0001Ana Lee.USR")
                kept.push_back(name);
        return kept;
    }

    // A first archive of the device's three nights, written by a download.
    void FirstArchive()
    {
        Start(FamilyADevice(3));
        Download();
        ASSERT_EQ(OpenRequests().size(), 1u);
        frame.calls.clear();
        dialogsShown.clear();
    }
    // `bytes` as the archive, with no copy of it kept beside it.
    void PutArchive(const std::vector<uint8_t>& bytes)
    {
        for (const std::string& name : KeptCopies())
            ASSERT_TRUE(QFile::remove(FileOf(name.c_str())));
        ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), bytes));
    }
    // One copy is kept beside the archive, and it holds `bytes`.
    void ExpectKeptCopy(const std::vector<uint8_t>& bytes) const
    {
        const Keys kept = KeptCopies();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Bytes(kept[0].c_str()), bytes);
    }

    void ExpectRepairedOnceKeepingBothNights(const char* name, const std::vector<uint8_t>& damaged, const Keys& boxes,
                                             const std::multiset<int>& expected);

    tidewire::ArchiveDocument document;
};

TEST_F(ArchiveWorkflowTest, WithoutAMatchingArchiveANewOneIsMadeAndTheOlderFileKeptOnlyOnceItIsComplete)
{
    Start(FamilyADevice(3, std::string("Jane Roe")));
    ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), {1, 2, 3}));
    ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR.bak").toStdString(), {9}));
    Download();

    EXPECT_EQ(Boxes(), (Keys{"CreateUserFile", "linkDeviceCreate", "WriteToDeiceSucc", "ReplaceArchive", "TotalRecord",
                             "DownloadRaw"}));
    EXPECT_EQ(dialogsShown, Keys{"Register"});
    const Keys files = Files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "SIM0001Ana Lee.USR");
    EXPECT_TRUE(QString::fromStdString(files[1]).contains(QRegularExpression("^SIM0001Ana Lee\\.USR\\.\\d{8}-\\d{6}\\.old$")))
        << files[1];
    EXPECT_EQ(files[2], "SIM0001Ana Lee.USR.bak");
    EXPECT_EQ(Bytes(files[1].c_str()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR.bak"), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].request.code, FRAME_REQ_OPEN_FILE);
    EXPECT_EQ(frame.calls[0].request.path, FileOf("SIM0001Ana Lee.USR"));
    EXPECT_EQ(frame.calls[0].request.followUp, 1);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 4);  // three nights and the running day
    // The edited patient went to the device before the download.
    const std::vector<uint8_t> image = sim->state().image;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[devicesim::kPatientAddress]), 7), "Ana Lee");
    // The session ended at the slow rate.
    EXPECT_EQ(sim->state().baud, 9600);
    // Reads of several sectors went through the step dialog, which is hidden again.
    EXPECT_GT(ui.StepDialog().Maximum(), 1);
    EXPECT_EQ(ui.StepDialog().Position(), ui.StepDialog().Maximum());
    EXPECT_FALSE(ui.StepDialog().isVisible());
}

TEST_F(ArchiveWorkflowTest, TheMatchingArchiveIsUpdatedBeforeTheProgramIsAskedToOpenIt)
{
    FirstArchive();
    const auto first = Bytes("SIM0001Ana Lee.USR");
    Start(FamilyADevice(4));
    Download();
    EXPECT_EQ(Boxes().at(4), "IsUpdateFile");
    EXPECT_EQ(Boxes().at(5), "UpdateRecord");
    EXPECT_TRUE(dialogsShown.empty());
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(frame.calls[0].request.path, FileOf("SIM0001Ana Lee.USR"));
    EXPECT_EQ(frame.calls[0].daysAtRequest, 5);
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR.bak"), first);

    // With that archive open in the program, the next download updates it without a question.
    SetOpenFile(true, FileOf("SIM0001Ana Lee.USR"));
    frame.calls.clear();
    const std::size_t boxesBefore = Boxes().size();
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), Keys{"DownloadRaw"});
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 5);
}

// The program has the device's archive open; the download document holds no archive (no download has run in this
// process) or another patient's (the last download's). The device is compared with the archive that is open, and
// its new nights go into it with the questions of an update only, also where the open archive has lost the blocks
// that name its patient and device.
TEST_F(ArchiveWorkflowTest, TheArchiveTheProgramHasOpenIsTheOneComparedWithTheDeviceAndUpdated)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel firstDays;
    const uint32_t patientBlock = ReadBack(first, firstDays).contents.header.patientBlock;
    Start(FamilyADevice(2, std::string("Bob Ray")));
    registerName = QStringLiteral("Bob Ray");
    Download();
    ASSERT_EQ(OpenRequests().size(), 1u);
    const tidewire::ArchiveDocument another = document;
    ASSERT_EQ(another.path, FileOf("SIM0001Bob Ray.USR"));

    const struct
    {
        const char* name;
        bool documentHoldsAnother;
        std::optional<size_t> cutAt;  // the open archive cut short there
        Keys boxes;
    } cases[] = {
        {"no archive held", false, std::nullopt, {"UpdateRecord", "DownloadRaw"}},
        {"another archive held", true, std::nullopt, {"UpdateRecord", "DownloadRaw"}},
        {"the open archive nameless", false, patientBlock - 3, {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> open = first;
        if (c.cutAt)
            open.resize(*c.cutAt);
        ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), open));
        document = c.documentHoldsAnother ? another : tidewire::ArchiveDocument{};
        SetOpenFile(true, FileOf("SIM0001Ana Lee.USR"));
        frame.calls.clear();
        dialogsShown.clear();
        const std::size_t boxesBefore = Boxes().size();

        Start(FamilyADevice(5));
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), c.boxes);
        EXPECT_TRUE(dialogsShown.empty());
        ASSERT_EQ(OpenRequests().size(), 1u);
        EXPECT_EQ(frame.calls[0].request.path.toStdString(), FileOf("SIM0001Ana Lee.USR").toStdString());
        EXPECT_EQ(frame.calls[0].daysAtRequest, 6);  // five nights and the running day
        EXPECT_EQ(document.path.toStdString(), FileOf("SIM0001Ana Lee.USR").toStdString());
    }
}

// "Add the data to the open archive", chosen for a device of another patient in a process that has not downloaded
// before: the device's nights go into the archive that is open.
TEST_F(ArchiveWorkflowTest, TheDataOfAnotherPatientGoIntoTheOpenArchiveWhenTheUserChoosesSo)
{
    FirstArchive();
    document = {};
    SetOpenFile(true, FileOf("SIM0001Ana Lee.USR"));
    identityChoice = tidewire::patient::kArchiveChoiceOpen;
    recordChoice = tidewire::patient::kRecordChoiceDevice;
    const std::size_t boxesBefore = Boxes().size();
    Start(FamilyADevice(4, std::string("Bob Ray")));
    Download();
    EXPECT_EQ(dialogsShown, (Keys{"InfoDifferent", "UpdateUserInfo"}));
    EXPECT_EQ(BoxesSince(boxesBefore), (Keys{"UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(frame.calls[0].request.path.toStdString(), FileOf("SIM0001Ana Lee.USR").toStdString());
    EXPECT_EQ(frame.calls[0].daysAtRequest, 5);
    EXPECT_EQ(Files(), (Keys{"SIM0001Ana Lee.USR", "SIM0001Ana Lee.USR.bak"}));
}

TEST_F(ArchiveWorkflowTest, AnotherPatientOnTheDeviceAsksHowToGoOnAndOffersANewArchive)
{
    FirstArchive();
    SetOpenFile(true, FileOf("SIM0001Ana Lee.USR"));
    Start(FamilyADevice(3, std::string("Bob Ray")));
    registerName = QStringLiteral("Bob Ray");
    Download();
    EXPECT_EQ(dialogsShown, (Keys{"InfoDifferent", "Register"}));  // the preset choice: a new archive
    EXPECT_EQ(Boxes().at(4), "DoNewFile");
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(frame.calls[0].request.path, FileOf("SIM0001Bob Ray.USR"));

    // Cancelling the choice changes nothing.
    identityChoice.reset();
    frame.calls.clear();
    const auto files = Files();
    Start(FamilyADevice(3, std::string("Cy Doe")));
    Download();
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(Files(), files);
}

TEST_F(ArchiveWorkflowTest, ADifferingPatientRecordIsSettledByTheUsersChoice)
{
    struct Case
    {
        int choice;
        std::string devicePhoneAfter;
        std::string archivePhoneAfter;
        bool updated;
    };
    for (const Case& c : {Case{0, "", "", true}, Case{1, "555", "555", true}, Case{2, "555", "", false}}) {
        SCOPED_TRACE(c.choice);
        document = {};
        frame.calls.clear();
        dialogsShown.clear();
        if (services.db)
            for (const std::string& name : Files())
                QFile::remove(FileOf(name.c_str()));
        FirstArchive();
        recordChoice = c.choice;
        Start(FamilyADevice(4, std::string("Ana Lee"), "555"));
        Download();
        EXPECT_EQ(dialogsShown, Keys{"UpdateUserInfo"});
        EXPECT_EQ(OpenRequests().size(), c.updated ? 1u : 0u);
        const std::vector<uint8_t> image = sim->state().image;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[devicesim::kPatientAddress + kPhoneAt])),
                  c.devicePhoneAfter);
        const auto blocks = DaysInFile(FileOf("SIM0001Ana Lee.USR"));
        EXPECT_EQ(blocks, c.updated ? 5 : 4);
        EXPECT_EQ(document.patientBlock[kPhoneAt] == '5', !c.archivePhoneAfter.empty());
    }
}

TEST_F(ArchiveWorkflowTest, ADeviceWithoutAPatientStopsDownloadButCreateArchiveRegistersOne)
{
    Start(FamilyADevice(2, std::nullopt));
    Download();
    EXPECT_EQ(Boxes(), Keys{"CallNoRegisterInfo"});
    EXPECT_TRUE(Files().empty());

    Create();
    const Keys boxes = Boxes();
    EXPECT_EQ(Keys(boxes.begin() + 1, boxes.end()),
              (Keys{"DoNewFile", "WriteToDeiceSucc", "TotalRecord", "DownloadRaw"}));
    EXPECT_EQ(dialogsShown, Keys{"Register"});
    EXPECT_EQ(Files(), Keys{"SIM0001Ana Lee.USR"});
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 3);
}

TEST_F(ArchiveWorkflowTest, AnUnsetDeviceClockWritesNothing)
{
    Start(FamilyADevice(2));
    sim->setClock({0, 0, 0, 0, 0, 0});
    Download();
    EXPECT_EQ(Boxes(), Keys{"DownloadCheck"});
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(frame.calls.empty());
}

TEST_F(ArchiveWorkflowTest, ADeviceThatStopsAnsweringDuringAnUpdateLeavesTheArchiveAndItsBackupAsTheyWere)
{
    FirstArchive();
    const auto archive = Bytes("SIM0001Ana Lee.USR");
    ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR.bak").toStdString(), {7, 7}));
    Start(FamilyADevice(4));
    sim->addFault({Fault::StopAnswering, 4, 2, 8});  // the eighth sector read and all after it
    Download();
    EXPECT_EQ(Boxes().back(), "DownloadErr");
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR"), archive);
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR.bak"), (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(Files(), (Keys{"SIM0001Ana Lee.USR", "SIM0001Ana Lee.USR.bak"}));
}

// The matching archive reads as an older version (one flipped bit): loading it for the update writes it anew,
// the file as it was is kept under a name of its own, which the update's backup leaves alone, and the user is
// told where.
TEST_F(ArchiveWorkflowTest, AnArchiveWrittenAnewForTheUpdateIsKeptAsItWasAndTheUserToldWhere)
{
    FirstArchive();
    // An archive of the older version: its version reads 0x10000002 and its header names no directory.
    std::vector<uint8_t> flipped = Bytes("SIM0001Ana Lee.USR");
    flipped[4] ^= 0x01;
    std::fill_n(flipped.begin() + 40, 4, uint8_t{0});
    ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), flipped));
    const std::size_t boxesBefore = Boxes().size();

    Start(FamilyADevice(4));
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (Keys{"IsUpdateFile", "UpgradeKept", "UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    const Keys files = Files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(QString::fromStdString(files[1]).contains(QRegularExpression("^SIM0001Ana Lee\\.USR\\.\\d{8}-\\d{6}\\.old$")))
        << files[1];
    EXPECT_EQ(Bytes(files[1].c_str()), flipped);
    EXPECT_EQ(files[2], "SIM0001Ana Lee.USR.bak");
}

// A download into the archive cut inside its detail records says so before it writes, carries over every whole
// record still there with the days, and keeps the damaged file under a name no later backup replaces.
TEST_F(ArchiveWorkflowTest, ADownloadIntoADamagedArchiveSaysSoKeepsWhatItHoldsAndTheDamagedFile)
{
    answers["DownloadRaw"] = platform::IDYES;
    FirstArchive();
    answers["DownloadRaw"] = platform::IDNO;
    Archive::ArchiveDayModel first;
    const auto whole = ReadBack(Bytes("SIM0001Ana Lee.USR"), first);
    ASSERT_NE(whole.contents.detailBlock, 0u);
    const size_t records = whole.contents.detailBlock + Archive::kDetailBlockHeadSize + 4;
    const std::vector<uint8_t> damaged = CutShort("SIM0001Ana Lee.USR", records + 100 * 30 + 7);

    Start(FamilyADevice(4));
    Archive::ArchiveDayModel days;
    const auto repaired = DownloadRepairing(days);
    ASSERT_EQ(days.DayCount(), 5);  // four nights and the running day
    EXPECT_TRUE(days.Days().back().runningDay);
    EXPECT_EQ(days.Days().back().Detail().Count(), 100u);
    const Keys kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(kept[0]).contains(QRegularExpression("^SIM0001Ana Lee\\.USR\\.\\d{8}-\\d{6}\\.old$")))
        << kept[0];
    EXPECT_EQ(Bytes(kept[0].c_str()), damaged);

    // With the archive open in the program, cut short again (inside its detail, after every night, as the repair
    // wrote the device's night among the file's), the download asks the same before it writes; no night is new.
    SetOpenFile(true, FileOf("SIM0001Ana Lee.USR"));
    CutShort("SIM0001Ana Lee.USR", repaired.contents.detailBlock + Archive::kDetailBlockHeadSize + 4 + 50 * 30 + 7);
    frame.calls.clear();
    Archive::ArchiveDayModel again;
    DownloadRepairing(again, {"IsUpdateDamagedFile", "DownloadRaw"});
    ASSERT_EQ(again.DayCount(), 5);
    EXPECT_EQ(again.Days().back().Detail().Count(), 50u);
    EXPECT_EQ(KeptCopies().size(), 2u);
}

// One bit of a pointer flipped hides no night: the download asks whether to repair the archive, and the repair
// carries every night the damaged file holds, with the device's new one; the damaged file is kept as it was.
TEST_F(ArchiveWorkflowTest, ADownloadIntoAnArchiveWithAPointerFlippedRepairsItWithEveryNight)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    const uint32_t dayList = Le32At(first, 20);
    const uint32_t firstEntry = Le32At(first, dayList + 5);
    const struct
    {
        const char* name;
        size_t at;
        uint8_t flip;
    } cases[] = {
        {"the header's day-list pointer", 20, 0x01},
        {"the day list's first entry", dayList + 5, 0x01},
        {"the first night's link", firstEntry + 1, 0x01},
    };
    int nights = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = Bytes("SIM0001Ana Lee.USR");
        damaged[c.at] ^= c.flip;
        ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), damaged));
        Archive::ArchiveDayModel held;
        EXPECT_TRUE(ReadBack(damaged, held).contents.missing.Any());
        EXPECT_EQ(held.DayCount(), nights + 1);
        const std::size_t keptBefore = KeptCopies().size();
        frame.calls.clear();

        Start(FamilyADevice(++nights));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_EQ(days.DayCount(), nights + 1);  // every night and the running day
        ASSERT_EQ(KeptCopies().size(), keptBefore + 1);
    }
}

// One bit of the header flipped hides no night and no detail: the download finds the archive as its open does,
// asks whether to repair it, and the repair holds every night the file held, the device's new one and the running
// day's detail; the damaged file is kept as it was. The flips: the patient and device pointers (the archive is
// still this device's), the last day (a date before or after the file's last night, where the device's new nights
// would be taken from) and the version (read as the older one, whose layout has no room for the detail).
TEST_F(ArchiveWorkflowTest, ADownloadIntoAnArchiveWithAHeaderFieldFlippedRepairsItWithEveryNightAndItsDetail)
{
    answers["DownloadRaw"] = platform::IDYES;
    FirstArchive();
    answers["DownloadRaw"] = platform::IDNO;
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel held;
    ReadBack(first, held);
    ASSERT_EQ(held.DayCount(), 4);
    ASSERT_EQ(held.Days().back().Detail().Count(), 1800u);
    const struct
    {
        const char* name;
        size_t at;
        uint8_t flip;
    } cases[] = {
        {"the patient pointer", 24, 0x01},
        {"the device pointer", 16, 0x01},
        {"the last day, a month before the last night", 33, 0x01},
        {"the last day, a year after the last night", 34, 0x01},
        {"the version, read as the older one", 4, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = first;
        damaged[c.at] ^= c.flip;
        ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
        frame.calls.clear();
        dialogsShown.clear();

        Start(FamilyADevice(4));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_TRUE(dialogsShown.empty());
        EXPECT_EQ(days.DayCount(), 5);  // four nights and the running day
        if (days.DayCount() == 5) {
            EXPECT_EQ(days.Days()[3].GetDate(), archivegen::packedDate(2024, 5, 4));
        }
        EXPECT_EQ(days.Days().back().Detail().Count(), 1800u);
        ExpectKeptCopy(damaged);
    }
}

// A night lost inside the archive (its entry's tag damaged) that the device still holds comes back with the
// repair, in its place among the others: the repair asks the device for every night the file lacks.
TEST_F(ArchiveWorkflowTest, ARepairTakesANightLostInsideTheArchiveFromTheDevice)
{
    answers["DownloadRaw"] = platform::IDYES;
    FirstArchive();
    answers["DownloadRaw"] = platform::IDNO;
    std::vector<uint8_t> damaged = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel whole;
    ReadBack(damaged, whole);
    ASSERT_EQ(whole.DayCount(), 4);
    damaged[whole.Days()[1].entryOffset] ^= 0x01;
    ASSERT_TRUE(archivegen::writeFile(FileOf("SIM0001Ana Lee.USR").toStdString(), damaged));
    Archive::ArchiveDayModel held;
    ReadBack(damaged, held);
    ASSERT_EQ(held.DayCount(), 3);  // the first and third nights and the running day

    Start(FamilyADevice(4));
    Archive::ArchiveDayModel days;
    DownloadRepairing(days);
    std::vector<uint16_t> dates;
    for (const Archive::ArchiveDay& day : days.Days())
        dates.push_back(day.GetDate());
    EXPECT_EQ(dates, (std::vector<uint16_t>{archivegen::packedDate(2024, 5, 1), archivegen::packedDate(2024, 5, 2),
                                            archivegen::packedDate(2024, 5, 3), archivegen::packedDate(2024, 5, 4),
                                            archivegen::packedDate(2024, 6, 1)}));
    EXPECT_EQ(days.Days().back().Detail().Count(), 1800u);
    EXPECT_EQ(BoxTexts()[BoxTexts().size() - 2], QStringLiteral("UpdateRecord 2"));
    ExpectKeptCopy(damaged);
}

// Cut inside a night's entry, the archive holds only the nights before it: the repair takes its last day from
// them, so the device gives every later night it holds, and the repaired file holds all of them.
TEST_F(ArchiveWorkflowTest, ARepairAsksTheDeviceForEveryNightAfterTheLastOneTheFileHolds)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel whole;
    ReadBack(first, whole);
    ASSERT_EQ(whole.DayCount(), 4);
    for (const int night : {1, 2}) {
        SCOPED_TRACE(night);
        ASSERT_NO_FATAL_FAILURE(PutArchive(first));
        CutShort("SIM0001Ana Lee.USR", whole.Days()[static_cast<size_t>(night)].entryOffset + 10);
        Archive::ArchiveDayModel held;
        ReadBack(Bytes("SIM0001Ana Lee.USR"), held);
        EXPECT_EQ(held.DayCount(), night);
        frame.calls.clear();

        Start(FamilyADevice(4));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_EQ(days.DayCount(), 5);  // the device's four nights and the running day
        EXPECT_EQ(KeptCopies().size(), 1u);
    }
}

// The nights the archive at `bytes` holds as the program's reader finds them: their days of the month.
std::vector<int> NightsOf(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveOpenOptions everything;
    everything.everyEntry = true;
    Archive::ArchiveDayModel days;
    Archive::ReadArchive(Archive::FileImage::Copy(bytes), everything, days, nullptr);
    std::vector<int> nights;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            nights.push_back(day.GetDate() & 0x1F);
    return nights;
}

// One bit of the magic, the header size or the version flipped: the archive is still this device's, read whole by
// the open. The download asks whether to repair it, and the repair holds every night of the file with the device's
// new ones, although the device no longer holds the file's first nights; the damaged file is kept as it was.
TEST_F(ArchiveWorkflowTest, AnArchiveWithOneBitOfItsMagicSizeOrVersionFlippedIsRepairedWithEveryNight)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    const struct
    {
        size_t at;
        uint8_t flip;
    } cases[] = {{2, 0x10}, {3, 0x01}, {12, 0x02}, {13, 0x01}, {15, 0x80}, {4, 0x08}, {4, 0x20},
                 {5, 0x10}, {5, 0x40}, {6, 0x01}, {6, 0x02}, {6, 0x10}, {7, 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.at << " flip " << int{c.flip});
        std::vector<uint8_t> damaged = first;
        damaged[c.at] ^= c.flip;
        ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
        frame.calls.clear();
        dialogsShown.clear();

        Start(FamilyADevice(5, std::string("Ana Lee"), {}, 3));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_TRUE(dialogsShown.empty());
        EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), (std::vector<int>{1, 2, 3, 4, 5}));
        ASSERT_NO_FATAL_FAILURE(ExpectKeptCopy(damaged));
    }
}

// A night entry whose tag is flipped into the tag of a block with a size of its own (the day list's, the memory
// copy's) loses that night alone: the open and the repair go on over it to the nights after it, which the device no
// longer holds.
TEST_F(ArchiveWorkflowTest, ANightWhoseTagTurnedIntoAnotherBlocksTagIsTheOnlyOneTheRepairLeavesOut)
{
    Start(FamilyADevice(4));
    Download();
    ASSERT_EQ(OpenRequests().size(), 1u);
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel whole;
    ReadBack(first, whole);
    ASSERT_EQ(whole.DayCount(), 5);
    for (const uint8_t flip : {uint8_t{0x10}, uint8_t{0x20}}) {
        SCOPED_TRACE(int{flip});
        std::vector<uint8_t> damaged = first;
        damaged[whole.Days()[1].entryOffset] ^= flip;
        ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
        EXPECT_EQ(NightsOf(damaged), (std::vector<int>{1, 3, 4}));
        frame.calls.clear();

        Start(FamilyADevice(6, std::string("Ana Lee"), {}, 4));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), (std::vector<int>{1, 3, 4, 5, 6}));
        ASSERT_NO_FATAL_FAILURE(ExpectKeptCopy(damaged));
    }
}

// A new archive that would replace one holding nights the device no longer has: the old archive is taken as
// damaged, the repair question is asked, and the archive keeps those nights beside the device's; declined, nothing
// is written.
TEST_F(ArchiveWorkflowTest, ANewArchiveThatWouldLeaveOutNightsOfTheOneItReplacesRepairsThatOneInstead)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Start(FamilyADevice(5, std::string("Ana Lee"), {}, 4));
    answers["IsUpdateDamagedFile"] = platform::IDCANCEL;
    std::size_t boxesBefore = Boxes().size();
    Create();
    EXPECT_EQ(BoxesSince(boxesBefore), (Keys{"DoNewFile", "ReplaceArchive", "IsUpdateDamagedFile"}));
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_EQ(Files(), (Keys{"SIM0001Ana Lee.USR"}));
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR"), first);

    answers.erase("IsUpdateDamagedFile");
    boxesBefore = Boxes().size();
    Create();
    EXPECT_EQ(BoxesSince(boxesBefore),
              (Keys{"DoNewFile", "ReplaceArchive", "IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), (std::vector<int>{1, 2, 3, 4, 5}));
    ExpectKeptCopy(first);
}

// A night whose entry is whole is kept by the repair however else the file is damaged, and a night of a date no
// calendar holds makes the download take the file for damaged: the repair question is asked instead of the plain
// update's, and the repaired file holds every other night with the device's. The device holds the nights from
// `deviceFirst` on.
TEST_F(ArchiveWorkflowTest, ADownloadIntoAnArchiveWithNightsDamagedAroundTheirEntriesRepairsItKeepingThem)
{
    FirstArchive();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel whole;
    ReadBack(first, whole);
    ASSERT_EQ(whole.DayCount(), 4);
    const auto entry = [&](size_t night) { return size_t{whole.Days()[night].entryOffset}; };
    const struct
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        int deviceFirst;
        std::vector<int> nights;
    } cases[] = {
        {"the first night's link and the second night's first channel block",
         [&](std::vector<uint8_t>& b) {
             b[entry(0) + 2] ^= 0x20;
             b[Le32At(b, entry(1) + Archive::kEntryHeadSize + 1)] = 0;
         },
         4, {1, 2, 3, 4, 5}},
        {"the second night's month made 13", [&](std::vector<uint8_t>& b) { b[entry(1) + 8] ^= 0x01; }, 2,
         {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = first;
        c.damage(damaged);
        ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
        frame.calls.clear();

        Start(FamilyADevice(5, std::string("Ana Lee"), {}, c.deviceFirst));
        Archive::ArchiveDayModel days;
        DownloadRepairing(days);
        EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), c.nights);
        ASSERT_NO_FATAL_FAILURE(ExpectKeptCopy(damaged));
    }
}

// A whole night entry whose month is damaged into 13 cannot be placed: the repair leaves it out. Where the device
// does not hold that night either, the user is told after the repair that it stays in the damaged file kept, named;
// where the device gives it back, nothing is said. Each night has a usage of its own, so that the device's nights
// are told apart by their records.
TEST_F(ArchiveWorkflowTest, ARepairThatLeavesOutANightTheDeviceLacksSaysItStaysInTheKeptCopy)
{
    Start(FamilyADevice(3, std::string("Ana Lee"), {}, 1, true));
    Download();
    const std::vector<uint8_t> first = Bytes("SIM0001Ana Lee.USR");
    Archive::ArchiveDayModel whole;
    ReadBack(first, whole);
    std::vector<uint8_t> damaged = first;
    damaged[whole.Days()[1].entryOffset + 8] ^= 0x01;
    const struct
    {
        int deviceFirst;
        Keys boxes;
        std::vector<int> nights;
    } cases[] = {
        {4, {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw", "RepairLeftNightsOut"}, {1, 3, 4, 5}},
        {2, {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceFirst);
        ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
        frame.calls.clear();
        Start(FamilyADevice(5, std::string("Ana Lee"), {}, c.deviceFirst, true));
        const std::size_t boxesBefore = Boxes().size();
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), c.boxes);
        ASSERT_EQ(OpenRequests().size(), 1u);
        EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), c.nights);
        ASSERT_NO_FATAL_FAILURE(ExpectKeptCopy(damaged));
        if (c.boxes.back() == "RepairLeftNightsOut") {
            EXPECT_EQ(BoxTexts().back(), "RepairLeftNightsOut " + FileOf(KeptCopies()[0].c_str()));
        }
    }
}

// A file the open refuses (its header no archive's) that holds whole nights is not replaced by a new archive
// without them: the download asks whether to repair it, and the repair keeps them beside the device's nights.
TEST_F(ArchiveWorkflowTest, AFileTheOpenRefusesIsReplacedOnlyByARepairKeepingItsNights)
{
    FirstArchive();
    std::vector<uint8_t> damaged = Bytes("SIM0001Ana Lee.USR");
    std::fill_n(damaged.begin(), 16, 0);
    ASSERT_NO_FATAL_FAILURE(PutArchive(damaged));
    Archive::ArchiveDayModel refused;
    ASSERT_FALSE(ReadBack(damaged, refused).ok());

    Start(FamilyADevice(5, std::string("Ana Lee"), {}, 4));
    std::size_t boxesBefore = Boxes().size();
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (Keys{"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(NightsOf(Bytes("SIM0001Ana Lee.USR")), (std::vector<int>{1, 2, 3, 4, 5}));
    Archive::ArchiveDayModel repaired;
    const auto read = ReadBack(Bytes("SIM0001Ana Lee.USR"), repaired);
    EXPECT_FALSE(read.contents.missing.Any());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.contents.patientBlock.data()), 7), "Ana Lee");
    ExpectKeptCopy(damaged);
}

// The demo archive's patient and device (91 nights to 2012-06-30, a running day on 07-01) and a device that holds
// the archive's last two nights and four new ones.
archivegen::ArchiveFile DemoPatientsArchive()
{
    archivegen::ArchiveFile file = demo::DemoArchive(demo::DemoArchiveOptions());
    file.patientBytes = {{32, {'M', 71, 4, 12}}};
    return file;
}

devicesim::DeviceState DemoPatientsDevice()
{
    std::vector<devicesim::FamilyADay> nights;
    for (const auto& [month, day] : {std::pair{6, 29}, {6, 30}, {7, 1}, {7, 2}, {7, 3}, {7, 4}})
        nights.push_back(devicesim::familyANight({2012, month, day}));
    return devicesim::familyADevice("DEMO-0001", devicesim::FamilyAPatient{"Demo Patient", 71, 4, 12}, nights,
                                    {2012, 7, 5}, 600);
}

// The stored nights of the archive as the open shows them (not a night it leaves out), and whether it says the
// file is damaged.
std::pair<std::set<int>, bool> OpenedNights(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    const auto read = Archive::ReadArchive(Archive::FileImage::Copy(bytes), options, days, nullptr);
    std::set<int> nights;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            nights.insert(day.GetDate());
    return {nights, read.contents.missing.Any()};
}

// The demo archive's header (its first 512 bytes) zeroed or random: the open refuses the file, which still bears
// the device's own name and holds every night. The download asks once whether to repair it, not whether to create
// a file or replace one, and the repair keeps every night with the device's new ones, named by the device.
TEST_F(ArchiveWorkflowTest, AnArchiveWhoseHeaderIsLostIsRepairedKeepingEveryNight)
{
    registerName = QStringLiteral("Demo Patient");
    Start(DemoPatientsDevice());
    const char* name = "DEMO-0001Demo Patient.USR";
    const std::vector<uint8_t> whole = DemoPatientsArchive().build().bytes;
    std::set<int> expected = OpenedNights(whole).first;
    for (const int day : {1, 2, 3, 4})
        expected.insert(archivegen::packedDate(2012, 7, day));
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random" : "zeros");
        std::vector<uint8_t> damaged = whole;
        std::mt19937 bytes(1);
        std::generate_n(damaged.begin(), 512, [&] { return random ? static_cast<uint8_t>(bytes()) : uint8_t{0}; });
        for (const std::string& file : Files())
            ASSERT_TRUE(QFile::remove(FileOf(file.c_str())));
        ASSERT_TRUE(archivegen::writeFile(FileOf(name).toStdString(), damaged));
        Archive::ArchiveDayModel refused;
        ASSERT_FALSE(ReadBack(damaged, refused).ok());
        frame.calls.clear();

        const std::size_t boxesBefore = Boxes().size();
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), (Keys{"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}));
        ASSERT_EQ(OpenRequests().size(), 1u);
        EXPECT_EQ(OpenedNights(Bytes(name)), std::pair(expected, false));
        Keys kept = Files();
        std::erase(kept, std::string(name));
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Bytes(kept[0].c_str()), damaged);
    }
}

// A bad sector of random bytes over the entries of 05-07 to 05-09 leaves 05-07 dated 2018-11-13, after the file's
// last day and its running day: the open leaves that night out and says the file is damaged. The download asks to
// repair it; the repaired file holds every night the open showed and the device's new ones, opens whole, and the
// user is told that the night it could not place stays in the damaged file kept, named; the next download from the
// device updates the repaired file as a whole one, without asking again.
TEST_F(ArchiveWorkflowTest, ARepairedFileHoldsEveryNightTheOpenShowedAndIsUpdatedAsAWholeOneAfterwards)
{
    registerName = QStringLiteral("Demo Patient");
    Start(DemoPatientsDevice());
    std::vector<uint8_t> damaged = DemoPatientsArchive().build().bytes;
    std::mt19937 random(7);
    for (size_t at = 10573; at < 10573 + 512; ++at)
        damaged[at] = static_cast<uint8_t>(random());
    damaged[10578] = 0x6D;
    damaged[10579] = 0x25;
    const char* name = "DEMO-0001Demo Patient.USR";
    ASSERT_TRUE(archivegen::writeFile(FileOf(name).toStdString(), damaged));
    const auto [shown, told] = OpenedNights(damaged);
    EXPECT_TRUE(told);
    ASSERT_EQ(shown.size(), 88u);
    EXPECT_FALSE(shown.contains(0x256D));

    Download();
    EXPECT_EQ(Boxes(), (Keys{"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw", "RepairLeftNightsOut"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    std::set<int> expected = shown;
    for (const int day : {1, 2, 3, 4})
        expected.insert(archivegen::packedDate(2012, 7, day));
    const std::vector<uint8_t> repaired = Bytes(name);
    EXPECT_EQ(OpenedNights(repaired), std::pair(expected, false));
    const Keys kept = [&] {
        Keys names = Files();
        std::erase(names, std::string(name));
        return names;
    }();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0].c_str()), damaged);
    EXPECT_EQ(BoxTexts().back(), "RepairLeftNightsOut " + FileOf(kept[0].c_str()));

    frame.calls.clear();
    Download();
    EXPECT_EQ(BoxesSince(4), (Keys{"IsUpdateFile", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(OpenedNights(Bytes(name)), std::pair(expected, false));
}

// The stored nights of the archive, each date as often as it is there.
std::multiset<int> NightsCounted(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    Archive::ReadArchive(Archive::FileImage::Copy(bytes), options, days, nullptr);
    std::multiset<int> nights;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            nights.insert(day.GetDate());
    return nights;
}

// `damaged` (the archive `name`, with a night's date damaged into another night's) put in place; a download asks
// `boxes`, and the repaired file holds the nights `expected`, two of one date among them, which its open tells; the
// damaged file is kept as it was. The next download updates the file without asking to repair it again.
void ArchiveWorkflowTest::ExpectRepairedOnceKeepingBothNights(const char* name, const std::vector<uint8_t>& damaged,
                                                              const Keys& boxes, const std::multiset<int>& expected)
{
    for (const std::string& file : Files())
        ASSERT_TRUE(QFile::remove(FileOf(file.c_str())));
    ASSERT_TRUE(archivegen::writeFile(FileOf(name).toStdString(), damaged));
    frame.calls.clear();
    const std::size_t boxesBefore = Boxes().size();
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), boxes);
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(NightsCounted(Bytes(name)), expected);
    EXPECT_TRUE(OpenedNights(Bytes(name)).second);
    Keys kept = Files();
    std::erase(kept, std::string(name));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0].c_str()), damaged);

    frame.calls.clear();
    const std::size_t boxesAfterRepair = Boxes().size();
    Download();
    EXPECT_EQ(BoxesSince(boxesAfterRepair), (Keys{"IsUpdateFile", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(NightsCounted(Bytes(name)), expected);
}

// The bytes with the date of the night dated `from` made `to`.
std::vector<uint8_t> NightRedated(std::vector<uint8_t> bytes, int from, int to)
{
    Archive::ArchiveOpenOptions everything;
    everything.everyEntry = true;
    Archive::ArchiveDayModel days;
    Archive::ReadArchive(Archive::FileImage::Copy(bytes), everything, days, nullptr);
    const auto night = std::ranges::find_if(days.Days(), [&](const auto& day) { return day.GetDate() == from; });
    EXPECT_NE(night, days.Days().end());
    if (night != days.Days().end()) {
        const size_t dateAt = night->entryOffset + 5 + Archive::kSummaryDateOffset;
        bytes[dateAt] = static_cast<uint8_t>(to);
        bytes[dateAt + 1] = static_cast<uint8_t>(to >> 8);
    }
    return bytes;
}

// A night's date damaged into that of another night of the file: one the device holds too (06-29) or one it no
// longer holds (04-03). The open shows both nights of that date and tells the damage; the download asks to repair
// the file, and the repair keeps both with every other night and the device's new ones.
TEST_F(ArchiveWorkflowTest, ANightsDateDamagedIntoAnotherNightsIsToldAndRepairedOnceKeepingBoth)
{
    registerName = QStringLiteral("Demo Patient");
    Start(DemoPatientsDevice());
    const std::vector<uint8_t> whole = DemoPatientsArchive().build().bytes;
    for (const auto& [fromMonth, fromDay, toMonth, toDay] : {std::tuple{4, 29, 6, 29}, {4, 2, 4, 3}}) {
        SCOPED_TRACE(toMonth * 100 + toDay);
        const int to = archivegen::packedDate(2012, toMonth, toDay);
        const std::vector<uint8_t> damaged = NightRedated(whole, archivegen::packedDate(2012, fromMonth, fromDay), to);
        const std::multiset<int> held = NightsCounted(damaged);
        EXPECT_EQ(held.count(to), 2u);
        EXPECT_TRUE(OpenedNights(damaged).second);
        std::multiset<int> expected = held;
        for (const int day : {1, 2, 3, 4})
            expected.insert(archivegen::packedDate(2012, 7, day));
        ExpectRepairedOnceKeepingBothNights("DEMO-0001Demo Patient.USR", damaged,
                                            {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}, expected);
    }
}

// A night's date damaged into that of a night the device adds (05-01 made 05-04): the file shows no two nights of
// one date, yet the update would write a second night of 05-04. The download takes the file for damaged and asks to
// repair it; the repair keeps the damaged night beside the device's 05-04 and takes 05-01 back from the device.
TEST_F(ArchiveWorkflowTest, ANightsDateDamagedIntoANewNightsMakesTheUpdateARepairKeepingBoth)
{
    Start(FamilyADevice(3, std::string("Ana Lee"), {}, 1, true));
    Download();
    const std::vector<uint8_t> damaged = NightRedated(Bytes("SIM0001Ana Lee.USR"), archivegen::packedDate(2024, 5, 1),
                                                      archivegen::packedDate(2024, 5, 4));
    EXPECT_FALSE(OpenedNights(damaged).second);
    Start(FamilyADevice(5, std::string("Ana Lee"), {}, 1, true));
    std::multiset<int> expected;
    for (const int day : {1, 2, 3, 4, 4, 5})
        expected.insert(archivegen::packedDate(2024, 5, day));
    ExpectRepairedOnceKeepingBothNights("SIM0001Ana Lee.USR", damaged,
                                        {"IsUpdateFile", "IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"},
                                        expected);
}

// Where the archive should be written stands a folder: the download says that this path cannot be written, naming
// it, asks nothing else and writes nothing; so does a new archive made from the device.
TEST_F(ArchiveWorkflowTest, AFolderWhereTheArchiveShouldBeIsNamedAndNothingIsWritten)
{
    Start(FamilyADevice(3));
    const QString folder = FileOf("SIM0001Ana Lee.USR");
    ASSERT_TRUE(QDir().mkpath(folder));
    Download();
    EXPECT_EQ(Boxes(), (Keys{"PathIsFolder"}));
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("PathIsFolder ") + folder);
    EXPECT_TRUE(dialogsShown.empty());
    EXPECT_TRUE(OpenRequests().empty());

    Create();
    EXPECT_EQ(Boxes(), (Keys{"PathIsFolder", "DoNewFile", "PathIsFolder"}));
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("PathIsFolder ") + folder);
    EXPECT_EQ(dialogsShown, (Keys{"Register"}));
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Cut in its day entries, the archive has lost the blocks that name its patient and device: the download asks
// whether to repair it rather than whether to create a file, and keeps the nights it still holds.
TEST_F(ArchiveWorkflowTest, AnArchiveThatLostItsNamesIsOfferedForRepairNotAsANewFile)
{
    FirstArchive();
    Archive::ArchiveDayModel first;
    const auto whole = ReadBack(Bytes("SIM0001Ana Lee.USR"), first);
    const std::vector<uint8_t> damaged = CutShort("SIM0001Ana Lee.USR", whole.contents.header.patientBlock - 3);
    Archive::ArchiveDayModel held;
    const auto cut = ReadBack(damaged, held);
    ASSERT_FALSE(cut.contents.hasPatient);
    ASSERT_GE(held.DayCount(), 1);

    Start(FamilyADevice(4));
    Archive::ArchiveDayModel days;
    const auto repaired = DownloadRepairing(days);
    EXPECT_TRUE(dialogsShown.empty());
    EXPECT_EQ(days.DayCount(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(repaired.contents.patientBlock.data()), 7), "Ana Lee");
    const Keys kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0].c_str()), damaged);

    // Declined, the repair writes nothing.
    const std::vector<uint8_t> repairedBytes = Bytes("SIM0001Ana Lee.USR");
    CutShort("SIM0001Ana Lee.USR", repaired.contents.header.patientBlock - 3);
    const std::vector<uint8_t> cutAgain = Bytes("SIM0001Ana Lee.USR");
    answers["IsUpdateDamagedFile"] = platform::IDCANCEL;
    frame.calls.clear();
    Download();
    EXPECT_EQ(Boxes().back(), "IsUpdateDamagedFile");
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR"), cutAgain);
    EXPECT_EQ(KeptCopies(), kept);
}

// "New archive" where the user has an archive of the same patient and device: nothing is replaced without
// asking, and a replaced archive stays beside the new one under a name that no later download writes to.
TEST_F(ArchiveWorkflowTest, NewArchiveAsksBeforeReplacingTheUsersArchiveAndKeepsIt)
{
    FirstArchive();
    const auto archive = Bytes("SIM0001Ana Lee.USR");
    Start(FamilyADevice(10));
    answers["ReplaceArchive"] = platform::IDNO;
    Create();
    EXPECT_EQ(Boxes().back(), "ReplaceArchive");
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_EQ(Files(), (Keys{"SIM0001Ana Lee.USR"}));
    EXPECT_EQ(Bytes("SIM0001Ana Lee.USR"), archive);

    answers["ReplaceArchive"] = platform::IDYES;
    Create();
    ASSERT_EQ(OpenRequests().size(), 1u);
    EXPECT_EQ(DaysInFile(FileOf("SIM0001Ana Lee.USR")), 11);  // ten nights and the running day
    const Keys files = Files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(Bytes(files[1].c_str()), archive);
    // The next download's backup does not touch the kept archive.
    Download();
    EXPECT_EQ(Bytes(files[1].c_str()), archive);
    EXPECT_NE(Bytes("SIM0001Ana Lee.USR.bak"), archive);
}

// The program closes while the nights are read: the command is stopped, the session still ends, so the device
// is back at its slow rate and the next search finds it there at once.
TEST_F(ArchiveWorkflowTest, StoppedMidDownloadTheDeviceIsBackAtItsSlowRate)
{
    // Many nights, so that the close comes long before the last sector.
    Start(FamilyADevice(150));
    std::stop_source closing;
    context.stop = closing.get_token();
    std::jthread closer([&] {
        for (int wait = 0; wait < 20000 && sim->countRequests(4, 2) < 3; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        closing.request_stop();
    });
    Download();
    closer.join();
    ASSERT_GE(sim->countRequests(4, 2), 3);
    EXPECT_TRUE(OpenRequests().empty());
    EXPECT_EQ(sim->state().baud, 9600);

    context.stop = {};
    const size_t before = sim->requests().size();
    setenv("QUILLON_EXTRA_PORTS", sim->path().c_str(), 1);
    const bool found = commands.ProbePorts();
    unsetenv("QUILLON_EXTRA_PORTS");
    ASSERT_TRUE(found);
    const std::vector<devicesim::RequestRecord> search = sim->requests();
    ASSERT_EQ(search.size(), before + 1);  // found by the first request, at the slow rate
    EXPECT_EQ(search.back().portBaud, 9600);
    PortSettings stored;
    ASSERT_TRUE(services.db->ReadConfig(&stored));
    EXPECT_EQ(stored.baud, 9600);
}

}  // namespace

}  // namespace workflowtests
