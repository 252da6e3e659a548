// Requests that reach the running program while its print preview is open, as a device command's do when it
// ends on its worker thread: they wait until the preview has closed and are then carried out in the order they
// came, a newer open replacing an older one, also when one of them shows a message in which newer requests
// arrive. An open whose file has gone meanwhile changes nothing: the user is told, and the open file stays the
// one that the daily view's period change and its deleted days work on.
#include "tests/app/walk/RunningProgram.h"
#include "tests/app/walk/WalkInput.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "app/globals/Globals.h"
#include "tools/demo-card/DemoArchive.h"

#include <QApplication>
#include <QComboBox>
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

#include <filesystem>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first row of the daily view's day list.
const QPoint kFirstDayRow(400, 140);

// What a device command sends the program when it ends: an open of a file with its follow-ups, or a view switch;
// and when it ends: while the print preview is open, once the preview has closed (at the program's own level,
// before what waits has been carried out), or while the message that a file cannot be opened is up.
struct Sent
{
    enum Kind { Open, ShowView } kind;
    QString file;  // the name of a file in the test's folder, for an open
    int view = VIEW_HOME;
    enum When { InThePreview, AfterThePreview, InTheMessage } when = InThePreview;
};

// The person at the screen: closes the print preview once `whilePreview` has run in it, chooses the given entry
// of a context menu, and answers a message box: the message that a file cannot be opened with OK once
// `whileCannotOpenMessage` has run while it is up, any other with Cancel (or No).
class PersonAtTheScreen
{
public:
    explicit PersonAtTheScreen(std::function<void()> whilePreview,
                               std::function<void()> whileCannotOpenMessage = [] {})
        : m_whilePreview(std::move(whilePreview)), m_whileCannotOpenMessage(std::move(whileCannotOpenMessage))
    {
        m_timer.callOnTimeout([this] { Look(); });
        m_timer.start(10);
    }

    void ChooseFromMenu(unsigned command) { m_menuChoice = command; }
    bool SawThePreview() const { return m_sawPreview; }

private:
    void Look()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->windowTitle() == gLanguageMap["NotOpenFileTip"]) {
                m_whileCannotOpenMessage();
                box->button(QMessageBox::Ok)->click();
            } else {
                (box->escapeButton() ? box->escapeButton() : box->button(QMessageBox::Ok))->click();
            }
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (m_menuChoice && action->data().toUInt() == m_menuChoice) {
                    SendMouse(menu, QEvent::MouseButtonPress, menu->actionGeometry(action).center(), Qt::LeftButton);
                    SendMouse(menu, QEvent::MouseButtonRelease, menu->actionGeometry(action).center(), Qt::LeftButton);
                    return;
                }
            menu->close();  // not the menu asked for
            return;
        }
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || m_sawPreview)
            return;
        m_sawPreview = true;
        m_whilePreview();
        preview->reject();
        // Events go on before the preview's loop has returned: what was held still waits for its end.
        QCoreApplication::processEvents();
    }

    std::function<void()> m_whilePreview;
    std::function<void()> m_whileCannotOpenMessage;
    unsigned m_menuChoice = 0;
    bool m_sawPreview = false;
    QTimer m_timer;
};

class HeldRequests : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        if (HasFatalFailure())
            return;
        m_db = nullptr;
        IRelaymint* broker = nullptr;
        m_frame->GetInstanceObject(&broker);
        ASSERT_NE(broker, nullptr);
        broker->GetDBObject(&m_db);
        ASSERT_NE(m_db, nullptr);
        m_openFile = WriteArchive(QStringLiteral("OPEN.USR"), 12);
        WriteArchive(QStringLiteral("FIRST.USR"), 6);
        WriteArchive(QStringLiteral("SECOND.USR"), 8);
        OpenFromTheHomePage(m_openFile);
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        ASSERT_EQ(m_frame->GetFilePath(), m_openFile);
    }

    QString WriteArchive(const QString& name, int days)
    {
        demo::DemoArchiveOptions options;
        options.days = days;
        options.seed = static_cast<uint32_t>(days);
        const QString path = m_files.filePath(name);
        demo::DemoArchive(options).write(fs::path(path.toStdString()));
        return path;
    }

    // Sends a request as a device command does, from whatever event loop runs at the moment.
    void Send(const Sent& sent)
    {
        if (sent.kind == Sent::ShowView) {
            platform::SendMessage(m_frame, WM_SWITCH_VIEW, static_cast<uintptr_t>(sent.view), 0);
            return;
        }
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.followUp = 1;
        request.path = m_files.filePath(sent.file);
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
    }

    // The print preview opened from the menu, `whilePreview` run in it, the preview closed by the person;
    // `afterPreview` runs at once, at the program's own level before the events that follow, and
    // `whileCannotOpenMessage` while the person reads a message that a file cannot be opened.
    void WhileThePreviewIsOpen(const std::function<void()>& whilePreview,
                               const std::function<void()>& afterPreview = [] {},
                               const std::function<void()>& whileCannotOpenMessage = [] {})
    {
        PersonAtTheScreen person(whilePreview, whileCannotOpenMessage);
        QAction* preview = MenuEntry(57609u);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isEnabled());
        preview->trigger();
        ASSERT_TRUE(person.SawThePreview());
        afterPreview();
        Settle();
    }

    SystemSettings Stored() const
    {
        SystemSettings settings;
        m_db->GetSystemSettings(&settings);
        return settings;
    }

    static bool Recent(const QString& path)
    {
        for (const RootViewItem& item : gRecentFiles)
            if (item.FileName == path)
                return true;
        return false;
    }

    DBClass* m_db = nullptr;
    QString m_openFile;
};

