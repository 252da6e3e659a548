// A download with an archive open, as a user meets it: the program started afresh (no download has run in it),
// the archive opened from the home page, then Download from the Device menu with the device on its port. A device
// of the archive's serial number and patient adds its new nights to the archive that is open, with the questions of
// an update and nothing else; a device of another patient shows "Different patient data" with the open archive's
// serial number, name and birth date on the archive's side, and leaves the archive as it was when the user stops.
#include "tests/app/walk/ProgramWithDevice.h"
#include "tests/app/walk/WalkInput.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "app/data/archive/ArchiveReader.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/text/TypedFormat.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr char kSerial[] = "DEMO-0001";
constexpr char kPatient[] = "Demo Patient";
constexpr uint8_t kBirth[] = {71, 4, 12};  // 1971-04-12
constexpr int kArchiveNights = 20;          // up to 30 June 2012, and 1 July as the running day

// The demo archive of 20 nights, its patient born 1971-04-12.
archivegen::ArchiveFile OpenArchiveFile()
{
    demo::DemoArchiveOptions options;
    options.days = kArchiveNights;
    options.runningDayMinutes = 20;
    archivegen::ArchiveFile file = demo::DemoArchive(options);
    file.patientBytes = {{32, {'M', kBirth[0], kBirth[1], kBirth[2]}}};
    return file;
}

// The archive's own device and patient: it still holds the archive's last two nights, and has recorded three
// nights after them and is recording a fourth.
devicesim::DeviceState ArchivesDevice()
{
    std::vector<devicesim::FamilyADay> nights;
    for (const auto& [month, day] : {std::pair{6, 29}, {6, 30}, {7, 1}, {7, 2}, {7, 3}})
        nights.push_back(devicesim::familyANight({2012, month, day}));
    return devicesim::familyADevice(kSerial, devicesim::FamilyAPatient{kPatient, kBirth[0], kBirth[1], kBirth[2]},
                                    nights, {2012, 7, 4}, 600);
}

// The days of the archive at `path`, as the program's reader finds them; -1 when it does not open.
int DaysInArchive(const QString& path)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    return Archive::OpenArchive(path, options, days, nullptr).ok() ? days.DayCount() : -1;
}

class DownloadIntoOpenArchive : public ProgramWithDevice
{
protected:
    void SetUp() override {}

    // The program started with the device on its port, and the archive written into its data folder under the
    // name a download of the archive's device and patient gives.
    void Start(devicesim::DeviceState device)
    {
        PlugInDevice(std::move(device));
        if (HasFatalFailure())
            return;
        StartWithTheDevice();
        if (HasFatalFailure())
            return;
        m_dataFolder = DataFolder();
        ASSERT_FALSE(m_dataFolder.isEmpty());
        ASSERT_TRUE(QDir().mkpath(m_dataFolder));
        m_archive = QDir(m_dataFolder).filePath(QString::fromLatin1(kSerial) + QString::fromLatin1(kPatient) +
                                                QStringLiteral(".USR"));
        OpenArchiveFile().write(fs::path(m_archive.toStdString()));
        m_archiveBytes = FileContent(m_archive);
        ASSERT_EQ(DaysInArchive(m_archive), kArchiveNights + 1);
    }

    // The archive opened from the home page's list, then Download chosen from the Device menu; every question
    // answered OK or Yes but the one for the detail (No), and every dialog recorded and cancelled.
    void DownloadWithTheArchiveOpen()
    {
        OpenFromTheHomePage(m_archive);
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        ASSERT_EQ(m_frame->GetFilePath(), m_archive);
        m_boxes.clear();
        m_answer = [](const platform::MessageBoxRequest& box) {
            if (box.text == gLanguageMap["DownloadRaw"])
                return platform::IDNO;
            return box.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
        };
        const platform::ScopedModalDialogAnswerer dialogs([this](QDialog& dialog) {
            std::map<int, QString> texts;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts[label->objectName().toInt()] = label->text();
            m_dialogs.push_back({dialog.windowTitle(), texts});
            dialog.reject();
            return dialog.result();
        });
        QAction* download = MenuEntry(QStringLiteral("Download"));
        ASSERT_NE(download, nullptr);
        ASSERT_TRUE(download->isEnabled());
        download->trigger();
        Settle();
        m_answer = nullptr;
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : m_boxes)
            texts << box.text;
        return texts;
    }

    struct ShownDialog
    {
        QString title;
        std::map<int, QString> labels;  // by object name (the control's id)
    };

    QString m_dataFolder;
    QString m_archive;
    QByteArray m_archiveBytes;
    std::vector<ShownDialog> m_dialogs;
};

