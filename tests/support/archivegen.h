#pragma once
// Writes small synthetic archive user files for tests, independently of the archive code under test: the
// header, patient and device blocks, the chain of day entries with their channel blocks, the running-day block
// with its event stream, the device memory copy, the detail block and the directory. Knobs break the file on
// purpose: header words set to any value, tags replaced, counts that the items do not back, a chain that loops,
// entries of impossible months, no directory (older versions).
//
// Blocks are laid out one after the other in this order: header, patient, device, each day's channel blocks
// followed by its entry, the day list, the running day, the memory copy, the detail block, the directory.
// `Written` names where each landed. All numbers little-endian unless noted.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace archivegen {

constexpr uint32_t kMagic = 0x83470153;
constexpr uint32_t kVersion3 = 0x10000003;
constexpr uint32_t kVersion2 = 0x10000002;
constexpr uint32_t kStreamAddress = 0xA000;
constexpr uint32_t kDayTableAddress = 0xBE00;
constexpr uint32_t kRunningDayBlockBytes = 7699;

// year - 2000 in bits 15-9, month in 8-5, day in 4-0; the month is not checked.
uint16_t packedDate(int year, int month, int day);

// A running day's event stream in the archive's fixed encoding.
class Stream
{
public:
    Stream& pressure(uint8_t step, uint8_t minutes) { return put({1, step, minutes}); }
    Stream& snore(uint8_t value, uint8_t minutes) { return put({4, value, minutes}); }
    Stream& leak(uint8_t value, uint8_t minutes) { return put({5, value, minutes}); }
    Stream& skipped(uint8_t a, uint8_t b) { return put({6, a, b}); }
    Stream& apnea(uint8_t hour, uint8_t minute, uint8_t length) { return put({8, hour, minute, length}); }
    Stream& hypopnea(uint8_t hour, uint8_t minute, uint8_t length) { return put({9, hour, minute, length}); }
    // A type-16 count, stored high byte first.
    Stream& count(uint16_t value) { return put({16, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}); }
    Stream& raw(std::vector<uint8_t> bytes) { return put(std::move(bytes)); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // The 7680 bytes of the stream area: the entries, an end mark, zeros.
    std::vector<uint8_t> area() const;

private:
    Stream& put(std::vector<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

using Level = std::array<uint8_t, 4>;    // start minute (LE), value, minutes
using Event = std::array<uint8_t, 3>;    // hour from 12:00, minute, length
using Detail = std::array<uint8_t, 30>;  // 10 flow samples (LE), 5 snore samples, 5 further bytes

Level level(uint16_t start, uint8_t value, uint8_t minutes);
// A detail record with all ten flow samples `flow` and all five snore samples `snore`.
Detail detailRecord(uint16_t flow, uint8_t snore);

struct Channel
{
    uint8_t tag = 0x81;
    size_t itemSize = 2;
    std::vector<uint8_t> items;
    std::optional<uint32_t> countOverride;  // a count that the items do not back
    std::optional<uint8_t> tagAtTarget;     // the block's own tag byte, when it should differ from `tag`
};

struct Day
{
    int year = 2012;
    int month = 3;  // written as given, 13 included
    int day = 1;
    uint8_t flags = 0x01;  // bit 0 clear = deleted
    uint8_t startPressure = 8;
    uint8_t meanPressure = 20;
    uint8_t p95Pressure = 24;
    uint8_t byte8 = 0;
    uint16_t usage = 420;
    std::array<uint8_t, 5> bytes12{};  // byte 13 = pressure support
    uint16_t snoreIndex = 0;
    uint8_t entryTag = 0xE1;
    // Channels in the order they are written and pointed to.
    std::vector<Channel> channels;

    Day& runs(const std::vector<std::pair<uint8_t, uint8_t>>& items);
    Day& snore(const std::vector<Level>& items);
    Day& leak(const std::vector<Level>& items);
    Day& apneas(const std::vector<Event>& items);
    Day& hypopneas(const std::vector<Event>& items);
    Day& detail(const std::vector<Detail>& records);
    std::array<uint8_t, 20> summary() const;
};

struct RunningDay
{
    // The 16-byte record as the file stores it (date little-endian at bytes 1-2).
    std::array<uint8_t, 16> record{};
    Stream stream;

    // A record of the date with byte 4 (mean pressure) 0xFF: the device has not summarised the day.
    static RunningDay unsummarised(int year, int month, int day);
};

struct DetailBlock
{
    uint16_t date = 0;
    std::optional<uint32_t> capacity;  // 30 x records when not given
    std::vector<Detail> records;
    bool writeCount = true;  // false: nothing after the capacity (a running day without records)
};

struct Device
{
    uint8_t type = 0x20;  // byte 40
    uint16_t modelWord = 0x0102;  // written high byte first at 106
    std::string serial = "SN-0001";  // at 8
};

struct Written
{
    uint32_t patient = 0;
    uint32_t device = 0;
    std::vector<uint32_t> entries;
    uint32_t dayList = 0;
    uint32_t runningDay = 0;
    uint32_t memoryCopy = 0;
    uint32_t detail = 0;
    uint32_t directory = 0;
    std::vector<uint8_t> bytes;
};

struct ArchiveFile
{
    uint32_t magic = kMagic;
    uint32_t version = kVersion3;
    uint32_t created = 0x3C8A6000;
    uint32_t headerSize = 44;
    uint32_t lastDay = 0;  // year << 16 | month << 8 | day
    std::optional<uint32_t> stamp;  // `created` when not given

    std::optional<std::string> patientName = std::string("Jane Roe");  // none: first byte 0xFF
    std::optional<Device> device = Device{};
    std::vector<Day> days;
    bool writeDayList = true;
    uint8_t dayListTag = 0xF1;
    std::optional<uint32_t> dayCountOverride;
    bool chainLoops = false;  // the last entry points back at the first
    std::optional<RunningDay> runningDay;
    bool memoryCopy = true;
    std::optional<DetailBlock> detail;
    bool directory = true;  // written for version 3 files only

    Written build() const;
    Written write(const std::filesystem::path& path) const;
};

// A device memory image (0x10000 bytes) whose day table holds a running-day entry for the date (stored high
// byte first, as the device keeps it) with the given record bytes 3-15, and whose stream area holds `stream`.
std::vector<uint8_t> deviceImage(int year, int month, int day, const Stream& stream,
                                 const std::array<uint8_t, 13>& recordTail = {});

// False when the file could not be written in full.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace archivegen
