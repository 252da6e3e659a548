// The card file set opened from the user file's path over whole synthetic card sets in a temporary folder (on a
// file system that tells the case of names apart).
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "NotSupported.h"
#include "app/data/cardfiles/VelkFiles.h"
#include "tests/support/cardgen_cardset.h"

namespace {

namespace fs = std::filesystem;
using quillon::DateTime;
using VelkFile::CVelkBpdFile;
using VelkFile::CVelkFiles;

// Set through set.user.version, this value gives the "SplitDetailWithoutParts" case below a detail
// reader in kSplitParts mode even though no detail file is written.
constexpr uint32_t kSplitDetailVersion = 0x10000100;  // an older format whose second byte asks for the parts

// Three index sessions with back-to-back spans (0–1024, 1024–2048, 2048–3072) that start at 22:00
// on 1 March, 23:00 on 2 March and 01:00 on 4 March 2012; the range queries below depend on these
// start times.
cardgen::IndexWriter Sessions()
{
    cardgen::IndexWriter index;
    index.add({.id = 1, .start = {2012, 3, 1, 22, 0, 0}, .first = 0, .end = 256 * 4});
    index.add({.id = 2, .start = {2012, 3, 2, 23, 0, 0}, .first = 256 * 4, .end = 256 * 8});
    index.add({.id = 3, .start = {2012, 3, 4, 1, 0, 0}, .first = 256 * 8, .end = 256 * 12});
    return index;
}

// Twelve detail records of session 1, starting at that session's start time.
cardgen::DetailFileWriter Detail()
{
    cardgen::DetailFileWriter detail;
    detail.add(cardgen::sessionRecords(1, {2012, 3, 1, 22, 0, 0}, 12));
    return detail;
}

class CardFileSetTest : public testing::Test
{
protected:
    // Each test gets a fresh QTemporaryDir, which deletes the folder when the fixture is
    // destroyed, so card sets written by one test never reach another.
    fs::path folder() const { return m_dir.path().toStdString(); }
    QString path(const std::string& name) const { return QString::fromStdString((folder() / name).string()); }
    // Called after set.write, so the case of a name on disk can differ from what the writer
    // produced; fs::rename throws on failure, which fails the test.
    void rename(const std::string& from, const std::string& to) { fs::rename(folder() / from, folder() / to); }

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the set's files are released before the
    // folder is deleted.
    CVelkFiles m_files;
};

// With every default, a case writes the plain set (index ".idx", detail ".BPD", user file
// "card.usr") and expects the index open and the detail reader in single-file mode.
struct OpenCase
{
    std::string name;
    uint32_t version = 0x15000001;
    bool index = true;
    bool detail = true;
    std::string indexExtension = ".idx";
    std::string detailExtension = ".BPD";
    std::vector<std::pair<std::string, std::string>> renames = {};  // after writing "card.*"
    std::string userFile = "card.usr";
    bool indexOpen = true;
    int detailMode = CVelkBpdFile::kSingleFile;  // 0: detail reader not open
};

// Lets gtest print the case name, not the struct's raw bytes, when a parameterised test fails.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenCases : public CardFileSetTest, public testing::WithParamInterface<OpenCase>
{
};

// Builds and writes the set, renames files, opens through the user file, then checks which
// neighbour readers opened; an open index must also answer a query spanning every session.
TEST_P(OpenCases, ReadersFound)
{
    const OpenCase& c = GetParam();
    cardgen::CardSet set;
    set.user.version(c.version);
    if (c.index)
        set.index = Sessions();
    if (c.detail)
        set.detail = Detail();
    set.indexExtension = c.indexExtension;
    set.detailExtension = c.detailExtension;
    set.write(folder());
    for (const auto& [from, to] : c.renames)
        rename(from, to);

    // Open returns 1 as long as the user file itself opens, even when the index or detail reader
    // stays closed.
    ASSERT_EQ(m_files.Open(path(c.userFile)), 1);
    EXPECT_TRUE(m_files.UserFile().IsOpen());
    EXPECT_EQ(m_files.IndexFile().IsOpen(), c.indexOpen);
    EXPECT_EQ(m_files.DetailFile().IsOpen(), c.detailMode != 0);
    if (c.detailMode != 0) {
        EXPECT_EQ(m_files.DetailFile().Mode(), c.detailMode);
    }
    std::vector<VelkData::_IndexItem> sessions;
    // SessionsOfDays returns false with no index open, and the vector stays empty; with the index
    // open, the 2000–2127 range returns all three sessions.
    EXPECT_EQ(m_files.SessionsOfDays(sessions, DateTime(2000, 1, 1), DateTime(2127, 12, 31)), c.indexOpen);
    EXPECT_EQ(sessions.size(), c.indexOpen ? 3u : 0u);
}

// In "DetailWithoutIndexIgnored" a detail file is written but no index, and the detail reader
// stays closed. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    CardSet, OpenCases,
    testing::Values(
        OpenCase{.name = "AllExactNames"},
        OpenCase{.name = "ExtensionsInOtherCase", .indexExtension = ".IDX", .detailExtension = ".bpd"},
        OpenCase{.name = "NamesInOtherCase",
                 .renames = {{"card.idx", "CARD.IDX"}, {"card.BPD", "Card.Bpd"}}},
        OpenCase{.name = "UserFileExtensionInCapitals", .renames = {{"card.usr", "card.USR"}},
                 .userFile = "card.USR"},
        OpenCase{.name = "NoDetailFile", .detail = false, .detailMode = 0},
        OpenCase{.name = "DetailWithoutIndexIgnored", .index = false, .indexOpen = false, .detailMode = 0},
        OpenCase{.name = "SplitDetailWithoutParts", .version = kSplitDetailVersion, .detail = false,
                 .detailMode = CVelkBpdFile::kSplitParts},
        // A user file named otherwise has no names for its neighbours: none is guessed.
        OpenCase{.name = "UserFileWithoutUsrExtension", .renames = {{"card.usr", "card.dat"}},
                 .userFile = "card.dat", .indexOpen = false, .detailMode = 0},
        OpenCase{.name = "UserFileWithoutExtension", .renames = {{"card.usr", "card"}}, .userFile = "card",
                 .indexOpen = false, .detailMode = 0}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// A missing user file throws, while a present but damaged one makes Open return 0: the written
// index then stays closed, and the patient getters fall back to an empty name and height -1.
TEST_F(CardFileSetTest, MissingUserFileThrowsAndBrokenOneFails)
{
    EXPECT_THROW(m_files.Open(path("none.usr")), quillon::FileNotFound);

    cardgen::CardSet set;
    set.index = Sessions();
    // Overwrites one byte at kUsrPatientAt with zero; this is what makes Open return 0 below.
    set.user.patch(cardgen::kUsrPatientAt, {0x00});
    set.write(folder());
    EXPECT_EQ(m_files.Open(path("card.usr")), 0);
    EXPECT_FALSE(m_files.IndexFile().IsOpen());
    EXPECT_EQ(m_files.GetPatientName(), QString());
    EXPECT_EQ(m_files.GetPatientHeight(), -1);
}

TEST_F(CardFileSetTest, RangeQueriesOnTheIndex)
{
    cardgen::CardSet set;
    set.index = Sessions();
    set.write(folder());
    ASSERT_EQ(m_files.Open(path("card.usr")), 1);

    struct Case
    {
        DateTime from;
        DateTime to;
        std::vector<uint16_t> ids;
    };
    // Worked through Sessions(): 2 March returns sessions 1 (1 March 22:00) and 2 (2 March 23:00),
    // 3–5 March returns 2 and 3 (4 March 01:00), and 6–9 March returns none.
    const Case cases[] = {
        {DateTime(2012, 3, 2), DateTime(2012, 3, 2), {1, 2}},  // and the day before
        {DateTime(2012, 3, 3), DateTime(2012, 3, 5), {2, 3}},
        {DateTime(2012, 3, 6), DateTime(2012, 3, 9), {}},
    };
    for (const Case& c : cases) {
        std::vector<VelkData::_IndexItem> found;
        ASSERT_TRUE(m_files.SessionsOfDays(found, c.from, c.to));
        std::vector<uint16_t> ids;
        for (const auto& session : found)
            ids.push_back(session.SessionId());
        EXPECT_EQ(ids, c.ids) << c.from.toString().toStdString();
    }
    // Between 2 March 12:00 and 4 March 11:59:59 lie sessions 2 (2 March 23:00) and 3 (4 March
    // 01:00), but not session 1 (1 March 22:00), hence 2.
    EXPECT_EQ(m_files.CountSessionsOfDays(DateTime(2012, 3, 2, 12, 0, 0), DateTime(2012, 3, 4, 11, 59, 59)), 2);

    m_files.Close();
    std::vector<VelkData::_IndexItem> found;
    // Once closed, queries report failure and zero counts instead of using stale readers.
    EXPECT_FALSE(m_files.SessionsOfDays(found, DateTime(2000, 1, 1), DateTime(2127, 12, 31)));
    EXPECT_EQ(m_files.CountSessionsOfDays(DateTime(2000, 1, 1), DateTime(2127, 12, 31)), 0);
    EXPECT_EQ(m_files.Reserved(7, 9), 1);

    ASSERT_EQ(m_files.Open(path("card.usr")), 1);  // a set opens again after closing
    EXPECT_EQ(m_files.CountSessionsOfDays(DateTime(2000, 1, 1), DateTime(2127, 12, 31)), 3);
}

TEST_F(CardFileSetTest, PatientAndDeviceFields)
{
    cardgen::PatientFields patient;
    patient.name = "Zoë Ångström-Lindqvist 345678";  // 32 bytes of UTF-8, no terminator
    ASSERT_EQ(patient.name.size(), 32u);
    patient.sex = 'F';
    patient.birthYear = 81;
    patient.birthMonth = 7;
    patient.birthDay = 14;
    patient.height = "172cm";
    patient.weight = " 68";
    patient.phone = "+49 30 \xE9\xE8";  // Windows-1252 bytes
    patient.address = "Rue du Moulin 3, Genève";
    patient.note = std::string(128, 'n');
    cardgen::DeviceFields device;
    device.text = "KV2AUTO1";
    device.serial = "SN-0042";
    device.type = 0x2C;
    device.modelWord = 0x3412;  // bytes 0x12, 0x34 at 106 and 107

    cardgen::CardSet set;
    set.user.patient(patient).device(device);
    set.write(folder());
    ASSERT_EQ(m_files.Open(path("card.usr")), 1);

    // All 32 bytes are decoded as UTF-8; the field needs no terminator.
    EXPECT_EQ(m_files.GetPatientName(), QString::fromUtf8(patient.name.c_str()));
    EXPECT_EQ(m_files.GetPatientSex(), 'F');
    EXPECT_EQ(m_files.GetPatientBirthday(), DateTime(1981, 7, 14));
    // Height and weight read the leading number: "172cm" gives 172, and " 68" gives 68 after
    // skipping the space.
    EXPECT_EQ(m_files.GetPatientHeight(), 172);
    EXPECT_EQ(m_files.GetPatientWeight(), 68);
    // The phone bytes are decoded as Windows-1252, unlike the name and address, which are UTF-8.
    EXPECT_EQ(m_files.GetPatientPhone(), QString::fromUtf8("+49 30 éè"));
    EXPECT_EQ(m_files.GetPatientAddress(), QString::fromUtf8("Rue du Moulin 3, Genève"));
    EXPECT_EQ(m_files.GetPatientNote(), QString(128, 'n'));
    EXPECT_EQ(m_files.GetDeviceText0(), "KV2AUTO1");
    EXPECT_EQ(m_files.GetSerialNo(), "SN-0042");
    EXPECT_EQ(m_files.GetDeviceTypeByte(), 0x2C);
    // Bytes 0x12 at 106 and 0x34 at 107 are read with the first byte high, giving 0x1234.
    EXPECT_EQ(m_files.GetModelWord(), 0x1234);
    EXPECT_THROW(m_files.GetDeviceText32(), quillon::NotSupported);
}

TEST_F(CardFileSetTest, HeightAndWeightReadAsLeadingNumbers)
{
    struct Case
    {
        std::string text;
        int value;
    };
    // Empty text or text with no digits gives -1, leading spaces and a minus sign are accepted,
    // and a 16-digit number saturates at INT_MAX instead of wrapping.
    const Case cases[] = {{"172cm", 172}, {"", -1}, {"cm", -1}, {"  -5", -5}, {"1234567890123456", INT_MAX}};
    for (const Case& c : cases) {
        cardgen::PatientFields patient;
        patient.height = c.text;
        patient.weight = c.text;
        cardgen::CardSet set;
        set.user.patient(patient);
        // Each pass overwrites card.usr in the same folder; the Close at the end of the pass lets
        // the next Open read the new file.
        set.write(folder());
        ASSERT_EQ(m_files.Open(path("card.usr")), 1);
        EXPECT_EQ(m_files.GetPatientHeight(), c.value) << c.text;
        EXPECT_EQ(m_files.GetPatientWeight(), c.value) << c.text;
        m_files.Close();
    }
}

TEST_F(CardFileSetTest, AbsentRecords)
{
    cardgen::CardSet set;
    // With neither record present, the device getters answer 255, GetUserInfo answers null and
    // SaveUserInfo answers 0.
    set.user.noPatient().noDevice();
    set.write(folder());
    ASSERT_EQ(m_files.Open(path("card.usr")), 1);

    EXPECT_EQ(m_files.GetPatientName(), QString());
    EXPECT_EQ(m_files.GetPatientSex(), 0);
    EXPECT_FALSE(m_files.GetPatientBirthday().isValid());
    EXPECT_EQ(m_files.GetPatientHeight(), -1);
    EXPECT_EQ(m_files.GetPatientWeight(), -1);
    EXPECT_EQ(m_files.GetPatientPhone(), QString());
    EXPECT_EQ(m_files.GetPatientNote(), QString());
    EXPECT_EQ(m_files.GetPatientAddress(), QString());
    EXPECT_EQ(m_files.GetUserInfo(), nullptr);
    EXPECT_EQ(m_files.SaveUserInfo(), 0);
    EXPECT_EQ(m_files.GetSerialNo(), QString());
    EXPECT_EQ(m_files.GetDeviceText0(), QString());
    EXPECT_EQ(m_files.GetDeviceTypeByte(), 255);
    EXPECT_EQ(m_files.GetModelWord(), 255);
    EXPECT_EQ(m_files.GetRunningDayDate(), 0);
}

TEST_F(CardFileSetTest, PatientRecordChangedInPlaceAndSaved)
{
    cardgen::PatientFields patient;
    patient.name = "Before";
    cardgen::CardSet set;
    set.user.patient(patient);
    set.write(folder());
    ASSERT_EQ(m_files.Open(path("card.usr")), 1);

    // Points at the loaded patient record; bytes changed through it reach the file only when
    // SaveUserInfo is called, which the reopen below confirms.
    uint8_t* record = m_files.GetUserInfo();
    ASSERT_NE(record, nullptr);
    const std::string name = "After";
    // Zeroing the 32-byte name first matters: "After" is one byte shorter than "Before", so
    // copying over it alone would leave "Aftere".
    std::fill_n(record, 32, 0);
    std::copy(name.begin(), name.end(), record);
    EXPECT_NE(m_files.SaveUserInfo(), 0);
    m_files.Close();

    ASSERT_EQ(m_files.Open(path("card.usr")), 1);
    EXPECT_EQ(m_files.GetPatientName(), "After");
}

// The set reports the running-day block's date even when the day was not summarised (no last summarised
// date here), unlike the user-file reader.
TEST_F(CardFileSetTest, RunningDayDateFromTheBlock)
{
    cardgen::RunningDayData running;
    running.year = 2012;
    running.month = 3;
    running.day = 10;
    cardgen::CardSet set;
    // lastDay(0, 0, 0) leaves no last summarised date, so the user-file reader reports 0 while the
    // set still reports the block's date.
    set.user.runningDay(running).lastDay(0, 0, 0);
    set.write(folder());
    ASSERT_EQ(m_files.Open(path("card.usr")), 1);
    EXPECT_EQ(m_files.GetRunningDayDate(), cardgen::packedDate(2012, 3, 10));
    EXPECT_EQ(m_files.UserFile().RunningDayDate(), 0);
}

}  // namespace
