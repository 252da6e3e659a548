#pragma once
// Writes small synthetic detail files of 256-byte records: one file (base + extension) or the split ring buffer
// of thirty 16 MiB parts (base + ".000" to ".029"), sparse, with chosen parts left out.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/cardgen_time.h"

namespace cardgen {

constexpr uint64_t kDetailPartSize = 0x1000000;
constexpr int kDetailPartCount = 30;

struct DetailRecord
{
    uint16_t sessionId = 1;
    Moment time;
    std::array<uint8_t, 244> channels{};  // record bytes 4 to 247
    uint8_t lastByte = 0;                 // byte 255, not part of the timestamp

    // A 16-bit little-endian channel value at a byte offset of the record (4 to 246).
    DetailRecord& channel16(size_t recordOffset, uint16_t value);
    DetailRecord& channel8(size_t recordOffset, uint8_t value);
};

std::array<uint8_t, 256> detailRecordBytes(const DetailRecord& record);

// `count` records of one session, one a second from `start`; channel byte 4 of record k holds k & 0xFF and the
// 16-bit value at 198 holds k, so every record can be told apart.
std::vector<DetailRecord> sessionRecords(uint16_t sessionId, const Moment& start, size_t count);

class DetailFileWriter
{
public:
    DetailFileWriter& add(const DetailRecord& record);
    DetailFileWriter& add(const std::vector<DetailRecord>& records);
    // Cuts this many bytes off the end of the written file (a torn last record).
    DetailFileWriter& cutTail(size_t bytes);

    uint64_t size() const;
    // Writes base + extension (".BPD" unless another case is asked for).
    void write(const std::filesystem::path& base, const std::string& extension = ".BPD") const;

private:
    std::vector<uint8_t> m_bytes;
    size_t m_cut = 0;
};

class SplitDetailWriter
{
public:
    // Places records one after another from a virtual offset of the 30-part space.
    SplitDetailWriter& put(uint64_t virtualOffset, const std::vector<DetailRecord>& records);
    SplitDetailWriter& omitPart(int part);
    // Writes every part not omitted as a sparse 16 MiB file named base + ".%03d".
    void write(const std::filesystem::path& base) const;

    static std::filesystem::path partPath(const std::filesystem::path& base, int part);

private:
    std::map<uint64_t, std::array<uint8_t, 256>> m_records;
    std::set<int> m_omitted;
};

}  // namespace cardgen
