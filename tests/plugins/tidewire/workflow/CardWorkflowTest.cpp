// "Download" on a second-family device: the card file named after the device's serial number is made, brought up
// to date or, cut short, repaired, a file the program has open sends it to its home page instead, and a file of
// another device of that name is replaced only after asking; a file replaced without all its days is kept under a
// dated name that no later download takes.
#include "WorkflowFixture.h"

#include "ArchiveDocument.h"
#include "CardWorkflow.h"
#include "CommandRunner.h"
#include "DownloadSteps.h"
#include "SearchDialog.h"
#include "Workers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

#include "DBClass.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "app/data/cardfiles/VelkUsrFile.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "tests/support/RecordingSourceHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stop_token>

#include <gtest/gtest.h>

namespace workflowtests {

namespace {

using CardKeys = std::vector<std::string>;

// Where the card layout keeps its day list: after the detail reservation.
constexpr size_t kDayListAt = 1057457;
constexpr size_t kDayListBlockSize = 9;

// The card file as the program opens it: what the open says it lacks, the nights (day of May) and whether there
// is a running day with its detail records.
struct OpenedCard
{
    MissingData missing;
    std::vector<int> nights;
    bool runningDay = false;
    size_t runningDayDetail = 0;
    std::vector<uint8_t> patient;  // the patient record, empty where the open shows none
    QString serial;
};

OpenedCard OpenCard(const QString& path)
{
    RecordingSourceHost host;
    CDataIOShell card(host);
    OpenedCard opened;
    EXPECT_TRUE(card.Open(path));
    if (host.outcomes.empty())
        return opened;
    opened.missing = host.outcomes.back().missing;
    if (const uint8_t* patient = card.GetUserInfo())
        opened.patient.assign(patient, patient + VelkData::kPatientRecordSize);
    opened.serial = card.GetSerialNo();
    const OpenCardSet& set = card.CardSet();
    for (int day = 0; day < set.DayCount(); ++day) {
        if (set.IsRunningDay(day)) {
            opened.runningDay = true;
            opened.runningDayDetail = set.Items(set.Day(day), 0x85, 24).count();
        } else {
            opened.nights.push_back(set.Day(day)[2] & 0x1F);
        }
    }
    return opened;
}

class CardWorkflowTest : public WorkflowTest
{
protected:
    void SetUp() override { answers["DownloadRaw"] = platform::IDNO; }
    void Download() { tidewire::DownloadCard(context, commands); }
    QString CardFile() const { return QDir(DataFolder()).filePath(QStringLiteral("SIMB0001.USR")); }
    std::vector<uint8_t> Bytes(const QString& path) const { return ReadFileBytes(path.toStdString()); }
    std::vector<uint8_t> Bytes(const std::string& name) const
    {
        return Bytes(QDir(DataFolder()).filePath(QString::fromStdString(name)));
    }
    // The card file with the detail records of its running day, from a device holding the first nights.
    std::vector<uint8_t> FirstCardFile(int nights = 3)
    {
        Start(devicesim::familyBWithNights(nights));
        answers["DownloadRaw"] = platform::IDYES;
        Download();
        answers["DownloadRaw"] = platform::IDNO;
        EXPECT_EQ(OpenRequests(), 1u);
        frame.calls.clear();
        return Bytes(CardFile());
    }
    void WriteCardFile(const std::vector<uint8_t>& bytes) const
    {
        ASSERT_TRUE(archivegen::writeFile(CardFile().toStdString(), bytes));
    }
    size_t OpenRequests() const
    {
        return static_cast<size_t>(std::count_if(frame.calls.begin(), frame.calls.end(), [](const FrameCall& call) {
            return call.message == WM_FRAME_REQUEST;
        }));
    }
    CardKeys BoxesSince(std::size_t count) const
    {
        const CardKeys boxes = Boxes();
        return CardKeys(boxes.begin() + static_cast<std::ptrdiff_t>(count), boxes.end());
    }
    // The names beside the card file other than itself and its ".bak": the copies kept under dated names.
    CardKeys KeptCopies() const
    {
        CardKeys kept;
        for (const std::string& name : Files()) {
            if (name == "SIMB0001.USR" || name == "SIMB0001.USR.bak")
                continue;
            EXPECT_TRUE(QString::fromStdString(name).contains(QRegularExpression("^SIMB0001\\.USR\\.\\d{8}-\\d{6}(-\\d+)?\\.old$")))
                << name;
            kept.push_back(name);
        }
        return kept;
    }
    // The damaged file alone in the data folder, then a download from the device whose repair the person accepts:
    // the damaged-file question asked, the file opened afresh and the damaged file kept under a dated name;
    // `leftOut`: the repair says that nights it left out stay in that copy.
    OpenedCard DownloadRepairing(const std::vector<uint8_t>& damaged, devicesim::DeviceState device,
                                 bool leftOut = false)
    {
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        WriteCardFile(damaged);
        const std::size_t boxesBefore = Boxes().size();
        Start(std::move(device));
        answers["DownloadRaw"] = platform::IDYES;
        Download();
        answers["DownloadRaw"] = platform::IDNO;
        CardKeys boxes{"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"};
        if (leftOut)
            boxes.push_back("RepairLeftNightsOut");
        EXPECT_EQ(BoxesSince(boxesBefore), boxes);
        EXPECT_EQ(OpenRequests(), 1u);
        frame.calls.clear();
        const CardKeys kept = KeptCopies();
        EXPECT_EQ(kept.size(), 1u);
        if (!kept.empty()) {
            EXPECT_EQ(Bytes(kept[0]), damaged);
            if (leftOut) {
                EXPECT_EQ(BoxTexts().back(), "RepairLeftNightsOut " + QDir(DataFolder()).filePath(
                                                                          QString::fromStdString(kept[0])));
            }
        }
        return OpenCard(CardFile());
    }
};

TEST_F(CardWorkflowTest, ANewCardFileAndThenItsUpdateAreOpenedOnceComplete)
{
    Start(devicesim::familyBWithNights(3));
    Download();
    EXPECT_EQ(Boxes(), (CardKeys{"CreateUserFile", "TotalRecord", "DownloadRaw"}));
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].request.path, CardFile());
    EXPECT_EQ(frame.calls[0].daysAtRequest, 4);  // three days and the running day
    const auto first = Bytes(CardFile());

    Start(devicesim::familyBWithNights(4));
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
    Start(devicesim::familyBWithNights(3));
    Download();
    std::vector<uint8_t> cut = Bytes(CardFile());
    cut.resize(cut.size() - 5);  // inside the lists of the third day
    ASSERT_TRUE(archivegen::writeFile(CardFile().toStdString(), cut));

