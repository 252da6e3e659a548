// The send dialog's modes, field checks, lists and attachments.
#include "SendDialogFixture.h"
#include "platform/folders/Folders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace emailtests {
namespace {

using platform::BalloonIcon;

// A complete sender whose second server, mail.example.net, has port 465; tests save it before
// opening the dialog so it starts in saved mode.
emailstore::MailSettings StoredSender(QStringList recents = {})
{
    emailstore::MailSettings settings;
    settings.senderName = QStringLiteral("Sender");
    settings.account = QStringLiteral("sender@example.org");
    settings.password = QStringLiteral("secret");
    settings.serverText = QStringLiteral("smtp.example.org");
    settings.port = 587;
    settings.servers = {{QStringLiteral("smtp.example.org"), 587}, {QStringLiteral("mail.example.net"), 465}};
    settings.recents = std::move(recents);
    return settings;
}

// The sender fields that saved mode disables and edit mode enables; 23021 is the port field
// checked for 25 and 587.
const char* const kSenderControls[] = {"23017", "23018", "23019", "23023", "23021"};

class SendDialogTest : public SendDialogFixture
{
};

TEST_F(SendDialogTest, WithoutAStoredSenderTheDialogOpensInEditModeWithPort25)
{
    auto dialog = OpenDialog();
    for (const char* id : kSenderControls)
        EXPECT_TRUE(Control<QWidget>(*dialog, id)->isEnabled()) << id;
    EXPECT_EQ(Control<QPushButton>(*dialog, "23022")->text(), QStringLiteral("T:EmailSave"));
    // 25 is filled in only when nothing is stored; a stored sender shows its own port, 587 in the
    // next test.
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23021")->text(), QStringLiteral("25"));
    // With nothing stored the recipient box has no entries at all, not even the clear-all one.
    EXPECT_EQ(Control<QComboBox>(*dialog, "23029")->count(), 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("T:EmailText"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23019")->echoMode(), QLineEdit::Password);
}

TEST_F(SendDialogTest, AStoredSenderOpensInSavedModeAndLoadingKeepsTheRecipients)
{
    // Two recents are stored, so the box shows both and then the clear-all entry.
    ASSERT_EQ(Store().save(StoredSender({QStringLiteral("a@example.org"), QStringLiteral("b@example.org")})),
              emailstore::MailSave::Saved);
    auto dialog = OpenDialog();
    for (const char* id : kSenderControls)
        EXPECT_FALSE(Control<QWidget>(*dialog, id)->isEnabled()) << id;
    EXPECT_EQ(Control<QPushButton>(*dialog, "23022")->text(), QStringLiteral("T:EmailEdit"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23021")->text(), QStringLiteral("587"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23019")->text(), QStringLiteral("secret"));
    auto* recipients = Control<QComboBox>(*dialog, "23029");
    EXPECT_EQ(BoxEntries(recipients),
              QStringList({"a@example.org", "b@example.org", "T:EmailRemoveALL"}));
    // The first recent is selected, and the focus starts in the subject field 23025 rather than in
    // a sender field.
    EXPECT_EQ(recipients->currentText(), QStringLiteral("a@example.org"));
    EXPECT_EQ(dialog->focusWidget(), Control<QWidget>(*dialog, "23025"));

    emailstore::MailSettings after;
    ASSERT_EQ(Store().load(&after), emailstore::MailLoad::Loaded);
    EXPECT_EQ(after.recents.size(), 2);  // filling the box is no user choice: nothing was cleared
}

TEST_F(SendDialogTest, FieldChecksShowTheirTipsBesideTheControl)
{
    auto dialog = OpenDialog();
    struct Case
    {
        const char* control;
        const char* text;
        // Pointer to the dialog's check method; each returns 1 when the text passes and 0 when it
        // shows a tip.
        int (email::CEmail2Dlg::*check)();
        const char* tip;  // nullptr: valid
        BalloonIcon icon;
    };
    using D = email::CEmail2Dlg;
    const Case cases[] = {
        {"23018", "", &D::CheckAccount, "T:EmailOutBoxNullTip", BalloonIcon::Warning},
        {"23018", "a@b", &D::CheckAccount, "T:EmailErrorFormatTip", BalloonIcon::Warning},
        {"23018", " me@example.org ", &D::CheckAccount, nullptr, BalloonIcon::Warning},
        {"23019", "  ", &D::CheckPassword, "T:EmailPassWordNullTip", BalloonIcon::Error},
        {"23019", "pw", &D::CheckPassword, nullptr, BalloonIcon::Warning},
        {"23023", "a.b", &D::CheckServer, "T:EmailSeverErrorTip", BalloonIcon::Warning},
        {"23023", "abcdefghi", &D::CheckServer, "T:EmailSeverErrorTip", BalloonIcon::Warning},
        {"23023", "127.0.0.1", &D::CheckServer, nullptr, BalloonIcon::Warning},
        {"23021", "", &D::CheckPort, "T:EmailPortNullTip", BalloonIcon::Warning},
        {"23029", "", &D::CheckRecipient, "T:EmailInboxNullTip", BalloonIcon::Warning},
        {"23029", "a@b.com;c@d.com", &D::CheckRecipient, "T:EmailErrorFormatTip", BalloonIcon::Warning},
        {"23029", "to@example.net", &D::CheckRecipient, nullptr, BalloonIcon::Warning},
    };
    for (const Case& c : cases) {
        QWidget* control = Control<QWidget>(*dialog, c.control);
        // Combo boxes take the text as edit text; every other control in the table is a line edit.
        if (auto* box = qobject_cast<QComboBox*>(control))
            box->setEditText(QString::fromLatin1(c.text));
        else
            static_cast<QLineEdit*>(control)->setText(QString::fromLatin1(c.text));
        // Cleared per case, so the count below sees only this check's tips.
        tips.clear();
        EXPECT_EQ((dialog.get()->*c.check)(), c.tip ? 0 : 1) << c.control << " " << c.text;
        if (!c.tip) {
            EXPECT_TRUE(tips.empty()) << c.control << " " << c.text;
            continue;
        }
        ASSERT_EQ(tips.size(), 1u) << c.control << " " << c.text;
        EXPECT_EQ(tips[0].text, QString::fromLatin1(c.tip));
        EXPECT_EQ(tips[0].icon, c.icon) << c.control << " " << c.text;
        // The tip points at the control's right edge, halfway down, in screen coordinates; e.g. a
        // 100 by 20 control is pointed at from its local point (100, 10).
        EXPECT_EQ(tips[0].screenPoint, control->mapToGlobal(QPoint(control->width(), control->height() / 2)));
    }
}

TEST_F(SendDialogTest, LeavingAFieldChecksItUnlessTheFocusGoesToCancel)
{
    auto dialog = OpenDialog();
    // The dialog must be shown and active for focus changes to produce focus events.
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    auto* account = Control<QLineEdit>(*dialog, "23018");
    account->setText(QStringLiteral("not an address"));
    account->setFocus();
    // Moving from the bad account to control 2, the Cancel of the test name, must show no tip.
    Control<QWidget>(*dialog, "2")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(tips.empty());

    account->setFocus();
    // Moving to another field runs the account check; processEvents lets the focus-out handling
    // finish before the tips are counted.
    Control<QWidget>(*dialog, "23025")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, QStringLiteral("T:EmailErrorFormatTip"));

    tips.clear();
    // Entering the port field shows an information tip of its own, not a check result.
    Control<QWidget>(*dialog, "23021")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, QStringLiteral("T:EmailPortTip"));
    EXPECT_EQ(tips[0].icon, BalloonIcon::Information);
    dialog->hide();
}

// The real balloon: the port tip (shown when the port box gets the focus) must leave the Save button beside it
// free, and every action of the dialog closes a tip that is up, before it runs.
TEST_F(SendDialogTest, PortTipCoversNoButtonAndClosesWhenTheDialogActs)
{
    // A recorder given nullptr lets the real balloon appear, so its widget and geometry can be
    // inspected.
    const platform::ScopedBalloonTipRecorder realBalloons(nullptr);
    auto dialog = OpenDialog();
    Control<QLineEdit>(*dialog, "23018")->setText(QStringLiteral("me@example.org"));
    Control<QLineEdit>(*dialog, "23019")->setText(QStringLiteral("pw"));
    Control<QComboBox>(*dialog, "23023")->setEditText(QStringLiteral("127.0.0.1"));
    Control<QLineEdit>(*dialog, "23021")->setText(QStringLiteral("1"));  // nothing listens there
    Control<QComboBox>(*dialog, "23029")->setEditText(QStringLiteral("to@example.net"));
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // The focus leaves the port field first, so every call gives it a fresh focus-in and the port
    // tip shows again.
    const auto showPortTip = [&] {
        Control<QWidget>(*dialog, "23025")->setFocus();
        Control<QWidget>(*dialog, "23021")->setFocus();
        QApplication::processEvents();
    };

    showPortTip();
    ASSERT_TRUE(platform::IsBalloonTipShowing());
    QWidget* balloon = nullptr;
    // Only a visible child named BalloonTip counts as the tip that is up.
    for (QWidget* candidate : dialog->findChildren<QWidget*>(QStringLiteral("BalloonTip")))
        if (candidate->isVisible())
            balloon = candidate;
    ASSERT_NE(balloon, nullptr);
    // Each button's rectangle is mapped to screen coordinates and must not overlap the balloon's
    // geometry.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(balloon->geometry().intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << button->objectName().toStdString();

    // The fields are valid, so Save closes the tip and then puts the dialog into saved mode.
    Control<QPushButton>(*dialog, "23022")->click();  // Save
    EXPECT_FALSE(platform::IsBalloonTipShowing());
    EXPECT_TRUE(dialog->isSavedMode());

    Control<QPushButton>(*dialog, "23022")->click();  // Edit again
    showPortTip();
    ASSERT_TRUE(platform::IsBalloonTipShowing());
    // Starts true, so a send that showed no message at all also fails the check.
    bool tipDuringSend = true;
    // This answerer records whether the tip was still up at the moment the failure message was
    // shown.
    const platform::ScopedMessageBoxAnswerer failure([&](const platform::MessageBoxRequest&) {
        tipDuringSend = platform::IsBalloonTipShowing();
        return platform::IDOK;
    });
    Control<QPushButton>(*dialog, "23038")->click();  // Send: three refused connections, then the message
    EXPECT_FALSE(tipDuringSend);
    EXPECT_FALSE(platform::IsBalloonTipShowing());
    dialog->hide();
}

TEST_F(SendDialogTest, EditAndSaveTogglesAndStoresEvenWithoutLanguageTexts)
{
    // An empty language table: labels and messages have no texts, yet Save and Edit must still
    // work.
    auto dialog = OpenDialog(LanguageMap{});
    Control<QLineEdit>(*dialog, "23018")->setText(QStringLiteral("me@example.org"));
    Control<QLineEdit>(*dialog, "23019")->setText(QStringLiteral("pw"));
    Control<QComboBox>(*dialog, "23023")->setEditText(QStringLiteral("smtp.example.org"));
    Control<QLineEdit>(*dialog, "23021")->setText(QStringLiteral("2525"));
    auto* button = Control<QPushButton>(*dialog, "23022");
    button->click();
    // Save stores the sender and disables its fields; the second click returns to edit mode.
    EXPECT_TRUE(dialog->isSavedMode());
    EXPECT_FALSE(Control<QWidget>(*dialog, "23018")->isEnabled());
    emailstore::MailSettings stored;
    ASSERT_EQ(Store().load(&stored), emailstore::MailLoad::Loaded);
    EXPECT_EQ(stored.account, QStringLiteral("me@example.org"));
    EXPECT_EQ(stored.port, 2525);
    button->click();
    EXPECT_FALSE(dialog->isSavedMode());
    EXPECT_TRUE(Control<QWidget>(*dialog, "23018")->isEnabled());

    // Too large for an int; Save refuses it with a fixed text, since the table has none, and stays
    // in edit mode.
    Control<QLineEdit>(*dialog, "23021")->setText(QStringLiteral("99999999999"));
    button->click();
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("Enter an integer.")});
    EXPECT_FALSE(dialog->isSavedMode());
}

