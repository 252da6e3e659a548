// Sending from the dialog through a real SMTP server, with the lists' bookkeeping afterwards.
#include "SendDialogFixture.h"
#include "plugins/email/dialog/MessageComposer.h"
#include "platform/profile/ProfileFile.h"
#include "tests/support/AttachmentChange.h"
#include "tests/support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <thread>

namespace emailtests {
namespace {

using testsupport::SmtpTestServer;

// The account and password the STARTTLS test server accepts; StoreSender saves this account with
// whatever password a test wants tried.
const QString kAccount = QStringLiteral("sender@example.org");
const QString kPassword = QStringLiteral("right");

class SendDialogSendTest : public SendDialogFixture
{
protected:
    // The server is built from serverFolder's path; serverFolder is declared before server, so it
    // already exists here.
    SendDialogSendTest()
        : server(QStringLiteral(QUILLON_SMTP_SERVER_SCRIPT), serverFolder.path(), SmtpTestServer::Mode::StartTls,
                 kAccount, kPassword)
    {
        // The dialog is pointed at the test server's CA through ExtraCaFile in Config/Email.INI;
        // the folder is made first so the profile can be written.
        const QString profile = QDir(system->GetUserDataFolder()).filePath(QStringLiteral("Config/Email.INI"));
        QDir().mkpath(QFileInfo(profile).absolutePath());
        platform::WriteProfileString(profile, QStringLiteral("Email"), QStringLiteral("ExtraCaFile"), server.caFile());
    }

    // Saves a complete sender and fails the test unless the store reports Saved; port 0 stands for
    // the STARTTLS server's port.
    void StoreSender(const QString& password, QStringList recents, int port = 0)
    {
        emailstore::MailSettings settings;
        settings.account = kAccount;
        settings.password = password;
        settings.serverText = QStringLiteral("127.0.0.1");
        settings.port = port ? port : server.port();
        settings.servers = {{QStringLiteral("smtp.example.org"), 587}, {QStringLiteral("127.0.0.1"), 1}};
        settings.recents = std::move(recents);
        ASSERT_EQ(Store().save(settings), emailstore::MailSave::Saved);
    }