    Start(devicesim::familyBWithNights(4));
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

// A card file cut short opens with what it still holds and says what it lacks, wherever the cut: its day list lies
// after the one-megabyte detail reservation, so a cut anywhere before it loses every stored night.
TEST_F(CardWorkflowTest, ACardFileCutShortOpensWithWhatItHoldsAndSaysWhatIsMissing)
{
    const std::vector<uint8_t> whole = FirstCardFile();
    const OpenedCard intact = OpenCard(CardFile());
    ASSERT_EQ(intact.nights, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(intact.runningDay);
    ASSERT_EQ(intact.runningDayDetail, 1800u);
    const size_t firstDayAt = kDayListAt + kDayListBlockSize;
    const struct
    {
        const char* name;
        size_t size;
        std::vector<int> nights;
        size_t runningDayDetail;
        MissingData missing;
    } cases[] = {
        {"intact", whole.size(), {1, 2, 3}, 1800, {}},
        // The third night's last list is short: the night is listed, without its curves and events.
        {"a byte short", whole.size() - 1, {1, 2, 3}, 1800, {.days = true}},
        {"cut inside the running day's detail records", 20000, {}, 0, {.days = true, .detail = true}},
        {"cut just before the day list", kDayListAt, {}, 1800, {.days = true}},
        {"cut inside the day list", kDayListAt + 5, {}, 1800, {.days = true}},
        {"cut inside the first night's entry", firstDayAt + 50, {}, 1800, {.days = true}},
        // The night's entry is whole: the night is listed, without its curves and events.
        {"cut inside the first night's lists", firstDayAt + 99 + 3, {1}, 1800, {.days = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCardFile(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size)));
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_EQ(opened.missing, c.missing);
        EXPECT_EQ(opened.nights, c.nights);
        EXPECT_TRUE(opened.runningDay);
        EXPECT_EQ(opened.runningDayDetail, c.runningDayDetail);
    }
}

// A download into a card file cut short asks first, then writes a whole card file of the nights the file still
// holds and the device's, and keeps the damaged file under a dated name that later downloads leave alone. The
// device no longer holds the first two nights, so only the file can give them.
TEST_F(CardWorkflowTest, ADownloadIntoACardFileCutShortKeepsWhatItHoldsAndTheDamagedFile)
{
    const std::vector<uint8_t> whole = FirstCardFile();
    // The three nights follow the day list, each its entry and its lists, alike in size.
    const size_t nightBytes = (whole.size() - kDayListAt - kDayListBlockSize) / 3;
    const size_t thirdNightAt = kDayListAt + kDayListBlockSize + 2 * nightBytes;
    const struct
    {
        const char* name;
        size_t size;
        std::vector<int> nights;  // after the download
    } cases[] = {
        {"cut inside the third night's entry", thirdNightAt + 50, {1, 2, 3, 4, 5}},
        {"cut inside the detail reservation", 20000, {3, 4, 5}},
        {"cut just before the day list", kDayListAt, {3, 4, 5}},
        {"cut inside the day list", kDayListAt + 5, {3, 4, 5}},
        {"cut inside the third night's lists", whole.size() - 5, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(3, 2));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, c.nights);
        EXPECT_TRUE(repaired.runningDay);
        EXPECT_EQ(repaired.runningDayDetail, 1800u);
        const CardKeys kept = KeptCopies();
        ASSERT_EQ(kept.size(), 1u);

        // The next download updates the whole file, its older version as ".bak"; the damaged file stays.
        const std::size_t boxesBeforeNext = Boxes().size();
        Start(devicesim::familyBWithNights(3, 3));
        Download();
        EXPECT_EQ(BoxesSince(boxesBeforeNext), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
        EXPECT_EQ(OpenRequests(), 1u);
        frame.calls.clear();
        EXPECT_EQ(KeptCopies(), kept);
        EXPECT_EQ(Bytes(kept[0]), damaged);
        EXPECT_EQ(Files().size(), 3u);  // the file, its ".bak" and the damaged file
    }

    // Declined, the repair writes nothing and keeps nothing.
    std::filesystem::remove_all(DataFolder().toStdString());
    std::filesystem::create_directories(DataFolder().toStdString());
    const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + 20000);
    WriteCardFile(damaged);
    answers["IsUpdateDamagedFile"] = platform::IDCANCEL;
    Start(devicesim::familyBWithNights(3, 2));
    Download();
    EXPECT_EQ(Boxes().back(), "IsUpdateDamagedFile");
    EXPECT_EQ(OpenRequests(), 0u);
    EXPECT_EQ(Bytes(CardFile()), damaged);
    EXPECT_EQ(Files(), CardKeys{"SIMB0001.USR"});
}

// The day entries of a card file as its chain links them.
std::vector<size_t> ChainOf(const std::vector<uint8_t>& card)
{
    std::vector<size_t> entries;
    size_t entry = Le32At(card, kDayListAt + 5);
    for (uint32_t count = Le32At(card, kDayListAt + 1); count > 0; --count, entry = Le32At(card, entry + 1))
        entries.push_back(entry);
    return entries;
}

// One damage of a card file a download wrote: the bits flipped at a place, or the file cut to a size.
struct DamageToCard
{
    const char* name;
    size_t at;
    uint8_t flip = 0;  // 0: the file is cut to `at` bytes

