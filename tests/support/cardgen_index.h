#pragma once
// Writes small synthetic session index files: a 2048-byte header of zeros, then one 512-byte session record per
// session, optionally followed by a partial record.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/cardgen_time.h"

namespace cardgen {

struct IndexSession
{
    uint16_t id = 1;
    Moment start;
    uint32_t first = 0;  // byte offsets of the session's detail records, [first, end)
    uint32_t end = 0;
    std::array<uint8_t, 64> settings{};
    uint8_t statisticsMark = 0xFF;  // byte 384: 0xFF = statistics not computed yet
};

// The 512 bytes of one session record. The start time is written as given, even when it is not a real moment.
std::array<uint8_t, 512> indexRecord(const IndexSession& session);

class IndexWriter
{
public:
    IndexWriter& add(const IndexSession& session);
    // Appends a record of raw bytes (for records that no session describes).
    IndexWriter& addRaw(const std::array<uint8_t, 512>& record);
    // Appends this many bytes of a record that the file does not hold in full.
    IndexWriter& partialTail(size_t bytes);

    std::vector<uint8_t> bytes() const;
    void write(const std::filesystem::path& path) const;

private:
    std::vector<uint8_t> m_records;
};

}  // namespace cardgen
