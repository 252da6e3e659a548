// After a file opened, with the plug-in host bound: the menu states for a card or an archive, the daily view's
// globals, the registration prompt and its command, a plug-in command that opens the file itself, and the
// backup copy of a file on a removable drive.
#include "OpenFileFixture.h"
#include "TestHostLog.h"

#include "CIDataIO.h"
#include "app/shell/SourceFactory.h"
#include "platform/library/SharedLibrary.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MinimalSource.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kFollowUpHost = "libQuillonTestHost.so";

// An archive source stand-in: it opens anything and has a registered patient.
class ArchiveStandIn : public MinimalSource
{
public:
    bool Open(const QString&) override { return true; }
    QString GetPatientName() override { return QStringLiteral("Bob"); }
};

class OpenFollowUpTest : public OpenFileTest
{
protected:
    OpenFollowUpTest() : OpenFileTest(kFollowUpHost)
    {
        m_library = platform::SharedLibrary::load(kFollowUpHost);
        if (auto* logOf = m_library.function<TestHostLog*()>("TestHostLogOf")) {
            m_log = logOf();
            *m_log = TestHostLog{};
        }
    }
    ~OpenFollowUpTest() override
    {
        if (m_log)
            *m_log = TestHostLog{};
    }

    void SetUp() override
    {
        ASSERT_NE(m_log, nullptr) << m_library.error();
        OpenFileTest::SetUp();
        ASSERT_TRUE(m_frame->IsHostBound());
        m_frame->SetViewFactory(VIEW_DAILY, [](QWidget* frame) { return new DailyViewStandIn(frame); });
        m_log->menuStates.clear();
        m_log->transmitted.clear();
    }

    std::vector<unsigned> Transmitted() const
    {
        std::vector<unsigned> ids;
        for (const TransmitCall& call : m_log->transmitted)
            ids.push_back(call.commandId);
        return ids;
    }

    platform::SharedLibrary m_library;
    TestHostLog* m_log = nullptr;
};

using MenuStates = std::vector<std::pair<std::string, int>>;

TEST_F(OpenFollowUpTest, ACardGreysTheDeviceCommandsAndAnUnnamedPatientIsOfferedRegistration)
{
    const struct
    {
        int answer;
        std::vector<unsigned> transmitted;
    } cases[] = {{platform::IDOK, {ID_REGISTER}}, {platform::IDCANCEL, {}}};
    const QString path = Write(ThreeDays(""), "card");
    for (const auto& c : cases) {
        m_log->menuStates.clear();
        m_log->transmitted.clear();
        m_boxes.clear();
        m_answer = [&c](const platform::MessageBoxRequest&) { return c.answer; };
        gLanguageMap["CallNoRegisterInfo"] = QStringLiteral("Register the patient?");  // a command renews the table
        gDailyPageGroup = 3;
        gDailyPage = 7;

        Open(path, 1);
        EXPECT_EQ(m_log->menuStates, (MenuStates{{"SettingDevice", 1}, {"SettingWaveView", 1}, {"wavePrintSet", 1},
                                                 {"DeviceTime", 0}, {"Download", 0}, {"Time", 0}}));
        EXPECT_EQ(gDailyPageGroup, 0);
        EXPECT_EQ(gDailyPage, 0);
        EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, QStringLiteral("Register the patient?"));
        EXPECT_EQ(m_boxes[0].buttons, platform::MessageButtons::OkCancel);
        EXPECT_EQ(Transmitted(), c.transmitted) << "answer " << c.answer;
    }
}

TEST_F(OpenFollowUpTest, AnArchiveKeepsTheDeviceCommandsAndARegisteredPatientIsNotAsked)
{
    std::vector<DataFileKind> asked;
    m_frame->SetSourceMaker([&asked](DataFileKind kind) -> std::unique_ptr<CIDataIO> {
        asked.push_back(kind);
        if (kind == DataFileKind::Archive)
            return std::make_unique<ArchiveStandIn>();
        return MakeDataSource(kind);
    });
    Open(WriteBytes(QStringLiteral("archive.usr"), HeaderFile(0x83470153, 0x10000003, 44, 8192)), 1);
    EXPECT_EQ(asked, std::vector<DataFileKind>{DataFileKind::Archive});
    ASSERT_NE(dynamic_cast<ArchiveStandIn*>(gpData), nullptr);
    EXPECT_EQ(gIsSDCard, 0);
    EXPECT_EQ(m_log->menuStates, (MenuStates{{"SettingDevice", 0}, {"SettingWaveView", 1}, {"wavePrintSet", 1},
                                             {"DeviceTime", 1}, {"Download", 1}, {"Time", 1}}));
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_log->transmitted.empty());
}

