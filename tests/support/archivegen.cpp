/*
 * Builds the synthetic archive in one pass over a growing byte vector. Small helpers append
 * little-endian numbers, patch four bytes at an earlier offset, or report the offset the next
 * block will land at. The Day builders turn readable values into channels. build lays the blocks
 * out in file order and records each offset in `Written`. It then back-patches each entry's next
 * pointer and, last of all, the eleven header words, since those hold offsets that are only known
 * once everything is placed. deviceImage builds a separate 64 KiB memory image.
 */
#include "tests/support/archivegen.h"

#include <fstream>

namespace archivegen {

namespace {

void put8(std::vector<uint8_t>& out, uint8_t value)
{
    out.push_back(value);
}

void put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

// Overwrites bytes already in `out`, so `at + 3` must lie below its size: the spot has to have
// been written (as a placeholder) first.
void set32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// File offsets are 32-bit, so the size is narrowed to uint32_t.
uint32_t here(const std::vector<uint8_t>& out)
{
    return static_cast<uint32_t>(out.size());
}

template <size_t N>
std::vector<uint8_t> flatten(const std::vector<std::array<uint8_t, N>>& items)
{
    std::vector<uint8_t> bytes;
    for (const auto& item : items)
        bytes.insert(bytes.end(), item.begin(), item.end());
    return bytes;
}

}  // namespace

// Example: 2012-03-01 gives (12 << 9) | (3 << 5) | 1 = 0x1861. The masks wrap out-of-range values
// instead of rejecting them, but month 13 still fits in four bits.
uint16_t packedDate(int year, int month, int day)
{
    return static_cast<uint16_t>(((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

// The 0xFF end mark is added only when there is room. A stream of 7680 bytes or more gets none,
// and anything longer is cut to 7680 by the resize, which zero-fills shorter ones.
std::vector<uint8_t> Stream::area() const
{
    std::vector<uint8_t> area(m_bytes);
    if (area.size() < 7680)
        area.push_back(0xFF);
    area.resize(7680, 0);
    return area;
}

// The start minute goes low byte first, e.g. 300 gives 0x2C, 0x01.
Level level(uint16_t start, uint8_t value, uint8_t minutes)
{
    return {static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(start >> 8), value, minutes};
}

// Bytes 0-19 hold ten little-endian flow samples and 20-24 the snore samples; bytes 25-29 stay
// zero.
Detail detailRecord(uint16_t flow, uint8_t snore)
{
    Detail record{};
    for (size_t sample = 0; sample < 10; ++sample) {
        record[sample * 2] = static_cast<uint8_t>(flow & 0xFF);
        record[sample * 2 + 1] = static_cast<uint8_t>(flow >> 8);
    }
    for (size_t sample = 0; sample < 5; ++sample)
        record[20 + sample] = snore;
    return record;
}

// Each pair becomes two bytes, so with item size 2 the written count equals the number of pairs.
Day& Day::runs(const std::vector<std::pair<uint8_t, uint8_t>>& items)
{
    Channel channel{0x81, 2, {}, std::nullopt, std::nullopt};
    for (const auto& [step, minutes] : items) {
        channel.items.push_back(step);
        channel.items.push_back(minutes);
    }
    channels.push_back(channel);
    return *this;
}

Day& Day::snore(const std::vector<Level>& items)
{
    channels.push_back({0x82, 4, flatten(items), std::nullopt, std::nullopt});
    return *this;
}

Day& Day::leak(const std::vector<Level>& items)
{
    channels.push_back({0x86, 4, flatten(items), std::nullopt, std::nullopt});
    return *this;
}

Day& Day::apneas(const std::vector<Event>& items)
{
    channels.push_back({0x83, 3, flatten(items), std::nullopt, std::nullopt});
    return *this;
}

Day& Day::hypopneas(const std::vector<Event>& items)
{
    channels.push_back({0x84, 3, flatten(items), std::nullopt, std::nullopt});
    return *this;
}

Day& Day::detail(const std::vector<Detail>& records)
{
    channels.push_back({0x85, 30, flatten(records), std::nullopt, std::nullopt});
    return *this;
}

// Byte 0 holds the record's own length (20); bytes 1, 9 and 17 stay zero, and `bytes12` fills 12
// to 16.
std::array<uint8_t, 20> Day::summary() const
{
    std::array<uint8_t, 20> bytes{};
    bytes[0] = 20;
    const uint16_t date = packedDate(year, month, day);
    bytes[2] = static_cast<uint8_t>(date & 0xFF);
    bytes[3] = static_cast<uint8_t>(date >> 8);
    bytes[4] = flags;
    bytes[5] = startPressure;
    bytes[6] = meanPressure;
    bytes[7] = p95Pressure;
    bytes[8] = byte8;
    bytes[10] = static_cast<uint8_t>(usage & 0xFF);
    bytes[11] = static_cast<uint8_t>(usage >> 8);
    for (size_t i = 0; i < bytes12.size(); ++i)
        bytes[12 + i] = bytes12[i];
    bytes[18] = static_cast<uint8_t>(snoreIndex & 0xFF);
    bytes[19] = static_cast<uint8_t>(snoreIndex >> 8);
    return bytes;
}

// Unlike deviceImage, this record stores the date low byte first; every byte not set here stays
// zero.
RunningDay RunningDay::unsummarised(int year, int month, int day)
{
    RunningDay running;
    const uint16_t date = packedDate(year, month, day);
    running.record[0] = 0x7F;
    running.record[1] = static_cast<uint8_t>(date & 0xFF);
    running.record[2] = static_cast<uint8_t>(date >> 8);
    running.record[3] = 8;     // start pressure
    running.record[4] = 0xFF;  // mean pressure: not summarised
    running.record[5] = 0xFF;
    running.record[7] = 0xFF;  // minutes of use
    running.record[8] = 0xFF;
    running.record[14] = 0xFF;  // snore index
    running.record[15] = 0xFF;
    return running;
}

Written ArchiveFile::build() const
{
    Written written;
    std::vector<uint8_t>& out = written.bytes;
    // Reserves the 44-byte header as zeros; it is filled in at the end, once every block's offset
    // is known.
    out.resize(44, 0);

    written.patient = here(out);
    put8(out, 0xF2);
    // The name is copied from byte 0 and the rest stays zero; with no name, the first byte is 0xFF
    // instead.
    std::vector<uint8_t> patient(512, 0);
    if (patientName)
        std::copy(patientName->begin(), patientName->end(), patient.begin());
    else
        patient[0] = 0xFF;
    out.insert(out.end(), patient.begin(), patient.end());

    if (device) {
        written.device = here(out);
        put8(out, 0xF3);
        std::vector<uint8_t> record(512, 0);
        std::copy(device->serial.begin(), device->serial.end(), record.begin() + 8);
        record[40] = device->type;
        // The model word is the one number here written high byte first.
        record[106] = static_cast<uint8_t>(device->modelWord >> 8);
        record[107] = static_cast<uint8_t>(device->modelWord & 0xFF);
        out.insert(out.end(), record.begin(), record.end());
    }

    for (const Day& day : days) {
        // Channel blocks precede their entry, so their tags and offsets are collected here for the
        // entry to list afterwards.
        std::vector<std::pair<uint8_t, uint32_t>> pointers;
        for (const Channel& channel : day.channels) {
            pointers.emplace_back(channel.tag, here(out));
            put8(out, channel.tagAtTarget.value_or(channel.tag));
            // The count defaults to bytes / item size, e.g. three runs give 6 / 2 = 3; an override
            // can claim items that are not there.
            put32(out, channel.countOverride.value_or(static_cast<uint32_t>(channel.items.size() / channel.itemSize)));
            out.insert(out.end(), channel.items.begin(), channel.items.end());
        }
        // Each entry's next pointer sits one byte after its tag and is written as 0. When the next
        // entry starts, the previous pointer is patched to point here, so the last entry keeps 0.
        const uint32_t entry = here(out);
        if (!written.entries.empty())
            set32(out, written.entries.back() + 1, entry);
        written.entries.push_back(entry);
        put8(out, day.entryTag);
        put32(out, 0);
        const auto summary = day.summary();
        out.insert(out.end(), summary.begin(), summary.end());
        for (const auto& [tag, offset] : pointers) {
            put8(out, tag);
            put32(out, offset);
        }
        // Entry layout: tag, next pointer, 20-byte summary, one (tag, offset) pair per channel,
        // then this 0xFF / 0xFFFFFFFF terminator.
        put8(out, 0xFF);
        put32(out, 0xFFFFFFFF);
    }
    // Patches the last entry's pointer back to the first, making the chain a cycle.
    if (chainLoops && !written.entries.empty())
        set32(out, written.entries.back() + 1, written.entries.front());

    if (writeDayList) {
        written.dayList = here(out);
        put8(out, dayListTag);
        put32(out, dayCountOverride.value_or(static_cast<uint32_t>(days.size())));
        // The day list points at the first entry, or 0 when there are no days.
        put32(out, written.entries.empty() ? 0 : written.entries.front());
    }

    // 1 + 1 + 16 + 1 + 7680 bytes, matching kRunningDayBlockBytes (7699).
    if (runningDay) {
        written.runningDay = here(out);
        put8(out, 0xF4);
        put8(out, 0xD1);
        out.insert(out.end(), runningDay->record.begin(), runningDay->record.end());
        put8(out, 0xD2);
        const auto area = runningDay->stream.area();
        out.insert(out.end(), area.begin(), area.end());
    }

    // The memory copy is only written alongside a directory, so version 2 files have neither.
    const bool withDirectory = directory && version >= kVersion3;
    if (withDirectory && memoryCopy) {
        written.memoryCopy = here(out);
        put8(out, 0xC1);
        put32(out, 0x6000);
        out.resize(out.size() + 0x6000, 0x5A);
    }
    if (detail) {
        written.detail = here(out);
        put8(out, 0xD3);
        put16(out, detail->date);
        // Capacity defaults to 30 bytes per record, e.g. two records give 60.
        put32(out, detail->capacity.value_or(static_cast<uint32_t>(detail->records.size() * 30)));
        if (detail->writeCount)
            put32(out, static_cast<uint32_t>(detail->records.size()));
        const auto records = flatten(detail->records);
        out.insert(out.end(), records.begin(), records.end());
    }
    // A block that was not written leaves its `Written` offset at 0, and the directory then lists
    // 0 for it.
    if (withDirectory) {
        written.directory = here(out);
        put8(out, 0xF5);
        put8(out, 0xC1);
        put32(out, written.memoryCopy);
        put8(out, 0xD3);
        put32(out, written.detail);
        put8(out, 0xFF);
    }

    // Written last, because the device, day list, running day and directory offsets are only known
    // now; the stamp falls back to `created`.
    const uint32_t words[11] = {magic,          version,         created,    headerSize,
                                written.device, written.dayList, written.patient, written.runningDay,
                                lastDay,        stamp.value_or(created), written.directory};
    for (size_t i = 0; i < 11; ++i)
        set32(out, i * 4, words[i]);
    return written;
}

// The layout is returned whether or not writeFile managed to write the file in full.
Written ArchiveFile::write(const std::filesystem::path& path) const
{
    Written written = build();
    writeFile(path, written.bytes);
    return written;
}

std::vector<uint8_t> deviceImage(int year, int month, int day, const Stream& stream,
                                 const std::array<uint8_t, 13>& recordTail)
{
    // The stream area ends exactly at kDayTableAddress (0xA000 + 7680 = 0xBE00), and day-table
    // entries are 16 bytes, so entry 5 starts at 0xBE50.
    std::vector<uint8_t> image(0x10000, 0);
    const auto area = stream.area();
    std::copy(area.begin(), area.end(), image.begin() + kStreamAddress);
    for (uint32_t address = kStreamAddress + 7680; address < kDayTableAddress; ++address)
        image[address] = static_cast<uint8_t>(address * 7);
    const uint16_t date = packedDate(year, month, day);
    // Entry 0: a finished day; entry 5: the running day.
    image[kDayTableAddress] = 0x01;
    uint8_t* entry = image.data() + kDayTableAddress + 5 * 16;
    entry[0] = 0x7F;
    entry[1] = static_cast<uint8_t>(date >> 8);
    entry[2] = static_cast<uint8_t>(date & 0xFF);
    std::copy(recordTail.begin(), recordTail.end(), entry + 3);
    // Fills everything from 0xC000 to the end with a non-zero address pattern, while the rest of
    // the day table stays zero.
    for (uint32_t address = kDayTableAddress + 512; address < 0x10000; ++address)
        image[address] = static_cast<uint8_t>(address * 13);
    return image;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // An existing file is truncated; fail() after close reports a failure to open, to write or to
    // close.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace archivegen
