// The mail settings file on real SQLite files in a temporary folder.
#include "platform/secrets/NoReplaceRename.h"
#include "plugins/email/store/MailStore.h"
#include "tests/plugins/email/store/MailOutcomePrinters.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/ScratchHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace emailstore;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing ASSERT here only returns from this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Permission bits after following links, or -1 when stat fails, so a missing path never matches an
// expected mode.
int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Plain SQLite access for checking and spoiling the file from outside the store.
class RawDb
{
public:
    // The open result is not checked. SQLite creates a missing file here, which is how the seed
    // file is made.
    explicit RawDb(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // First column of every result row as text, with SQL NULL read as an empty string.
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
    // The data and program folders lie in this test's temporary folder. MailStorePathsFor derives
    // the settings folder, file, seed, key file and legacy key file from them. The key file lies
    // under the scratch home instead.
    MailStorePaths Paths() const
    {
        return MailStorePathsFor(home.filePath(QStringLiteral("data/Quillon")), home.filePath(QStringLiteral("program")));
    }
    // busyMs is handed to MailStore; the lock test relies on 200 making a locked save return
    // quickly.
    MailStore Store(int busyMs = 200) const { return MailStore(Paths(), busyMs); }

    // Quotes, non-ASCII text and an SQL-like password test escaping. The server text has spaces
    // that a load trims.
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

    testsupport::ScratchHome scratch;  // the key's private folder lies in this home
    QTemporaryDir home;
};

// A fresh store gives a 0700 folder, a 0600 file and exactly the three tables. Loading it gives
// Loaded with every field still empty.
TEST_F(MailStoreTest, EnsureMakesAPrivateFolderAndFileWithTheThreeTables)
{
    ASSERT_TRUE(Store().ensure());
    EXPECT_EQ(Mode(Paths().folder), 0700);
    EXPECT_EQ(Mode(Paths().file), 0600);
    RawDb db(Paths().file);
    EXPECT_EQ(db.column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
              QStringList({"tb_mail_recent", "tb_mail_sender", "tb_mail_server"}));
    MailSettings empty;
    EXPECT_EQ(Store().load(&empty), MailLoad::Loaded);
    EXPECT_TRUE(empty.servers.empty() && empty.recents.isEmpty() && empty.account.isEmpty() && !empty.port);
}

TEST_F(MailStoreTest, SeedIsCopiedOnceAndNeverOverAnExistingFile)
{
    // The seed lives in program/Config and holds only the recent table with one row.
    QDir().mkpath(home.filePath(QStringLiteral("program/Config")));
    {
        RawDb seed(Paths().seed);
        seed.exec("CREATE TABLE tb_mail_recent(recent_username varchar(128) NOT NULL PRIMARY KEY);");
        seed.exec("INSERT INTO tb_mail_recent VALUES ('seeded@example.org');");
    }
    MailSettings loaded;
    ASSERT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_EQ(loaded.recents, QStringList{QStringLiteral("seeded@example.org")});

    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    const QByteArray saved = FileBytes(Paths().file);
    // After a save, ensure must leave the file byte for byte as it was, so the seed is never
    // copied over an existing file.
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
    // A plain file where the folder belongs makes ensure return false, and the load reports
    // StoreUnreadable without filling anything in.
    EXPECT_FALSE(Store().ensure());
    EXPECT_EQ(Store().load(&loaded), MailLoad::StoreUnreadable);
    EXPECT_TRUE(loaded.account.isEmpty());
}

TEST_F(MailStoreTest, HostileTextsAndListOrderSurviveARoundTrip)
{
    const MailSettings sample = Sample();
    ASSERT_EQ(Store().save(sample), MailSave::Saved);
    MailSettings loaded;
    ASSERT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_EQ(loaded.senderName, sample.senderName);
    EXPECT_EQ(loaded.account, sample.account);
    EXPECT_EQ(loaded.password, sample.password);
    // The surrounding spaces of serverText are trimmed on load.
    EXPECT_EQ(loaded.serverText, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(loaded.port, 587);
    ASSERT_EQ(loaded.servers.size(), 2u);
    EXPECT_EQ(loaded.servers[1].host, QStringLiteral("mail.o'brien.ie"));
    EXPECT_EQ(loaded.servers[1].port, 25);
    EXPECT_EQ(loaded.recents, sample.recents);

    // A duplicate would break the primary key and so the whole save: the first occurrence is kept.
    MailSettings duplicates = sample;
    duplicates.recents << QStringLiteral("first@example.org");
    // Same host with another port counts as a duplicate server, so only two servers remain and the
    // earlier port wins.
    duplicates.servers.push_back({QStringLiteral("smtp.example.org"), 2525});
    ASSERT_EQ(Store().save(duplicates), MailSave::Saved);
    MailSettings again;
    ASSERT_EQ(Store().load(&again), MailLoad::Loaded);
    EXPECT_EQ(again.recents, sample.recents);
    EXPECT_EQ(again.servers.size(), 2u);
}

TEST_F(MailStoreTest, HandWrittenRowsAreReadByTheRules)
{
    ASSERT_TRUE(Store().ensure());
    {
        RawDb db(Paths().file);
        // Columns here run name, account, password, server, port. Only the first sender row is
        // read.
        db.exec("INSERT INTO tb_mail_sender VALUES ('One', 'one@example.org', '', 'smtp.one.org', 'x');");
        db.exec("INSERT INTO tb_mail_sender VALUES ('Two', 'two@example.org', '', 'smtp.two.org', 25);");
        // A server row whose port is no number is skipped instead of failing the load, which
        // leaves one server.
        db.exec("INSERT INTO tb_mail_server VALUES ('bad.example.org', 'abc');");
        db.exec("INSERT INTO tb_mail_server VALUES ('good.example.org', '465');");
        db.exec("INSERT INTO tb_mail_sender VALUES ('Three', 'three@example.org', 'bm90IHNlYWxlZA==', 'x.y', 1);");
    }
    MailSettings loaded;
    ASSERT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_EQ(loaded.senderName, QStringLiteral("One"));
    EXPECT_FALSE(loaded.port);  // "x" is no number: the dialog keeps its own
    ASSERT_EQ(loaded.servers.size(), 1u);
    EXPECT_EQ(loaded.servers[0].host, QStringLiteral("good.example.org"));
    EXPECT_EQ(loaded.servers[0].port, 465);

    loaded.port = 25;
    // A save writes a single sender row, so the extra hand-written rows are gone afterwards.
    ASSERT_EQ(Store().save(loaded), MailSave::Saved);
    RawDb db(Paths().file);
    EXPECT_EQ(db.column("SELECT sender_name FROM tb_mail_sender;"), QStringList{QStringLiteral("One")});
}

TEST_F(MailStoreTest, PasswordIsSealedAndAnythingElseReadsAsEmpty)
{
    MailSettings sample = Sample();
    ASSERT_EQ(Store().save(sample), MailSave::Saved);
    EXPECT_EQ(Mode(Paths().keyFile), 0600);
    RawDb db(Paths().file);
    const QString stored = db.column("SELECT sender_password FROM tb_mail_sender;").value(0);
    // The plain password must not appear in the stored column.
    EXPECT_FALSE(stored.contains(QStringLiteral("DROP")));
    const QByteArray sealed = QByteArray::fromBase64(stored.toLatin1());
    // Layout: one byte, 12 bytes, the password's UTF-8 bytes and 16 bytes. The sample's password
    // has 42 UTF-8 bytes, so 1 + 12 + 42 + 16 = 71.
    EXPECT_EQ(sealed.size(), 1 + 12 + sample.password.toUtf8().size() + 16);
    EXPECT_EQ(sealed[0], 1);

    const PasswordProtection protection(Paths().keyFile, Paths().legacyKeyFile);
    EXPECT_EQ(protection.unprotect(stored).value_or(QString()), sample.password);
    QByteArray flipped = sealed;
    // Byte 20 falls within the sealed password bytes (13 to 54 here), and flipping one bit there
    // must make opening fail.
    flipped[20] = static_cast<char>(flipped[20] ^ 0x01);
    EXPECT_FALSE(protection.unprotect(QString::fromLatin1(flipped.toBase64())));
    EXPECT_FALSE(protection.unprotect(QStringLiteral("not base64 at all!")));
    // Too short to hold the 29 bytes that surround any password, so it is refused.
    EXPECT_FALSE(protection.unprotect(QStringLiteral("AAAA")));
    // A protection bound to another key file cannot open text sealed with this key.
    EXPECT_FALSE(PasswordProtection(home.filePath(QStringLiteral("other.key")), {}).unprotect(stored));
    // Empty text maps to empty text both ways, so an empty password is stored as an empty column
    // value.
    EXPECT_EQ(protection.unprotect(QString()), QString());
    EXPECT_EQ(protection.protect(QString()), QString());

    sample.password.clear();
    ASSERT_EQ(Store().save(sample), MailSave::Saved);
    EXPECT_EQ(db.column("SELECT sender_password FROM tb_mail_sender;"), QStringList{QString()});
}

TEST_F(MailStoreTest, StoresMadeAtOnceShareOneKey)
{
    std::optional<QString> sealed[2];
    // Two protections made at the same time both seal with the same key file, so one reader opens
    // both.
    std::thread first([&] { sealed[0] = PasswordProtection(Paths().keyFile, {}).protect(QStringLiteral("one")); });
    std::thread second([&] { sealed[1] = PasswordProtection(Paths().keyFile, {}).protect(QStringLiteral("two")); });
    first.join();
    second.join();
    const PasswordProtection reader(Paths().keyFile, {});
    ASSERT_TRUE(sealed[0] && sealed[1]);
    EXPECT_EQ(reader.unprotect(*sealed[0]).value_or(QString()), QStringLiteral("one"));
    EXPECT_EQ(reader.unprotect(*sealed[1]).value_or(QString()), QStringLiteral("two"));
    // Only Secret.key may remain in the key folder, with no second key or leftover temporary file.
    EXPECT_EQ(QDir(QFileInfo(Paths().keyFile).path()).entryList(QDir::Files), QStringList{QStringLiteral("Secret.key")});
}

// The key lives in the user's private state folder, never beside Mail.info: a copy of the settings folder
// (a backup, a synced folder, another machine) holds the sealed password but cannot unseal it.
TEST_F(MailStoreTest, TheKeyLivesApartFromTheSettingsSoACopyCannotUnseal)
{
    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    // The key path is derived from the scratch home, not from the data folder that holds
    // Mail.info.
    EXPECT_EQ(Paths().keyFile, scratch.path() + QStringLiteral("/.local/state/Quillon/Secret.key"));
    EXPECT_EQ(Mode(Paths().keyFile), 0600);
    EXPECT_EQ(Mode(QFileInfo(Paths().keyFile).path()), 0700);
    EXPECT_EQ(QDir(Paths().folder).entryList(QDir::Files), QStringList{QStringLiteral("Mail.info")});

    QTemporaryDir elsewhere;
    MailStorePaths copied = Paths();
    copied.folder = elsewhere.filePath(QStringLiteral("Config"));
    copied.file = copied.folder + QStringLiteral("/Mail.info");
    copied.keyFile = elsewhere.filePath(QStringLiteral("state/Quillon/Secret.key"));
    // The copy's key paths point at empty places, so no key can be found for it.
    copied.legacyKeyFile = copied.folder + QStringLiteral("/Secret.key");
    ASSERT_TRUE(QDir().mkpath(copied.folder));
    ASSERT_TRUE(QFile::copy(Paths().file, copied.file));
    MailSettings loaded;
    // Only the password is lost; the outcome tells the caller so, and every other field still
    // loads.
    EXPECT_EQ(MailStore(copied).load(&loaded), MailLoad::PasswordUnreadable);
    EXPECT_TRUE(loaded.password.isEmpty());
    EXPECT_EQ(loaded.account, Sample().account);  // everything else is read
    EXPECT_EQ(loaded.recents, Sample().recents);
}

// With a Secret Service on the session bus the key lives in the user's keyring: no key file is made.
TEST_F(MailStoreTest, WithASecretServiceTheKeyLivesInTheKeyring)
{
    const testsupport::PrivateKeyring keyring(scratch.path());
    // Without a keyring daemon the test is skipped instead of failing.
    if (!keyring.running())
        GTEST_SKIP() << "no keyring daemon can start here";
    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    MailSettings loaded;
    EXPECT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_EQ(loaded.password, Sample().password);
    EXPECT_FALSE(QFile::exists(Paths().keyFile));
    EXPECT_EQ(QDir(Paths().folder).entryList(QDir::Files), QStringList{QStringLiteral("Mail.info")});
}

// A key that an earlier version kept beside Mail.info is moved to the private folder on first use.
TEST_F(MailStoreTest, AKeyBesideTheSettingsIsMovedAwayAndKeepsThePassword)
{
    MailStorePaths earlier = Paths();
    // Pointing keyFile at the legacy path, with no legacy path of its own, makes this store write
    // the key beside Mail.info.
    earlier.keyFile = earlier.legacyKeyFile;
    earlier.legacyKeyFile.clear();
    ASSERT_EQ(MailStore(earlier).save(Sample()), MailSave::Saved);
    ASSERT_TRUE(QFile::exists(Paths().legacyKeyFile));

    MailSettings loaded;
    EXPECT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_EQ(loaded.password, Sample().password);
    // Loading with the normal paths moves the key: the legacy file is gone, the key file is 0600,
    // and the password still opens.
    EXPECT_FALSE(QFile::exists(Paths().legacyKeyFile));
    EXPECT_EQ(Mode(Paths().keyFile), 0600);
}

// A key folder that already exists with wider rights (made by hand or by another program) is made private when
// the key is written into it, wherever the user's state folder lies.
TEST_F(MailStoreTest, AnExistingKeyFolderIsMadePrivateWhenTheKeyIsWritten)
{
    QTemporaryDir otherState;
    // The first round uses the default state folder under the scratch home. The second sets
    // XDG_STATE_HOME, and Paths() is called again so the key path follows it.
    for (const QString& state : {QString(), otherState.path()}) {
        if (!state.isEmpty())
            qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        const QString keyFolder = QFileInfo(Paths().keyFile).path();
        ASSERT_TRUE(QDir().mkpath(keyFolder));
        ASSERT_TRUE(QFile::setPermissions(keyFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                         | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
        // The folder is set to 0755 first, so the check shows the save narrowing it to 0700.
        ASSERT_EQ(Mode(keyFolder), 0755);
        ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
        EXPECT_EQ(Mode(keyFolder), 0700) << keyFolder.toStdString();
        EXPECT_EQ(Mode(Paths().keyFile), 0600) << keyFolder.toStdString();
    }
    EXPECT_TRUE(Paths().keyFile.startsWith(otherState.path()));
}

// A damaged key that an earlier version left beside Mail.info is moved out of the settings folder as well (set
// aside in the private folder, never into use); a new key then seals the password.
TEST_F(MailStoreTest, ADamagedKeyBesideTheSettingsIsMovedAwayToo)
{
    MailStorePaths earlier = Paths();
    earlier.keyFile = earlier.legacyKeyFile;
    earlier.legacyKeyFile.clear();
    ASSERT_EQ(MailStore(earlier).save(Sample()), MailSave::Saved);
    {
        QFile legacy(Paths().legacyKeyFile);
        ASSERT_TRUE(legacy.open(QIODevice::WriteOnly | QIODevice::Append));
        // One appended byte makes the legacy key unusable.
        legacy.write("!");
    }
    const QByteArray damaged = FileBytes(Paths().legacyKeyFile);

    MailSettings loaded;
    // The damaged legacy key is moved to Secret.key.damaged in the private folder, with its bytes
    // intact. Nothing is left at the key path until a save writes a new key.
    EXPECT_EQ(Store().load(&loaded), MailLoad::PasswordUnreadable);
    EXPECT_EQ(QDir(Paths().folder).entryList(QDir::Files), QStringList{QStringLiteral("Mail.info")});
    EXPECT_EQ(FileBytes(Paths().keyFile + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(Mode(QFileInfo(Paths().keyFile).path()), 0700);
    EXPECT_FALSE(QFile::exists(Paths().keyFile));

    loaded.password = QStringLiteral("typed again");
    ASSERT_EQ(Store().save(loaded), MailSave::Saved);
    MailSettings again;
    EXPECT_EQ(Store().load(&again), MailLoad::Loaded);
    EXPECT_EQ(again.password, QStringLiteral("typed again"));
}

// A damaged key or store is told (the load says so); the next save with a password replaces a damaged key,
// which is kept aside, so the password is remembered again. A damaged store file is left as it is.
TEST_F(MailStoreTest, DamagedKeyOrStoreIsToldAndADamagedKeyIsReplacedOnSave)
{
    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    {
        QFile key(Paths().keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Append));
        // Appending one byte damages the key in place.
        key.write("!");
    }
    MailSettings loaded;
    EXPECT_EQ(Store().load(&loaded), MailLoad::PasswordUnreadable);
    EXPECT_TRUE(loaded.password.isEmpty());

    loaded.password = QStringLiteral("typed again");
    ASSERT_EQ(Store().save(loaded), MailSave::Saved);
    // The save sets the damaged key aside under .damaged before writing a new one.
    EXPECT_TRUE(QFile::exists(Paths().keyFile + QStringLiteral(".damaged")));
    MailSettings again;
    EXPECT_EQ(Store().load(&again), MailLoad::Loaded);
    EXPECT_EQ(again.password, QStringLiteral("typed again"));

    {
        QFile store(Paths().file);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' are no SQLite file.
        store.write(QByteArray(4096, 'x'));
    }
    const QByteArray damaged = FileBytes(Paths().file);
    MailSettings none;
    EXPECT_EQ(Store().load(&none), MailLoad::StoreUnreadable);
    // A save must not replace an unreadable store; its bytes stay as they were.
    EXPECT_EQ(Store().save(Sample()), MailSave::NotSaved);
    EXPECT_EQ(FileBytes(Paths().file), damaged);
}

// Whatever stands at the key's path and is no key (a folder, a damaged file, a link), with or without a damaged
// key from before (left beside Mail.info by an earlier version, or already set aside under the first aside name),
// and whether or not the file system offers the no-replace rename (NFS and others answer EINVAL): a new password
// is sealed and read back, and every damaged thing is kept aside under a name of its own, none in place of
// another.
TEST_F(MailStoreTest, AnythingAtTheKeysPathIsSetAsideAndANewKeySeals)
{
    // 3 kinds of thing at the key path × 3 earlier-key states × rename refused or not make 18
    // cases.
    enum class AtKeyPath { Folder, DamagedFile, Link };
    enum class EarlierKey { None, BesideTheSettings, AlreadySetAside };
    // Static, because a capture-less lambda is needed for the rename hook and it can still count
    // into this.
    static int refusedRenames = 0;
    // Acts like a file system without the no-replace rename: every call fails with EINVAL and is
    // counted.
    const platform::NoReplaceRenameCall refuse = [](const char*, const char*) {
        ++refusedRenames;
        errno = EINVAL;
        return -1;
    };
    struct Case
    {
        AtKeyPath atKeyPath;
        EarlierKey earlier;
        bool renameRefused;
    };
    std::vector<Case> cases;
    for (const AtKeyPath atKeyPath : {AtKeyPath::Folder, AtKeyPath::DamagedFile, AtKeyPath::Link})
        for (const EarlierKey earlier : {EarlierKey::None, EarlierKey::BesideTheSettings, EarlierKey::AlreadySetAside})
            for (const bool renameRefused : {false, true})
                cases.push_back({atKeyPath, earlier, renameRefused});
    for (const auto& [atKeyPath, earlier, renameRefused] : cases) {
        const char* const atKeyPathNames[] = {"a folder", "a damaged file", "a link"};
        const char* const earlierNames[] = {"", " and a damaged key beside the settings", " and a copy set aside before"};
        const std::string what = std::string(atKeyPathNames[static_cast<int>(atKeyPath)])
            + earlierNames[static_cast<int>(earlier)] + (renameRefused ? ", no-replace rename refused" : "");
        QTemporaryDir place;
        // Each case gets its own temporary folder and state folder, so the key path is fresh each
        // time.
        qputenv("XDG_STATE_HOME", QFile::encodeName(place.filePath(QStringLiteral("state"))));
        const MailStorePaths paths = MailStorePathsFor(place.filePath(QStringLiteral("data/Quillon")),
                                                       place.filePath(QStringLiteral("program")));
        ASSERT_TRUE(MailStore(paths).ensure()) << what;
        const QString keyFolder = QFileInfo(paths.keyFile).path();
        ASSERT_TRUE(QDir().mkpath(keyFolder)) << what;
        const QString linkTarget = place.filePath(QStringLiteral("elsewhere.key"));
        switch (atKeyPath) {
        case AtKeyPath::Folder:
            // The entry inside lets the checks below recognise the folder once it is set aside.
            ASSERT_TRUE(QDir().mkpath(paths.keyFile + QStringLiteral("/inside"))) << what;
            break;
        case AtKeyPath::DamagedFile:
            WriteFile(paths.keyFile, "damaged key");
            break;
        case AtKeyPath::Link:
            // The link's target must survive unchanged: the link itself is set aside, not the file
            // it points to.
            WriteFile(linkTarget, QByteArray(32, 'k'));
            ASSERT_TRUE(QFile::link(linkTarget, paths.keyFile)) << what;
            break;
        }
        switch (earlier) {
        case EarlierKey::None:
            break;
        case EarlierKey::BesideTheSettings:
            WriteFile(paths.legacyKeyFile, "damaged earlier key");
            break;
        case EarlierKey::AlreadySetAside:
            // This takes the first aside name, so the new aside must find another name.
            WriteFile(paths.keyFile + QStringLiteral(".damaged"), "damaged earlier key");
            break;
        }

        refusedRenames = 0;
        // The stub is active only in the refused cases and is removed before the files are
        // checked.
        std::optional<platform::ScopedNoReplaceRenameCall> refusing;
        if (renameRefused)
            refusing.emplace(refuse);
        MailSettings sample = Sample();
        EXPECT_EQ(MailStore(paths).save(sample), MailSave::Saved) << what;
        MailSettings loaded;
        EXPECT_EQ(MailStore(paths).load(&loaded), MailLoad::Loaded) << what;
        EXPECT_EQ(loaded.password, sample.password) << what;
        // The stub is called at least once exactly when refusal is on, so the store tries the
        // no-replace rename and carries on after EINVAL.
        EXPECT_EQ(refusedRenames > 0, renameRefused) << what;
        refusing.reset();
        EXPECT_EQ(QDir(paths.folder).entryList(QDir::Files), QStringList{QStringLiteral("Mail.info")}) << what;

        // Hidden and System are included so a set-aside link or folder is counted too.
        const QFileInfoList aside = QDir(keyFolder).entryInfoList({QStringLiteral("Secret.key.damaged*")},
                                                                  QDir::AllEntries | QDir::System | QDir::Hidden);
        // One aside entry for each damaged thing: the thing at the key path, plus the earlier key
        // if there was one.
        EXPECT_EQ(aside.size(), earlier == EarlierKey::None ? 1 : 2) << what;
        const auto keptAside = [&](const auto& matches) { return std::any_of(aside.begin(), aside.end(), matches); };
        switch (atKeyPath) {
        case AtKeyPath::Folder:
            EXPECT_TRUE(keptAside([](const QFileInfo& i) { return QFileInfo::exists(i.filePath() + "/inside"); }))
                << what;
            break;
        case AtKeyPath::DamagedFile:
            EXPECT_TRUE(keptAside([](const QFileInfo& i) { return FileBytes(i.filePath()) == "damaged key"; }))
                << what;
            break;
        case AtKeyPath::Link:
            EXPECT_TRUE(keptAside([&](const QFileInfo& i) { return i.symLinkTarget() == linkTarget; })) << what;
            EXPECT_EQ(FileBytes(linkTarget), QByteArray(32, 'k')) << what;
            break;
        }
        if (earlier != EarlierKey::None) {
            EXPECT_TRUE(keptAside([](const QFileInfo& i) { return FileBytes(i.filePath()) == "damaged earlier key"; }))
                << what;
        }
        if (earlier == EarlierKey::AlreadySetAside) {
            // The earlier aside keeps its content, so nothing was renamed over it.
            EXPECT_EQ(FileBytes(paths.keyFile + QStringLiteral(".damaged")), "damaged earlier key") << what;
        }
    }
}

TEST_F(MailStoreTest, ALockedFileLeavesTheOldStateAndReturns)
{
    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    const QByteArray before = FileBytes(Paths().file);
    RawDb other(Paths().file);
    // Another connection's exclusive transaction holds the file for the rest of the test.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE;"), SQLITE_OK);
    MailSettings changed = Sample();
    changed.account = QStringLiteral("changed@example.org");
    // With a 200 ms busy wait, the save and the clear give up and report failure.
    EXPECT_EQ(Store(200).save(changed), MailSave::NotSaved);
    EXPECT_FALSE(Store(200).clearRecent());
    other.exec("ROLLBACK;");
    // After the rollback, the file's bytes match those from before the failed calls.
    EXPECT_EQ(FileBytes(Paths().file), before);
}

TEST_F(MailStoreTest, ClearRecentEmptiesTheRecipientsOnly)
{
    ASSERT_EQ(Store().save(Sample()), MailSave::Saved);
    // Only the recent recipients go; the servers stay.
    ASSERT_TRUE(Store().clearRecent());
    MailSettings loaded;
    ASSERT_EQ(Store().load(&loaded), MailLoad::Loaded);
    EXPECT_TRUE(loaded.recents.isEmpty());
    EXPECT_EQ(loaded.servers.size(), 2u);
}

// A failing comparison of outcomes or lists of texts names what it compared.
TEST(MailStoreFailureMessages, NameTheOutcomesAndShowTheTexts)
{
    // Each row pairs what googletest prints with the expected text. QStringList values print as
    // quoted UTF-8 text.
    const struct
    {
        std::string printed;
        const char* expected;
    } rows[] = {
        {testing::PrintToString(MailSave::Saved), "Saved"},
        {testing::PrintToString(MailSave::PasswordNotSealed), "PasswordNotSealed"},
        {testing::PrintToString(MailSave::NotSaved), "NotSaved"},
        {testing::PrintToString(MailLoad::Loaded), "Loaded"},
        {testing::PrintToString(MailLoad::StoreUnreadable), "StoreUnreadable"},
        {testing::PrintToString(MailLoad::PasswordUnreadable), "PasswordUnreadable"},
        {testing::PrintToString(QStringList{QStringLiteral("Mail.info"), QStringLiteral("Grüße")}),
         "{\"Mail.info\", \"Gr\xC3\xBC\xC3\x9F" "e\"}"},
        {testing::PrintToString(QStringList()), "{}"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.printed, row.expected);
}

}  // namespace
