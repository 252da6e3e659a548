/*
 * Reads, creates, moves and sets aside the file that holds a SecretKey. Reading opens the path
 * without following links and accepts only a regular file of the effective user that holds exactly
 * the key's bytes. Creation writes the key to a mkstemp file, syncs it and hard-links it to the
 * final name, so the name never shows a partial key and an existing key is never replaced. Damaged
 * files are moved to free .damaged names through MoveToFreeName.
 */
#include "platform/secrets/SecretKeyFile.h"

#include "platform/secrets/NoReplaceRename.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kMostSetAsideCopies = 1000;

class KeyFd
{
public:
    explicit KeyFd(int fd) : m_fd(fd) {}
    ~KeyFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KeyFd(const KeyFd&) = delete;
    KeyFd& operator=(const KeyFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadExactly(int fd, uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    uint8_t extra = 0;
    // The file must end right after the key: a one-byte read that returns anything but end of
    // file, an error included, rejects it.
    return ::read(fd, &extra, 1) == 0;
}

bool WriteExactly(int fd, const uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Creates the key's folder when it is missing, private to the user.
bool MakeKeyFolder(const std::string& name)
{
    const std::string::size_type slash = name.rfind('/');
    // No slash, or only a leading one, means the folder is the current one or the root, which
    // needs no creating.
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = name.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Parents are created before their children, and the recursion stops at the first folder that
    // exists.
    if (!MakeKeyFolder(folder))
        return false;
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    return ::mkdir(folder.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

// Creates the key's folder as MakeKeyFolder does and takes group and other rights away from it when it is
// ours and already existed with them.
bool MakePrivateKeyFolder(const std::string& name)
{
    if (!MakeKeyFolder(name))
        return false;
    const std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = name.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    // A folder owned by another user, or one that is already private, is left as it is.
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    return ::chmod(folder.c_str(), S_IRWXU) == 0;
}

// Writes `key` to a private temporary file beside `path` and links it to the final name; the key that then
// carries the final name is returned (another process may have won the race).
std::optional<SecretKey> InstallSecretKey(const QString& path, SecretKey key)
{
    const std::string name = QFile::encodeName(path).toStdString();
    std::string temporary = name + ".XXXXXX";
    bool linked = false;
    int linkError = 0;
    if (MakePrivateKeyFolder(name)) {
        KeyFd fd(::mkstemp(temporary.data()));  // mkstemp creates the file 0600
        if (fd.get() >= 0) {
            if (WriteExactly(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0) {
                // link fails with EEXIST rather than replacing a key already there, so a
                // concurrent creator's key wins.
                linked = ::link(temporary.c_str(), name.c_str()) == 0;
                linkError = linked ? 0 : errno;
            }
            ::unlink(temporary.c_str());
        }
    }
    OPENSSL_cleanse(key.data(), key.size());
    // On EEXIST the key just made is dropped and the key already under the name is read instead.
    if (!linked && linkError != EEXIST)
        return std::nullopt;
    return ReadSecretKey(path);
}

// Moves `from` to `base` + ".damaged", or, when that name is taken, to the first free one of
// `base` + ".damaged.2", ".damaged.3", ...: a copy set aside before is never replaced.
bool MoveToFreeAsideName(const std::string& from, const std::string& base)
{
    for (int copy = 1; copy <= kMostSetAsideCopies; ++copy) {
        // Example: copy 1 gives "key.damaged" and copy 2 gives "key.damaged.2"; after 1000 taken
        // names the move gives up.
        const std::string aside = base + ".damaged" + (copy == 1 ? std::string() : '.' + std::to_string(copy));
        switch (MoveToFreeName(from, aside)) {
        case NoReplaceMove::Moved:
            return true;
        case NoReplaceMove::NameTaken:
            break;
        case NoReplaceMove::Failed:
            return false;
        }
    }
    return false;
}

}  // namespace

std::optional<SecretKey> ReadSecretKey(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    KeyFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return std::nullopt;
    // A key that others can access is tightened to 0600 rather than refused; if the mode cannot be
    // changed, the key is not used.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0)
        return std::nullopt;
    SecretKey key{};
    if (!ReadExactly(fd.get(), key.data(), key.size())) {
        OPENSSL_cleanse(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

std::optional<SecretKey> ReadOrCreateSecretKey(const QString& path)
{
    if (auto existing = ReadSecretKey(path))
        return existing;
    SecretKey key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    return InstallSecretKey(path, key);
}

SecretKeyFileState StateOfSecretKeyFile(const QString& path)
{
    if (auto key = ReadSecretKey(path)) {
        OPENSSL_cleanse(key->data(), key->size());
        return SecretKeyFileState::Usable;
    }
    struct stat info {};
    // Only a name that does not exist at all counts as Missing. A file that is present but
    // unreadable, of the wrong owner or size, or a link, counts as Damaged.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
        return SecretKeyFileState::Missing;
    return SecretKeyFileState::Damaged;
}

bool MoveSecretKeyFile(const QString& from, const QString& to)
{
    auto key = ReadSecretKey(from);
    if (!key)
        return false;
    bool moved = false;
    // The key is copied only to a free name, and the source is removed only after the copy reads
    // back equal, so a failure leaves the source in place.
    if (StateOfSecretKeyFile(to) == SecretKeyFileState::Missing) {
        auto installed = InstallSecretKey(to, *key);
        moved = installed && *installed == *key && RemoveSecretKeyFile(from);
        if (installed)
            OPENSSL_cleanse(installed->data(), installed->size());
    }
    OPENSSL_cleanse(key->data(), key->size());
    return moved;
}

bool RemoveSecretKeyFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool SetAsideSecretKeyFile(const QString& path)
{
    return SetAsideSecretKeyFile(path, path);
}

bool SetAsideSecretKeyFile(const QString& path, const QString& besideKey)
{
    const std::string base = QFile::encodeName(besideKey).toStdString();
    // The aside names are built from besideKey, and the folder made private is the one holding
    // besideKey, not the one holding path.
    return MakePrivateKeyFolder(base) && MoveToFreeAsideName(QFile::encodeName(path).toStdString(), base);
}

}  // namespace platform
