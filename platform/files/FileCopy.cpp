/*
 * Copies files and creates folders with POSIX calls, each function returning 0 or the errno of the
 * first step that failed. A Descriptor owns each open file, so early returns close it.
 * CopyContents and WriteAll move bytes in 64 KiB chunks and retry calls that a signal interrupted.
 * copyFileReplacing fills a mkostemp temporary beside the target, gives it the source's mode, then
 * syncs and closes it before renaming it over the target.
 */
#include "platform/files/FileCopy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now; 0 or the error number of the close.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        // m_fd is cleared first so that the destructor never closes the descriptor again; errno is
        // read only when ::close failed.
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

int WriteAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        // A short write advances the pointer by what was written, and the loop writes the rest.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int CopyContents(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // read returns 0 at end of file, the only successful way out of the loop.
        if (got == 0)
            return 0;
        if (const int error = WriteAll(to, buffer, got))
            return error;
    }
}

}  // namespace

int createFolders(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return ENOENT;
    for (qsizetype end = 1; end <= name.size(); ++end) {
        // Each prefix that ends before a '/' or at the end is made in turn; for "/a/b" that is
        // "/a", then "/a/b".
        if (end < name.size() && name[end] != '/')
            continue;
        const QByteArray part = name.left(end);
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        // errno is saved before stat can overwrite it.
        const int error = errno;
        struct stat status{};
        // When mkdir failed and nothing exists there, mkdir's own error, such as EACCES, is
        // reported.
        if (::stat(part.constData(), &status) != 0)
            return error;
        if (!S_ISDIR(status.st_mode))
            return ENOTDIR;
    }
    return 0;
}

int copyFileReplacing(const QString& source, const QString& target)
{
    Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        return errno;
    struct stat status{};
    if (::fstat(from.get(), &status) != 0)
        return errno;

    const QByteArray targetName = QFile::encodeName(target);
    // The temporary sits in the target's folder, so the rename stays within one file system;
    // mkostemp fills in the six X's in place.
    QByteArray temporaryName = targetName + ".XXXXXX";
    Descriptor to(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (to.get() < 0)
        return errno;
    int error = CopyContents(from.get(), to.get());
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    if (!error && ::fchmod(to.get(), status.st_mode & 07777) != 0)
        error = errno;
    if (!error && ::fsync(to.get()) != 0)
        error = errno;
    // The temporary is closed even after an earlier error, but its close error is kept only when
    // nothing failed before, so the first failure is the one reported.
    if (const int closeError = to.close(); !error)
        error = closeError;
    if (!error && ::rename(temporaryName.constData(), targetName.constData()) != 0)
        error = errno;
    // Only the temporary is unlinked; the target is untouched because the rename is the last step.
    if (error)
        ::unlink(temporaryName.constData());
    return error;
}

}  // namespace platform
