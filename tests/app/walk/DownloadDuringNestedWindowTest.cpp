// A download that ends while a nested window is open, as a user meets it in the running program: the file is
// open in the daily view, the toolbar's Download has started, and while the device is still being read the
// user opens a window that runs its own event loop (the print preview of the daily or the detail view, the
// daily view's context menu, the delete question, the toolbar's open dialog). The download ends while that
// window is up; the program goes on, the view stays until the window is closed, and then the downloaded file
// shows. The archive written is byte for byte the one a download without the window writes. (While a card's files
// are open, Download is grey in the menu and on the toolbar: no download starts over an open card.)
#include "tests/app/walk/ProgramWithDevice.h"
#include "tests/app/walk/WalkInput.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "app/globals/Globals.h"
#include "platform/clock/Clock.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, at, button);
    SendMouse(widget, QEvent::MouseButtonRelease, at, button);
}

// A place in the daily view's day list (the first row).
const QPoint kDayRow(400, 140);

// The person at the screen. Answers what the download asks (Yes, OK, the preset choice), confirms the detail
// print choice, and handles the case's own window, if any: once it is up, the device goes on; once the download
// has ended (its request then sent to the program), the window is closed.
class Person
{
public:
    struct Window
    {
        std::function<bool(QWidget*)> isIt = [](QWidget*) { return false; };
        std::function<void(QWidget*)> close;
    };

    Person(Window window, devicesim::DeviceSim& device, std::function<bool()> downloadEnded,
           std::function<void()> atClosing)
        : m_window(std::move(window)), m_device(device), m_downloadEnded(std::move(downloadEnded)),
          m_atClosing(std::move(atClosing))
    {
        m_timer.callOnTimeout([this] { Look(); });
        m_timer.start(10);
    }

    // Chooses an entry of a context menu that is not the case's window (by its command).
    void ChooseFromMenu(unsigned command) { m_menuChoice = command; }

    bool SawTheWindow() const { return m_seen; }
    bool ClosedItAfterTheDownload() const { return m_closed; }

private:
    void Look()
    {
        QWidget* top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        if (!top)
            return;
        if (m_window.isIt(top)) {
            if (!m_seen) {
                m_seen = true;
                m_device.release();
            } else if (!m_closed && m_downloadEnded()) {
                m_closed = true;
                m_atClosing();
                m_window.close(top);
            }
            return;
        }
        Answer(top);
    }

    // Yes or OK to a question (but no registration of a file without patient); in another dialog its default
    // button (Enter), or the registration form's OK.
    void Answer(QWidget* top)
    {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->text() == gLanguageMap["CallNoRegisterInfo"]) {
            box->button(QMessageBox::Cancel)->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        } else if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* action : menu->actions())
                if (m_menuChoice && action->data().toUInt() == m_menuChoice)
                    Click(menu, menu->actionGeometry(action).center());
        } else if (qobject_cast<QDialog*>(top)) {
            for (QPushButton* button : top->findChildren<QPushButton*>())
                if (button->isDefault() || button->objectName() == QStringLiteral("4003")) {
                    button->click();
                    break;
                }
        }
    }

    Window m_window;
    devicesim::DeviceSim& m_device;
    std::function<bool()> m_downloadEnded;
    std::function<void()> m_atClosing;
    unsigned m_menuChoice = 0;
    bool m_seen = false;
    bool m_closed = false;
    QTimer m_timer;
};

class DownloadDuringNestedWindow;

struct NestedWindowCase
{
    const char* name;
    bool detailView;    // a day double-clicked first
    Person::Window window;
    // The user's way to the window; returns once the window's loop has ended.
    void (*open)(DownloadDuringNestedWindow& test, Person& person);
};

void PrintTo(const NestedWindowCase& test, std::ostream* out)
{
    *out << test.name;
}

class DownloadDuringNestedWindow : public ProgramWithDevice, public testing::WithParamInterface<NestedWindowCase>
{
public:
    CMainFrame* Frame() const { return m_frame; }
    using RunningProgram::MenuEntry;
    using RunningProgram::ToolbarEntry;

protected:
    void SetUp() override
    {
        PlugInDevice(devicesim::familyAWithNights(3));
        if (HasFatalFailure())
            return;
        StartProgram();
    }

    // The program and its device plug-in started afresh, the device set up.
    void StartProgram()
    {
        StartWithTheDevice();
        if (HasFatalFailure())
            return;
        m_dataFolder = DataFolder();
        ASSERT_FALSE(m_dataFolder.isEmpty());
    }

    // A download from the toolbar, answered by the person; returns once the plug-in has finished it.
    void DownloadWithoutWindow()
    {
        platform::ScopedMessageBoxAnswerer realBoxes(nullptr);
        Person person({}, *m_device, [] { return true; }, [] {});
        ToolbarEntry(QStringLiteral("Download"))->trigger();
        Settle();
    }

    // The download of the case: started from the toolbar, the device holding back an answer until the person
    // has opened the window; the window closed by the person once the download has ended.
    void DownloadDuringTheWindow(const devicesim::FaultRule& held)
    {
        m_device->addFault(held);
        // From here every message box is a real one, answered by the person.
        platform::ScopedMessageBoxAnswerer realBoxes(nullptr);
        Person person(
            GetParam().window, *m_device, [this] { return m_waitIdle(nullptr, 0) == 1; },
            [this] {
                m_pathAtClosing = m_frame->GetFilePath();
                m_viewAtClosing = m_frame->CurrentViewId();
            });
        ToolbarEntry(QStringLiteral("Download"))->trigger();
        ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_device->waitHolding(0ms); }, 60s));
        GetParam().open(*this, person);
        ASSERT_TRUE(person.SawTheWindow());
        ASSERT_TRUE(person.ClosedItAfterTheDownload());
        Settle();
    }

    // The archive keeps when it was written: both downloads write at the same moment.
    platform::ScopedClock m_clock{QDateTime(QDate(2024, 6, 2), QTime(9, 30))};
    QString m_dataFolder;
    QString m_pathAtClosing;
    int m_viewAtClosing = 0;
};

