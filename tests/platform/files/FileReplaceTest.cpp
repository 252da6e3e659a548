// Whole-file replacement that keeps the file it replaces under a name of its own: the copy is made once the new
// bytes are written whole; a write the disk cannot hold (here a file size limit, as a full disk refuses the bytes
// as they reach it) fails and leaves the file as it was, and a replace that fails once the copy is made (here the
// new file may not take the place of another user's) leaves no copy of it.
#include "platform/files/FileReplace.h"
#include "tests/support/UnprivilegedRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

namespace {

// While it lives, no file this process writes may grow past `bytes`: a write beyond fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signalBefore);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signalBefore)(int) = nullptr;
    bool m_set = false;
};

class FileReplaceKeeping : public testing::Test
{
protected:
    FileReplaceKeeping()
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_old);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Folder() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(QStringLiteral("data.USR"));
    QString m_kept = m_path + QStringLiteral(".20120701-134530.old");
    QByteArray m_old = QByteArray(100, 'o');
    // Fewer bytes than a write holds back until the file is committed.
    std::vector<uint8_t> m_new = std::vector<uint8_t>(8000, 'n');
};

TEST_F(FileReplaceKeeping, KeepsTheFileItReplacesBesideIt)
{
    const platform::ReplaceOutcome outcome = platform::saveReplacingKeeping(m_path, m_new, m_kept);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(Read(m_path), QByteArray(8000, 'n'));
    EXPECT_EQ(Read(m_kept), m_old);
    EXPECT_EQ(Folder(), (QStringList{QStringLiteral("data.USR"), QStringLiteral("data.USR.20120701-134530.old")}));
}

TEST_F(FileReplaceKeeping, ANewFileTheDiskCannotHoldFailsAndLeavesTheFileAsItWas)
{
    platform::ReplaceOutcome outcome;
    {
        // The old file and its copy fit; the new bytes do not.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        outcome = platform::saveReplacingKeeping(m_path, m_new, m_kept);
    }
    EXPECT_FALSE(outcome.ok) << "a cut-off file took the file's place";
    EXPECT_EQ(Read(m_path), m_old);
    EXPECT_EQ(Folder(), QStringList{QStringLiteral("data.USR")}) << "no copy and no temporary file are left";
}

// A file of the superuser's that everybody may write, in a folder where everybody may make files but only the
// owner of a file may replace it (a sticky folder): an ordinary user's replace writes its new file and the copy,
// and then cannot rename the new file into place. The superuser makes them; the replace runs as an ordinary user.
TEST(FileReplaceKeepingAsAnotherUser, AReplaceThatFailsOnceTheCopyIsMadeLeavesTheFileAndNoCopy)
{
    constexpr const char* kFolderVariable = "QUILLON_TEST_STICKY_FOLDER";
    const QByteArray old(100, 'o');
    QTemporaryDir made;
    const QString sticky = made.filePath(QStringLiteral("shared"));
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty(kFolderVariable)) {
        ASSERT_TRUE(QDir().mkdir(sticky));
        ASSERT_EQ(::chmod(QFile::encodeName(made.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
        QFile file(sticky + QStringLiteral("/data.USR"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
        qputenv(kFolderVariable, QFile::encodeName(sticky));
    }
    if (testsupport::RanInUnprivilegedChild()) {
        qunsetenv(kFolderVariable);
        QFile file(sticky + QStringLiteral("/data.USR"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        EXPECT_EQ(QDir(sticky).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("data.USR")})
            << "no copy and no temporary file are left";
        return;
    }
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "only the superuser can make a file of another user's";
    const QString path = folder + QStringLiteral("/data.USR");
    const platform::ReplaceOutcome outcome =
        platform::saveReplacingKeeping(path, std::vector<uint8_t>(8000, 'n'), path + QStringLiteral(".20120701-134530.old"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("data.USR")})
        << "no copy and no temporary file are left";
}

}  // namespace
