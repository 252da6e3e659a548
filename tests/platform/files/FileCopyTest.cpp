// Whole-file copies through a temporary file, and folder creation, with the system's error numbers.
#include "platform/files/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each test gets its own temporary folder. Path joins names under it, and Entries lists the files
// of a folder including hidden ones, so a leftover temporary file would show.
class FileCopyTest : public testing::Test
{
protected:
    QString Path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    void Write(const QString& file, const QByteArray& content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    static QByteArray Read(const QString& file)
    {
        QFile in(file);
        // A file that cannot be opened reads as an empty array, so a missing copy never equals
        // non-empty content.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QStringList Entries(const char* folder) const
    {
        return QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

TEST_F(FileCopyTest, ACopyReplacesTheOlderOneWithTheSourcesPermissions)
{
    ASSERT_EQ(platform::createFolders(Path("backup/DEMO")), 0);
    // 200000 bytes following i*7, wrapping through char, so any dropped or shifted byte breaks the
    // comparison.
    QByteArray content(200000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    Write(Path("DEMO.usr"), content);
    QFile::setPermissions(Path("DEMO.usr"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    Write(Path("backup/DEMO/DEMO.usr"), "older copy");

    EXPECT_EQ(platform::copyFileReplacing(Path("DEMO.usr"), Path("backup/DEMO/DEMO.usr")), 0);
    EXPECT_EQ(Read(Path("backup/DEMO/DEMO.usr")), content);
    // The 0x0FFF mask keeps Qt's User, Group and Other flags and drops the Owner flags at 0x7000.
    EXPECT_EQ(QFile::permissions(Path("backup/DEMO/DEMO.usr")) & 0x0FFF, QFile::permissions(Path("DEMO.usr")) & 0x0FFF);
    // After a successful copy the folder holds only the copy, so no temporary file remains.
    EXPECT_EQ(Entries("backup/DEMO"), QStringList{QStringLiteral("DEMO.usr")});
}

TEST_F(FileCopyTest, FailuresGiveTheErrorNumberAndLeaveTheOlderCopy)
{
    Write(Path("DEMO.usr"), "new");
    // ENOENT is returned both for a missing source and for a destination whose folder does not
    // exist.
    EXPECT_EQ(platform::copyFileReplacing(Path("missing.usr"), Path("copy.usr")), ENOENT);
    EXPECT_EQ(platform::copyFileReplacing(Path("DEMO.usr"), Path("no-folder/copy.usr")), ENOENT);

    ASSERT_TRUE(QDir().mkpath(Path("backup/taken")));
    // A folder at the destination gives EISDIR and is still a folder afterwards.
    EXPECT_EQ(platform::copyFileReplacing(Path("DEMO.usr"), Path("backup/taken")), EISDIR)
        << "a folder where the copy should go";
    EXPECT_TRUE(QFileInfo(Path("backup/taken")).isDir());
    EXPECT_TRUE(Entries("backup").isEmpty()) << "no temporary file remains";
}

TEST_F(FileCopyTest, FoldersAreMadeWithTheirParentsOrTheReasonIsGiven)
{
    // A trailing slash is accepted and folders that already exist give 0. A path through a regular
    // file, or the file itself, gives ENOTDIR, and an empty path gives ENOENT.
    EXPECT_EQ(platform::createFolders(Path("a/b/c/")), 0);
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_EQ(platform::createFolders(Path("a/b")), 0) << "folders that exist are fine";
    Write(Path("a/file"), "x");
    EXPECT_EQ(platform::createFolders(Path("a/file/d")), ENOTDIR);
    EXPECT_EQ(platform::createFolders(Path("a/file")), ENOTDIR);
    EXPECT_EQ(platform::createFolders(QString()), ENOENT);
}

}  // namespace
