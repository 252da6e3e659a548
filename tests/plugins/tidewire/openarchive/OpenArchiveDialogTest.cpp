// The open-archive dialog on the offscreen platform: the list, the search, the sort, Open, and the command
// that sends the chosen file to the main frame.
#include "ArchiveFolderFixture.h"

#include "plugins/tidewire/openarchive/OpenArchiveCommand.h"
#include "plugins/tidewire/openarchive/OpenArchiveDialog.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"

#include "FrameRequest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <stdexcept>

namespace {

using namespace openarchivetests;
using openarchive::COpenNewFileDlg;
using openarchive::OpenArchiveSetup;
using openarchive::OpenArchiveState;

// The text lookup returns the key itself, so messages are compared as keys such as
// "NewSelectFileToOpen".
QString KeyText(const std::string& key)
{
    return QString::fromStdString(key);
}

// Plays the main frame: it records each frame request it receives.
class FrameSpy : public QWidget, public platform::MessageTarget
{
public:
    FrameSpy() : platform::MessageTarget(this) {}

    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t lParam) override
    {
        // lParam points at a _FrameRequest, which is copied into requests.
        if (message == WM_FRAME_REQUEST)
            requests.push_back(*reinterpret_cast<_FrameRequest*>(lParam));
        return 0;
    }

    std::vector<_FrameRequest> requests;
};

class OpenArchiveDialogTest : public ArchiveFolderFixture
{
protected:
    // Builds a dialog on the fixture folder with the given removable answer and waits for its
    // first load. The shared state carries the sort direction from one dialog to the next.
    std::unique_ptr<COpenNewFileDlg> MakeDialog(bool removable = false)
    {
        OpenArchiveSetup setup;
        setup.text = &KeyText;
        setup.indexPath = databasePath();
        setup.initialFolder = folder;
        setup.isRemovable = [removable](const QString&) { return removable; };
        setup.busyTimeout = std::chrono::milliseconds(200);
        auto dialog = std::make_unique<COpenNewFileDlg>(std::move(setup), state);
        EXPECT_TRUE(WaitLoaded(*dialog));
        return dialog;
    }

    // Widgets are found by object name: "4091" is the list, and Search fills "5000" with the name
    // and "4094" with the serial before clicking "4096".
    static QTableWidget& List(QDialog& dialog) { return *dialog.findChild<QTableWidget*>(QStringLiteral("4091")); }

    static std::vector<QString> Column(QDialog& dialog, int column)
    {
        std::vector<QString> texts;
        QTableWidget& list = List(dialog);
        for (int row = 0; row < list.rowCount(); ++row)
            texts.push_back(list.item(row, column)->text());
        return texts;
    }

    static void Search(QDialog& dialog, const QString& name, const QString& serial)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("5000"))->setText(name);
        dialog.findChild<QLineEdit*>(QStringLiteral("4094"))->setText(serial);
        dialog.findChild<QPushButton*>(QStringLiteral("4096"))->click();
    }

    OpenArchiveState state;
};

// The list shows rows in reverse scan order, so the subfolder's card comes first. The folder box
// shows the start folder.
TEST_F(OpenArchiveDialogTest, RowsComeInReverseScanOrderWithTheirColumns)
{
    auto dialog = MakeDialog();
    // Scan order: the folder's files by name, then the subfolder's.
    EXPECT_EQ(Column(*dialog, 5), (std::vector<QString>{"card.Usr", "usr", "bert.USR", "anna.usr"}));
    QTableWidget& list = List(*dialog);
    EXPECT_EQ(list.item(0, 0)->text(), QStringLiteral("Dora Ek"));
    // The card's sex byte 'F' shows as the key "Women".
    EXPECT_EQ(list.item(0, 1)->text(), QStringLiteral("Women"));
    EXPECT_EQ(list.item(0, 2)->text(), QStringLiteral("Q4S"));
    EXPECT_EQ(list.item(0, 3)->text(), QStringLiteral("ABCDL123"));
    EXPECT_EQ(list.item(0, 4)->text(), QStringLiteral("12 Quay Street"));
    EXPECT_EQ(list.item(0, 6)->text(), folder + QStringLiteral("sub/"));
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("4088"))->currentText(), folder);
}

// Each search runs once on index rows (fixed drive) and once on entries in memory (removable), and
// both must give the same rows. Name and serial ignore case, "DL1" finds "ABCDL123" in the middle,
// and only the serial text before the first blank counts.
TEST_F(OpenArchiveDialogTest, SearchByNameAndSerialGivesTheSameRowsFromIndexAndMemory)
{
    struct Case
    {
        const char* name;
        const char* serial;
        std::vector<QString> files;
    };
    const std::vector<Case> cases = {
        {"", "", {"card.Usr", "usr", "bert.USR", "anna.usr"}},
        {"an", "", {"anna.usr"}},            // lower case finds upper case
        {"", "sn-000", {"usr", "bert.USR", "anna.usr"}},
        {"", "SN-0002 extra", {"bert.USR"}},  // only the text before the blank counts
        {"dora", "DL1", {"card.Usr"}},
        {"nobody", "", {}},
    };
    for (const bool removable : {false, true}) {
        auto dialog = MakeDialog(removable);
        for (const Case& c : cases) {
            Search(*dialog, QString::fromUtf8(c.name), QString::fromUtf8(c.serial));
            EXPECT_EQ(Column(*dialog, 5), c.files) << (removable ? "memory" : "index") << " '" << c.name << "' '"
                                                   << c.serial << "'";
        }
    }
    EXPECT_EQ(Folders().size(), 1u) << "only the fixed-drive visit is indexed";
}

