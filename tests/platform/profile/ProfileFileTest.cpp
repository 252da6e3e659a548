// Profile files with the classic profile-function semantics.
#include "platform/profile/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace platform;

// Writes raw bytes so the test controls line endings and spacing exactly. A failed ASSERT here
// returns only from this helper, not from the calling test.
void Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(ProfileFile, ReadsTheLeadingWholeNumberOrTheFallback)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Test.INI"));
    // [Other] also has Client=9, so getting 1 for Client shows that only the named section is
    // searched, that its name matches regardless of case, and that spaces around '=' are ignored.
    Write(path, "[Other]\r\nClient=9\r\n[email]\r\nclient = 1\r\nNeg=-3\r\nText=12abc\r\nWord=abc\r\nEmpty=\r\nBig=4294967297\r\n");
    struct Case
    {
        const char* key;
        int expected;
    };
    // Only leading digits count, so 12abc gives 12 and a word gives 0. An empty or absent key
    // gives the fallback 7, and Big, which lies past the 32-bit range, is expected as -1.
    const Case cases[] = {{"Client", 1}, {"Neg", -3}, {"Text", 12}, {"Word", 0}, {"Empty", 7}, {"Missing", 7},
                          {"Big", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadProfileInt(path, QStringLiteral("Email"), QString::fromLatin1(c.key), 7), c.expected) << c.key;
    EXPECT_EQ(ReadProfileInt(folder.filePath(QStringLiteral("none.ini")), QStringLiteral("Email"),
                             QStringLiteral("Client"), 5), 5);
    EXPECT_EQ(ReadProfileString(path, QStringLiteral("EMAIL"), QStringLiteral("Word")), QStringLiteral("abc"));
}

TEST(ProfileFile, WritesKeepOtherLinesAndTheFileStaysPrivate)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Email.INI"));
    ASSERT_TRUE(WriteProfileString(path, QStringLiteral("Email"), QStringLiteral("HasDefault"), QStringLiteral("1")));
    ASSERT_TRUE(WriteProfileString(path, QStringLiteral("Email"), QStringLiteral("Client"), QStringLiteral("0")));
    ASSERT_TRUE(WriteProfileString(path, QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("v")));
    // The lower-case names match the existing section and key, so that line is replaced in place
    // with the new spelling, and the other lines keep their order.
    ASSERT_TRUE(WriteProfileString(path, QStringLiteral("email"), QStringLiteral("hasdefault"), QStringLiteral("0")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Email]\r\nhasdefault=0\r\nClient=0\r\n[Other]\r\nKey=v\r\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A value holding a line break would add a new section, so the write must be refused and the
    // stored 0 kept.
    EXPECT_FALSE(WriteProfileString(path, QStringLiteral("Email"), QStringLiteral("Client"), QStringLiteral("1\r\n[X]")));
    EXPECT_EQ(ReadProfileInt(path, QStringLiteral("Email"), QStringLiteral("Client"), 9), 0);
}

}  // namespace
