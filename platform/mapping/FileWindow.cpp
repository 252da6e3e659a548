/*
 * Keeps one descriptor and at most one window, which is a heap copy of a byte range read with
 * pread. The watch function snapshots pages, and writeBackWatchedPages compares those snapshots
 * with the window to write the changed span. Ranges whose flush failed wait in m_unwritten. Both
 * kinds of write-back run when the window is released or replaced, on flushWindow and on close.
 * writeAt never writes past the file's current end.
 */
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
    // The size is taken once, so later growth of the file lies beyond what load accepts.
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
    // The result is ignored: changes whose write-back fails are lost when the window is forgotten.
    writeBackChanges();
    ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    forgetWindow();
}

bool FileWindow::load(uint64_t first, uint64_t end)
{
    if (m_fd < 0 || first >= end || end > m_size)
        return false;
    // If the new range then cannot be read, the old window is already gone.
    if (!release())
        return false;
    const uint64_t length = end - first;
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(length);
    if (!read(first, std::span<uint8_t>(bytes.get(), length)))
        return false;
    m_bytes = std::move(bytes);
    m_length = length;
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
    forgetWindow();
    return true;
}

void FileWindow::forgetWindow()
{
    m_hasWindow = false;
    m_first = 0;
    m_length = 0;
    m_bytes.reset();
    m_watched.clear();
    m_unwritten.clear();
}

std::span<uint8_t> FileWindow::page(size_t index)
{
    // The last page may be short: with a unit of 4096 and m_length 10000, page 2 holds 10000 -
    // 8192 = 1808 bytes.
    const uint64_t start = index * granularity();
    return std::span<uint8_t>(m_bytes.get() + start, std::min(granularity(), m_length - start));
}

void FileWindow::watch(uint64_t offset, uint64_t length)
{
    if (!m_hasWindow || length == 0 || offset < m_first || offset >= windowEnd())
        return;
    const uint64_t unit = granularity();
    // The vector is sized lazily to the page count, for example (10000 + 4095) / 4096 = 3.
    if (m_watched.empty())
        m_watched.resize((m_length + unit - 1) / unit);
    const uint64_t last = std::min(offset + length, windowEnd()) - 1;
    // Indices are relative to the window. With m_first 8192, offset 12000 and length 5000, last is
    // 16999 and pages 0 to 2 are watched. A page already watched keeps its older snapshot.
    for (uint64_t index = (offset - m_first) / unit; index <= (last - m_first) / unit; ++index) {
        if (m_watched[index])
            continue;
        const std::span<uint8_t> bytes = page(index);
        m_watched[index] = std::make_unique_for_overwrite<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), m_watched[index].get());
    }
}

bool FileWindow::flush(uint64_t offset, uint64_t length)
{
    // Comparing length with windowEnd - offset avoids overflowing offset + length. A zero length
    // at the end is accepted, writes nothing and still syncs.
    if (!m_hasWindow || offset < m_first || offset > windowEnd() || length > windowEnd() - offset)
        return false;
    const uint64_t at = offset - m_first;
    // The range is queued even when only the sync failed.
    if (!writeAt(offset, m_bytes.get() + at, length) || !sync()) {
        if (length > 0)
            m_unwritten.emplace_back(offset, length);
        return false;
    }
    // The watched pages now hold what the file holds over the range.
    const uint64_t unit = granularity();
    // Only the flushed part of each overlapping page is copied, so those bytes no longer count as
    // changes at write-back.
    for (uint64_t index = at / unit; length > 0 && index < m_watched.size() && index * unit < at + length; ++index) {
        if (!m_watched[index])
            continue;
        const uint64_t from = std::max(at, index * unit);
        const uint64_t to = std::min(at + length, index * unit + page(index).size());
        std::copy(m_bytes.get() + from, m_bytes.get() + to, m_watched[index].get() + (from - index * unit));
    }
    return true;
}

bool FileWindow::flushWindow()
{
    // With no window this only syncs; with the file closed it returns false.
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
        // The loop retries short reads and EINTR. A return of 0 (end of file) fails, so a file
        // that has shrunk below the range fails.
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
    // Pending ranges are not tried when the watched write-back fails.
    return !m_hasWindow || (writeBackWatchedPages() && writeBackUnwritten());
}

bool FileWindow::writeBackWatchedPages()
{
    // One write from the first changed byte of the watched pages to the last.
    uint64_t from = m_length;
    uint64_t to = 0;
    const uint64_t unit = granularity();
    for (size_t index = 0; index < m_watched.size(); ++index) {
        if (!m_watched[index])
            continue;
        const std::span<uint8_t> bytes = page(index);
        const uint8_t* loaded = m_watched[index].get();
        if (std::memcmp(bytes.data(), loaded, bytes.size()) == 0)
            continue;
        const auto first = std::mismatch(bytes.begin(), bytes.end(), loaded);
        // The reverse mismatch finds the last differing byte, and rend minus it is the index just
        // past that byte.
        const auto last = std::mismatch(bytes.rbegin(), bytes.rend(), std::reverse_iterator(loaded + bytes.size()));
        from = std::min(from, index * unit + static_cast<uint64_t>(first.first - bytes.begin()));
        to = std::max(to, index * unit + static_cast<uint64_t>(bytes.rend() - last.first));
    }
    if (from >= to)
        return true;
    if (!writeAt(m_first + from, m_bytes.get() + from, to - from))
        return false;
    // After a successful write every snapshot matches the window again.
    for (size_t index = 0; index < m_watched.size(); ++index) {
        if (m_watched[index]) {
            const std::span<uint8_t> bytes = page(index);
            std::copy(bytes.begin(), bytes.end(), m_watched[index].get());
        }
    }
    return true;
}

bool FileWindow::writeBackUnwritten()
{
    for (const auto& [offset, length] : m_unwritten) {
        // Offsets are file-absolute, so they are turned into window offsets here.
        const uint8_t* bytes = m_bytes.get() + (offset - m_first);
        std::vector<uint8_t> onFile(length);
        // Ranges the file already holds, for example because a later flush covered them, are
        // skipped. A failed read falls through to writing.
        if (read(offset, onFile) && std::equal(onFile.begin(), onFile.end(), bytes))
            continue;
        if (!writeAt(offset, bytes, length))
            return false;
    }
    // Cleared only when every range succeeded; after a failure all of them stay, including those
    // already written.
    m_unwritten.clear();
    return true;
}

bool FileWindow::writeAt(uint64_t offset, const uint8_t* bytes, uint64_t length)
{
    // Write in place only: a file that has shrunk since it was opened is not grown back.
    struct stat status {};
    // A file that shrank fails the write instead of being grown back.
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
    // fdatasync flushes the data and only the metadata needed to read it back.
    return ::fdatasync(m_fd) == 0;
}

}  // namespace platform
