#include "platform/secrets/NoReplaceRename.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int SystemNoReplaceRename(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::atomic<NoReplaceRenameCall>& RenameCallSlot()
{
    static std::atomic<NoReplaceRenameCall> call{&SystemNoReplaceRename};
    return call;
}

// The answers of a file system (or kernel) that does not offer the no-replace rename.
bool NoReplaceRenameNotOffered(int error)
{
    return error == EINVAL || error == ENOSYS;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reserves `to` with an empty placeholder of the kind `from` is (a folder can only replace a folder, anything
// else only what is no folder), made only when nothing carries `to`, and renames `from` over it. A placeholder
// is removed again when the rename fails, as long as it is still the one made here, and at once when its
// identity cannot be read.
NoReplaceMove MoveOverPlaceholder(const std::string& from, const std::string& to)
{
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0)
        return NoReplaceMove::Failed;
    if (S_ISDIR(source.st_mode)) {
        if (::mkdir(to.c_str(), S_IRWXU) != 0)
            return errno == EEXIST ? NoReplaceMove::NameTaken : NoReplaceMove::Failed;
        if (::rename(from.c_str(), to.c_str()) == 0)
            return NoReplaceMove::Moved;
        ::rmdir(to.c_str());  // removes only an empty folder
        return NoReplaceMove::Failed;
    }
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST ? NoReplaceMove::NameTaken : NoReplaceMove::Failed;
    struct stat placeholder {};
    const bool placeholderKnown = ::fstat(fd, &placeholder) == 0;
    ::close(fd);
    if (!placeholderKnown) {
        // Without its identity the placeholder could not be told from another file after a failed rename:
        // nothing is renamed over it, and it is removed at once.
        ::unlink(to.c_str());
        return NoReplaceMove::Failed;
    }
    if (::rename(from.c_str(), to.c_str()) == 0)
        return NoReplaceMove::Moved;
    struct stat atName {};
    if (::lstat(to.c_str(), &atName) == 0 && SameFile(atName, placeholder))
        ::unlink(to.c_str());
    return NoReplaceMove::Failed;
}

}  // namespace

NoReplaceMove MoveToFreeName(const std::string& from, const std::string& to)
{
    if (RenameCallSlot().load()(from.c_str(), to.c_str()) == 0)
        return NoReplaceMove::Moved;
    const int error = errno;
    if (error == EEXIST)
        return NoReplaceMove::NameTaken;
    return NoReplaceRenameNotOffered(error) ? MoveOverPlaceholder(from, to) : NoReplaceMove::Failed;
}

ScopedNoReplaceRenameCall::ScopedNoReplaceRenameCall(NoReplaceRenameCall call)
    : m_previous(RenameCallSlot().exchange(call))
{
}

ScopedNoReplaceRenameCall::~ScopedNoReplaceRenameCall()
{
    RenameCallSlot().store(m_previous);
}

}  // namespace platform