// When no key can be made to seal the password (no keyring answers and a file stands where the key's folder
// belongs), Save says so and leaves the sender fields open; the rest of the sender is stored and the next opening
// asks for the password. Once the key can be made, Save stores the password.
TEST_F(SendDialogTest, SaveSaysSoWhenThePasswordCannotBeStored)
{
    // XDG_STATE_HOME is where the key's folder belongs here; a plain file created at that path
    // keeps the folder from being made.
    const QString stateFolder = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stateFolder).path()));
    {
        // The file is closed at the end of this block, before the dialog opens.
        QFile blocking(stateFolder);
        ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    }
    auto dialog = OpenDialog();
    dialog->show();
    Control<QLineEdit>(*dialog, "23018")->setText(QStringLiteral("me@example.org"));
    Control<QLineEdit>(*dialog, "23019")->setText(QStringLiteral("pw"));
    Control<QComboBox>(*dialog, "23023")->setEditText(QStringLiteral("smtp.example.org"));
    auto* button = Control<QPushButton>(*dialog, "23022");
    button->click();
    // Only the password-not-saved text appears, and the sender fields stay enabled for another
    // try.
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailReasonPasswordNotSaved")});
    EXPECT_FALSE(dialog->isSavedMode());
    EXPECT_TRUE(Control<QWidget>(*dialog, "23019")->isEnabled());
    dialog->hide();
    {
        // A fresh dialog in its own block finds the account stored but no password, so it opens in
        // edit mode.
        auto reopened = OpenDialog();
        EXPECT_FALSE(reopened->isSavedMode());
        EXPECT_EQ(Control<QLineEdit>(*reopened, "23018")->text(), QStringLiteral("me@example.org"));
        EXPECT_TRUE(Control<QLineEdit>(*reopened, "23019")->text().isEmpty());
    }

    shownMessages.clear();
    // With the blocking file gone the key's folder can be made, so the same Save click now stores
    // the password.
    ASSERT_TRUE(QFile::remove(stateFolder));
    dialog->show();
    button->click();
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_TRUE(dialog->isSavedMode());
    dialog->hide();
    auto reopened = OpenDialog();
    // Reopening gives saved mode and the password read back, which proves it was stored.
    EXPECT_TRUE(reopened->isSavedMode());
    EXPECT_EQ(Control<QLineEdit>(*reopened, "23019")->text(), QStringLiteral("pw"));
}

