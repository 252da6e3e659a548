// The mail settings file on real SQLite files in a temporary folder.
#include "plugins/email/store/MailStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <thread>

namespace {

using namespace emailstore;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Plain SQLite access for checking and spoiling the file from outside the store.
class RawDb
{
public:
    explicit RawDb(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    QStringList column(const char* sql)
    {
        QStringList values;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            values << QString::fromUtf8(text ? text : "");
        }
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};

class MailStoreTest : public testing::Test
{
protected:
    MailStorePaths Paths() const
    {
        return MailStorePathsFor(home.filePath(QStringLiteral("data/Quillon")), home.filePath(QStringLiteral("program")));
    }
    MailStore Store(int busyMs = 200) const { return MailStore(Paths(), busyMs); }

    static MailSettings Sample()
    {
        MailSettings settings;
        settings.senderName = QString::fromUtf8("Zoë O'Brien 睡眠");
        settings.account = QStringLiteral("o'brien@example.org");
        settings.password = QString::fromUtf8("pässwörd'; DROP TABLE tb_mail_sender; --");
        settings.serverText = QStringLiteral("  smtp.example.org ");
        settings.port = 587;
        settings.servers = {{QStringLiteral("smtp.example.org"), 587}, {QStringLiteral("mail.o'brien.ie"), 25}};
        settings.recents = {QStringLiteral("first@example.org"), QString::fromUtf8("zoë@example.org"),
                            QStringLiteral("third@example.org")};
        return settings;
    }

