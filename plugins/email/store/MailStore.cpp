/*
 * Keeps mail settings in a SQLite file. ensure() creates an owner-only folder, copies the seed
 * database from the program folder when the file is missing, and creates any missing tables.
 * load() and save() call ensure() first, then read or rewrite the three tables, passing the
 * password through m_protection. Each operation opens its own SqliteFile and turns any SqliteError
 * into a failure result.
 */
#include "plugins/email/store/MailStore.h"

#include "platform/folders/Folders.h"
#include "plugins/email/store/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sqlite3.h>

namespace emailstore {
namespace {

// These are used only when a table is missing. load() reads columns by index and save() inserts by
// position, so the column order matters.
constexpr const char* kCreateSender =
    "CREATE TABLE tb_mail_sender(sender_name varchar(128) NOT NULL,\t\t\t\t\t\t\t"
    "sender_username varchar(128) NOT NULL,\t\t\t\t\t\t\tsender_password varchar(128) NOT NULL,\t\t\t\t\t\t\t"
    "sender_host varchar(128) NOT NULL,\t\t\t\t\t\t\tsender_port INTEGER NOT NULL);";
constexpr const char* kCreateRecent = "CREATE TABLE tb_mail_recent(recent_username varchar(128) NOT NULL PRIMARY KEY);";
constexpr const char* kCreateServer =
    "CREATE TABLE tb_mail_server(server_host varchar(128) NOT NULL PRIMARY KEY,\t\t\t\t\t\t\t"
    "server_port INTEGER NOT NULL);";

// Owner read and write only; the folder adds owner execute so it can be entered.
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

bool MakePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // mkpath also succeeds for an existing folder. A failure to restrict permissions still counts
    // as failure.
    return QFile::setPermissions(folder, kOwnerOnlyFolder);
}

}  // namespace