    // Writes the bytes to a file in the files folder and returns its full path; an empty byte
    // array gives an empty file.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The store file's raw bytes, or empty if it cannot be opened; compared before and after to
    // prove a failed send changed nothing.
    QByteArray MailFile() const
    {
        QFile file(Store().paths().file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir serverFolder;
    QTemporaryDir files;
    SmtpTestServer server;
};

TEST_F(SendDialogSendTest, ASendDeliversAndMovesServerAndRecipientToTheTop)
{
    ASSERT_GT(server.port(), 0);
    const QStringList recents = {"r0@example.org", "r1@example.org", "r2@example.org", "r3@example.org"};
    StoreSender(kPassword, recents);
    auto dialog = OpenDialog();
    auto* recipients = Control<QComboBox>(*dialog, "23029");
    // The surrounding spaces are deliberate; the server records the address without them.
    recipients->setEditText(QStringLiteral(" r3@example.org "));
    Control<QLineEdit>(*dialog, "23025")->setText(QString::fromUtf8("Bericht für Zoë"));
    Control<QPlainTextEdit>(*dialog, "23026")->setPlainText(QString::fromUtf8("Grüße\n.dot line"));
    // Each Add click takes the next queued pick, so b, part; two.bin is added before A.bin; the
    // message still carries A.bin first because the list is sorted.
    pickedFiles = {WriteFile(QStringLiteral("b, part; two.bin"), "second"), WriteFile(QStringLiteral("A.bin"), "first")};
    Control<QPushButton>(*dialog, "23028")->click();
    Control<QPushButton>(*dialog, "23028")->click();

    Control<QPushButton>(*dialog, "23038")->click();
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailSendSuccess")});
    const auto data = server.events(QStringLiteral("DATA"));
    ASSERT_EQ(data.size(), 1u);
    const QJsonArray parts = data[0].value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("A.bin"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("b, part; two.bin"));
    EXPECT_EQ(data[0].value(QStringLiteral("subject")).toString(), QString::fromUtf8("Bericht für Zoë"));
    EXPECT_EQ(data[0].value(QStringLiteral("to")).toString(), QStringLiteral("r3@example.org"));

    // r3 was sent to, so it moves from last to first while the rest keep their order: r3, r0, r1,
    // r2.
    const QStringList moved = {"r3@example.org", "r0@example.org", "r1@example.org", "r2@example.org"};
    // The clear-all entry stays after the recipients, at the end of the box.
    EXPECT_EQ(BoxEntries(recipients), moved + QStringList{QStringLiteral("T:EmailRemoveALL")});
    // The server just used rises to the top and takes the place of its old port 1 entry, so the
    // box still holds exactly two servers.
    EXPECT_EQ(BoxEntries(Control<QComboBox>(*dialog, "23023")), QStringList({"127.0.0.1", "smtp.example.org"}));
    emailstore::MailSettings stored;
    ASSERT_EQ(Store().load(&stored), emailstore::MailLoad::Loaded);
    EXPECT_EQ(stored.recents, moved);
    ASSERT_EQ(stored.servers.size(), 2u);
    EXPECT_EQ(stored.servers[0].host, QStringLiteral("127.0.0.1"));
    // The stored port is now the one the send used, not the old 1.
    EXPECT_EQ(stored.servers[0].port, server.port());

    // A second send from the same dialog, to a new recipient.
    shownMessages.clear();
    // The dialog stays usable after a send: the new address goes to the top of the box and a
    // second DATA is recorded.
    recipients->setEditText(QStringLiteral("new@example.org"));
    Control<QPushButton>(*dialog, "23038")->click();
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailSendSuccess")});
    EXPECT_EQ(recipients->itemText(0), QStringLiteral("new@example.org"));
    EXPECT_EQ(server.events(QStringLiteral("DATA")).size(), 2u);
}

TEST_F(SendDialogSendTest, AFirstRecipientGetsTheClearAllEntry)
{
    // With no recents stored the box starts empty; the first successful send adds the address and
    // then the clear-all entry after it.
    StoreSender(kPassword, {});
    auto dialog = OpenDialog();
    auto* recipients = Control<QComboBox>(*dialog, "23029");
    recipients->setEditText(QStringLiteral("first@example.org"));
    Control<QPushButton>(*dialog, "23038")->click();
    EXPECT_EQ(BoxEntries(recipients), QStringList({"first@example.org", "T:EmailRemoveALL"}));
}

TEST_F(SendDialogSendTest, ARefusedPasswordTriesThreeTimesAndStoresNothing)
{
    // The server refuses this password; the dialog tries three times, as the AUTH_RESULT count
    // shows, and then shows the load failure text.
    StoreSender(QStringLiteral("wrong"), {QStringLiteral("r0@example.org")});
    const QByteArray before = MailFile();
    auto dialog = OpenDialog();
    Control<QComboBox>(*dialog, "23029")->setEditText(QStringLiteral("someone@example.org"));
    Control<QPushButton>(*dialog, "23038")->click();
    EXPECT_EQ(server.events(QStringLiteral("AUTH_RESULT")).size(), 3u);
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailLoadFailTip")});
    // Byte-for-byte comparison: a refused login must not rewrite the stored settings, recents
    // included.
    EXPECT_EQ(MailFile(), before);
}

TEST_F(SendDialogSendTest, AnEmptyAttachmentIsRefusedWithItsOwnText)
{
    StoreSender(kPassword, {});
    auto dialog = OpenDialog();
    Control<QComboBox>(*dialog, "23029")->setEditText(QStringLiteral("someone@example.org"));
    // An empty file is attached; the send is refused with the empty-attachment text instead of the
    // general failure, and no message reaches the server.
    pickedFiles = {WriteFile(QStringLiteral("empty.bin"), {})};
    Control<QPushButton>(*dialog, "23028")->click();
    Control<QPushButton>(*dialog, "23038")->click();
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailNullAttachmentTip")});
    EXPECT_TRUE(server.events(QStringLiteral("DATA")).empty());
}

// Every failure keeps the general text and says why on a line of its own; each attempt's number is logged.
TEST_F(SendDialogSendTest, AFailedSendSaysWhyAndLogsTheNumber)
{
    // A second server that offers no STARTTLS; the end of the test checks that it never received
    // an AUTH, so the dialog never logged in unencrypted.
    QTemporaryDir plainFolder;
    SmtpTestServer plainServer(QStringLiteral(QUILLON_SMTP_SERVER_SCRIPT), plainFolder.path(),
                               SmtpTestServer::Mode::Plain, kAccount, kPassword);
    ASSERT_GT(plainServer.port(), 0);
    const QString profile = QDir(system->GetUserDataFolder()).filePath(QStringLiteral("Config/Email.INI"));
    struct Case
    {
        const char* what;
        int port;              // 0: the STARTTLS server
        QString caFile;        // trusted in addition to the system's
        QString attachment;    // empty: none
        bool removeAttachment;
        const char* reason;
        const char* loggedNumber;
    };
    const QString goodFile = WriteFile(QStringLiteral("report.bin"), "data");
    const QString tabFile = WriteFile(QStringLiteral("night\tone.bin"), "data");
    // Each case changes one thing from a working send: the trusted CA, the server, the port, or
    // the attachment file or its name.
    const Case cases[] = {
        {"certificate of another CA", 0, server.otherCaFile(), {}, false, "T:EmailReasonCertificate", "1060"},
        {"server without STARTTLS", plainServer.port(), server.caFile(), {}, false, "T:EmailReasonNoEncryption",
         "1064"},
        {"nothing listens", 1, server.caFile(), {}, false, "T:EmailReasonConnect", "1007"},
        {"attachment removed before sending", 0, server.caFile(), goodFile, true, "T:EmailReasonAttachment", "605"},
        {"tab in a file name", 0, server.caFile(), tabFile, false, "T:EmailReasonControlText", "604"},
    };
    // Static because qInstallMessageHandler takes a plain function pointer, and only a lambda
    // without captures converts to one.
    static QStringList logged;
    for (const Case& c : cases) {
        // Each case rewrites both the CA setting and the stored sender, so no case's settings
        // carry into the next.
        platform::WriteProfileString(profile, QStringLiteral("Email"), QStringLiteral("ExtraCaFile"), c.caFile);
        StoreSender(kPassword, {}, c.port);
        auto dialog = OpenDialog();
        Control<QComboBox>(*dialog, "23029")->setEditText(QStringLiteral("someone@example.org"));
        if (!c.attachment.isEmpty()) {
            pickedFiles = {c.attachment};
            Control<QPushButton>(*dialog, "23028")->click();
        }
        // Removed after it joined the attachment list, so only the send itself can find the file
        // gone.
        if (c.removeAttachment) {
            ASSERT_TRUE(QFile::remove(c.attachment));
        }
        shownMessages.clear();
        logged.clear();
        // Qt log output is captured only around the click, and the previous handler is put back
        // right after.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
        Control<QPushButton>(*dialog, "23038")->click();
        qInstallMessageHandler(previous);
        // The general failure text and the reason are joined by a newline into one message box.
        EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailSendFailureTip\n") + QString::fromLatin1(c.reason)})
            << c.what;
        // Three log lines, one per attempt, each ending with a space and the case's number.
        EXPECT_EQ(logged.size(), 3) << c.what;
        for (const QString& line : logged)
            EXPECT_TRUE(line.endsWith(QLatin1Char(' ') + QString::fromLatin1(c.loggedNumber))) << c.what << ": "
                                                                                             << line.toStdString();
    }
    // No case may reach DATA on the STARTTLS server, and the plain server must never see an AUTH.
    EXPECT_TRUE(server.events(QStringLiteral("DATA")).empty());
    EXPECT_TRUE(plainServer.events(QStringLiteral("AUTH")).empty());
}

// An attachment that shrinks or grows while it is uploaded: the send ends with the attachment reason after that
// attempt (another would send other bytes than the file that was checked); nothing is reported as sent.
TEST_F(SendDialogSendTest, AnAttachmentThatChangesWhileItIsSentIsNeverReportedAsSent)
{
    // A server in SlowRead mode, so the upload pauses long enough for the file to be changed
    // during it.
    QTemporaryDir slowFolder;
    SmtpTestServer slowServer(QStringLiteral(QUILLON_SMTP_SERVER_SCRIPT), slowFolder.path(),
                              SmtpTestServer::Mode::SlowRead, kAccount, kPassword);
    ASSERT_GT(slowServer.port(), 0);
    const QString profile = QDir(system->GetUserDataFolder()).filePath(QStringLiteral("Config/Email.INI"));
    platform::WriteProfileString(profile, QStringLiteral("Email"), QStringLiteral("ExtraCaFile"),
                                 slowServer.caFile());
    for (const testsupport::AttachmentChange& c : testsupport::kAttachmentChanges) {
        // Removes any release file left by the previous case and clears the recorded events, so
        // each case's counts start from zero.
        QFile::remove(slowFolder.filePath(QStringLiteral("release")));
        slowServer.clearEvents();
        StoreSender(kPassword, {}, slowServer.port());
        const QString night = WriteFile(QStringLiteral("night.bin"), {});
        // The file is grown with resize rather than written, giving 16 MiB for the upload to stall
        // in.
        ASSERT_TRUE(QFile::resize(night, 16 * 1024 * 1024));  // far more than the loopback buffers hold
        auto dialog = OpenDialog();
        Control<QComboBox>(*dialog, "23029")->setEditText(QStringLiteral("someone@example.org"));
        pickedFiles = {night};
        Control<QPushButton>(*dialog, "23028")->click();
        shownMessages.clear();
        // The writer thread applies change c once the upload pauses; the click below blocks this
        // thread until the send has ended.
        std::thread writer = testsupport::ChangeWhenTheUploadPauses(slowServer, night, c);
        Control<QPushButton>(*dialog, "23038")->click();
        // Joined before any check, so the thread never outlives the case's file or the server.
        writer.join();
        EXPECT_EQ(shownMessages, QStringList{QStringLiteral("T:EmailSendFailureTip\nT:EmailReasonAttachment")})
            << c.what;
        // A single pause means a single attempt: after a changed attachment no retry is made.
        EXPECT_EQ(slowServer.events(QStringLiteral("DATA_PAUSED")).size(), 1u) << c.what;
        EXPECT_TRUE(slowServer.events(QStringLiteral("DATA")).empty()) << c.what;
    }
}

TEST(SendFailureReasons, EveryKitNumberWithAMeaningHasItsReason)
{
    // Each row pairs a kit failure number with the reason key the dialog must append; nullptr rows
    // must get no reason line, e.g. a refused login or an empty attachment, which show texts of
    // their own.
    const std::pair<int, const char*> rows[] = {
        {mailkit::kTransportBase + 60, "EmailReasonCertificate"},
        {mailkit::kTransportBase + 64, "EmailReasonNoEncryption"},
        {mailkit::kTransportBase + 6, "EmailReasonConnect"},
        {mailkit::kTransportBase + 7, "EmailReasonConnect"},
        {mailkit::kInvalidHost, "EmailReasonConnect"},
        {mailkit::kTransportBase + 28, "EmailReasonTimeout"},
        {mailkit::kAttachmentUnreadable, "EmailReasonAttachment"},
        {mailkit::kAttachmentChanged, "EmailReasonAttachment"},
        {mailkit::kTransportBase + 42, "EmailReasonAttachment"},
        {mailkit::kInvalidAddress, "EmailReasonAddress"},
        {mailkit::kInvalidHeader, "EmailReasonControlText"},
        {mailkit::kLoginRefused, nullptr},
        {mailkit::kAttachmentEmpty, nullptr},
        {mailkit::kTransportBase + 56, nullptr},
    };
    // EXPECT_STREQ treats two null pointers as equal, so a nullptr row passes only when no key is
    // returned.
    for (const auto& [number, key] : rows)
        EXPECT_STREQ(email::SendFailureReasonKey(number), key) << number;
}

}  // namespace
}  // namespace emailtests
