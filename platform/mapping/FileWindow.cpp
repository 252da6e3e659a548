#include "platform/mapping/FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace platform {

FileWindow::~FileWindow()
{
    close();
}

bool FileWindow::open(const QString& path)
{
    close();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(status.st_size);
    return true;
}

void FileWindow::close()
{
    if (m_fd < 0)
        return;
    writeBackChanges();
    ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_hasWindow = false;
    m_first = 0;
    m_bytes.clear();
    m_loaded.clear();
}

bool FileWindow::load(uint64_t first, uint64_t end)
{
    if (m_fd < 0 || first >= end || end > m_size)
        return false;
    if (!release())
        return false;
    m_bytes.resize(end - first);
    if (!read(first, m_bytes)) {
        m_bytes.clear();
        return false;
    }
    m_loaded = m_bytes;
    m_first = first;
    m_hasWindow = true;
    return true;
}

bool FileWindow::release()
{
    if (!m_hasWindow)
        return true;
    if (!writeBackChanges())
        return false;
    m_hasWindow = false;
    m_first = 0;
    m_bytes.clear();
    m_loaded.clear();
    return true;
}

bool FileWindow::flush(uint64_t offset, uint64_t length)
{
    if (!m_hasWindow || offset < m_first || offset > windowEnd() || length > windowEnd() - offset)
        return false;
    const uint64_t at = offset - m_first;
    if (!writeAt(offset, m_bytes.data() + at, length) || !sync())
        return false;
    std::copy_n(m_bytes.begin() + static_cast<ptrdiff_t>(at), length, m_loaded.begin() + static_cast<ptrdiff_t>(at));
    return true;
}

bool FileWindow::flushWindow()
{
    return m_fd >= 0 && writeBackChanges() && sync();
}

uint64_t FileWindow::granularity()
{
    static const uint64_t pageSize = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    return pageSize;
}

bool FileWindow::read(uint64_t offset, std::span<uint8_t> out) const
{
    if (m_fd < 0)
        return false;
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool FileWindow::writeBackChanges()
{
    if (!m_hasWindow)
        return true;
    // Most windows come back unchanged: one memcmp answers that before the byte-wise search for the range.
    if (m_bytes.size() == m_loaded.size() && std::memcmp(m_bytes.data(), m_loaded.data(), m_bytes.size()) == 0)
        return true;
    const auto first = std::mismatch(m_bytes.begin(), m_bytes.end(), m_loaded.begin());
    const auto last = std::mismatch(m_bytes.rbegin(), m_bytes.rend(), m_loaded.rbegin());
    const auto from = static_cast<uint64_t>(first.first - m_bytes.begin());
    const auto to = static_cast<uint64_t>(m_bytes.rend() - last.first);
    if (!writeAt(m_first + from, m_bytes.data() + from, to - from))
        return false;
    std::copy(m_bytes.begin() + static_cast<ptrdiff_t>(from), m_bytes.begin() + static_cast<ptrdiff_t>(to),
              m_loaded.begin() + static_cast<ptrdiff_t>(from));
    return true;
}

bool FileWindow::writeAt(uint64_t offset, const uint8_t* bytes, uint64_t length)
{
    // Write in place only: a file that has shrunk since it was opened is not grown back.
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || static_cast<uint64_t>(status.st_size) < offset + length)
        return false;
    uint64_t done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<uint64_t>(put);
    }
    return true;
}

bool FileWindow::sync()
{
    return ::fdatasync(m_fd) == 0;
}

}  // namespace platform
