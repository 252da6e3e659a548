// "Register" and "UserInfo" on the open data: a card set opened by the card source, with the archive index of
// both the file's folder and the folder above it.
#include "IndexedPatient.h"
#include "OpenDataPatient.h"
#include "PatientDialogs.h"
#include "PatientTestSupport.h"

#include "PluginUi.h"
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include "app/data/cardsource/CDataIOShell.h"
#include "platform/messaging/MessageTarget.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/cardgen_cardset.h"

#include "FrameRequest.h"
#include "host/config/LanguageFile.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace tidewire::patient;
namespace fs = std::filesystem;

// Stands in for the main frame and counts the redraws asked of it.
class RecordingFrame final : public QWidget, public platform::MessageTarget
{
public:
    RecordingFrame() : platform::MessageTarget(this) {}
    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override
    {
        redraws += message == WM_REDRAW_VIEW ? 1 : 0;
        return 0;
    }
    int redraws = 0;
};

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    return ReadFileBytes(path);
}

class OpenDataPatientTest : public testing::Test
{
protected:
    // Registers the recording frame as the main frame, where the redraw requests are counted.
    OpenDataPatientTest() { ui.SetMainFrame(&frame); }

    fs::path Root() const { return fs::path(dir.path().toStdString()); }
    QString Database() const { return dir.filePath(QStringLiteral("QuillonDB.dll")); }

    // Indexes the folder with a row for the file (kept under that folder's table) and returns the table.
    QString Index(const fs::path& folder, const fs::path& file)
    {
        CArchiveIndex index;
        // Open, AddArchive and Close return false on success. The item number of the added path
        // names the folder's table, so item 3 gives userInfo3, and the folder text ends with a
        // slash.
        EXPECT_FALSE(index.Open(Database()));
        const QString folderText = QString::fromStdString(folder.generic_string()) + QLatin1Char('/');
        const int item = index.AddPath({0, QString(), folderText}).value;
        const QString table = QStringLiteral("userInfo%1").arg(item);
        EXPECT_TRUE(index.SetPathTable({item, table, folderText}, item).value);
        _ArchiveInfo row;
        row.patientName = "Old";
        row.gender = 'F';
        row.deviceSN = "SN";
        row.fileName = QString::fromStdString(file.filename().string());
        row.filePath = QString::fromStdString(file.parent_path().generic_string()) + QLatin1Char('/');
        EXPECT_FALSE(index.AddArchive(row, table));
        EXPECT_FALSE(index.Close());
        return table;
    }
    // Expects the table to hold exactly one row. An empty table gives a default row, so the
    // caller's checks fail instead of reading past the end.
    _ArchiveInfo IndexRow(const QString& table)
    {
        CArchiveIndex index;
        EXPECT_FALSE(index.Open(Database()));
        const std::vector<_ArchiveInfo> rows = index.GetArchives(table).value;
        index.Close();
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? _ArchiveInfo() : rows.front();
    }
    OpenDataContext Context(CIDataIO& source, const fs::path& file)
    {
        return {source, ui, dialogs, language, nullptr, QString::fromStdString(file.string()), Database()};
    }

    QTemporaryDir dir;
    PatientWindows windows;
    RecordingFrame frame;
    tidewire::PluginUi ui;
    tidewire::LanguageSnapshot language = std::make_shared<const LanguageMap>(PatientTestLanguage());
    PatientDialogs dialogs{ui, language};
    RecordingSourceHost host;
};