TEST_F(HeldRequests, AnOpenWhoseFileWentWhileItWaitedLeavesTheOpenFileAndWhatChangesIt)
{
    const QString gone = m_files.filePath(QStringLiteral("FIRST.USR"));
    const std::map<QString, QByteArray> before = FolderContent(m_files.path());
    const int boxesBefore = static_cast<int>(m_boxes.size());
    WhileThePreviewIsOpen([&] {
        Send({Sent::Open, QStringLiteral("FIRST.USR")});
        EXPECT_EQ(m_frame->GetFilePath().toStdString(), m_openFile.toStdString())
            << "the open did not wait for the preview";
        ASSERT_TRUE(QFile::remove(gone));
    });
    if (HasFatalFailure())
        return;

    // The user is told that the file cannot be opened; the open file, its view and the stored row stay.
    ASSERT_EQ(static_cast<int>(m_boxes.size()), boxesBefore + 1);
    EXPECT_EQ(m_boxes.back().caption, gLanguageMap["NotOpenFileTip"]);
    EXPECT_EQ(m_frame->GetFilePath().toStdString(), m_openFile.toStdString());
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 13);  // twelve nights and the running day
    EXPECT_EQ(Stored().tempFile.toStdString(), m_openFile.toStdString());
    EXPECT_EQ(Stored().isOpenedFile, 1);
    EXPECT_FALSE(Recent(gone));

    // The period list's entries down to the last seven days: the open file shows them.
    auto* period = m_frame->ActiveView()->findChild<QComboBox*>(QStringLiteral("periodCombo"));
    ASSERT_NE(period, nullptr);
    period->setFocus();
    for (int entry = 0; entry < 2; ++entry) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(period, &down);
    }
    Settle();
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 7);

    // Those days selected and deleted from the context menu: the open file, and only it, changes.
    m_answer = [](const platform::MessageBoxRequest& box) {
        return box.text == gLanguageMap["DeleteAllData"] ? platform::IDOK : platform::IDCANCEL;
    };
    PersonAtTheScreen person([] {});
    person.ChooseFromMenu(30012);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(m_frame->ActiveView(), &selectAll);
    ASSERT_GT(gpData->GetSelectedDayCount(), 1);
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonPress, kFirstDayRow, Qt::RightButton);
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonRelease, kFirstDayRow, Qt::RightButton);
    Settle();
    EXPECT_EQ(m_boxes.back().text, gLanguageMap["DeleteAllData"]);
    EXPECT_EQ(static_cast<int>(m_boxes.size()), boxesBefore + 2) << "no other message than the question";

    std::map<QString, QByteArray> after = FolderContent(m_files.path());
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_NE(after[QStringLiteral("OPEN.USR")], before.at(QStringLiteral("OPEN.USR"))) << "the day was not deleted";
    std::map<QString, QByteArray> others = before;
    others.erase(QStringLiteral("OPEN.USR"));
    others.erase(QStringLiteral("FIRST.USR"));
    after.erase(QStringLiteral("OPEN.USR"));
    EXPECT_EQ(after, others);
}

// What the device commands send while the preview is open (and after), and what shows in the end.
struct HeldCase
{
    const char* name;
    std::vector<Sent> sent;
    QString openedFile;  // the file open in the end
    int view;            // the view shown in the end
    std::vector<QString> neverOpened;
    std::vector<QString> goneInThePreview = {};  // files removed while the preview is open
};

void PrintTo(const HeldCase& test, std::ostream* out)
{
    *out << test.name;
}