    std::vector<uint8_t> Apply(std::vector<uint8_t> card) const
    {
        if (flip == 0)
            card.resize(at);
        else
            card[at] ^= flip;
        return card;
    }
};

// One bit flipped where the card layout names its day list, day entries, running day, last day or the running
// day's detail, or the file cut: the open shows every whole night the file still holds, its running day and the
// running day's detail records, says once that the file is damaged or cut short, and writes nothing.
TEST_F(CardWorkflowTest, ACardFileWhosePointerNamesTheWrongPlaceSaysSoAndHidesNoNight)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const OpenedCard intact = OpenCard(CardFile());
    ASSERT_EQ(intact.nights, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(intact.runningDayDetail, 1800u);
    const std::vector<int> all{1, 2, 3, 4};
    const MissingData damaged{.other = true};
    const struct
    {
        DamageToCard damage;
        std::vector<int> nights;
        MissingData missing;
        bool runningDay = true;
    } cases[] = {
        {{"the header's day-list pointer", 20, 0x01}, all, damaged},
        {{"the header's day-list pointer, inside the nights", 21, 0x01}, all, damaged},
        {{"the header's day-list pointer, past the end", 22, 0x01}, all, damaged},
        {{"the day list's tag", kDayListAt, 0x80}, all, damaged},
        {{"the day list's first entry", kDayListAt + 5, 0x01}, all, damaged},
        {{"the day list's first entry, past the end", kDayListAt + 7, 0x01}, all, damaged},
        {{"the first night's link", entries[0] + 1, 0x01}, all, damaged},
        {{"a link, its second byte", entries[1] + 2, 0x01}, all, damaged},
        {{"a link, naming a place past the end", entries[1] + 4, 0x80}, all, damaged},
        // A link names the entry and its lists lie where the layout keeps them: the night is whole but for its tag.
        {{"a night's own tag", entries[2], 0x01}, all, damaged},
        {{"a night's own tag, the day list's", entries[1], 0x10}, all, damaged},
        {{"the last night's own tag", entries[3], 0x80}, all, damaged},
        {{"the header's running-day pointer", 28, 0x01}, all, damaged},
        {{"the header's running-day pointer, past the end", 31, 0x80}, all, damaged},
        {{"the running day's own tag", 1070, 0x01}, all, damaged, false},
        {{"the header's last day, no date", 32, 0x01}, all, damaged},
        {{"the header's last day, after every night", 35, 0x80}, all, damaged},
        {{"the header's last day, before the years of the nights", 34, 0x80}, all, damaged},
        {{"the directory's detail entry", 8864, 0x01}, all, damaged},
        {{"the directory's detail pointer", 8865, 0x80}, all, damaged},
        // A later last day before the nights hides nothing: the file is read as it is.
        {{"the header's last day, a later year", 34, 0x01}, all, {}},
        {{"a byte short", whole.size() - 1}, all, {.days = true}},
        {{"cut inside the second night's entry", entries[1] + 50}, {1}, {.days = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        const std::vector<uint8_t> bytes = c.damage.Apply(whole);
        WriteCardFile(bytes);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_EQ(opened.missing, c.missing);
        EXPECT_EQ(opened.nights, c.nights);
        EXPECT_EQ(opened.runningDay, c.runningDay);
        EXPECT_EQ(opened.runningDayDetail, c.runningDay ? 1800u : 0u);
        EXPECT_EQ(Bytes(CardFile()), bytes) << "opening changes nothing of the file";
    }
}

// A download into a card file whose pointer names the wrong place, or that is cut short, asks the damaged-file
// question, keeps the damaged file under a dated name and repairs it with every whole night it holds and every
// night of the device it lacks, also one that lies among the nights it holds. The device holds the second to the
// fifth night.
TEST_F(CardWorkflowTest, ARepairKeepsEveryNightOfTheFileAndTakesEveryNightOfTheDeviceItLacks)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const DamageToCard cases[] = {
        {"the header's day-list pointer", 20, 0x01},
        {"the day list's first entry", kDayListAt + 5, 0x01},
        {"the first night's link", entries[0] + 1, 0x01},
        {"a night's own tag", entries[2], 0x01},
        {"the header's running-day pointer", 28, 0x01},
        {"the header's last day, after every night", 35, 0x80},
        {"the header's last day, no date", 32, 0x01},
        {"the directory's detail entry", 8864, 0x01},
        {"a byte short", whole.size() - 1},
        {"cut inside the second night's entry", entries[1] + 50},
        {"cut inside the third night's lists", entries[2] + 99 + 3},
    };
    for (const DamageToCard& damage : cases) {
        SCOPED_TRACE(damage.name);
        const OpenedCard repaired = DownloadRepairing(damage.Apply(whole), devicesim::familyBWithNights(4, 1));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(repaired.runningDay);
        EXPECT_EQ(repaired.runningDayDetail, 1800u);
    }
}

// Where a night entry's parts lie in a card file the download wrote: its index entry, the references of its five
// lists after it, and the lists after the entry.
constexpr size_t kSequenceAt = 5 + 20;
constexpr size_t kNightDateAt = 5 + 2;
constexpr size_t kListReferencesAt = 5 + 64;
constexpr size_t kListsAt = 99;

// A card file whose header names its own blocks wrongly (its magic, header size, version, device or patient
// pointer) is read by the open where the layout keeps them, with every night, and said to be damaged; a download
// from its device takes it for this device's damaged file: it asks the damaged-file question, keeps it under a
// dated name and repairs it with every night. The device no longer holds the first two nights.
TEST_F(CardWorkflowTest, ACardFileWhoseHeaderNamesItsOwnBlocksWronglyIsThisDevicesDamagedFile)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const DamageToCard cases[] = {
        {"the magic, first byte", 0, 0x01},     {"the magic, second byte", 1, 0x80},
        {"the magic, top byte", 3, 0x01},       {"the version", 7, 0x20},
        {"the header size", 12, 0x01},          {"the header size, second byte", 13, 0x01},
        {"the header size, top byte", 15, 0x80}, {"the device pointer", 16, 0x01},
        {"the device pointer, second byte", 17, 0x01}, {"the device pointer, third byte", 18, 0x80},
        {"the patient pointer", 25, 0x01},      {"the patient pointer, third byte", 26, 0x01},
        {"the patient pointer, top byte", 27, 0x80},
    };
    for (const DamageToCard& damage : cases) {
        SCOPED_TRACE(damage.name);
        const std::vector<uint8_t> damaged = damage.Apply(whole);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_EQ(opened.missing, MissingData{.other = true});
        EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(opened.runningDayDetail, 1800u);

        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(3, 2));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(repaired.runningDayDetail, 1800u);
    }
}

// A night entry whose list reference, or a list's own head, names the wrong place, or whose record's form word is
// damaged: the open shows every night and says the file is damaged, and a download never unlinks a night after it
// (the device no longer holds the first two nights): the file is repaired, the night's lists taken where the layout
// keeps them, the damaged file kept.
TEST_F(CardWorkflowTest, ADownloadNeverUnlinksANightWhoseListsAreNamedWrongly)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const DamageToCard cases[] = {
        {"the second night's first list pointer, past the end", entries[1] + kListReferencesAt + 4, 0x01},
        {"the second night's first list pointer, a byte off", entries[1] + kListReferencesAt + 1, 0x01},
        {"the second night's second reference's tag", entries[1] + kListReferencesAt + 5, 0x01},
        {"the second night's first list's own tag", entries[1] + kListsAt, 0x01},
        {"the second night's first list's count, past the end", entries[1] + kListsAt + 4, 0x01},
        {"the first night's last list pointer", entries[0] + kListReferencesAt + 24, 0x80},
        {"the last night's second list pointer", entries[3] + kListReferencesAt + 9, 0x01},
        // The night's own tag read as the day list's: the link names it, its lists are where the layout keeps them.
        {"the second night's own tag", entries[1], 0x10},
        // The layout writes the long record only: a damaged form word does not move a night's lists.
        {"the first night's record form word, bit 6", entries[0] + 5, 0x40},
        {"the third night's record form word, bit 0", entries[2] + 5, 0x01},
        {"the last night's record form word, high byte", entries[3] + 6, 0x80},
    };
    for (const DamageToCard& damage : cases) {
        SCOPED_TRACE(damage.name);
        const std::vector<uint8_t> damaged = damage.Apply(whole);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.Any());
        EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));

        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(3, 2));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

