#pragma once
// One existing file opened for reading and writing and reached through a window of its bytes held in memory.
//
// The window stands in for a mapped view: callers read and change its bytes in place. A change reaches the file
// at once (written and synced) by flush. Besides, the pages that a caller asked to watch keep their bytes as
// loaded, and every change to them is written back when the window moves on, on flushWindow and when the file
// closes; so is the range of a flush that failed. The window is read with pread rather than mapped, so a file
// that shrinks or a card that is pulled while the file is open gives a failed load or write-back, never a fault
// on access.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <QString>

namespace platform {

class FileWindow
{
public:
    FileWindow() = default;
    ~FileWindow();
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // Opens an existing, non-empty regular file for reading and writing and takes its size. Closes first.
    bool open(const QString& path);
    // Writes back the window's changes (best effort), drops the window and closes the file.
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The size taken at open.
    uint64_t size() const { return m_size; }

    // Replaces the window by the bytes [first, end) of the file, read once straight into the window. The current
    // window's changes are written back first; when that fails the current window stays and the load fails.
    // When the new range cannot be read in full, no window is left.
    bool load(uint64_t first, uint64_t end);
    // Writes back the window's changes and drops it; false (window kept) when the write-back fails.
    bool release();

    bool hasWindow() const { return m_hasWindow; }
    uint64_t windowFirst() const { return m_first; }
    uint64_t windowEnd() const { return m_first + m_length; }
    uint8_t* windowData() { return m_bytes.get(); }

    // Watches the pages of the window that hold the file's bytes [offset, offset + length): a change to them
    // is written back with the window's changes even when it is never flushed. The range must lie inside the
    // window.
    void watch(uint64_t offset, uint64_t length);
    // Writes the window's bytes [offset, offset + length) to the file and syncs it. The range must lie inside
    // the window. When the write fails, the range is written back with the window's changes later.
    bool flush(uint64_t offset, uint64_t length);
    // Writes back every change of the window and syncs the file.
    bool flushWindow();

    // The unit to which window starts are aligned and in which the window is watched (the system's page size).
    static uint64_t granularity();

    // Reads [offset, offset + out.size()) of the file straight into out; false unless every byte was read.
    bool read(uint64_t offset, std::span<uint8_t> out) const;

private:
    // The window's pages [first, end) as loaded or last written; null for a page that is not watched.
    using PageCopies = std::vector<std::unique_ptr<uint8_t[]>>;
    std::span<uint8_t> page(size_t index);
    void forgetWindow();
    bool writeBackChanges();
    bool writeBackWatchedPages();
    bool writeBackUnwritten();
    bool writeAt(uint64_t offset, const uint8_t* bytes, uint64_t length);
    bool sync();

    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_hasWindow = false;
    uint64_t m_first = 0;
    uint64_t m_length = 0;
    std::unique_ptr<uint8_t[]> m_bytes;
    PageCopies m_watched;
    // File ranges whose flush failed, written back when they differ from the file.
    std::vector<std::pair<uint64_t, uint64_t>> m_unwritten;
};

}  // namespace platform