    QTemporaryDir home;
};

TEST_F(MailStoreTest, EnsureMakesAPrivateFolderAndFileWithTheThreeTables)
{
    ASSERT_TRUE(Store().ensure());
    EXPECT_EQ(Mode(Paths().folder), 0700);
    EXPECT_EQ(Mode(Paths().file), 0600);
    RawDb db(Paths().file);
    EXPECT_EQ(db.column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
              QStringList({"tb_mail_recent", "tb_mail_sender", "tb_mail_server"}));
    MailSettings empty;
    EXPECT_TRUE(Store().load(&empty));
    EXPECT_TRUE(empty.servers.empty() && empty.recents.isEmpty() && empty.account.isEmpty() && !empty.port);
}

TEST_F(MailStoreTest, SeedIsCopiedOnceAndNeverOverAnExistingFile)
{
    QDir().mkpath(home.filePath(QStringLiteral("program/Config")));
    {
        RawDb seed(Paths().seed);
        seed.exec("CREATE TABLE tb_mail_recent(recent_username varchar(128) NOT NULL PRIMARY KEY);");
        seed.exec("INSERT INTO tb_mail_recent VALUES ('seeded@example.org');");
    }
    MailSettings loaded;
    ASSERT_TRUE(Store().load(&loaded));
    EXPECT_EQ(loaded.recents, QStringList{QStringLiteral("seeded@example.org")});

    ASSERT_TRUE(Store().save(Sample()));
    const QByteArray saved = FileBytes(Paths().file);
    ASSERT_TRUE(Store().ensure());
    EXPECT_EQ(FileBytes(Paths().file), saved);
}

TEST_F(MailStoreTest, AFolderThatCannotBeMadeGivesFalseAndAnEmptyLoad)
{
    QDir().mkpath(home.filePath(QStringLiteral("data/Quillon")));
    QFile blocker(Paths().folder);  // a file where the Config folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MailSettings loaded;
    EXPECT_FALSE(Store().ensure());
    EXPECT_FALSE(Store().load(&loaded));
    EXPECT_TRUE(loaded.account.isEmpty());
}

TEST_F(MailStoreTest, HostileTextsAndListOrderSurviveARoundTrip)
{
    const MailSettings sample = Sample();
    ASSERT_TRUE(Store().save(sample));
    MailSettings loaded;
    ASSERT_TRUE(Store().load(&loaded));
    EXPECT_EQ(loaded.senderName, sample.senderName);
    EXPECT_EQ(loaded.account, sample.account);
    EXPECT_EQ(loaded.password, sample.password);
    EXPECT_EQ(loaded.serverText, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(loaded.port, 587);
    ASSERT_EQ(loaded.servers.size(), 2u);
    EXPECT_EQ(loaded.servers[1].host, QStringLiteral("mail.o'brien.ie"));
    EXPECT_EQ(loaded.servers[1].port, 25);
    EXPECT_EQ(loaded.recents, sample.recents);

    // A duplicate would break the primary key and so the whole save: the first occurrence is kept.
    MailSettings duplicates = sample;
    duplicates.recents << QStringLiteral("first@example.org");
    duplicates.servers.push_back({QStringLiteral("smtp.example.org"), 2525});
    ASSERT_TRUE(Store().save(duplicates));
    MailSettings again;
    ASSERT_TRUE(Store().load(&again));
    EXPECT_EQ(again.recents, sample.recents);
    EXPECT_EQ(again.servers.size(), 2u);
}

TEST_F(MailStoreTest, HandWrittenRowsAreReadByTheRules)
{
    ASSERT_TRUE(Store().ensure());
    {
        RawDb db(Paths().file);
        db.exec("INSERT INTO tb_mail_sender VALUES ('One', 'one@example.org', '', 'smtp.one.org', 'x');");
        db.exec("INSERT INTO tb_mail_sender VALUES ('Two', 'two@example.org', '', 'smtp.two.org', 25);");
        db.exec("INSERT INTO tb_mail_server VALUES ('bad.example.org', 'abc');");
        db.exec("INSERT INTO tb_mail_server VALUES ('good.example.org', '465');");
        db.exec("INSERT INTO tb_mail_sender VALUES ('Three', 'three@example.org', 'bm90IHNlYWxlZA==', 'x.y', 1);");
    }
    MailSettings loaded;
    ASSERT_TRUE(Store().load(&loaded));
    EXPECT_EQ(loaded.senderName, QStringLiteral("One"));
    EXPECT_FALSE(loaded.port);  // "x" is no number: the dialog keeps its own
    ASSERT_EQ(loaded.servers.size(), 1u);
    EXPECT_EQ(loaded.servers[0].host, QStringLiteral("good.example.org"));
    EXPECT_EQ(loaded.servers[0].port, 465);

    loaded.port = 25;
    ASSERT_TRUE(Store().save(loaded));
    RawDb db(Paths().file);
    EXPECT_EQ(db.column("SELECT sender_name FROM tb_mail_sender;"), QStringList{QStringLiteral("One")});
}

TEST_F(MailStoreTest, PasswordIsSealedAndAnythingElseReadsAsEmpty)
{
    MailSettings sample = Sample();
    ASSERT_TRUE(Store().save(sample));
    EXPECT_EQ(Mode(Paths().keyFile), 0600);
    RawDb db(Paths().file);
    const QString stored = db.column("SELECT sender_password FROM tb_mail_sender;").value(0);
    EXPECT_FALSE(stored.contains(QStringLiteral("DROP")));
    const QByteArray sealed = QByteArray::fromBase64(stored.toLatin1());
    EXPECT_EQ(sealed.size(), 1 + 12 + sample.password.toUtf8().size() + 16);
    EXPECT_EQ(sealed[0], 1);

    const PasswordProtection protection(Paths().keyFile);
    EXPECT_EQ(protection.unprotect(stored), sample.password);
    QByteArray flipped = sealed;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x01);
    EXPECT_EQ(protection.unprotect(QString::fromLatin1(flipped.toBase64())), QString());
    EXPECT_EQ(protection.unprotect(QStringLiteral("not base64 at all!")), QString());
    EXPECT_EQ(protection.unprotect(QStringLiteral("AAAA")), QString());
    EXPECT_EQ(PasswordProtection(home.filePath(QStringLiteral("other.key"))).unprotect(stored), QString());
    EXPECT_EQ(protection.protect(QString()), QString());

    sample.password.clear();
    ASSERT_TRUE(Store().save(sample));
    EXPECT_EQ(db.column("SELECT sender_password FROM tb_mail_sender;"), QStringList{QString()});
}

TEST_F(MailStoreTest, StoresMadeAtOnceShareOneKey)
{
    QDir().mkpath(Paths().folder);
    QString sealed[2];
    std::thread first([&] { sealed[0] = PasswordProtection(Paths().keyFile).protect(QStringLiteral("one")); });
    std::thread second([&] { sealed[1] = PasswordProtection(Paths().keyFile).protect(QStringLiteral("two")); });
    first.join();
    second.join();
    const PasswordProtection reader(Paths().keyFile);
    EXPECT_EQ(reader.unprotect(sealed[0]), QStringLiteral("one"));
    EXPECT_EQ(reader.unprotect(sealed[1]), QStringLiteral("two"));
    EXPECT_EQ(QDir(Paths().folder).entryList(QDir::Files), QStringList{QStringLiteral("Secret.key")});
}

TEST_F(MailStoreTest, ALockedFileLeavesTheOldStateAndReturns)
{
    ASSERT_TRUE(Store().save(Sample()));
    const QByteArray before = FileBytes(Paths().file);
    RawDb other(Paths().file);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE;"), SQLITE_OK);
    MailSettings changed = Sample();
    changed.account = QStringLiteral("changed@example.org");
    EXPECT_FALSE(Store(200).save(changed));
    EXPECT_FALSE(Store(200).clearRecent());
    other.exec("ROLLBACK;");
    EXPECT_EQ(FileBytes(Paths().file), before);
}

TEST_F(MailStoreTest, ClearRecentEmptiesTheRecipientsOnly)
{
    ASSERT_TRUE(Store().save(Sample()));
    ASSERT_TRUE(Store().clearRecent());
    MailSettings loaded;
    ASSERT_TRUE(Store().load(&loaded));
    EXPECT_TRUE(loaded.recents.isEmpty());
    EXPECT_EQ(loaded.servers.size(), 2u);
}

}  // namespace
