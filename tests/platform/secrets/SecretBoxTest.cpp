// Sealing secrets with the user's key file.
#include "platform/secrets/SecretBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::SecretBox;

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
    EXPECT_FALSE(SecretBox(key, "other purpose").open(*sealed));
    QByteArray truncated = sealed->left(sealed->size() - 1);
    EXPECT_FALSE(mail.open(truncated));
}

TEST(SecretBox, AKeyFileOthersCouldReadIsMadePrivate)
{
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("Secret.key"));
    const auto sealed = SecretBox(key, "mail").seal("x");
    ASSERT_TRUE(sealed);
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(SecretBox(key, "mail").open(*sealed), QByteArray("x"));
    EXPECT_EQ(Mode(key), 0600);

    QFile damaged(key);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Append));
    damaged.write("!");
    damaged.close();
    EXPECT_FALSE(SecretBox(key, "mail").open(*sealed));
    EXPECT_FALSE(SecretBox(key, "mail").seal("y"));  // a malformed key is never replaced silently
}

}  // namespace