// A card file cut anywhere inside its last night says so on open; a repair keeps every night the file still shows,
// also where the device no longer holds the first three nights.
TEST_F(CardWorkflowTest, ACardFileCutInsideItsLastNightSaysSoAndItsRepairKeepsEveryNightItShows)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    for (size_t size = entries[3] + 1; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        WriteCardFile(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.days);
        EXPECT_EQ(opened.nights.size(), size >= entries[3] + kListReferencesAt ? 4u : 3u);
    }
    const struct
    {
        DamageToCard damage;
        std::vector<int> shown;
    } cases[] = {
        {{"a byte short", whole.size() - 1}, {1, 2, 3, 4}},
        {{"cut inside the last night's list references", entries[3] + kListReferencesAt + 3}, {1, 2, 3, 4}},
        {{"cut inside the last night's lists", entries[3] + kListsAt + 6}, {1, 2, 3, 4}},
        {{"cut inside the third night's lists", entries[2] + kListsAt + 21}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        const std::vector<uint8_t> damaged = c.damage.Apply(whole);
        WriteCardFile(damaged);
        EXPECT_EQ(OpenCard(CardFile()).nights, c.shown);
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

// One bit of a night's sequence value flipped: an update still stores every device night dated after the file's
// last night.
TEST_F(CardWorkflowTest, AnUpdateStoresEveryDeviceNightDatedAfterTheFilesLastNight)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const struct
    {
        DamageToCard damage;
        std::vector<int> after;
    } cases[] = {
        {{"the first night's sequence value, bit 4", entries[0] + kSequenceAt, 0x10}, {1, 2, 3, 4, 5}},
        {{"the last night's sequence value, top byte", entries[3] + kSequenceAt + 3, 0x04}, {1, 2, 3, 4, 5}},
        {{"the last night's sequence value, bit 7", entries[3] + kSequenceAt, 0x80}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        const std::vector<uint8_t> file = c.damage.Apply(whole);
        WriteCardFile(file);
        const std::size_t boxesBefore = Boxes().size();
        Start(devicesim::familyBWithNights(3, 2));
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
        EXPECT_EQ(OpenRequests(), 1u);
        frame.calls.clear();
        EXPECT_TRUE(KeptCopies().empty());
        EXPECT_EQ(Bytes(CardFile() + QStringLiteral(".bak")), file);
        const OpenedCard updated = OpenCard(CardFile());
        EXPECT_FALSE(updated.missing.Any());
        EXPECT_EQ(updated.nights, c.after);
    }
}

// Damage at several places of a card file: bits flipped and runs of zero bytes (a bad sector).
struct Harm
{
    size_t at;
    uint8_t flip = 0;   // the bits flipped at `at`
    size_t zeros = 0;   // or a run of this many zero bytes from `at`
};

std::vector<uint8_t> Harmed(std::vector<uint8_t> card, const std::vector<Harm>& harms)
{
    for (const Harm& harm : harms) {
        if (harm.zeros == 0)
            card[harm.at] ^= harm.flip;
        else
            std::fill_n(card.begin() + static_cast<std::ptrdiff_t>(harm.at), harm.zeros, uint8_t{0});
    }
    return card;
}

// A night is there when its own entry is whole: where the chain is broken and a night's lists are damaged too, or a
// run of zero bytes wipes the day list and a night's entry, the open shows every night whose entry is whole and says
// the file is damaged, and a repair from a device that no longer holds the older nights keeps them. A night whose
// entry the run wiped and that the device no longer holds is left out: the repair says it stays in the damaged file
// kept.
TEST_F(CardWorkflowTest, EveryNightWhoseEntryIsWholeIsShownAndKeptWhateverIsDamagedAroundIt)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const size_t listsBytes = entries[1] - entries[0] - kListsAt;
    const struct
    {
        const char* name;
        std::vector<Harm> harms;
        std::vector<int> shown;
    } cases[] = {
        {"512 zero bytes over the day list and the first night's entry", {{1057024, 0, 512}}, {2, 3, 4}},
        // The chain broken after a night whose lists cannot be sized.
        {"the second night's first list's tag and the third night's link",
         {{entries[1] + kListsAt, 0x01}, {entries[2] + 1, 0x01}}, {1, 2, 3, 4}},
        {"the second night's lists zeroed and the third night's link past the end",
         {{entries[1] + kListsAt, 0, listsBytes}, {entries[2] + 4, 0x80}}, {1, 2, 3, 4}},
        {"the day list zeroed, the third night's first list's count past the end and its link",
         {{kDayListAt, 0, kDayListBlockSize}, {entries[2] + kListsAt + 4, 0x40}, {entries[2] + 1, 0x02}}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged = Harmed(whole, c.harms);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.other);
        EXPECT_EQ(opened.nights, c.shown);

        const bool leftOut = c.shown.front() != 1;  // the first night's entry wiped
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3), leftOut);
        std::vector<int> kept = c.shown;
        kept.push_back(5);
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, kept);
    }

    // A bad sector (512 zero bytes) at every 256-byte step from before the day list through the nights: every
    // night whose entry it leaves whole is shown, the damage told, and the repair keeps them (a night the chain
    // still reaches with what is left of its entry is shown and kept too).
    for (size_t from = kDayListAt / 256 * 256 - 256; from < whole.size(); from += 256) {
        SCOPED_TRACE(from);
        const size_t to = std::min(from + 512, whole.size());
        std::vector<int> wholeNights;
        for (size_t night = 0; night < entries.size(); ++night) {
            if (entries[night] + kListsAt <= from || entries[night] >= to)
                wholeNights.push_back(static_cast<int>(night) + 1);
        }
        const std::vector<uint8_t> damaged = Harmed(whole, {{from, 0, to - from}});
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.Any());
        EXPECT_TRUE(std::includes(opened.nights.begin(), opened.nights.end(), wholeNights.begin(), wholeNights.end()))
            << ::testing::PrintToString(opened.nights);

        std::vector<int> kept = opened.nights;
        // The device holds the fourth and fifth night only.
        const std::vector<int> fileOnly{1, 2, 3};
        const bool leftOut = !std::includes(kept.begin(), kept.end(), fileOnly.begin(), fileOnly.end());
        for (const int night : {4, 5}) {
            if (std::find(kept.begin(), kept.end(), night) == kept.end())
                kept.push_back(night);
        }
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3), leftOut);
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, kept);
    }
}

// One bit of a night's date that makes it another night's date, or the running day's: the open shows one record of
// the date and says the file is damaged; a download takes the file for damaged and repairs it keeping every whole
// night, so that no night is hidden without a word before or after it. The device holds the fourth and fifth night.
TEST_F(CardWorkflowTest, TwoRecordsOfOneDateAreToldAndTheRepairKeepsEveryNight)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const struct
    {
        DamageToCard damage;
        std::vector<int> shown;
        std::vector<int> repaired;
        MissingData repairedMissing;
    } cases[] = {
        // Both records of the date stay, and the repaired file still says so. The running day is June's first.
        {{"the second night's date, the third's", entries[1] + kNightDateAt, 0x01}, {1, 3, 4}, {1, 3, 4, 5},
         {.other = true}},
        {{"the first night's date, the third's", entries[0] + kNightDateAt, 0x02}, {2, 3, 4}, {2, 3, 4, 5},
         {.other = true}},
        {{"the first night's date, the running day's", entries[0] + kNightDateAt, 0x60}, {2, 3, 4}, {2, 3, 4, 5},
         {.other = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        const std::vector<uint8_t> damaged = c.damage.Apply(whole);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_EQ(opened.missing, MissingData{.other = true});
        EXPECT_EQ(opened.nights, c.shown);

        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3));
        EXPECT_EQ(repaired.missing, c.repairedMissing);
        EXPECT_EQ(repaired.nights, c.repaired);
        VelkFile::CVelkUsrFile card;
        ASSERT_TRUE(card.Open(CardFile()));
        EXPECT_EQ(ChainOf(Bytes(CardFile())).size(), c.repaired.size() + (c.repairedMissing.Any() ? 1u : 0u))
            << "every whole night of the file is kept";
    }
}