TEST_F(OpenArchiveDialogTest, DoubleSortReversesAndTheDirectionCarriesToTheNextDialog)
{
    const std::vector<QString> ascending = {"Anna Berg", "Bert Cole", "Carl Dunn", "Dora Ek"};
    const std::vector<QString> descending(ascending.rbegin(), ascending.rend());
    {
        auto dialog = MakeDialog();
        dialog->OnColumnClick(0);  // the stored column: its direction (initially descending) turns
        EXPECT_EQ(Column(*dialog, 0), ascending);
        dialog->OnColumnClick(0);
        EXPECT_EQ(Column(*dialog, 0), descending);
        dialog->OnColumnClick(5);  // another column sorts ascending
        EXPECT_EQ(Column(*dialog, 5), (std::vector<QString>{"anna.usr", "bert.USR", "card.Usr", "usr"}));
        dialog->OnColumnClick(0);
        EXPECT_EQ(Column(*dialog, 0), ascending);
        // This click leaves column 0 descending in the shared state when the dialog goes.
        dialog->OnColumnClick(0);
    }
    auto later = MakeDialog();
    later->OnColumnClick(0);
    EXPECT_EQ(Column(*later, 0), ascending) << "continues from the last direction, descending";
    // The later dialog's first click turned the stored descending direction to ascending, and
    // state keeps it.
    EXPECT_TRUE(state.ascending);
}

// With nothing selected, both Open and a double click show "NewSelectFileToOpen" and leave the
// dialog unaccepted. The answerer replies OK, so no real box waits.
TEST_F(OpenArchiveDialogTest, OpenNeedsASelectionAndGivesFolderAndFile)
{
    std::vector<QString> messages;
    platform::ScopedMessageBoxAnswerer answerer([&](const platform::MessageBoxRequest& request) {
        messages.push_back(request.text);
        return platform::IDOK;
    });
    auto dialog = MakeDialog();
    List(*dialog).clearSelection();
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    // The signal is emitted directly to act as a double click on the offscreen platform.
    emit List(*dialog).cellDoubleClicked(0, 0);
    EXPECT_EQ(messages, (std::vector<QString>{"NewSelectFileToOpen", "NewSelectFileToOpen"}));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    List(*dialog).selectRow(0);
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Row 0 is the card in sub/, yet GetFolder gives the loaded folder and not the file's
    // subfolder.
    EXPECT_EQ(dialog->GetFilePath(), folder + QStringLiteral("sub/card.Usr"));
    EXPECT_EQ(dialog->GetFolder(), folder);
}

// An empty folder has no table, so searching there shows nothing instead of the previous folder's
// rows.
TEST_F(OpenArchiveDialogTest, SearchInAFolderWithoutTableShowsNothing)
{
    auto dialog = MakeDialog();
    const QString empty = folder + QStringLiteral("sub/deeper/nothing/");
    QDir().mkpath(empty);
    dialog->LoadFolder(empty);
    ASSERT_TRUE(WaitLoaded(*dialog));
    Search(*dialog, QString(), QString());
    EXPECT_EQ(List(*dialog).rowCount(), 0);
    dialog->LoadFolder(folder);
    ASSERT_TRUE(WaitLoaded(*dialog));
    EXPECT_EQ(List(*dialog).rowCount(), static_cast<int>(kFound));
    // Both loaded folders are kept in the folder box.
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("4088"))->count(), 2);
}