TEST_F(DownloadIntoOpenArchive, TheArchivesOwnDeviceAddsItsNewNightsToTheArchiveThatIsOpen)
{
    Start(ArchivesDevice());
    ASSERT_FALSE(HasFatalFailure());
    DownloadWithTheArchiveOpen();
    ASSERT_FALSE(HasFatalFailure());

    // The questions of an update, and nothing else.
    EXPECT_TRUE(m_dialogs.empty()) << m_dialogs.front().title.toStdString();
    EXPECT_EQ(BoxTexts().join(QStringLiteral(" | ")).toStdString(),
              (QStringList{platform::FormatText(gLanguageMap["UpdateRecord"], {3}), gLanguageMap["DownloadRaw"]})
                  .join(QStringLiteral(" | "))
                  .toStdString());
    // Every night of the archive and the device's three new ones, with its running day, on disk and in the view.
    const int expectedDays = kArchiveNights + 3 + 1;
    EXPECT_EQ(DaysInArchive(m_archive), expectedDays);
    EXPECT_EQ(m_frame->GetFilePath(), m_archive);
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), expectedDays);
    // Updated in place: beside it only the update's backup of the archive as it was; nothing replaced it, no
    // copy of it was kept under another name.
    const std::map<QString, QByteArray> files = FolderContent(m_dataFolder);
    QStringList names;
    for (const auto& [name, bytes] : files)
        names << name;
    const QString archiveName = QFileInfo(m_archive).fileName();
    EXPECT_EQ(names.join(QStringLiteral(" | ")).toStdString(),
              (archiveName + QStringLiteral(" | ") + archiveName + QStringLiteral(".bak")).toStdString());
    EXPECT_TRUE(files.count(archiveName + QStringLiteral(".bak")) &&
                files.at(archiveName + QStringLiteral(".bak")) == m_archiveBytes);
}

TEST_F(DownloadIntoOpenArchive, ADeviceOfAnotherPatientShowsTheOpenArchivesIdentityBesideItsOwn)
{
    Start(devicesim::familyAWithNights(3));  // SIM0001, Ana Lee, born 1980-02-29
    ASSERT_FALSE(HasFatalFailure());
    DownloadWithTheArchiveOpen();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(m_dialogs.size(), 1u);
    const ShownDialog& shown = m_dialogs.front();
    EXPECT_EQ(shown.title.toStdString(), gLanguageMap["DialogDiff"].toStdString());
    // The device's serial number, name and birth date, and the open archive's.
    const std::map<int, QString> expected = {
        {4014, QStringLiteral("SIM0001")},      {4015, QStringLiteral("Ana Lee")},
        {4016, QStringLiteral("1980-02-29")},   {4017, QStringLiteral("DEMO-0001")},
        {4018, QStringLiteral("Demo Patient")}, {4019, QStringLiteral("1971-04-12")},
    };
    for (const auto& [id, text] : expected) {
        const auto label = shown.labels.find(id);
        ASSERT_NE(label, shown.labels.end()) << id;
        EXPECT_EQ(label->second.toStdString(), text.toStdString()) << id;
    }
    // Stopped there: nothing asked after it, the archive as it was and still open, nothing else written.
    EXPECT_TRUE(m_boxes.empty()) << BoxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(FileContent(m_archive) == m_archiveBytes);
    EXPECT_EQ(FolderContent(m_dataFolder).size(), 1u);
    EXPECT_EQ(m_frame->GetFilePath(), m_archive);
}

}  // namespace
