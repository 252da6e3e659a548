// A walk of the running program as a user would take it: the program's own application object (every event
// inside the command guard), the real frame with the plug-in host, the shipped Config/ and both plug-ins, and
// for each kind of open data (written by the demo and fixture writers) every entry of the menu bar and every
// toolbar button, then in the daily and detail views every command of their message maps (pages, period
// entries, context menu, delete and restore, detail steps, zoom, back). Dialogs are answered through their
// seams, the device is the simulator. After each step the program is alive, the guard saw nothing, and the
// open files are byte for byte as they were unless the step writes them.
#include "tests/app/shell/ShellFixture.h"

#include "DBClass.h"
#include "FrameRequest.h"
#include "IKernelPluginLayer.h"
#include "IRelaymint.h"
#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonApplication.h"
#include "app/shell/QuillonPlatformApp.h"
#include "app/views/daily/CCDiaily.h"
#include "platform/dialogs/FilePicker.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PageSetup.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/dialogs/UrlOpener.h"
#include "platform/library/SharedLibrary.h"
#include "platform/messaging/MessageTarget.h"
#include "tests/plugins/tidewire/download/ExpectedCardFile.h"
#include "tests/support/FaultLog.h"
#include "tests/support/QtMessageLog.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyBImage.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Without a display the program runs on the offscreen platform, whose screen here is the 1024 x 768 one the
// program is made for (its own default is smaller).
std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" QUILLON_OFFSCREEN_SCREEN));
    return std::make_unique<QuillonApplication>(argc, argv);
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file's bytes in one read (a detail file is megabytes, read after every step).
QByteArray Content(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- The kinds of open data -------------------------------------------------------------------------------

// Writes the kind's files into the folder and returns the file to open (none: nothing is opened).
using KindWriter = std::function<std::optional<fs::path>(const fs::path& folder)>;

struct OpenKind
{
    const char* name;
    KindWriter write;
};

std::optional<fs::path> CardSet(const fs::path& folder, int detailNights)
{
    demo::DemoOptions options;
    options.nights = 12;
    options.detailNights = detailNights;
    return demo::DemoCardSet(options).write(folder, "DEMO");
}

std::optional<fs::path> Archive(const fs::path& folder)
{
    demo::DemoArchiveOptions options;
    options.days = 12;
    options.runningDayMinutes = 30;
    const fs::path path = folder / "ARCHIVE.USR";
    demo::DemoArchive(options).write(path);
    return path;
}

// An archive of the version before the current one: opening it upgrades it (with a backup copy).
std::optional<fs::path> OldArchive(const fs::path& folder)
{
    demo::DemoArchiveOptions options;
    options.days = 12;
    options.runningDayMinutes = 30;
    archivegen::ArchiveFile file = demo::DemoArchive(options);
    file.version = archivegen::kVersion2;
    file.directory = false;
    const fs::path path = folder / "OLD.USR";
    file.write(path);
    return path;
}

// The card-layout file that a second-family device's download gives.
std::optional<fs::path> SecondFamilyCard(const fs::path& folder)
{
    devicesim::FamilyBImage image;
    image.patient("Jane Roe").device("SIMB0001", 0x8A);
    ExpectedCardFile card;
    for (uint32_t entry = 0; entry < 6; ++entry) {
        devicesim::FamilyBDay night;
        night.entry = entry;
        night.day = static_cast<int>(entry) + 1;
        night.sequence = 100 + entry;
        night.runs = {{10, static_cast<uint8_t>(30 + entry)}, {0, 5}, {12, 20}};
        night.apneas = {{1, static_cast<uint8_t>(entry), 12}};
        night.leak = {{0, 0, static_cast<uint8_t>(entry), 40}};
        image.addDay(night);
        card.days.push_back(night);
    }
    const std::vector<uint8_t> device = image.build();
    std::copy_n(device.begin() + 0xFC00, 512, card.deviceSector.begin());
    const fs::path path = folder / "SIMB0001Jane Roe.USR";
    if (!archivegen::writeFile(path, card.bytes()))
        return std::nullopt;
    return path;
}

const OpenKind kKinds[] = {
    {"NothingOpen", [](const fs::path&) { return std::optional<fs::path>(); }},
    {"CardSet", [](const fs::path& folder) { return CardSet(folder, 0); }},
    {"CardSetWithOximetryDetail", [](const fs::path& folder) { return CardSet(folder, 2); }},
    {"Archive", &Archive},
    {"OldVersionArchive", &OldArchive},
    {"SecondFamilyCardFile", &SecondFamilyCard},
};

// ---- The person: every dialog answered ----------------------------------------------------------------------

// Closes what no seam answers (the e-mail plug-in's dialogs, popup menus) as soon as it shows.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.callOnTimeout([] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

// Qt's warnings of a painter used on a device it could not begin on ("QPainter::begin(): Returned false",
// "QPainter::setPen: Painter not active"), kept while the object lives; other messages go on.
testsupport::QtMessageLog::Filter PainterWarnings()
{
    return [](const QMessageLogContext&, const QString& message) {
        return message.startsWith(QStringLiteral("QPainter::"));
    };
}

// ---- The walk -------------------------------------------------------------------------------------------------

class ProgramWalk : public ShellTest, public testing::WithParamInterface<OpenKind>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(dynamic_cast<QuillonApplication*>(QCoreApplication::instance()), nullptr);
        ASSERT_TRUE(m_sim.isRunning());
        setenv("QUILLON_EXTRA_PORTS", m_sim.path().c_str(), 1);
        m_app = std::make_unique<CQuillonPlatformApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_frame = m_app->MainFrame();
        ASSERT_TRUE(m_frame->IsHostBound());
        IRelaymint* broker = nullptr;
        m_frame->GetInstanceObject(&broker);
        ASSERT_NE(broker, nullptr);
        broker->GetDBObject(&m_db);
        ASSERT_NE(m_db, nullptr);
        m_frame->SetRemovableDrives(platform::RemovableDrives(
            {m_files.filePath(QStringLiteral("no-sys")), m_files.filePath(QStringLiteral("no-mounts")), {}}));
        m_waitIdle = platform::SharedLibrary::load("libTidewire.so")
                         .function<int(IKernelPluginLayer*, int)>("TidewireWaitIdle");

        const std::optional<fs::path> file = GetParam().write(fs::path(m_files.path().toStdString()));
        if (file) {
            Open(QString::fromStdString(file->string()));
            ASSERT_FALSE(m_frame->GetFilePath().isEmpty());
            ASSERT_NE(gpData, nullptr);
        }
        TakeSnapshot();
        ASSERT_TRUE(m_faults.faults().isEmpty()) << m_faults.faults().join(u'\n').toStdString();
    }

    void TearDown() override
    {
        m_app.reset();
        unsetenv("QUILLON_EXTRA_PORTS");
    }

    void Open(const QString& path)
    {
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.followUp = 1;  // as the home page's list opens a file: the daily view and the menu state follow
        request.path = path;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        Settle();
        m_openPath = path;
    }

    // The files of the kind as they are now: what every later step must leave alone.
    void TakeSnapshot()
    {
        m_snapshot.clear();
        for (const auto& entry : fs::directory_iterator(m_files.path().toStdString()))
            if (entry.is_regular_file())
                m_snapshot[entry.path()] = Content(entry.path());
    }

    // The device is the simulator on its port, found without a search; the plug-in finishes its command.
    void PrepareDevice()
    {
        m_db->SetComIndex(QString::fromStdString(m_sim.path()));
        m_db->SetBaud(9600);
        m_db->SetTimeout(1);
        m_db->SetAutoDetect(0);
    }

    // Lets the events run and the device plug-in finish its command.
    void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (m_waitIdle) {
                EXPECT_EQ(m_waitIdle(nullptr, 60000), 1);
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // After a step: alive (we are here), the guard saw nothing, nothing painted on a device that did not begin
    // (a cancelled print dialog or page set-up starts no job), the files as they were unless the step writes.
    void Check(const std::string& step, bool writes = false)
    {
        Settle();
        EXPECT_TRUE(m_faults.faults().isEmpty()) << GetParam().name << ", " << step << ": "
                                                 << m_faults.faults().join(u'\n').toStdString();
        m_faults.clear();
        const QStringList painterWarnings = m_painterWarnings.take();
        EXPECT_TRUE(painterWarnings.isEmpty()) << GetParam().name << ", " << step << ": "
                                               << painterWarnings.join(u'\n').toStdString();
        if (writes) {
            TakeSnapshot();
            return;
        }
        for (const auto& [path, bytes] : m_snapshot)
            EXPECT_TRUE(Content(path) == bytes) << GetParam().name << ", " << step << " changed " << path;
    }

    // Leaf actions of the menu bar (with their sub-menus) and the buttons of every toolbar. An entry the host
    // greyed stays so: the user cannot choose it (its trigger does nothing).
    QList<QPointer<QAction>> CommandEntries() const
    {
        QList<QPointer<QAction>> entries;
        const std::function<void(const QList<QAction*>&)> add = [&](const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                if (action->menu())
                    add(action->menu()->actions());
                else if (!action->isSeparator())
                    entries << action;
            }
        };
        if (auto* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget()))
            add(bar->actions());
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
            add(bar->actions());
        return entries;
    }

    void WalkMenusAndToolbars()
    {
        const QList<QPointer<QAction>> entries = CommandEntries();
        ASSERT_GE(entries.size(), 20);
        for (const QPointer<QAction>& action : entries) {
            ASSERT_FALSE(action.isNull());
            const std::string step = "entry " + action->objectName().toStdString() + " (" +
                                     std::to_string(action->data().toUInt()) + ")";
            PrepareDevice();
            action->trigger();
            // A download writes the device's own file and opens it: the kind's file is then opened again.
            const bool opensAnother = m_openPath != m_frame->GetFilePath();
            Check(step);
            if (opensAnother) {
                if (m_openPath.isEmpty())
                    m_frame->OnSwitchView(VIEW_HOME);
                else
                    Open(m_openPath);
                TakeSnapshot();
            }
        }
    }

    // ---- the daily view

    CCDiaily* Daily()
    {
        if (m_frame->CurrentViewId() != VIEW_DAILY)
            m_frame->OnSwitchView(VIEW_DAILY);
        Settle();
        return dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    }

    void Command(unsigned id, const std::string& step, bool writes = false)
    {
        m_frame->OnCommand(id);
        Check(step, writes);
    }

    void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    void Wheel(QWidget* widget, QPoint at, int delta)
    {
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
    }

    void WalkDailyView()
    {
        CCDiaily* daily = Daily();
        ASSERT_NE(daily, nullptr);
        daily->grab();
        Check("daily view shown");
        for (const unsigned page : {30003u, 30002u, 30004u, 30005u, 30006u, 30007u, 30016u, 30008u, 30009u, 30010u,
                                    30011u, 30017u, 30003u}) {
            Command(page, "page " + std::to_string(page));
            daily->grab();
            Check("page " + std::to_string(page) + " drawn");
        }
        for (const unsigned selection : {30019u, 30001u, 30000u})
            Command(selection, "selection " + std::to_string(selection));
        for (const unsigned print : {57607u, 57608u, 57609u})
            Command(print, "print " + std::to_string(print));

        // The period entries, each a re-open of the data over its window.
        for (QComboBox* periods : daily->findChildren<QComboBox*>()) {
            for (int index = 0; index < periods->count(); ++index) {
                periods->setCurrentIndex(index);
                emit periods->activated(index);
                daily->grab();
                Check("period " + std::to_string(index));
            }
        }
        Command(30003, "back to the list");
        daily->grab();

        // The context menu over the first row, then its entries: deleting and restoring asked and refused, then
        // confirmed (those write the deletion marks).
        Mouse(daily, QEvent::MouseButtonPress, QPoint(60, 80), Qt::RightButton);
        Mouse(daily, QEvent::MouseButtonRelease, QPoint(60, 80), Qt::RightButton);
        Check("context menu");
        Command(30019, "select all");
        Command(30012, "delete refused");
        Command(30013, "restore refused");
        Command(30018, "restore all refused");
        m_answer = [](const platform::MessageBoxRequest& request) {
            return request.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
        };
        Command(30019, "select all");
        Command(30012, "delete confirmed", true);
        Command(30013, "restore confirmed", true);
        Command(30018, "restore all confirmed", true);
        m_answer = nullptr;
        daily->grab();
        Check("daily view after the deletions");

        // The wheel and the day list's pages.
        Wheel(daily, QPoint(200, 200), -120);
        Wheel(daily, QPoint(200, 200), 120);
        Check("wheel");
    }

    // ---- the detail view

    void WalkDetailView()
    {
        CCDiaily* daily = Daily();
        ASSERT_NE(daily, nullptr);
        // A double-click on the first day's row opens the detail view, as the user does it.
        daily->grab();
        const QPoint row(60, 80);
        Mouse(daily, QEvent::MouseButtonPress, row);
        Mouse(daily, QEvent::MouseButtonRelease, row);
        Mouse(daily, QEvent::MouseButtonDblClick, row);
        Mouse(daily, QEvent::MouseButtonRelease, row);
        Settle();
        Check("double-click on a day");
        if (m_frame->CurrentViewId() != VIEW_DETAIL)
            m_frame->OnSwitchView(VIEW_DETAIL);
        auto* detail = dynamic_cast<CDetail*>(m_frame->ActiveView());
        ASSERT_NE(detail, nullptr);
        detail->grab();
        detail->grab();
        Check("detail view shown");
        const int width = detail->width();
        const int height = detail->height();
        for (int step = 0; step < 3; ++step) {
            for (const QPoint button : {QPoint(180, gFlowStripTop + 38), QPoint(180, gFlowStripTop + 68)}) {
                Mouse(detail, QEvent::MouseButtonPress, button);
                Mouse(detail, QEvent::MouseButtonRelease, button);
            }
        }
        detail->grab();
        Check("detail steps");
        for (const int delta : {120, 120, 120, 120, 120, 120, -120, -120, -120, -120, -120, -120}) {
            Wheel(detail, QPoint(width / 2, height / 2), delta);
            detail->grab();
        }
        Wheel(detail, QPoint(width - 8, height / 2), -120);
        Wheel(detail, QPoint(width - 8, height / 2), 120);
        Check("detail zoom and channel scroll");
        Mouse(detail, QEvent::MouseButtonPress, QPoint(260, 70));
        Mouse(detail, QEvent::MouseButtonRelease, QPoint(260, 70));
        QMouseEvent move(QEvent::MouseMove, QPoint(300, 120), detail->mapToGlobal(QPoint(300, 120)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(detail, &move);
        detail->grab();
        Check("detail cursor");
        for (const unsigned print : {57607u, 57608u, 57609u})
            Command(print, "detail print " + std::to_string(print));
        Mouse(detail, QEvent::MouseButtonPress, QPoint(width - 10, 10));
        Mouse(detail, QEvent::MouseButtonRelease, QPoint(width - 10, 10));
        Settle();
        Check("detail back");
        EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    }

    testsupport::FaultLog m_faults;
    testsupport::QtMessageLog m_painterWarnings{PainterWarnings()};
    QTemporaryDir m_files;
    devicesim::DeviceSim m_sim{devicesim::familyB()};
    platform::ScopedModalDialogAnswerer m_dialogs{[](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    }};
    platform::ScopedFilePickAnswerer m_files_picked{[](const platform::FilePickRequest&) { return QString(); }};
    platform::ScopedPageSetupAnswerer m_pageSetup{[](QPrinter&) { return false; }};
    platform::ScopedPrintAnswerer m_print{[](QPrinter&) { return false; }};
    platform::ScopedUrlOpenAnswerer m_urls{[](const QUrl&) { return false; }};
    ModalCloser m_closer;
    std::unique_ptr<CQuillonPlatformApp> m_app;
    CMainFrame* m_frame = nullptr;
    DBClass* m_db = nullptr;
    int (*m_waitIdle)(IKernelPluginLayer*, int) = nullptr;
    QString m_openPath;
    std::map<fs::path, QByteArray> m_snapshot;
};

TEST_P(ProgramWalk, EveryCommandLeavesTheProgramUpAndTheFileAsItWas)
{
    WalkMenusAndToolbars();
    if (GetParam().name == std::string("NothingOpen"))
        return;
    WalkDailyView();
    WalkDetailView();
}

INSTANTIATE_TEST_SUITE_P(OpenData, ProgramWalk, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<OpenKind>& info) { return std::string(info.param.name); });

}  // namespace
