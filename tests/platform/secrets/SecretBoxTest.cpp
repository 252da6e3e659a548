// Sealing secrets with the user's key file.
#include "platform/secrets/SecretBox.h"
#include "platform/secrets/SecretKeyFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::SecretBox;

// Returns the permission bits of path, for example 0600, or -1 when stat fails, so a missing file
// never matches an expected mode.
int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST(SecretBox, SealsForOnePurposeWithAPrivateKeyFile)
{
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("Secret.key"));
    const SecretBox mail(key, "mail");
    EXPECT_FALSE(mail.open(QByteArray(40, '\1')));  // no key yet: nothing opens, nothing is made
    EXPECT_FALSE(QFile::exists(key));

    const auto sealed = mail.seal("password");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(Mode(key), 0600);
    EXPECT_EQ(mail.open(*sealed), QByteArray("password"));
    EXPECT_NE(mail.seal("password"), sealed);  // a fresh nonce every time
    // A box with another purpose must fail on the same key file, so the purpose takes part in
    // sealing and not only the key.
    EXPECT_FALSE(SecretBox(key, "other purpose").open(*sealed));
    QByteArray truncated = sealed->left(sealed->size() - 1);
    // Dropping one byte must make open fail rather than return a shortened secret.
    EXPECT_FALSE(mail.open(truncated));
}

TEST(SecretBox, AKeyFileOthersCouldReadIsMadePrivate)
{
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("Secret.key"));
    const auto sealed = SecretBox(key, "mail").seal("x");
    ASSERT_TRUE(sealed);
    // Granting read access to others loosens the key file, and the next open must still succeed
    // and put the mode back to 0600.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(SecretBox(key, "mail").open(*sealed), QByteArray("x"));
    EXPECT_EQ(Mode(key), 0600);

    QFile damaged(key);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Append));
    // One appended byte makes the key malformed. Open and seal must then both fail instead of
    // making a fresh key, which could not open earlier sealed values.
    damaged.write("!");
    damaged.close();
    EXPECT_FALSE(SecretBox(key, "mail").open(*sealed));
    EXPECT_FALSE(SecretBox(key, "mail").seal("y"));  // a malformed key is never replaced silently
}

TEST(SecretKeyFile, IsMadeInAPrivateFolderAndToldApartFromWhatIsNoKey)
{
    using platform::SecretKeyFileState;
    QTemporaryDir folder;
    // The two folders above the key do not exist yet, so ReadOrCreateSecretKey must create them,
    // and the innermost one is expected at 0700.
    const QString key = folder.filePath(QStringLiteral("state/Quillon/Secret.key"));
    EXPECT_EQ(platform::StateOfSecretKeyFile(key), SecretKeyFileState::Missing);
    ASSERT_TRUE(platform::ReadOrCreateSecretKey(key));
    EXPECT_EQ(Mode(folder.filePath(QStringLiteral("state/Quillon"))), 0700);
    EXPECT_EQ(platform::StateOfSecretKeyFile(key), SecretKeyFileState::Usable);

    const QString shortKey = folder.filePath(QStringLiteral("short.key"));
    QFile file(shortKey);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    const QString link = folder.filePath(QStringLiteral("link.key"));
    ASSERT_EQ(::symlink(QFile::encodeName(key).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("folder.key"))));
    // A file too short to be a key, a symbolic link to a valid key and a folder must all be
    // Damaged rather than Missing, so damage can be told apart from absence.
    for (const QString& damaged : {shortKey, link, folder.filePath(QStringLiteral("folder.key"))})
        EXPECT_EQ(platform::StateOfSecretKeyFile(damaged), SecretKeyFileState::Damaged) << damaged.toStdString();

    // Setting aside renames the file with a ".damaged" suffix, which frees the original name.
    ASSERT_TRUE(platform::SetAsideSecretKeyFile(shortKey));
    EXPECT_EQ(platform::StateOfSecretKeyFile(shortKey), SecretKeyFileState::Missing);
    EXPECT_TRUE(QFile::exists(shortKey + QStringLiteral(".damaged")));

    const QString moved = folder.filePath(QStringLiteral("elsewhere/Secret.key"));
    // The set-aside file is not a valid key, so moving it is refused.
    EXPECT_FALSE(platform::MoveSecretKeyFile(shortKey + QStringLiteral(".damaged"), moved));  // not a key
    const auto original = platform::ReadSecretKey(key);
    // Moving a valid key keeps its bytes and leaves the old name Missing.
    ASSERT_TRUE(platform::MoveSecretKeyFile(key, moved));
    EXPECT_EQ(platform::ReadSecretKey(moved), original);
    EXPECT_EQ(platform::StateOfSecretKeyFile(key), SecretKeyFileState::Missing);
}

}  // namespace
