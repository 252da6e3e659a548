// The key in the desktop's Secret Service (a keyring daemon on the test's own bus), and the key file when no
// Secret Service answers.
#include "platform/secrets/SecretBox.h"
#include "platform/secrets/SecretServiceKey.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/ScratchHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

using platform::LookUpServiceKey;
using platform::SecretBox;
using platform::ServiceKeyAnswer;

int KeyFileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// No session bus, or a bus address that leads nowhere: nothing waits, the key file serves and stays.
TEST(SecretServiceKey, WithoutASecretServiceTheKeyFileServes)
{
    const testsupport::ScratchHome home;
    const QString keyFile = home.path() + QStringLiteral("/.local/state/Quillon/Secret.key");
    for (const char* address : {static_cast<const char*>(nullptr), "unix:path=/nonexistent/quillon-no-bus"}) {
        SCOPED_TRACE(address ? address : "no session bus");
        if (address)
            setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(LookUpServiceKey("mail").answer, ServiceKeyAnswer::Unusable);
        EXPECT_FALSE(platform::StoreServiceKey("mail", platform::SecretKey{}));

        const SecretBox mail(keyFile, "mail");
        const auto sealed = mail.seal("password");
        ASSERT_TRUE(sealed);
        EXPECT_EQ(KeyFileMode(keyFile), 0600);
        EXPECT_EQ(mail.open(*sealed), QByteArray("password"));
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// With a Secret Service the key lives there, one per purpose; a key file left from a time without one is moved
// in (what it sealed still opens) and removed once the service holds it; no key file is made again.
TEST(SecretServiceKey, AKeyringKeepsTheKeyAndTakesOverTheKeyFile)
{
    const testsupport::ScratchHome home;
    const QString keyFile = home.path() + QStringLiteral("/.local/state/Quillon/Secret.key");
    const auto earlier = SecretBox(keyFile, "mail").seal("old");  // no bus yet: the key file is made
    ASSERT_TRUE(earlier);
    const auto fileKey = platform::ReadSecretKey(keyFile);
    ASSERT_TRUE(fileKey);

    const testsupport::PrivateKeyring keyring(home.path());
    if (!keyring.running())
        GTEST_SKIP() << "no keyring daemon can start here";
    EXPECT_EQ(LookUpServiceKey("mail").answer, ServiceKeyAnswer::NotStored);

    const SecretBox mail(keyFile, "mail");
    EXPECT_EQ(mail.open(*earlier), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(keyFile));
    const auto kept = LookUpServiceKey("mail");
    ASSERT_EQ(kept.answer, ServiceKeyAnswer::Found);
    EXPECT_EQ(kept.key, *fileKey);

    const auto sealed = mail.seal("new");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(mail.open(*sealed), QByteArray("new"));
    EXPECT_EQ(mail.open(*earlier), QByteArray("old"));

    const SecretBox other(keyFile, "other");
    EXPECT_FALSE(other.open(*sealed));
    const auto otherSealed = other.seal("x");
    ASSERT_TRUE(otherSealed);
    EXPECT_EQ(other.open(*otherSealed), QByteArray("x"));
    const auto otherKey = LookUpServiceKey("other");
    ASSERT_EQ(otherKey.answer, ServiceKeyAnswer::Found);
    EXPECT_NE(otherKey.key, kept.key);
    EXPECT_FALSE(QFile::exists(keyFile));
}

}  // namespace