// The records of a card file's nights as its chain links them (each night's 64-byte index entry, as the device keeps
// it), sorted.
std::vector<std::vector<uint8_t>> RecordsOf(const std::vector<uint8_t>& card)
{
    std::vector<std::vector<uint8_t>> records;
    for (const size_t entry : ChainOf(card)) {
        const auto record = card.begin() + static_cast<std::ptrdiff_t>(entry + 5);
        records.emplace_back(record, record + 64);
    }
    std::sort(records.begin(), records.end());
    return records;
}

// One or two bits of a night's date flipped onto the date of the device's new night (the fifth), or onto a date no
// night has, leave a file whose open sees nothing wrong. A download whose device shows the damage (it would add its
// fifth night as a second record of that date, or it holds a night before the file's last whose date the file lacks)
// tells the user that the file is damaged and, once the user agrees, keeps every record of the file and adds every
// night of the device whose record it lacks, the damaged file kept under a dated name: the open of the repaired file
// shows every date and tells two records of one date. A file whose open already tells two records of one date is
// repaired so too, also taking the device's night whose date was damaged.
TEST_F(CardWorkflowTest, ANightsDateDamagedOntoAnotherIsToldAndEveryRecordIsKept)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const DamageToCard firstOntoFifth{"the first night's date, the fifth's", entries[0] + kNightDateAt, 0x04};
    const DamageToCard thirdOntoFifth{"the third night's date, the fifth's", entries[2] + kNightDateAt, 0x06};
    const CardKeys updateThenRepair{"IsUpdateFileNew", "IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"};
    const MissingData twoOfOneDate{.other = true};
    const struct
    {
        DamageToCard damage;
        int deviceNights;  // the device holds May's last nights through the fifth
        CardKeys boxes;
        std::vector<int> shown;
        MissingData missing;
        size_t records;
    } cases[] = {
        // The device still holds the first night: its record is added beside the damaged one.
        {firstOntoFifth, 5, updateThenRepair, {1, 2, 3, 4, 5}, twoOfOneDate, 6},
        // The device no longer holds it: it stays in the file under the fifth's date, hidden and told.
        {firstOntoFifth, 3, updateThenRepair, {2, 3, 4, 5}, twoOfOneDate, 5},
        {thirdOntoFifth, 5, updateThenRepair, {1, 2, 3, 4, 5}, twoOfOneDate, 6},
        {thirdOntoFifth, 3, updateThenRepair, {1, 2, 3, 4, 5}, twoOfOneDate, 6},
        // The device holds the first night, whose date the file lacks; the file's night stays under the seventh.
        {{"the first night's date, the seventh's", entries[0] + kNightDateAt, 0x06}, 5, updateThenRepair,
         {1, 2, 3, 4, 5, 7}, {}, 6},
        {{"the second night's date, the third's", entries[1] + kNightDateAt, 0x01}, 5,
         {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}, {1, 2, 3, 4, 5}, twoOfOneDate, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.damage.name) + ", " + std::to_string(c.deviceNights) + " device nights");
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        const std::vector<uint8_t> damaged = c.damage.Apply(whole);
        WriteCardFile(damaged);

        const std::size_t boxesBefore = Boxes().size();
        Start(devicesim::familyBWithNights(c.deviceNights, 5 - c.deviceNights));
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), c.boxes);
        EXPECT_EQ(OpenRequests(), 1u);
        frame.calls.clear();
        const CardKeys kept = KeptCopies();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Bytes(kept[0]), damaged);

        const OpenedCard repaired = OpenCard(CardFile());
        EXPECT_EQ(repaired.missing, c.missing);
        EXPECT_EQ(repaired.nights, c.shown);
        const auto records = RecordsOf(Bytes(CardFile()));
        const auto damagedRecords = RecordsOf(damaged);
        EXPECT_EQ(records.size(), c.records);
        EXPECT_TRUE(std::includes(records.begin(), records.end(), damagedRecords.begin(), damagedRecords.end()))
            << "every record of the file is kept";
    }
}

// A night dated after the running day (June's first), or on a date no calendar holds, cannot be placed: the open
// leaves it out and says the file is damaged, and a repair leaves it out too, so that the repaired file opens whole.
// Where the device no longer holds that night the repair says that it stays in the damaged file kept; where the
// device holds it (the whole of May), the repaired file has it under its own date, and nothing more is said. A
// running day whose own date is damaged onto a day before every night makes no night vanish.
TEST_F(CardWorkflowTest, ANightThatCannotBePlacedIsLeftOutAndTold)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const struct
    {
        DamageToCard damage;
        std::vector<int> shown;
        int deviceNights;  // May's last nights through the fifth
        std::vector<int> repaired;
        bool leftOut;
    } cases[] = {
        {{"the first night's date, July's first", entries[0] + kNightDateAt, 0x40}, {2, 3, 4}, 2, {2, 3, 4, 5}, true},
        {{"the first night's date, July's first", entries[0] + kNightDateAt, 0x40}, {2, 3, 4}, 5, {1, 2, 3, 4, 5},
         false},
        {{"the third night's date, July's third", entries[2] + kNightDateAt, 0x40}, {1, 2, 4}, 2, {1, 2, 4, 5}, true},
        {{"the first night's date, May's 0th", entries[0] + kNightDateAt, 0x01}, {2, 3, 4}, 2, {2, 3, 4, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.damage.name) + ", " + std::to_string(c.deviceNights) + " device nights");
        const std::vector<uint8_t> damaged = c.damage.Apply(whole);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.other);
        EXPECT_EQ(opened.nights, c.shown);

        const OpenedCard repaired =
            DownloadRepairing(damaged, devicesim::familyBWithNights(c.deviceNights, 5 - c.deviceNights), c.leftOut);
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, c.repaired);
    }

    // The running day's date, April's first.
    constexpr size_t kRunningDayDateAt = 1070 + 3;
    WriteCardFile(DamageToCard{"", kRunningDayDateAt, 0x40}.Apply(whole));
    EXPECT_EQ(OpenCard(CardFile()).nights, (std::vector<int>{1, 2, 3, 4}));
}

