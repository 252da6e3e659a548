// A download that ends while the program closes: the person closes the program while the device still holds
// back its answer to the download's last request (the end of the session, after the file is written), and the
// device plug-in's shut-down lets events through while the download ends. From the moment closing begins the
// program opens no file, shows no other view and asks nothing; the downloaded file is complete on disk and listed
// among the recent files at the next start, and the stored settings name no file to reopen.
// Closing ends the process: the program runs and closes in a fresh run of this test program (the child, told by
// its environment), in the same home as this one, which then starts the program again. The child's process ends
// before any object of its own is destroyed: it takes the given home and removes its own folder before closing, so
// that it leaves no folder in the temporary folder.
#include "tests/app/walk/ProgramWithDevice.h"
#include "tests/support/ThisTestAgain.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/ModalDialog.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Set for the child, which runs in the home folder of the test that started it (`kGivenHomeVariable`).
constexpr char kClosingChild[] = "QUILLON_CLOSING_CHILD";

QString ChildLogPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("closing-child.log"));
}

// What the child saw, a line each, written through at once: the process may end at any moment.
class ChildLog
{
public:
    explicit ChildLog(QString path) : m_path(std::move(path)) {}

    void Write(const QString& line) const
    {
        QFile file(m_path);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((line + QLatin1Char('\n')).toUtf8());
    }

private:
    QString m_path;
};

// Writes every view and every dialog that shows once closing has begun.
class ShownAfterClosing : public QObject
{
public:
    ShownAfterClosing(const ChildLog& log, const bool& closing) : m_log(log), m_closing(closing)
    {
        qApp->installEventFilter(this);
    }
    ~ShownAfterClosing() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_closing && event->type() == QEvent::Show &&
            (dynamic_cast<CView*>(watched) || qobject_cast<QDialog*>(watched)))
            m_log.Write(QStringLiteral("shown while closing: ") +
                        QString::fromLatin1(watched->metaObject()->className()));
        return false;
    }

private:
    const ChildLog& m_log;
    const bool& m_closing;
};

class DownloadEndingWhileClosing : public ProgramWithDevice
{
protected:
    void SetUp() override
    {
        // The parent starts the program only once the child has closed it.
        if (!qEnvironmentVariableIsSet(kClosingChild))
            return;
        PlugInDevice(devicesim::familyAWithNights(3));
        if (HasFatalFailure())
            return;
        StartWithTheDevice();
    }

    // The child: a download from the toolbar, whose questions the person answers; once the device holds back
    // its answer to the end of the session (the second rate switch), the person closes the program.
    void DownloadAndClose()
    {
        const ChildLog log(ChildLogPath(HomePath()));
        bool closing = false;
        m_answer = [&](const platform::MessageBoxRequest& box) {
            if (closing) {
                log.Write(QStringLiteral("asked while closing: ") + box.text);
                return platform::IDCANCEL;
            }
            return box.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
        };
        // The registration form of the new archive's patient accepted as the device fills it.
        const platform::ScopedModalDialogAnswerer forms([&](QDialog& form) {
            auto* ok = form.findChild<QPushButton*>(QStringLiteral("4003"));
            if (closing || !ok)
                form.reject();
            else
                ok->click();
            return form.result();
        });
        const ShownAfterClosing shown(log, closing);
        m_device->addFault({devicesim::Fault::Hold, 2, 11, 2});
        QTimer person;
        person.callOnTimeout([&] {
            if (closing || !m_device->waitHolding(0ms))
                return;
            closing = true;
            log.Write(QStringLiteral("closing"));
            m_files.remove();  // closing ends the process before any folder of its own is removed
            m_frame->close();
            log.Write(QStringLiteral("closing did not end the program"));
        });
        person.start(10);
        QAction* download = ToolbarEntry(QStringLiteral("Download"));
        ASSERT_NE(download, nullptr);
        log.Write(QStringLiteral("download"));
        download->trigger();
        EXPECT_TRUE(testsupport::WaitWithEvents([&] { return closing; }, 120s)) << "the device was never held";
        ADD_FAILURE() << "the program did not end";
        m_answer = nullptr;
    }

    // The parent: the child run to its end, with a temporary folder of its own in which it leaves no folder of its
    // own; what it saw.
    QStringList RunTheChild() const
    {
        const QTemporaryDir childTemporary;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kClosingChild), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(testsupport::kGivenHomeVariable), HomePath());
        environment.insert(QStringLiteral("TMPDIR"), childTemporary.path());
        environment.remove(QString::fromLatin1(testsupport::kUnprivilegedVariable));
        EXPECT_EQ(RunThisTestAgain(environment), "");
        // The temporary folders of this test program (QTemporaryDir's, named after it).
        const QStringList left = QDir(childTemporary.path())
                                     .entryList({QCoreApplication::applicationName() + QStringLiteral("-*")},
                                                QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left.join(u' ').toStdString(), "") << "left in the temporary folder";
        QFile file(ChildLogPath(HomePath()));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(DownloadEndingWhileClosing, OpensNothingAndListsTheCompleteFileAtTheNextStart)
{
    if (qEnvironmentVariableIsSet(kClosingChild)) {
        DownloadAndClose();
        return;
    }
    const QStringList seen = RunTheChild();
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), "download | closing");
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT tempFile FROM velksystem;")).join(QStringLiteral(" | ")).toStdString(),
              "")
        << "the stored settings name a file to reopen";

    // The next start.
    RunningProgram::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    SystemSettings settings;
    Database()->GetSystemSettings(&settings);
    const QString downloaded = QDir(settings.dirpath).filePath(QStringLiteral("SIM0001Ana Lee.USR"));
    ASSERT_TRUE(QFileInfo::exists(downloaded));
    QStringList recent;
    for (const RootViewItem& item : gRecentFiles)
        recent << item.FileName;
    EXPECT_EQ(recent.join(QStringLiteral(" | ")).toStdString(), downloaded.toStdString());
    OpenFromTheHomePage(downloaded);
    EXPECT_EQ(m_frame->GetFilePath().toStdString(), downloaded.toStdString());
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 4);  // three nights and the running day
}

}  // namespace