class HeldRequestsInOrder : public HeldRequests, public testing::WithParamInterface<HeldCase>
{
};

TEST_P(HeldRequestsInOrder, AreCarriedOutOnceThePreviewHasClosed)
{
    const HeldCase& test = GetParam();
    const auto sendAll = [&](Sent::When when) {
        for (const Sent& sent : test.sent)
            if (sent.when == when)
                Send(sent);
    };
    // The messages are real ones, with their own event loop, which the person answers.
    const platform::ScopedMessageBoxAnswerer realMessages(nullptr);
    WhileThePreviewIsOpen(
        [&] {
            sendAll(Sent::InThePreview);
            EXPECT_EQ(m_frame->GetFilePath().toStdString(), m_openFile.toStdString())
                << "a request did not wait for the preview";
            EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY) << "a request did not wait for the preview";
            for (const QString& name : test.goneInThePreview)
                ASSERT_TRUE(QFile::remove(m_files.filePath(name)));
        },
        [&] { sendAll(Sent::AfterThePreview); }, [&] { sendAll(Sent::InTheMessage); });
    if (HasFatalFailure())
        return;
    const QString opened = m_files.filePath(test.openedFile);
    EXPECT_EQ(m_frame->GetFilePath().toStdString(), opened.toStdString());
    EXPECT_TRUE(Recent(opened));
    EXPECT_EQ(m_frame->CurrentViewId(), test.view);
    for (const QString& name : test.neverOpened)
        EXPECT_FALSE(Recent(m_files.filePath(name))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WhileThePreviewIsOpen, HeldRequestsInOrder,
    testing::Values(
        HeldCase{"AnOpenThenTheStartPage",
                 {{Sent::Open, QStringLiteral("FIRST.USR")}, {Sent::ShowView, {}, VIEW_HOME}},
                 QStringLiteral("FIRST.USR"),
                 VIEW_HOME,
                 {}},
        HeldCase{"TheStartPageThenAnOpen",
                 {{Sent::ShowView, {}, VIEW_HOME}, {Sent::Open, QStringLiteral("FIRST.USR")}},
                 QStringLiteral("FIRST.USR"),
                 VIEW_DAILY,
                 {}},
        HeldCase{"AnOpenThenANewerOpen",
                 {{Sent::Open, QStringLiteral("FIRST.USR")}, {Sent::Open, QStringLiteral("SECOND.USR")}},
                 QStringLiteral("SECOND.USR"),
                 VIEW_DAILY,
                 {QStringLiteral("FIRST.USR")}},
        HeldCase{"AnOpenThenTheStartPageThenANewerOpen",
                 {{Sent::Open, QStringLiteral("FIRST.USR")},
                  {Sent::ShowView, {}, VIEW_HOME},
                  {Sent::Open, QStringLiteral("SECOND.USR")}},
                 QStringLiteral("SECOND.USR"),
                 VIEW_DAILY,
                 {QStringLiteral("FIRST.USR")}},
        HeldCase{"AnOpenThenAfterThePreviewTheStartPage",
                 {{Sent::Open, QStringLiteral("FIRST.USR")}, {Sent::ShowView, {}, VIEW_HOME, Sent::AfterThePreview}},
                 QStringLiteral("FIRST.USR"),
                 VIEW_HOME,
                 {}},
        // The start page comes before the newer open, which arrives while the gone file's message is up.
        HeldCase{"AGoneOpenThenAfterThePreviewTheStartPageThenInItsMessageANewerOpen",
                 {{Sent::Open, QStringLiteral("FIRST.USR")},
                  {Sent::ShowView, {}, VIEW_HOME, Sent::AfterThePreview},
                  {Sent::Open, QStringLiteral("SECOND.USR"), VIEW_HOME, Sent::InTheMessage}},
                 QStringLiteral("SECOND.USR"),
                 VIEW_DAILY,
                 {QStringLiteral("FIRST.USR")},
                 {QStringLiteral("FIRST.USR")}},
        HeldCase{"AGoneOpenThenAfterThePreviewTheStartPageThenInItsMessageTheDailyView",
                 {{Sent::Open, QStringLiteral("FIRST.USR")},
                  {Sent::ShowView, {}, VIEW_HOME, Sent::AfterThePreview},
                  {Sent::ShowView, {}, VIEW_DAILY, Sent::InTheMessage}},
                 QStringLiteral("OPEN.USR"),
                 VIEW_DAILY,
                 {QStringLiteral("FIRST.USR")},
                 {QStringLiteral("FIRST.USR")}}),
    [](const testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace
