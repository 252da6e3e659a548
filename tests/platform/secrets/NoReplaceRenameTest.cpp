// The move to a free name over a file system without the no-replace rename, where the move fails after the
// placeholder was made: on real files in temporary folders, with the system's rename and file status calls,
// which fail where a case needs it (this program stands in for them by name): the status of the placeholder, or
// the rename onto it as across two file systems.
#include "platform/secrets/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The name whose open file's status the system call refuses, while set.
std::atomic<const char*> gStatusRefusedFor{nullptr};
// The name the system's rename refuses to move onto, as it does across file systems, while set.
std::atomic<const char*> gRenameRefusedTo{nullptr};

bool StatusRefused(int fd)
{
    const char* refused = gStatusRefusedFor.load();
    if (!refused)
        return false;
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 && std::string(target, static_cast<size_t>(length)) == refused;
}

template <typename Stat>
int ForwardStatus(const char* name, int fd, Stat* status)
{
    if (StatusRefused(fd)) {
        errno = EIO;
        return -1;
    }
    using Call = int (*)(int, Stat*);
    static const auto next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
    return next(fd, status);
}

}  // namespace

extern "C" int fstat(int fd, struct stat* status) noexcept
{
    return ForwardStatus("fstat", fd, status);
}

extern "C" int fstat64(int fd, struct stat64* status) noexcept
{
    return ForwardStatus("fstat64", fd, status);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    const char* refused = gRenameRefusedTo.load();
    if (refused && std::strcmp(to, refused) == 0) {
        errno = EXDEV;
        return -1;
    }
    using Call = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

namespace {

int RefuseNoReplaceRename(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}

TEST(MoveToFreeName, AMoveThatFailsLeavesNoPlaceholderAndTheSourceWhereItWas)
{
    const platform::ScopedNoReplaceRenameCall refusing(&RefuseNoReplaceRename);
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    enum class Failing { StatusOfThePlaceholder, RenameToAnotherFileSystem, FolderIntoItself };
    struct Case
    {
        const char* what;
        Failing failing;
    };
    const std::vector<Case> cases = {
        {"the placeholder's status cannot be read", Failing::StatusOfThePlaceholder},
        {"the rename crosses file systems", Failing::RenameToAnotherFileSystem},
        {"a folder moved into itself", Failing::FolderIntoItself},
    };
    for (const Case& test : cases) {
        const QString from = place.filePath(QStringLiteral("key"));
        QString to = place.filePath(QStringLiteral("key.aside"));
        if (test.failing == Failing::FolderIntoItself) {
            ASSERT_TRUE(QDir().mkpath(from + QStringLiteral("/inside"))) << test.what;
            to = from + QStringLiteral("/inside/moved");
        }
        if (test.failing != Failing::FolderIntoItself) {
            QFile source(from);
            ASSERT_TRUE(source.open(QIODevice::WriteOnly)) << test.what;
            source.write("the key");
        }
        const QByteArray toName = QFile::encodeName(to);
        if (test.failing == Failing::StatusOfThePlaceholder)
            gStatusRefusedFor = toName.constData();
        if (test.failing == Failing::RenameToAnotherFileSystem)
            gRenameRefusedTo = toName.constData();
        const platform::NoReplaceMove moved = platform::MoveToFreeName(from.toStdString(), to.toStdString());
        gStatusRefusedFor = nullptr;
        gRenameRefusedTo = nullptr;

        EXPECT_EQ(moved, platform::NoReplaceMove::Failed) << test.what;
        EXPECT_FALSE(QFileInfo(to).exists() || QFileInfo(to).isSymLink()) << test.what << ": a placeholder was left";
        EXPECT_TRUE(QFileInfo(from).exists()) << test.what;
        if (test.failing != Failing::FolderIntoItself) {
            QFile source(from);
            ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << test.what;
            EXPECT_EQ(source.readAll(), QByteArray("the key")) << test.what;
        }
        QDir(from).removeRecursively();
        QFile::remove(from);
    }
}

}  // namespace