bool IsPreview(QWidget* window)
{
    return qobject_cast<QPrintPreviewDialog*>(window) != nullptr;
}

void OpenPrintPreview(DownloadDuringNestedWindow& test, Person&)
{
    QAction* preview = test.MenuEntry(57609);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
}

// The dialog closed, and events go on before its loop has returned (as when the window system has more to
// deliver in the same turn): what was held must still wait for the loop's end.
void RejectDialog(QWidget* window)
{
    static_cast<QDialog*>(window)->reject();
    QCoreApplication::processEvents();
}

void OpenContextMenu(DownloadDuringNestedWindow& test, Person&)
{
    Click(test.Frame()->ActiveView(), kDayRow, Qt::RightButton);
}

// Every day selected with Ctrl+A, then the context menu's delete entry: the question is the window, refused.
void AskToDeleteTheDays(DownloadDuringNestedWindow& test, Person& person)
{
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(test.Frame()->ActiveView(), &selectAll);
    ASSERT_GT(gpData->GetSelectedDayCount(), 0);
    person.ChooseFromMenu(30012);
    Click(test.Frame()->ActiveView(), kDayRow, Qt::RightButton);
}

// While a device command runs, the toolbar's Open tells that the device is busy.
void PressTheToolbarsOpen(DownloadDuringNestedWindow& test, Person&)
{
    test.ToolbarEntry(QStringLiteral("OpenArchive"))->trigger();
}

const NestedWindowCase kCases[] = {
    {"DailyViewPrintPreview", false, {&IsPreview, &RejectDialog}, &OpenPrintPreview},
    {"DetailViewPrintPreview", true, {&IsPreview, &RejectDialog}, &OpenPrintPreview},
    {"DailyViewContextMenu",
     false,
     {[](QWidget* window) { return qobject_cast<QMenu*>(window) != nullptr; }, [](QWidget* menu) { menu->close(); }},
     &OpenContextMenu},
    {"DeleteQuestion",
     false,
     {[](QWidget* window) {
          auto* box = qobject_cast<QMessageBox*>(window);
          return box && box->button(QMessageBox::Cancel) && box->text() == gLanguageMap["DeleteAllData"];
      },
      [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); }},
     &AskToDeleteTheDays},
    {"ToolbarOpenBusyNotice",
     false,
     {[](QWidget* window) {
          auto* box = qobject_cast<QMessageBox*>(window);
          return box && box->text() == gLanguageMap["DeviceBusy"];
      },
      [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }},
     &PressTheToolbarsOpen},
};

TEST_P(DownloadDuringNestedWindow, TheProgramGoesOnAndShowsTheDownloadOnceTheWindowHasClosed)
{
    const NestedWindowCase& test = GetParam();
    const QString downloaded = QDir(m_dataFolder).filePath(QStringLiteral("SIM0001Ana Lee.USR"));
    demo::DemoArchiveOptions options;
    options.days = 6;
    const QString openFile = m_files.filePath(QStringLiteral("OPEN.USR"));
    demo::DemoArchive(options).write(fs::path(openFile.toStdString()));
    // The download without a window, over the open file: what the download during the window must write.
    OpenFromTheHomePage(openFile);
    DownloadWithoutWindow();
    ASSERT_EQ(m_frame->GetFilePath(), downloaded);
    const QByteArray withoutWindow = FileContent(downloaded);
    ASSERT_FALSE(withoutWindow.isEmpty());
    // The device holds back its answer to the download's last request, the end of the session: after every
    // question and every showing of the progress window (which would close a context menu).
    const devicesim::RequestRecord last = m_device->requests().back();
    const devicesim::FaultRule held{devicesim::Fault::Hold, last.command, last.sub,
                                    m_device->countRequests(last.command, last.sub)};
    ASSERT_TRUE(QFile::rename(downloaded, m_files.filePath(QStringLiteral("without-the-window.USR"))));
    // Started afresh, the device plug-in remembers no archive: the download takes the same way again.
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    OpenFromTheHomePage(openFile);
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    const QByteArray openBytes = FileContent(openFile);
    if (test.detailView) {
        SendMouse(m_frame->ActiveView(), QEvent::MouseButtonDblClick, kDayRow, Qt::LeftButton);
        Settle();
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DETAIL);
    }
    const int viewBefore = m_frame->CurrentViewId();

    DownloadDuringTheWindow(held);
    if (HasFatalFailure())
        return;
    // Until the window closed, the view and its file stayed.
    EXPECT_EQ(m_pathAtClosing.toStdString(), openFile.toStdString());
    EXPECT_EQ(m_viewAtClosing, viewBefore);
    EXPECT_EQ(FileContent(openFile), openBytes);

    ASSERT_TRUE(testsupport::WaitWithEvents(
        [&] { return m_frame->CurrentViewId() == VIEW_DAILY && m_frame->GetFilePath() == downloaded; }, 60s));
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 4);  // three nights and the running day
    EXPECT_TRUE(FileContent(downloaded) == withoutWindow);
    SystemSettings settings;
    Database()->GetSystemSettings(&settings);
    EXPECT_EQ(settings.tempFile, downloaded);
}

INSTANTIATE_TEST_SUITE_P(Windows, DownloadDuringNestedWindow, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NestedWindowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
