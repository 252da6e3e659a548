#pragma once
// One existing file opened for reading and writing and reached through a window of its bytes held in memory.
//
// The window stands in for a mapped view: callers read and change its bytes in place. Changed bytes go back to
// the file when the window moves on or the file is closed, and at once (written and synced) on flush. The window
// is read with pread rather than mapped, so a file that shrinks or a card that is pulled while the file is open
// gives a failed load or write-back, never a fault on access.
#include <cstdint>
#include <span>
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

    // Replaces the window by the bytes [first, end) of the file. The current window's changes are written back
    // first; when that fails the current window stays and the load fails. When the new range cannot be read in
    // full, no window is left.
    bool load(uint64_t first, uint64_t end);
    // Writes back the window's changes and drops it; false (window kept) when the write-back fails.
    bool release();

    bool hasWindow() const { return m_hasWindow; }
    uint64_t windowFirst() const { return m_first; }
    uint64_t windowEnd() const { return m_first + m_bytes.size(); }
    uint8_t* windowData() { return m_bytes.data(); }

    // Writes the window's bytes [offset, offset + length) to the file and syncs it. The range must lie inside
    // the window.
    bool flush(uint64_t offset, uint64_t length);
    // Writes back every changed byte of the window and syncs the file.
    bool flushWindow();

    // The unit to which window starts are aligned (the system's page size).
    static uint64_t granularity();

    // Reads [offset, offset + out.size()) of the file straight into out; false unless every byte was read.
    bool read(uint64_t offset, std::span<uint8_t> out) const;

private:
    bool writeBackChanges();
    bool writeAt(uint64_t offset, const uint8_t* bytes, uint64_t length);
    bool sync();

    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_hasWindow = false;
    uint64_t m_first = 0;
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_loaded;  // the window as read, to find what callers changed
};

}  // namespace platform
