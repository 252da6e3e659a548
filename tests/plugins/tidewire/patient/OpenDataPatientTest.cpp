// "Register" and "UserInfo" on the open data: a card set opened by the card source, and an archive file (behind
// a small stand-in source), with the archive index of both the file's folder and the folder above it.
#include "ArchivePatientFile.h"
#include "IndexedPatient.h"
#include "OpenDataPatient.h"
#include "PatientDialogs.h"
#include "PatientTestSupport.h"

#include "PluginUi.h"
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include "app/data/cardsource/CDataIOShell.h"
#include "platform/messaging/MessageTarget.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MinimalSource.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/archivegen.h"
#include "tests/support/cardgen_cardset.h"

#include "FrameRequest.h"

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

// An open archive: its records in memory, as an archive source keeps them.
class OpenArchiveStandIn final : public MinimalSource
{
public:
    uint8_t* GetDeviceRecord() override { return device.data(); }
    uint8_t* GetDeviceUsage() override { return usage.data(); }
    uint8_t* GetUserInfo() override { return patient.data(); }
    std::array<uint8_t, 108> device{};
    std::array<uint8_t, 16> usage{};
    PatientBytes patient{};
};

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    return ReadFileBytes(path);
}

class OpenDataPatientTest : public testing::Test
{
protected:
    OpenDataPatientTest() { ui.SetMainFrame(&frame); }

    fs::path Root() const { return fs::path(dir.path().toStdString()); }
    QString Database() const { return dir.filePath(QStringLiteral("QuillonDB.dll")); }

    // Indexes the folder with a row for the file (kept under that folder's table) and returns the table.
    QString Index(const fs::path& folder, const fs::path& file)
    {
        CArchiveIndex index;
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
    fs::create_directories(Root() / "cards" / "one");
    const fs::path user = set.write(Root() / "cards" / "one");
    const QString own = Index(Root() / "cards" / "one", user);
    const QString parent = Index(Root() / "cards", user);
    CDataIOShell source(host);
    ASSERT_TRUE(source.Open(QString::fromStdString(user.string())));
    OpenDataContext context = Context(source, user);

    windows.answers[QStringLiteral("ReplaceUser")] = platform::IDCANCEL;
    const std::vector<uint8_t> before = fileBytes(user);
    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("ReplaceUser")});
    EXPECT_EQ(fileBytes(user), before);
    EXPECT_EQ(frame.redraws, 0);

    windows.answers.clear();
    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("WriteToDeiceSucc"));
    EXPECT_EQ(frame.redraws, 1);
    const std::vector<uint8_t> after = fileBytes(user);
    PatientBytes stored;
    std::copy_n(after.begin() + cardgen::kUsrPatientAt + 1, stored.size(), stored.begin());  // after its tag
    EXPECT_EQ(readPatient(stored).name, QStringLiteral("Ana Lee"));
    for (const QString& table : {own, parent}) {
        const _ArchiveInfo row = IndexRow(table);
        EXPECT_EQ(row.patientName, "Ana Lee");
        EXPECT_EQ(row.gender, 'M');
        EXPECT_EQ(row.deviceSN, "SN");
    }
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

    OpenArchiveStandIn empty;
    windows.answers[QStringLiteral("CallNoRegisterInfo")] = platform::IDCANCEL;
    OpenDataContext emptyContext = Context(empty, Root() / "none.USR");
    ShowOpenUserInfo(emptyContext);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("CallNoRegisterInfo")});
    EXPECT_EQ(windows.formsShown, 0);
    empty.usage[2] = 0xFF;
    ShowOpenUserInfo(emptyContext);
    EXPECT_EQ(windows.boxes().back(), QStringLiteral("GetUsrErr"));
}

TEST_F(OpenDataPatientTest, RegisterOnAnArchiveRewritesItKeepingTheOldAsBak)
{
    archivegen::ArchiveFile file;
    const fs::path path = Root() / "Jane.USR";
    const archivegen::Written written = file.write(path);
    const QString table = Index(Root(), path);
    OpenArchiveStandIn source;
    std::copy_n(written.bytes.begin() + written.patient + 1, kPatientRecordSize, source.patient.begin());
    OpenDataContext context = Context(source, path);

    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes(), (std::vector<QString>{QStringLiteral("ReplaceUser"), QStringLiteral("WriteToDeiceSucc")}));
    EXPECT_EQ(fileBytes(path.string() + ".bak"), written.bytes);
    const std::vector<uint8_t> after = fileBytes(path);
    ASSERT_EQ(after.size(), written.bytes.size());
    PatientBytes stored;
    std::copy_n(after.begin() + written.patient + 1, stored.size(), stored.begin());
    EXPECT_EQ(readPatient(stored).name, QStringLiteral("Ana Lee"));
    EXPECT_EQ(stored, source.patient);
    EXPECT_TRUE(std::equal(after.begin() + written.patient + 1 + kPatientRecordSize, after.end(),
                           written.bytes.begin() + written.patient + 1 + kPatientRecordSize));
    EXPECT_EQ(IndexRow(table).patientName, "Ana Lee");
    EXPECT_EQ(fs::directory_iterator(Root()) == fs::directory_iterator(), false);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Jane.USR", "Jane.USR.bak", "QuillonDB.dll"}));
}

TEST_F(OpenDataPatientTest, AFileThatIsNoArchiveIsLeftAsItWas)
{
    const fs::path path = Root() / "broken.USR";
    const std::vector<uint8_t> garbage(100, 0x5A);
    ASSERT_TRUE(archivegen::writeFile(path, garbage));
    OpenArchiveStandIn source;
    source.patient.fill(0);
    OpenDataContext context = Context(source, path);
    RegisterInOpenData(context);
    EXPECT_EQ(windows.boxes(), std::vector<QString>{QStringLiteral("ERROR")});
    EXPECT_EQ(fileBytes(path), garbage);
    EXPECT_FALSE(fs::exists(path.string() + ".bak"));
    EXPECT_EQ(source.patient[0], 0);
}

TEST(IndexedPatientTexts, FoldersAndEntryTexts)
{
    EXPECT_EQ(IndexFolderOf(QStringLiteral("/data/a/../b/x.USR")), QStringLiteral("/data/b/"));
    EXPECT_EQ(ParentIndexFolder(QStringLiteral("/data/b/")), QStringLiteral("/data/"));
    EXPECT_EQ(ParentIndexFolder(QStringLiteral("/")), QStringLiteral("/"));
    PatientBytes record;
    record.fill(0);
    writeUtf8Field(QString(20, QChar(0x4E00)), fieldOf(record, kAddressField));  // 60 bytes
    const _ArchiveInfo entry = IndexEntryOf(record);
    EXPECT_EQ(entry.address.size(), 45u);  // cut before the character that would pass 47 bytes
    EXPECT_TRUE(entry.patientName.empty());
}

}  // namespace
