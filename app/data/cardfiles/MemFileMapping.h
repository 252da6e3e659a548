#pragma once
// The base of every card-file reader: one existing file opened for reading and writing, reached at any 64-bit
// offset through a single sliding view that is loaded on demand. Readers take a pointer to a record and read or
// change its bytes in place; Flush makes a change durable at once. A change through a pointer from PointerAt
// that is never flushed still reaches the file when the view moves on, on FlushAll and on Close. The readers'
// own accesses (ViewBytes) are not watched that way: a record that a reader hands out for changing is either
// watched by the reader or changed and flushed at once by its writer.
//
// A pointer stays valid only until the next PointerAt, MapRange or Close on the same object that moves the view:
// take a record's pointer, use it, and ask again for the next record.
#include <cstdint>

#include <QString>

#include "PackedDate.h"
#include "platform/mapping/FileWindow.h"

namespace VelkFile {

class CMemFileMapping
{
public:
    // Records per view loaded on demand by PointerAt.
    static constexpr uint64_t kWindowRecords = 2048;

    explicit CMemFileMapping(uint32_t recordUnit);
    CMemFileMapping(const CMemFileMapping&) = delete;
    CMemFileMapping& operator=(const CMemFileMapping&) = delete;

    virtual ~CMemFileMapping();                                                      // slot 0
    virtual bool Open(const QString& path, int mode);                                // slot 1
    virtual void Close();                                                            // slot 2
    virtual bool Flush(int64_t offset, uint32_t length);                             // slot 3
    virtual bool FlushAll();                                                         // slot 4
    // A pointer to the bytes [offset, offset + length) of the file, or null when they are not wholly inside
    // the file or cannot be loaded; the bytes are watched for changes. The key is the day whose blocks a
    // user-file reader is asked for.
    virtual uint8_t* PointerAt(int64_t offset, uint64_t length, PackedDate key = 0);  // slot 5
    virtual bool MapRange(int64_t first, int64_t end);                               // slot 6
    virtual bool IsOpen() const;                                                     // slot 7
    virtual uint64_t GetSize() const;                                                // slot 8

    uint32_t RecordUnit() const { return m_recordUnit; }
    static uint64_t Granularity();
    uint64_t ViewFirst() const { return m_file.hasWindow() ? m_file.windowFirst() : 0; }
    uint64_t ViewEnd() const { return m_file.hasWindow() ? m_file.windowEnd() : 0; }
    // How often a view has been loaded since construction.
    uint64_t ViewLoads() const { return m_viewLoads; }

protected:
    // PointerAt without watching: for bytes that the reader only reads, or whose changes are flushed at once.
    uint8_t* ViewBytes(int64_t offset, uint64_t length);
    // Watches the file's bytes [offset, offset + length) in the current view for changes that are not flushed.
    void Watch(int64_t offset, uint64_t length);

    platform::FileWindow m_file;

private:
    uint32_t m_recordUnit;
    uint64_t m_viewLoads = 0;
};

}  // namespace VelkFile