TEST_F(OpenDataPatientTest, RegisterOnACardSavesTheFileAndUpdatesBothIndexTables)
{
    cardgen::CardSet set;
    cardgen::PatientFields old;
    old.name = "Old";
    set.user.patient(old);
    // The card set sits in cards/one, and its file is indexed twice: under its own folder's table
    // and under the parent folder's table. Each row starts with the patient Old.
    fs::create_directories(Root() / "cards" / "one");
    const fs::path user = set.write(Root() / "cards" / "one");
    const QString own = Index(Root() / "cards" / "one", user);
    const QString parent = Index(Root() / "cards", user);
    CDataIOShell source(host);
    ASSERT_TRUE(source.Open(QString::fromStdString(user.string())));
    OpenDataContext context = Context(source, user);

    // First run: cancelling at ReplaceUser leaves the file byte for byte as it was, and no redraw
    // is asked.
    windows.answers[QStringLiteral("ReplaceUser")] = platform::IDCANCEL;
    const std::vector<uint8_t> before = fileBytes(user);
    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("ReplaceUser")});
    EXPECT_EQ(fileBytes(user), before);
    EXPECT_EQ(frame.redraws, 0);

    windows.answers.clear();
    // Second run: with no answers set, the replacement goes ahead, the main frame is asked for one
    // redraw, and the file's patient record follows its tag byte.
    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("WriteToDeiceSucc"));
    EXPECT_EQ(frame.redraws, 1);
    const std::vector<uint8_t> after = fileBytes(user);
    PatientBytes stored;
    std::copy_n(after.begin() + cardgen::kUsrPatientAt + 1, stored.size(), stored.begin());  // after its tag
    EXPECT_EQ(readPatient(stored).name, QStringLiteral("Ana Lee"));
    // Both index tables now show the new name and sex, and the device serial they held is kept.
    for (const QString& table : {own, parent}) {
        const _ArchiveInfo row = IndexRow(table);
        EXPECT_EQ(row.patientName, "Ana Lee");
        EXPECT_EQ(row.gender, 'M');
        EXPECT_EQ(row.deviceSN, "SN");
    }
}

// The registration form opened on the open data shows the stored birthday as year-month-day, as its hint says,
// in every shipped language and whatever the system's locale.
TEST_F(OpenDataPatientTest, TheRegistrationFormShowsTheBirthdayAsYearMonthDay)
{
    cardgen::CardSet set;
    cardgen::PatientFields patient;
    patient.name = "Ana";
    patient.birthYear = 71;
    patient.birthMonth = 4;
    patient.birthDay = 12;
    set.user.patient(patient);
    const fs::path user = set.write(Root());
    CDataIOShell source(host);
    ASSERT_TRUE(source.Open(QString::fromStdString(user.string())));
    windows.form.reset();  // each form is read, then cancelled

    // Every shipped language file, twelve of them, is tried under each of five default locales.
    // That makes 60 forms, each expected to show 1971-04-12 from the birth bytes 71, 4 and 12.
    const QDir shipped(QStringLiteral(QUILLON_LANGUAGE_DIR));
    const QStringList files = shipped.entryList({QStringLiteral("*.la")}, QDir::Files);
    ASSERT_EQ(files.size(), 12);
    // The default locale before the loop, restored after it.
    const QLocale system;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Russian, QLocale::Russia),
                                  QLocale(QLocale::Chinese, QLocale::China)}) {
        QLocale::setDefault(locale);
        for (const QString& file : files) {
            LanguageMap table;
            ASSERT_EQ(ReadLanguageFile(shipped.filePath(file), &table), XmlReadOutcome::Read) << file.toStdString();
            language = std::make_shared<const LanguageMap>(std::move(table));
            // A fresh PatientDialogs for each language file, so the form uses that file's texts.
            PatientDialogs shown{ui, language};
            OpenDataContext context{source, ui, shown, language, nullptr, QString::fromStdString(user.string()),
                                    Database()};
            RegisterInOpenData(context);
            ASSERT_FALSE(windows.birthdaysShown.empty());
            EXPECT_EQ(windows.birthdaysShown.back().toStdString(), "1971-04-12")
                << file.toStdString() << " with the system locale " << locale.name().toStdString();
        }
    }
    QLocale::setDefault(system);
    EXPECT_EQ(windows.birthdaysShown.size(), 5u * 12u);
}