TEST_F(OpenFollowUpTest, APluginCommandThatOpensTheFileItselfIsNotFollowedByASecondOpen)
{
    const QString path = Write(ThreeDays(""), "card");
    SystemSettings seenByThePlugin;
    CIDataIO* openedByThePlugin = nullptr;
    // The device plug-in's open command: it reads the file to open from the settings and asks the frame to
    // open it, with the follow-up steps.
    m_log->runItem = [&](const std::string& item) {
        if (item != "OpenArchive")
            return;
        m_db->GetSystemSettings(&seenByThePlugin);
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.path = seenByThePlugin.tempFile;
        request.followUp = 1;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        openedByThePlugin = gpData;
    };

    Open(path, 0, 1, "OpenArchive");
    EXPECT_EQ(m_log->namedItems, std::vector<std::string>{"OpenArchive"});
    EXPECT_EQ(seenByThePlugin.isHideFileDialog, 1);
    EXPECT_EQ(seenByThePlugin.tempFile, path);
    ASSERT_NE(openedByThePlugin, nullptr);
    EXPECT_EQ(gpData, openedByThePlugin) << "the outer request does not open the file again";
    EXPECT_EQ(m_boxes.size(), 1u) << "one registration prompt";

    SystemSettings stored;
    m_db->GetSystemSettings(&stored);
    EXPECT_EQ(stored.isHideFileDialog, 0);
    EXPECT_EQ(stored.tempFile, path);

    // Without an item name the frame opens the file itself.
    m_log->namedItems.clear();
    m_boxes.clear();
    Open(path, 0, 1, "");
    EXPECT_TRUE(m_log->namedItems.empty());
    EXPECT_NE(gpData, openedByThePlugin);
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 3);
    m_db->GetSystemSettings(&stored);
    EXPECT_EQ(stored.isHideFileDialog, 0);
}

// The data files' folder is a removable card: a fake device tree and mount table say so.
class BackupTest : public OpenFollowUpTest
{
protected:
    void SetUp() override
    {
        OpenFollowUpTest::SetUp();
        ASSERT_TRUE(m_system.isValid());
        const QString device = m_system.filePath(QStringLiteral("sys/class/block/sdb1"));
        ASSERT_TRUE(QDir().mkpath(device));
        WriteText(device + QStringLiteral("/removable"), "1\n");
        // The mount table writes a space in a path as "\040".
        const QByteArray place = QFileInfo(m_files.path()).canonicalFilePath().toUtf8().replace(" ", "\\040");
        WriteText(m_system.filePath(QStringLiteral("mounts")),
                  "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + place + " vfat rw 0 0\n");
        m_frame->SetRemovableDrives(platform::RemovableDrives(
            {m_system.filePath(QStringLiteral("sys")), m_system.filePath(QStringLiteral("mounts")), {}}));

        gLanguageMap["BakFile"] = QStringLiteral("Keep a copy?");
        gLanguageMap["SucBakFile"] = QStringLiteral("Copied.");
        gLanguageMap["ErrBakFile"] = QStringLiteral("Copy of %s failed: %d");
        m_answer = [](const platform::MessageBoxRequest& box) {
            return box.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
        };
    }

    static void WriteText(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void StoreBackupFolder(const QString& folder) const
    {
        SystemSettings settings;
        m_db->GetSystemSettings(&settings);
        settings.dirpath = folder;
        m_db->SetSystemSettings(settings);
    }

    QTemporaryDir m_system;
    QTemporaryDir m_backups;
};

TEST_F(BackupTest, AFileFromARemovableDriveIsCopiedIntoItsBackupFolderOnRequest)
{
    // An older database stores the folder with backslashes.
    StoreBackupFolder(QString(m_backups.path()).replace(u'/', u'\\') + QStringLiteral("\\Files"));
    const QString path = Write(ThreeDays(), "card");
    Open(path, 1);

    const QString copy = m_backups.path() + QStringLiteral("/Files/card/card.usr");
    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("Keep a copy?"), QStringLiteral("Copied.")}));
    EXPECT_EQ(m_boxes.at(0).buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(ReadFileBytes(copy.toStdString()), ReadFileBytes(path.toStdString()));
    EXPECT_EQ(gBackupSource, path);
    EXPECT_EQ(gBackupPath, copy);

    // The next open forgets the copy before anything else, also when it opens without the follow-up steps.
    Open(Write(ThreeDays(), "other"), 0);
    EXPECT_TRUE(gBackupSource.isEmpty());
    EXPECT_TRUE(gBackupPath.isEmpty());

    m_boxes.clear();
    m_answer = [](const platform::MessageBoxRequest&) { return platform::IDNO; };
    Open(path, 1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Keep a copy?")});
    EXPECT_TRUE(gBackupPath.isEmpty());
}

TEST_F(BackupTest, AFailedCopyReportsTheSystemsErrorNumberInTheLanguageText)
{
    const QString blocker = m_backups.filePath(QStringLiteral("plain-file"));
    WriteText(blocker, "not a folder");
    StoreBackupFolder(blocker + QStringLiteral("/Files/"));
    Open(Write(ThreeDays(), "card"), 1);

    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("Keep a copy?"), QStringLiteral("Copy of %s failed: 20")}))
        << "ENOTDIR, and the text's other conversion stays as it is";
    EXPECT_TRUE(gBackupSource.isEmpty());
    EXPECT_TRUE(gBackupPath.isEmpty());
}