TEST_F(SendDialogTest, ServerChoiceShowsItsPortAndClearAllRunsOnlyOnAUserChoice)
{
    ASSERT_EQ(Store().save(StoredSender({QStringLiteral("a@example.org"), QStringLiteral("b@example.org")})),
              emailstore::MailSave::Saved);
    auto dialog = OpenDialog();
    auto* servers = Control<QComboBox>(*dialog, "23023");
    // Emitting activated imitates a user choice; index 1 is mail.example.net, so its port 465 is
    // shown.
    emit servers->activated(1);
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23021")->text(), QStringLiteral("465"));
    // Index 7 is beyond the two servers, so the port field keeps 465.
    dialog->OnServerSelChange(7);  // out of range: nothing
    EXPECT_EQ(Control<QLineEdit>(*dialog, "23021")->text(), QStringLiteral("465"));

    auto* recipients = Control<QComboBox>(*dialog, "23029");
    emit recipients->activated(1);  // an ordinary entry
    EXPECT_EQ(recipients->count(), 3);
    // Index 2 is the clear-all entry: it empties the box, its text and the stored recents without
    // any message.
    emit recipients->activated(2);  // the clear-all entry
    EXPECT_EQ(recipients->count(), 0);
    EXPECT_TRUE(recipients->currentText().isEmpty());
    emailstore::MailSettings stored;
    ASSERT_EQ(Store().load(&stored), emailstore::MailLoad::Loaded);
    EXPECT_TRUE(stored.recents.isEmpty());
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(SendDialogTest, AFailedClearAllSaysSoAndKeepsTheEntries)
{
    ASSERT_EQ(Store().save(StoredSender({QStringLiteral("a@example.org")})), emailstore::MailSave::Saved);
    auto dialog = OpenDialog();
    const QString file = Store().paths().file;
    ASSERT_TRUE(QFile::remove(file));
    // A folder in the store file's place makes the clear-all save fail.
    ASSERT_TRUE(QDir().mkdir(file));  // the file can no longer be opened
    auto* recipients = Control<QComboBox>(*dialog, "23029");
    // Index 1 is the clear-all entry here, since only one recent is stored; afterwards both
    // entries remain.
    emit recipients->activated(1);
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailDeleteFailureTip")});
    EXPECT_EQ(recipients->count(), 2);
}

// What the load could not read is told once, when the dialog first shows: a password whose key is gone
// (the dialog then asks for it in edit mode), or a settings file that is damaged (left as it is).
TEST_F(SendDialogTest, AnUnreadablePasswordOrStoreIsToldOnceWhenTheDialogShows)
{
    ASSERT_EQ(Store().save(StoredSender()), emailstore::MailSave::Saved);
    // With the key file gone the stored password can no longer be read.
    ASSERT_TRUE(QFile::remove(Store().paths().keyFile));
    {
        auto dialog = OpenDialog();
        // Nothing is shown while the dialog is being built; the message waits for the first show.
        EXPECT_TRUE(shownMessages.isEmpty());
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailReasonPasswordUnreadable")});
        EXPECT_FALSE(dialog->isSavedMode());
        EXPECT_TRUE(Control<QLineEdit>(*dialog, "23019")->text().isEmpty());
        dialog->hide();
        // A second show must not repeat the message, so the count stays at one.
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(shownMessages.size(), 1);
        dialog->hide();
    }

    shownMessages.clear();
    {
        QFile store(Store().paths().file);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 x bytes replace the store file, so it can no longer be read as settings.
        store.write(QByteArray(4096, 'x'));
    }
    auto dialog = OpenDialog();
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailReasonStoreDamaged")});
    dialog->hide();

    shownMessages.clear();
    // With no store file at all the dialog opens without any message.
    ASSERT_TRUE(QFile::remove(Store().paths().file));
    auto healthy = OpenDialog();
    healthy->show();
    QApplication::processEvents();
    EXPECT_TRUE(shownMessages.isEmpty());
    healthy->hide();
}

TEST_F(SendDialogTest, AttachmentsAreSortedAndDeletedFromTheContextMenu)
{
    auto dialog = OpenDialog();
    // Picked out of order; the list sorts them ignoring case, giving a, b, C.
    pickedFiles = {QStringLiteral("/data/b.bin"), QStringLiteral("/data/C.bin"), QStringLiteral("/data/a.bin")};
    auto* add = Control<QPushButton>(*dialog, "23028");
    // Three picks are queued, so the fourth gets an empty string and adds nothing, though its
    // start folder is still recorded.
    for (int i = 0; i < 4; ++i)
        add->click();  // the fourth pick is cancelled
    EXPECT_EQ(dialog->attachmentPaths(), QStringList({"/data/a.bin", "/data/b.bin", "/data/C.bin"}));
    ASSERT_EQ(pickFolders.size(), 4);
    // The first pick must start in the documents folder, which lies inside the scratch home.
    EXPECT_EQ(pickFolders[0], platform::documentsFolder());  // the user's documents, not the program's folder
    EXPECT_TRUE(pickFolders[0].startsWith(home.path()));

    dialog->show();
    auto* list = Control<QListWidget>(*dialog, "23027");
    // The center of the second entry, b.bin, in the list's viewport coordinates.
    const QPoint onSecond = list->visualItemRect(list->item(1)).center();
    // The menu runs inside OnContextMenu, and a zero-delay timer fires while it is open; the timer
    // triggers the action named 23016 and closes the popup.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (auto* action = popup->findChild<QAction*>(QStringLiteral("23016")))
                action->trigger();
            popup->close();
        }
    });
    dialog->OnContextMenu(onSecond);
    EXPECT_EQ(dialog->attachmentPaths(), QStringList({"/data/a.bin", "/data/C.bin"}));

    // A point below both entries hits no item, so no menu opens and both paths remain.
    dialog->OnContextMenu(QPoint(2, list->viewport()->height() - 2));  // below the entries: no menu
    EXPECT_EQ(dialog->attachmentPaths().size(), 2);
    dialog->hide();
}

}  // namespace
}  // namespace emailtests