// A repair is asked once: after a repair that kept both records of one date (a night's date damaged onto the
// device's new night, or onto another night's date), every later download of the device updates the file as a whole
// one (no damaged-file question, no further copy kept, the older version as ".bak"), and the open goes on telling the
// two records of one date. A night's date damaged after that is new damage: the question is asked again.
TEST_F(CardWorkflowTest, ARepairThatKeptBothRecordsOfADateIsAskedOnce)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const struct
    {
        DamageToCard damage;
        int deviceNights;  // at the repair, May's last nights through the fifth
        CardKeys repairBoxes;
        std::vector<int> shownAfter;  // after a later download of the fourth to the sixth night
    } cases[] = {
        {{"the second night's date, the third's", entries[1] + kNightDateAt, 0x01}, 2,
         {"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}, {1, 3, 4, 5, 6}},
        {{"the third night's date, the fifth's", entries[2] + kNightDateAt, 0x06}, 5,
         {"IsUpdateFileNew", "IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        WriteCardFile(c.damage.Apply(whole));
        std::size_t boxesBefore = Boxes().size();
        Start(devicesim::familyBWithNights(c.deviceNights, 5 - c.deviceNights));
        Download();
        ASSERT_EQ(BoxesSince(boxesBefore), c.repairBoxes);
        const CardKeys kept = KeptCopies();
        ASSERT_EQ(kept.size(), 1u);
        frame.calls.clear();

        const CardKeys laterBoxes[] = {{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"},
                                       {"IsUpdateFileNew", "DownloadRaw"}};  // the second finds no new night
        for (const CardKeys& boxes : laterBoxes) {
            const std::vector<uint8_t> before = Bytes(CardFile());
            boxesBefore = Boxes().size();
            Start(devicesim::familyBWithNights(3, 3));
            Download();
            EXPECT_EQ(BoxesSince(boxesBefore), boxes);
            EXPECT_EQ(OpenRequests(), 1u);
            frame.calls.clear();
            EXPECT_EQ(KeptCopies(), kept);
            EXPECT_EQ(Bytes(CardFile() + QStringLiteral(".bak")), before);
            const OpenedCard updated = OpenCard(CardFile());
            EXPECT_EQ(updated.missing, MissingData{.other = true});
            EXPECT_EQ(updated.nights, c.shownAfter);
            const auto records = RecordsOf(Bytes(CardFile()));
            const auto recordsBefore = RecordsOf(before);
            EXPECT_TRUE(std::includes(records.begin(), records.end(), recordsBefore.begin(), recordsBefore.end()));
        }

        // The first night's date, the fourth's.
        WriteCardFile(DamageToCard{"", ChainOf(Bytes(CardFile()))[0] + kNightDateAt, 0x05}.Apply(Bytes(CardFile())));
        boxesBefore = Boxes().size();
        Download();
        EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateDamagedFile", "DownloadRaw"}));
        frame.calls.clear();
        EXPECT_EQ(KeptCopies().size(), 2u);
    }
}

// A write that the check before writing refuses (it would leave out a night, or the device's nights show a night's
// date damaged) tells the user that the file was left unchanged because writing it would lose nights, never the text
// for an archive that is not loaded.
TEST_F(CardWorkflowTest, AWriteTheCheckBeforeWritingRefusesSaysTheFileWasLeftUnchanged)
{
    for (const tidewire::DownloadFailure failure :
         {tidewire::DownloadFailure::LeavesNights, tidewire::DownloadFailure::DamagedDate}) {
        tidewire::DownloadResult refused;
        refused.failure = failure;
        tidewire::ShowDownloadFailure(context, refused);
    }
    EXPECT_EQ(Boxes(), (CardKeys{"WriteLosesNights", "WriteLosesNights"}));
}

// A block at its fixed place whose tag is one bit off (the patient, device, directory or settings block) is this
// file's damaged block: the open shows every night and says the file is damaged, and a download repairs it with
// every night. A block whose tag is gone makes the open refuse the file: the download still counts the nights its
// entries hold and repairs it, never updating it or replacing it as another device's file. The device holds the
// fourth and fifth night.
TEST_F(CardWorkflowTest, AFixedBlockWhoseTagIsDamagedIsThisFilesDamagedBlockAndItsNightsAreKept)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const struct
    {
        DamageToCard damage;
        bool opens;
    } cases[] = {
        {{"the patient block's tag, bit 0", 557, 0x01}, true},
        {{"the patient block's tag, bit 3", 557, 0x08}, true},
        {{"the patient block's tag, bit 5", 557, 0x20}, true},
        {{"the patient block's tag, bit 7", 557, 0x80}, true},
        {{"the device block's tag, bit 5", 44, 0x20}, true},
        {{"the device block's tag, bit 0", 44, 0x01}, true},
        {{"the directory's tag, bit 1", 8853, 0x02}, true},
        {{"the settings block's tag, bit 3", 8769, 0x08}, true},
        {{"the patient block's tag gone", 557, 0xF2}, false},
        {{"the device block's tag gone", 44, 0xF3}, false},
        {{"the device block's tag, two bits", 44, 0x21}, false},
    };
    WriteCardFile(whole);
    const OpenedCard wholeOpened = OpenCard(CardFile());
    ASSERT_FALSE(wholeOpened.patient.empty());
    ASSERT_FALSE(wholeOpened.serial.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.name);
        const std::vector<uint8_t> damaged = c.damage.Apply(whole);
        WriteCardFile(damaged);
        if (c.opens) {
            // The damaged block's fields are shown as the whole file's.
            const OpenedCard opened = OpenCard(CardFile());
            EXPECT_EQ(opened.missing, MissingData{.other = true});
            EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));
            EXPECT_EQ(opened.patient, wholeOpened.patient);
            EXPECT_EQ(opened.serial, wholeOpened.serial);
        }
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(ChainOf(Bytes(CardFile())).size(), 5u) << "each night once";
    }
}

// A night whose block list names its third list as central apneas (0x87) instead of hypopneas, the list itself
// carrying that tag where the layout keeps it: the file is whole and the open shows it so, and an update links the
// device's new nights after the last night of the chain, keeping every night of the file.
TEST_F(CardWorkflowTest, AnUpdateKeepsEveryNightOfAWholeFileWhoseListsAreNamedInAnotherOrder)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    std::vector<uint8_t> file = whole;
    const size_t second = entries[1];
    size_t third = second + kListsAt;
    third += 5 + size_t{Le32At(file, third + 1)} * 2;  // the pressure minutes
    third += 5 + size_t{Le32At(file, third + 1)} * 3;  // the obstructive apneas
    ASSERT_EQ(file[third], 0x84);
    file[third] = 0x87;
    file[second + kListReferencesAt + 10] = 0x87;
    WriteCardFile(file);
    const OpenedCard opened = OpenCard(CardFile());
    ASSERT_FALSE(opened.missing.Any());
    ASSERT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));

    const std::size_t boxesBefore = Boxes().size();
    Start(devicesim::familyBWithNights(2, 3));
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
    EXPECT_EQ(OpenRequests(), 1u);
    EXPECT_EQ(Bytes(CardFile() + QStringLiteral(".bak")), file);
    const OpenedCard updated = OpenCard(CardFile());
    EXPECT_FALSE(updated.missing.Any());
    EXPECT_EQ(updated.nights, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The last night cut inside its record, whose first word no longer names the long record: the layout's nights have
// the long record only, so the night is not whole and is not shown from what is left of it (a short record's reading
// of its bytes); the cut is told, and a repair keeps every whole night and adds the device's.
TEST_F(CardWorkflowTest, ANightCutInsideItsRecordIsToldAndNotReadInAnotherForm)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    std::vector<uint8_t> damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(entries[3] + 40));
    damaged[entries[3] + 5] ^= 0x40;
    WriteCardFile(damaged);
    const OpenedCard opened = OpenCard(CardFile());
    EXPECT_TRUE(opened.missing.Any());
    EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3}));

    const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(3, 2));
    EXPECT_FALSE(repaired.missing.Any());
    EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A card file cut so short that its device block is gone still bears the device's name: it is offered for repair,