// Closing that begins while an open's nested window is up: the registration question, or the plug-in command that
// a named open runs. Once the window has ended the open goes no further: it opens nothing, asks nothing more and
// copies nothing; the host is sent nothing after its shut-down command.
struct ClosingInsideAnOpen
{
    const char* name;
    bool inThePluginCommand;  // else in the registration question
    QStringList asked;
    bool fileOpened;
};

void PrintTo(const ClosingInsideAnOpen& test, std::ostream* out)
{
    *out << test.name;
}

class ClosingInsideAnOpenTest : public BackupTest, public testing::WithParamInterface<ClosingInsideAnOpen>
{
};

TEST_P(ClosingInsideAnOpenTest, EndsTheOpenWithoutAnotherQuestion)
{
    const ClosingInsideAnOpen& test = GetParam();
    StoreBackupFolder(m_backups.path() + QStringLiteral("/Files/"));
    const QString path = Write(ThreeDays(""), "card");  // an unnamed patient, on the removable drive
    m_answer = [this](const platform::MessageBoxRequest& box) {
        if (box.text == QStringLiteral("Register the patient?"))
            m_frame->close();
        return box.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
    };
    m_log->runItem = [this](const std::string&) { m_frame->close(); };

    if (test.inThePluginCommand)
        Open(path, 1, 1, "OpenArchive");
    else
        Open(path, 1);

    EXPECT_EQ(BoxTexts(), test.asked);
    EXPECT_EQ(Transmitted(), std::vector<unsigned>{ID_SHUTDOWN});
    EXPECT_EQ(gpData != nullptr, test.fileOpened);
    EXPECT_FALSE(QFileInfo::exists(m_backups.path() + QStringLiteral("/Files"))) << "a copy was made";
    EXPECT_TRUE(gBackupPath.isEmpty());
    EXPECT_TRUE(DatabaseFiles().contains(path)) << "listed for the next start";
}

INSTANTIATE_TEST_SUITE_P(
    Closing, ClosingInsideAnOpenTest,
    testing::Values(ClosingInsideAnOpen{"InTheRegistrationQuestion", false, {QStringLiteral("Register the patient?")}, true},
                    ClosingInsideAnOpen{"InThePluginCommand", true, {}, false}),
    [](const testing::TestParamInfo<ClosingInsideAnOpen>& info) { return std::string(info.param.name); });

}  // namespace