std::optional<int> ParseWholeNumber(const QString& text)
{
    bool ok = false;
    // Parses in base 10 after trimming. " 587 " gives 587; "25a", an empty text or a number beyond
    // int gives no value.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

MailStorePaths MailStorePathsFor(const QString& userDataFolder, const QString& programFolder)
{
    const QString folder = QDir(userDataFolder).filePath(QStringLiteral("Config"));
    const QString state = platform::privateStateFolder();
    // With no private state folder, the key path is empty.
    return {folder, QDir(folder).filePath(QStringLiteral("Mail.info")),
            QDir(programFolder).filePath(QStringLiteral("Config/Mail.info")),
            state.isEmpty() ? QString() : QDir(state).filePath(QStringLiteral("Quillon/Secret.key")),
            QDir(folder).filePath(QStringLiteral("Secret.key"))};
}

MailStore::MailStore(MailStorePaths paths, int busyTimeoutMs)
    : m_paths(std::move(paths)), m_busyTimeoutMs(busyTimeoutMs), m_protection(m_paths.keyFile, m_paths.legacyKeyFile)
{
}

bool MailStore::ensure()
{
    if (m_paths.folder.isEmpty())
        return false;
    // Seeding happens only when the file is missing; QFile::copy does not overwrite an existing
    // destination.
    if (!QFile::exists(m_paths.file)) {
        if (!MakePrivateFolder(m_paths.folder))
            return false;
        QFile::copy(m_paths.seed, m_paths.file);  // never overwrites; a failed copy leaves an empty database
    }
    try {
        SqliteFile db(m_paths.file, m_busyTimeoutMs);
        const std::pair<const char*, const char*> tables[] = {
            {"tb_mail_sender", kCreateSender}, {"tb_mail_recent", kCreateRecent}, {"tb_mail_server", kCreateServer}};
        // Tables that already exist are left as they are.
        for (const auto& [name, create] : tables)
            if (!db.tableExists(name))
                db.exec(create);
    } catch (const SqliteError&) {
        return false;
    }
    // The result is ignored; ensure succeeds even if the permissions could not be set.
    QFile::setPermissions(m_paths.file, kOwnerOnlyFile);
    return true;
}

MailLoad MailStore::load(MailSettings* settings)
{
    if (!ensure())
        return MailLoad::StoreUnreadable;
    MailLoad outcome = MailLoad::Loaded;
    try {
        SqliteFile db(m_paths.file, m_busyTimeoutMs);
        {
            SqliteStatement servers(db, "SELECT * FROM tb_mail_server;");
            // Rows whose port does not parse are skipped. Rows are appended to whatever the
            // caller's settings already hold.
            while (servers.step())
                if (const auto port = ParseWholeNumber(servers.text(1)))
                    settings->servers.push_back({servers.text(0), *port});
        }
        {
            SqliteStatement recents(db, "SELECT * FROM tb_mail_recent;");
            while (recents.step())
                settings->recents << recents.text(0);
        }
        SqliteStatement sender(db, "SELECT * FROM tb_mail_sender;");
        // Only the first sender row is read. With no row, or fewer than five columns, the sender
        // fields are left as they were.
        if (sender.step() && sender.columnCount() >= 5) {
            settings->senderName = sender.text(0);
            settings->account = sender.text(1);
            // A password that cannot be unprotected becomes empty. The other fields still load,
            // and the result is PasswordUnreadable.
            const std::optional<QString> password = m_protection.unprotect(sender.text(2));
            settings->password = password.value_or(QString());
            if (!password)
                outcome = MailLoad::PasswordUnreadable;
            settings->serverText = sender.text(3);
            settings->port = ParseWholeNumber(sender.text(4));
        }
    } catch (const SqliteError&) {
        return MailLoad::StoreUnreadable;
    }
    return outcome;
}

MailSave MailStore::save(const MailSettings& settings)
{
    if (!ensure())
        return MailSave::NotSaved;
    bool passwordSealed = true;
    try {
        SqliteFile db(m_paths.file, m_busyTimeoutMs);
        // The three tables are replaced inside one transaction, so an error partway through leaves
        // the old contents.
        db.exec("BEGIN TRANSACTION;");
        try {
            db.exec("DELETE FROM tb_mail_sender;");
            {
                SqliteStatement sender(db, "INSERT INTO tb_mail_sender VALUES (?, ?, ?, ?, ?);");
                sender.bind(1, settings.senderName);
                sender.bind(2, settings.account);
                // When protection fails, an empty password is stored and the save still commits,
                // returning PasswordNotSealed.
                const std::optional<QString> sealed = m_protection.protect(settings.password);
                passwordSealed = sealed.has_value();
                sender.bind(3, sealed.value_or(QString()));
                sender.bind(4, settings.serverText.trimmed());
                // A missing port is stored as 0.
                sender.bind(5, settings.port.value_or(0));
                sender.step();
            }
            db.exec("DELETE FROM tb_mail_recent;");
            {
                SqliteStatement recent(db, "INSERT INTO tb_mail_recent VALUES (?);");
                QSet<QString> written;
                for (const QString& recipient : settings.recents) {
                    // The first occurrence wins, so a most-recent-first order is kept. The
                    // statement is reset so it can be reused for the next row.
                    if (written.contains(recipient))
                        continue;
                    written.insert(recipient);
                    recent.bind(1, recipient);
                    recent.step();
                    recent.reset();
                }
            }
            db.exec("DELETE FROM tb_mail_server;");
            {
                SqliteStatement server(db, "INSERT INTO tb_mail_server VALUES (?, ?);");
                QSet<QString> written;
                for (const MailServerEntry& entry : settings.servers) {
                    // Hosts are deduplicated; the first entry's port is the one stored.
                    if (written.contains(entry.host))
                        continue;
                    written.insert(entry.host);
                    server.bind(1, entry.host);
                    server.bind(2, entry.port);
                    server.step();
                    server.reset();
                }
            }
            db.exec("COMMIT TRANSACTION;");
        } catch (const SqliteError&) {
            // This uses sqlite3_exec directly and ignores its result, so a failed rollback cannot
            // throw from inside the handler.
            sqlite3_exec(db.handle(), "ROLLBACK TRANSACTION;", nullptr, nullptr, nullptr);
            return MailSave::NotSaved;
        }
    } catch (const SqliteError&) {
        // Catches a failure to open the file or to begin the transaction.
        return MailSave::NotSaved;
    }
    return passwordSealed ? MailSave::Saved : MailSave::PasswordNotSealed;
}

bool MailStore::clearRecent()
{
    try {
        SqliteFile db(m_paths.file, m_busyTimeoutMs);
        // Unlike load and save this skips ensure(); a missing table gives true with nothing
        // deleted.
        if (db.tableExists("tb_mail_recent"))
            db.exec("DELETE FROM tb_mail_recent;");
    } catch (const SqliteError&) {
        return false;
    }
    return true;
}

}  // namespace emailstore