// not replaced as another device's file.
TEST_F(CardWorkflowTest, ACardFileThatLostItsDeviceBlockIsOfferedForRepair)
{
    const std::vector<uint8_t> whole = FirstCardFile();
    const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + 300);
    WriteCardFile(damaged);
    const std::size_t boxesBefore = Boxes().size();
    Start(devicesim::familyBWithNights(3, 2));
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateDamagedFile", "UpdateRecord", "DownloadRaw"}));
    ASSERT_EQ(OpenRequests(), 1u);
    const OpenedCard repaired = OpenCard(CardFile());
    EXPECT_FALSE(repaired.missing.Any());
    EXPECT_EQ(repaired.nights, (std::vector<int>{3, 4, 5}));
    const CardKeys kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), damaged);
}

// A card file whose second night the chain no longer reaches and whose own link, list references or lists are
// damaged too (a noisy sector), or a night whose record's form word, or one item of whose block list, is damaged
// where the chain breaks after it or does not reach it at all: the night's tag, date and record are there, so the
// open shows it and says the file is damaged, and a repair from a device that no longer holds the older nights keeps
// it. The device holds the fourth and fifth night.
TEST_F(CardWorkflowTest, ANightWhoseLinkListsOrOneListReferenceAreDamagedWhereTheChainMissesItIsShownAndKept)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 4u);
    const size_t second = entries[1];
    const size_t endItem = kListsAt - 5;
    std::vector<Harm> noisy{{entries[0] + 1, 0x01}};  // the chain broken before the second night
    for (const size_t link : {second + 1, second + 3, second + 4})
        noisy.push_back({link, 0x5A});
    for (size_t reference = second + kListReferencesAt; reference < second + kListsAt - 5; reference += 5)
        noisy.push_back({reference + 2, 0x24});
    for (size_t list = second + kListsAt; list < entries[2]; list += 3)
        noisy.push_back({list, 0x81});
    const struct
    {
        const char* name;
        std::vector<Harm> harms;
    } cases[] = {
        {"the first night's link, and the second's past the end", {{entries[0] + 1, 0x01}, {second + 4, 0x80}}},
        {"the first night's link, and the second's naming a place before the day list",
         {{entries[0] + 1, 0x01}, {second + 3, 0x10}}},
        {"the day list's count 0, and the first night's link past the end",
         {{kDayListAt + 1, 0x04}, {entries[0] + 4, 0x80}}},
        {"a noisy sector over the second night's link, list references and lists, the chain broken before it",
         noisy},
        {"the first night's form word and its link past the end", {{entries[0] + 5, 0x40}, {entries[0] + 4, 0x80}}},
        {"the first night's first reference's tag and its link past the end",
         {{entries[0] + kListReferencesAt, 0x10}, {entries[0] + 4, 0x80}}},
        {"the day list's tag and the second night's end item's tag",
         {{kDayListAt, 0x80}, {entries[1] + endItem, 0x01}}},
        {"the day list's tag and the third night's fourth reference's tag",
         {{kDayListAt, 0x80}, {entries[2] + kListReferencesAt + 15, 0x20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged = Harmed(whole, c.harms);
        WriteCardFile(damaged);
        const OpenedCard opened = OpenCard(CardFile());
        EXPECT_TRUE(opened.missing.other);
        EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));

        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}


// A device night whose pressure runs hold the bytes of a whole night entry (dated the 20th): they are list data, not
// a night, whether the chain is whole or broken. The open shows no such night, and a repair writes none.
TEST_F(CardWorkflowTest, AnEntryInsideANightsListsIsListDataAndNeverShownAsANight)
{
    std::vector<devicesim::FamilyBDay> nights;
    for (int day = 1; day <= 4; ++day) {
        devicesim::FamilyBDay night;
        night.entry = static_cast<uint32_t>(day - 1);
        night.sequence = static_cast<uint32_t>(day);
        night.day = day;
        night.runs = {{10, 200}, {12, 220}};
        night.apneas = {{1, 2, 12}};
        nights.push_back(night);
    }
    nights[1].runs.assign(60, {0, 0});  // room for an entry's 99 bytes among the second night's runs
    devicesim::FamilyBImage image = devicesim::familyBImage("Ana Lee", nights, {2024, 6, 1});
    image.detail(1800);
    Start(devicesim::familyBFrom(image));
    Download();
    frame.calls.clear();
    std::vector<uint8_t> file = Bytes(CardFile());
    const std::vector<size_t> entries = ChainOf(file);
    ASSERT_EQ(entries.size(), 4u);
    // The last night's entry, its link naming the end of the file, copied among the runs and dated the 20th.
    const size_t phantom = entries[1] + kListsAt + 5 + 10;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(entries[3]), kListsAt,
                file.begin() + static_cast<std::ptrdiff_t>(phantom));
    file[phantom + kNightDateAt] = static_cast<uint8_t>((5 << 5 | 20) & 0xFF);
    file[phantom + kNightDateAt + 1] = static_cast<uint8_t>((24 << 9 | 5 << 5) >> 8);
    WriteCardFile(file);
    const OpenedCard opened = OpenCard(CardFile());
    EXPECT_FALSE(opened.missing.Any());
    EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4}));

    const std::vector<uint8_t> broken = Harmed(file, {{entries[0] + 1, 0x01}});
    WriteCardFile(broken);
    EXPECT_EQ(OpenCard(CardFile()).nights, (std::vector<int>{1, 2, 3, 4}));
    const OpenedCard repaired = DownloadRepairing(broken, devicesim::familyBWithNights(2, 3));
    EXPECT_FALSE(repaired.missing.Any());
    EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A count of 2 in the day list of six nights (one bit) and the second night's link one bit off: the chain ends