// The removable-drive check throws for one folder: the load ends, the user is told once, and the dialog goes on.
TEST_F(OpenArchiveDialogTest, AFolderLoadThatFailsIsReportedOnceAndTheDialogStaysUsable)
{
    std::vector<QString> messages;
    platform::ScopedMessageBoxAnswerer answerer([&](const platform::MessageBoxRequest& request) {
        messages.push_back(request.text);
        return platform::IDOK;
    });
    // The predicate throws only for sub/, the dialog's start folder, so the first load fails while
    // later loads of other folders work.
    const QString failing = folder + QStringLiteral("sub/");
    OpenArchiveSetup setup;
    setup.text = &KeyText;
    setup.indexPath = databasePath();
    setup.initialFolder = failing;
    setup.isRemovable = [failing](const QString& path) {
        if (path == failing)
            throw std::runtime_error("drive query failed");
        return false;
    };
    setup.busyTimeout = std::chrono::milliseconds(200);
    COpenNewFileDlg dialog(std::move(setup), state);
    ASSERT_TRUE(WaitLoaded(dialog)) << "the loading mark is cleared";
    // The failure gives one message joining the "CommandFailed" and "OpenArchive" keys with a
    // blank line, and the list stays empty.
    EXPECT_EQ(messages, (std::vector<QString>{"CommandFailed\n\nOpenArchive"}));
    EXPECT_EQ(List(dialog).rowCount(), 0);

    // Loading another folder afterwards lists, searches and opens normally, and no second message
    // appears.
    dialog.LoadFolder(folder);
    ASSERT_TRUE(WaitLoaded(dialog));
    EXPECT_EQ(List(dialog).rowCount(), static_cast<int>(kFound));
    Search(dialog, QStringLiteral("an"), QString());
    EXPECT_EQ(Column(dialog, 5), (std::vector<QString>{"anna.usr"}));
    List(dialog).selectRow(0);
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.size(), 1u);
}

class OpenArchiveCommandTest : public OpenArchiveDialogTest
{
protected:
    // Wires a command to the fixture's settings and frame spy. It lists "/" and removableRoot as
    // mounted roots, with only removableRoot removable, so an empty removableRoot leaves no
    // removable drive.
    openarchive::OpenArchiveCommand Command()
    {
        openarchive::OpenArchiveCommand command;
        command.settings = &settings;
        command.text = &KeyText;
        command.indexPath = databasePath();
        command.mainFrame = &frame;
        command.isRemovable = [this](const QString& path) { return path == removableRoot; };
        command.mountedRoots = [this] { return QStringList{QStringLiteral("/"), removableRoot}; };
        command.busyTimeout = std::chrono::milliseconds(200);
        return command;
    }

    SystemSettings settings;
    FrameSpy frame;
    QString removableRoot;
};

// With isHideFileDialog set, RunOpenArchive sends tempFile to the frame as one open request, and
// the dialog counter stays at zero.
TEST_F(OpenArchiveCommandTest, HiddenFileDialogSendsTheNamedFileWithoutADialog)
{
    int dialogs = 0;
    platform::ScopedModalDialogAnswerer answerer([&](QDialog&) { return ++dialogs, QDialog::Rejected; });
    settings.isHideFileDialog = 1;
    settings.tempFile = folder + QStringLiteral("anna.usr");
    openarchive::RunOpenArchive(Command(), state);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].code, FRAME_REQ_OPEN_FILE);
    EXPECT_EQ(frame.requests[0].path, settings.tempFile);
}

// Each dialog's start folder is recorded from the folder box, and the dialog is then either
// cancelled or opened on row 0. The start folder is the removable root holding user files while
// nothing has been opened, then the data folder from settings.dirpath, then the folder chosen
// last.
TEST_F(OpenArchiveCommandTest, StartFolderRuleAndTheChosenFileReachesTheFrame)
{
    removableRoot = folder + QStringLiteral("sub/");
    settings.dirpath = folder;
    std::vector<QString> startFolders;
    int answer = QDialog::Rejected;
    platform::ScopedModalDialogAnswerer answerer([&](QDialog& dialog) {
        EXPECT_TRUE(WaitLoaded(dialog));
        startFolders.push_back(dialog.findChild<QComboBox*>(QStringLiteral("4088"))->currentText());
        if (answer == QDialog::Rejected) {
            dialog.reject();
        } else {
            dialog.findChild<QTableWidget*>(QStringLiteral("4091"))->selectRow(0);
            dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        }
        return dialog.result();
    });

    openarchive::RunOpenArchive(Command(), state);  // first use: the removable root holding user files; cancel
    EXPECT_TRUE(frame.requests.empty());
    // The cancelled first dialog did not count as a use, so the removable root is chosen again.
    openarchive::RunOpenArchive(Command(), state);  // still a first use
    removableRoot.clear();
    answer = QDialog::Accepted;
    openarchive::RunOpenArchive(Command(), state);  // no removable drive: the data folder; open
    // The third dialog opened from folder, so folder is the start again here. It also equals
    // dirpath, so the two rules give the same text.
    openarchive::RunOpenArchive(Command(), state);  // the folder chosen last
    EXPECT_EQ(startFolders, (std::vector<QString>{folder + "sub/", folder + "sub/", folder, folder}));

    // Only the two accepted dialogs reach the frame, and the opened path is also written back to
    // settings.tempFile.
    ASSERT_EQ(frame.requests.size(), 2u);
    const _FrameRequest& request = frame.requests[0];
    EXPECT_EQ(request.code, FRAME_REQ_OPEN_FILE);
    EXPECT_EQ(request.param1, 1);
    EXPECT_EQ(request.param2, 1);
    EXPECT_EQ(request.followUp, 1);
    EXPECT_EQ(request.runNamed, 0);
    EXPECT_EQ(request.path, folder + QStringLiteral("sub/card.Usr"));
    EXPECT_EQ(settings.tempFile, request.path);
}

}  // namespace