TEST_F(OpenDataPatientTest, UserInfoOnACardShowsItsUsageAndOffersToRegisterAnEmptyOne)
{
    cardgen::CardSet set;
    cardgen::PatientFields cleo;
    cleo.name = "Cleo";
    cleo.birthYear = 90;
    cleo.birthMonth = 7;
    cleo.birthDay = 4;
    cardgen::DeviceFields device;
    device.serial = "CARD-77";
    // Birth bytes 90, 7 and 4 read as 1990-07-04.
    set.user.patient(cleo)
        .device(device)
        .usage({0, 0x24, 0x06, 0x15, 0, 0, 0, 0, 125, 0, 0, 0, 0, 0, 7, 0});
    const fs::path user = set.write(Root());
    CDataIOShell source(host);
    ASSERT_TRUE(source.Open(QString::fromStdString(user.string())));
    OpenDataContext context = Context(source, user);
    ShowOpenUserInfo(context);
    ASSERT_EQ(windows.infoShown.size(), 1u);
    std::map<int, QString>& shown = windows.infoShown.front();
    EXPECT_EQ(shown[IDC_INFO_NAME], QStringLiteral("Cleo"));
    EXPECT_EQ(shown[IDC_INFO_SEX], QStringLiteral("Man"));
    EXPECT_EQ(shown[IDC_INFO_BIRTHDAY], QStringLiteral("1990-07-04"));
    EXPECT_EQ(shown[IDC_INFO_SERIAL], QStringLiteral("CARD-77"));
    EXPECT_EQ(shown[IDC_INFO_WORK], QStringLiteral("2 Hour"));
    EXPECT_EQ(shown[IDC_INFO_TREATMENTS], QStringLiteral("7"));
    EXPECT_EQ(shown[IDC_INFO_DATE], QStringLiteral("2024-06-15"));

    // A card without a registered patient, then one whose usage has no date.
    cardgen::CardSet empty;
    empty.user.patient(cardgen::PatientFields{})
        .device(device)
        .usage({0, 0x24, 0x06, 0x15, 0, 0, 0, 0, 125, 0, 0, 0, 0, 0, 7, 0});
    const fs::path emptyUser = empty.write(Root(), "empty");
    CDataIOShell emptySource(host);
    ASSERT_TRUE(emptySource.Open(QString::fromStdString(emptyUser.string())));
    // An empty patient record brings up the CallNoRegisterInfo box, and cancelling it opens no
    // registration form.
    windows.answers[QStringLiteral("CallNoRegisterInfo")] = platform::IDCANCEL;
    OpenDataContext emptyContext = Context(emptySource, emptyUser);
    ShowOpenUserInfo(emptyContext);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("CallNoRegisterInfo")});
    EXPECT_EQ(windows.formsShown, 0);

    cardgen::CardSet undated;
    undated.user.patient(cleo).device(device).usage({0, 0x24, 0xFF, 0x15, 0, 0, 0, 0, 125, 0, 0, 0, 0, 0, 7, 0});
    const fs::path undatedUser = undated.write(Root(), "undated");
    CDataIOShell undatedSource(host);
    ASSERT_TRUE(undatedSource.Open(QString::fromStdString(undatedUser.string())));
    OpenDataContext undatedContext = Context(undatedSource, undatedUser);
    ShowOpenUserInfo(undatedContext);
    // A usage without a date makes the whole info fail with GetUsrErr.
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("GetUsrErr"));
}

TEST(IndexedPatientTexts, FoldersAndEntryTexts)
{
    // IndexFolderOf resolves the .. and keeps the folder with a trailing slash; the parent of the
    // root is the root itself.
    EXPECT_EQ(IndexFolderOf(QStringLiteral("/data/a/../b/x.USR")), QStringLiteral("/data/b/"));
    EXPECT_EQ(ParentIndexFolder(QStringLiteral("/data/b/")), QStringLiteral("/data/"));
    EXPECT_EQ(ParentIndexFolder(QStringLiteral("/")), QStringLiteral("/"));
    PatientBytes record;
    record.fill(0);
    writeUtf8Field(QString(20, QChar(0x4E00)), fieldOf(record, kAddressField));  // 60 bytes
    // Twenty three-byte characters fill 60 bytes. The entry keeps fifteen of them, 45 bytes,
    // because a sixteenth would reach 48.
    const _ArchiveInfo entry = IndexEntryOf(record);
    EXPECT_EQ(entry.address.size(), 45u);  // cut before the character that would pass 47 bytes
    EXPECT_TRUE(entry.patientName.empty());
}

}  // namespace