// where its count says, yet four whole nights lie after it. The open shows all six and says the file is damaged.
TEST_F(CardWorkflowTest, WholeNightsTheChainDoesNotReachAreShownAndTheDamageTold)
{
    const std::vector<uint8_t> whole = FirstCardFile(6);
    const std::vector<size_t> entries = ChainOf(whole);
    ASSERT_EQ(entries.size(), 6u);
    WriteCardFile(Harmed(whole, {{kDayListAt + 1, 0x04}, {entries[1] + 1, 0x01}}));
    const OpenedCard opened = OpenCard(CardFile());
    EXPECT_EQ(opened.missing, MissingData{.other = true});
    EXPECT_EQ(opened.nights, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The patient's record, as the program stores it in the card file, behind a tag one bit off: the open shows it and
// a repair keeps it, every night with it.
TEST_F(CardWorkflowTest, TheRepairKeepsThePatientRecordBehindATagOneBitOff)
{
    FirstCardFile(4);
    {
        RecordingSourceHost host;
        CDataIOShell card(host);
        ASSERT_TRUE(card.Open(CardFile()));
        uint8_t* patient = card.GetUserInfo();
        ASSERT_NE(patient, nullptr);
        const std::string name = "Ana Lee";
        std::copy(name.begin(), name.end(), patient);
        patient[32] = 'F';
        patient[33] = 71;  // born 1971-03-09
        patient[34] = 3;
        patient[35] = 9;
        const std::string note = "CPAP since 2019";
        std::copy(note.begin(), note.end(), patient + 348);
        ASSERT_EQ(card.SaveUserInfo(), 1);
        card.Close();
    }
    const std::vector<uint8_t> registered = Bytes(CardFile());
    const std::vector<uint8_t> record = OpenCard(CardFile()).patient;
    ASSERT_EQ(record[32], 'F');
    for (const uint8_t bit : {0x01, 0x08, 0x80}) {
        SCOPED_TRACE(int{bit});
        const std::vector<uint8_t> damaged = Harmed(registered, {{557, bit}});
        WriteCardFile(damaged);
        EXPECT_EQ(OpenCard(CardFile()).patient, record);

        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(2, 3));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.patient, record);
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

// Bytes that stand for a bad sector's: the same for every run.
std::vector<uint8_t> SectorNoise(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 20240601;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// A bad sector over the start of the card file (its header and device block, or also its patient block): the file
// bears the device's name and holds its nights, so it is this device's damaged file: the damaged-file question, and
// a repair that keeps the nights the device no longer holds. A file whose device block names another device is
// still replaced after asking, and kept. The device holds the third to the fifth night.
TEST_F(CardWorkflowTest, ABadSectorOverTheHeaderLeavesTheDevicesDamagedFileWhoseRepairKeepsItsNights)
{
    const std::vector<uint8_t> whole = FirstCardFile(4);
    const struct
    {
        const char* name;
        std::vector<uint8_t> over;
    } cases[] = {
        {"512 zero bytes", std::vector<uint8_t>(512, 0)},
        {"512 bytes of noise", SectorNoise(512)},
        {"1024 zero bytes, the patient block's tag too", std::vector<uint8_t>(1024, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = whole;
        std::copy(c.over.begin(), c.over.end(), damaged.begin());
        ASSERT_NE(damaged[44], 0xF3);
        const OpenedCard repaired = DownloadRepairing(damaged, devicesim::familyBWithNights(3, 2));
        EXPECT_FALSE(repaired.missing.Any());
        EXPECT_EQ(repaired.nights, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(repaired.serial, QStringLiteral("SIMB0001"));
    }

    std::filesystem::remove_all(DataFolder().toStdString());
    std::filesystem::create_directories(DataFolder().toStdString());
    std::vector<uint8_t> foreign = whole;
    std::fill_n(foreign.begin(), 44, uint8_t{0});
    const std::string other = "OTHER001";
    std::copy(other.begin(), other.end(), foreign.begin() + 45 + 8);
    WriteCardFile(foreign);
    const std::size_t boxesBefore = Boxes().size();
    Start(devicesim::familyBWithNights(3, 2));
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"ReplaceDataFile", "TotalRecord", "DownloadRaw"}));
    EXPECT_EQ(OpenCard(CardFile()).nights, (std::vector<int>{3, 4, 5}));
    const CardKeys kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), foreign);
}

TEST_F(CardWorkflowTest, TheFileTheProgramHasOpenSendsItToItsHomePageWithoutADownload)
{
    Start(devicesim::familyBWithNights(2));
    Download();
    const auto written = Bytes(CardFile());
    frame.calls.clear();
    SetOpenFile(true, CardFile());
    Start(devicesim::familyBWithNights(3));
    Download();
    EXPECT_EQ(Boxes().back(), "FileOpend");
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].message, WM_SWITCH_VIEW);
    EXPECT_EQ(frame.calls[0].wParam, static_cast<uintptr_t>(VIEW_HOME));
    EXPECT_EQ(Bytes(CardFile()), written);

    // With no file open, the settings still naming the file the program had open last (as after a run that ended
    // without closing), the file is downloaded into as any other.
    SetOpenFile(false, CardFile());
    frame.calls.clear();
    const std::size_t boxesBefore = Boxes().size();
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
    EXPECT_EQ(OpenRequests(), 1u);
    EXPECT_EQ(DaysInFile(CardFile()), 4);  // three days and the running day
}

TEST_F(CardWorkflowTest, AFileOfAnotherDeviceUnderTheSameNameIsReplacedOnlyWhenTheUserAgrees)
{
    Start(devicesim::familyBWithNights(2));
    archivegen::ArchiveFile foreign;
    foreign.device = archivegen::Device{};
    foreign.device->serial = "OTHER";
    foreign.write(CardFile().toStdString());
    const auto before = Bytes(CardFile());

    answers["ReplaceDataFile"] = platform::IDCANCEL;
    Download();
    EXPECT_EQ(Boxes(), CardKeys{"ReplaceDataFile"});
    EXPECT_EQ(Bytes(CardFile()), before);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(KeptCopies().size(), 0u);

    answers.erase("ReplaceDataFile");
    Download();
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].daysAtRequest, 3);
    const CardKeys kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), before);
    EXPECT_EQ(Files().size(), 2u);

    // The next download keeps the older version of its own file as ".bak" and leaves the other device's file be.
    const std::size_t boxesBefore = Boxes().size();
    Start(devicesim::familyBWithNights(3));
    Download();
    EXPECT_EQ(BoxesSince(boxesBefore), (CardKeys{"IsUpdateFileNew", "UpdateRecord", "DownloadRaw"}));
    EXPECT_EQ(KeptCopies(), kept);
    EXPECT_EQ(Bytes(kept[0]), before);
    EXPECT_EQ(Files().size(), 3u);
}

// "Download" when nothing answers at the stored port: the ports are searched at once with the search dialog,
// which says when no device is found; a device found elsewhere is downloaded.
TEST_F(CardWorkflowTest, WithoutAnAnswerAtTheStoredPortThePortsAreSearchedWithTheSearchDialog)
{
    Start(devicesim::familyBWithNights(2));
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
    Start(devicesim::familyBWithNights(2));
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
