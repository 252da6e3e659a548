/*
 * Assembles synthetic user files. The UsrWriter setters only record choices, and `bytes()` does
 * all the writing. It first computes a Layout: day entries, then per-day extras from kUsrDaysAt,
 * plus the file end. It then writes the header words, tagged records, directory, day list and
 * chained day entries into a zero-filled buffer. Patches and truncation run last, so they can
 * overwrite or cut anything the layout produced; the offset queries rerun `layout()` and hold only
 * for the writer's state at that moment.
 */
#include "tests/support/cardgen_usr.h"

#include <algorithm>
#include <fstream>

#include "platform/bytes/ByteFields.h"

namespace cardgen {

namespace {

template <size_t N>
void putText(std::array<uint8_t, N>& out, size_t at, const std::string& text, size_t width)
{
    // No terminator is written: shorter text leaves the rest of the zeroed field as zeros, and
    // longer text is cut, e.g. a 40-byte name keeps its first 32 bytes.
    std::copy_n(text.begin(), std::min(text.size(), width), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// The sum wraps modulo 256 through the cast, e.g. 0xF0 + 0x20 gives 0x10.
uint8_t sum8(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

// Size of one day entry as bytes() lays it out: the 5-byte tag and next word, the 20- or 64-byte
// record, 5 bytes per block in the block list plus a 5-byte terminator slot, then each block's
// 5-byte header and items. A short day with one 4-byte block takes 5 + 20 + 10 + 9 = 44.
size_t daySize(const DayData& day)
{
    size_t size = 5 + (day.longForm ? 64 : 20) + (day.blocks.size() + 1) * 5;
    for (const DayBlockData& block : day.blocks)
        size += 5 + block.items.size();
    return size;
}

}  // namespace

uint16_t packedDate(int year, int month, int day)
{
    // Each field is masked to its bit width before packing, so out-of-range values wrap instead of
    // spilling into a neighbour; 2012-03-10 gives 12 << 9 | 3 << 5 | 10 = 6144 + 96 + 10 = 6250.
    return static_cast<uint16_t>(((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

std::array<uint8_t, 476> patientRecord(const PatientFields& patient)
{
    std::array<uint8_t, 476> record{};
    putText(record, 0, patient.name, 32);
    record[32] = patient.sex;
    record[33] = patient.birthYear;
    record[34] = patient.birthMonth;
    record[35] = patient.birthDay;
    putText(record, 36, patient.height, 16);
    putText(record, 52, patient.weight, 16);
    putText(record, 68, patient.phone, 24);
    putText(record, 92, patient.address, 256);
    // The note fills bytes 348-475, the end of the 476-byte record.
    putText(record, 348, patient.note, 128);
    return record;
}

std::array<uint8_t, 108> deviceRecord(const DeviceFields& device)
{
    std::array<uint8_t, 108> record{};
    // Bytes 32-39 and 41-103 stay zero.
    putText(record, 0, device.text, 8);
    putText(record, 8, device.serial, 24);
    record[40] = device.type;
    platform::ByteWriter writer(record);
    writer.le16(104, device.modeWord);
    writer.le16(106, device.modelWord);
    return record;
}

DayData& DayData::minutes(uint16_t value)
{
    // bytes() copies fields into the record at the same offsets, so this value lands at record
    // bytes 10-11.
    platform::ByteWriter(fields).le16(10, value);
    return *this;
}

DayData marchDay(int day, uint16_t minutes, bool longForm, uint8_t flags)
{
    DayData data;
    data.year = 2012;
    data.month = 3;
    data.day = day;
    data.longForm = longForm;
    data.flags = flags;
    data.minutes(minutes);
    return data;
}

std::vector<uint8_t> fixedEvent(uint8_t type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> entry(1 + payload.size());
    entry[0] = type;
    std::copy(payload.begin(), payload.end(), entry.begin() + 1);
    return entry;
}

std::vector<uint8_t> prefixedEvent(uint8_t type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> entry(2 + payload.size());
    entry[0] = type;
    entry[1] = static_cast<uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), entry.begin() + 2);
    return entry;
}

UsrWriter::UsrWriter() = default;

UsrWriter& UsrWriter::version(uint32_t value) { m_version = value; return *this; }

UsrWriter& UsrWriter::lastDay(int year, int month, int day)
{
    // Packs the date as year << 16 | month << 8 | day, so 2012-03-10 becomes 0x07DC030A, and 0 0 0
    // gives 0.
    m_lastDay = static_cast<uint32_t>(year) << 16 | static_cast<uint32_t>(month) << 8 | static_cast<uint32_t>(day);
    return *this;
}

UsrWriter& UsrWriter::patient(const PatientFields& value) { m_patient = value; return *this; }
UsrWriter& UsrWriter::noPatient() { m_patient.reset(); return *this; }
UsrWriter& UsrWriter::device(const DeviceFields& value) { m_device = value; return *this; }
UsrWriter& UsrWriter::noDevice() { m_device.reset(); return *this; }
UsrWriter& UsrWriter::deviceEx(const std::array<uint8_t, 40>& value) { m_deviceEx = value; return *this; }

UsrWriter& UsrWriter::settings(const std::array<uint8_t, 64>& value, uint8_t flag)
{
    m_settings = value;
    m_settingsFlag = flag;
    return *this;
}

UsrWriter& UsrWriter::settingsPlace(SettingsPlace place, uint32_t directoryOffset)
{
    m_settingsPlace = place;
    m_settingsDirectoryOffset = directoryOffset;
    return *this;
}

UsrWriter& UsrWriter::badSettingsChecksum() { m_badSettingsChecksum = true; return *this; }
UsrWriter& UsrWriter::directory() { m_directory = true; return *this; }

UsrWriter& UsrWriter::directoryEntry(uint8_t tag, uint32_t offset)
{
    // Duplicates are kept, and these entries are written before the ones bytes() adds itself.
    m_directoryEntries.emplace_back(tag, offset);
    return *this;
}

UsrWriter& UsrWriter::usage(const std::array<uint8_t, 16>& value) { m_usage = value; return *this; }
UsrWriter& UsrWriter::day(const DayData& value) { m_days.push_back(value); return *this; }
UsrWriter& UsrWriter::dayList() { m_dayList = true; return *this; }
UsrWriter& UsrWriter::dayCount(uint32_t value) { m_dayCount = value; return *this; }
UsrWriter& UsrWriter::cyclicChain() { m_cyclic = true; return *this; }
UsrWriter& UsrWriter::runningDay(const RunningDayData& value) { m_runningDay = value; return *this; }
UsrWriter& UsrWriter::dayExtra(const DayExtraData& value) { m_dayExtras.push_back(value); return *this; }

UsrWriter& UsrWriter::headerWord(size_t offset, uint32_t value)
{
    std::vector<uint8_t> word(4);
    platform::ByteWriter(word).le32(0, value);
    return patch(offset, word);
}

UsrWriter& UsrWriter::patch(size_t offset, const std::vector<uint8_t>& bytes)
{
    m_patches.emplace_back(offset, bytes);
    return *this;
}

UsrWriter& UsrWriter::truncate(size_t size) { m_truncate = size; return *this; }
// Only the largest size asked for counts, so a later smaller padTo has no effect.
UsrWriter& UsrWriter::padTo(size_t size) { m_padTo = std::max(m_padTo, size); return *this; }

// Day entries are packed back to back from kUsrDaysAt, followed by the per-day extras, each an
// 11-byte header plus its items. The end is the furthest of the usage or fixed-settings slot, the
// directory settings record, the running-day block, the packed days and extras, and the pad size.
UsrWriter::Layout UsrWriter::layout() const
{
    Layout result;
    size_t at = kUsrDaysAt;
    for (const DayData& day : m_days) {
        result.dayEntries.push_back(static_cast<uint32_t>(at));
        at += daySize(day);
    }
    for (const DayExtraData& extra : m_dayExtras) {
        result.dayExtras.push_back(static_cast<uint32_t>(at));
        at += 11 + extra.items.size();
    }
    // With a usage record the file reaches 8837 + 16 = 8853. Without one it still reaches the end
    // of the fixed settings slot, 8769 + 67 = 8836, even when settings are placed elsewhere or
    // omitted.
    size_t end = m_usage ? kUsrUsageAt + 16 : kUsrFixedSettingsAt + 67;
    if (m_settingsPlace == SettingsPlace::Directory)
        end = std::max<size_t>(end, m_settingsDirectoryOffset + 67);
    if (m_runningDay)
        end = std::max<size_t>(end, kUsrRunningDayAt + kUsrRunningDayBlockSize);
    // With no days or extras, `at` is still kUsrDaysAt, and taking it would stretch the file to
    // 17408 with nothing there.
    if (!m_days.empty() || !m_dayExtras.empty())
        end = std::max(end, at);
    result.end = std::max(end, m_padTo);
    return result;
}

// Each call recomputes the whole layout; .at throws std::out_of_range for an index past the items
// added.
uint32_t UsrWriter::dayEntryOffset(size_t index) const { return layout().dayEntries.at(index); }
uint32_t UsrWriter::dayExtraOffset(size_t index) const { return layout().dayExtras.at(index); }

uint32_t UsrWriter::settingsOffset() const
{
    return m_settingsPlace == SettingsPlace::Directory ? m_settingsDirectoryOffset : kUsrFixedSettingsAt;
}

std::vector<uint8_t> UsrWriter::bytes() const
{
    const Layout places = layout();
    std::vector<uint8_t> file(places.end, 0);
    platform::ByteWriter out(file);

    // Words 0, 4, 12 and 32 are always written. The words at 16, 20, 24, 28 and 40 stay zero
    // unless their record is written below.
    out.le32(0, 0x83470153);
    out.le32(4, m_version);
    out.le32(12, 44);
    out.le32(32, m_lastDay);

    if (m_patient) {
        out.le32(24, kUsrPatientAt);
        out.u8(kUsrPatientAt, 0xF2);
        // The record follows its one-byte tag, so its 476 bytes fill 2049-2524.
        out.bytes(kUsrPatientAt + 1, patientRecord(*m_patient));
    }
    if (m_device) {
        out.le32(16, kUsrDeviceAt);
        out.u8(kUsrDeviceAt, 0xF3);
        out.bytes(kUsrDeviceAt + 1, deviceRecord(*m_device));
    }

    // A local copy lets bytes() stay const while appending its own entries after the hand-made
    // ones.
    std::vector<std::pair<uint8_t, uint32_t>> entries = m_directoryEntries;
    if (m_deviceEx) {
        out.u8(kUsrDeviceExAt, 0xF9);
        out.bytes(kUsrDeviceExAt + 1, *m_deviceEx);
        entries.emplace_back(0xF9, kUsrDeviceExAt);
    }
    // Only the Directory place registers tag 0xF7; fixed settings are found by position alone.
    if (m_settingsPlace != SettingsPlace::None) {
        const uint32_t at = settingsOffset();
        if (m_settingsPlace == SettingsPlace::Directory)
            entries.emplace_back(0xF7, at);
        out.u8(at, 0xF7);
        out.u8(at + 1, m_settingsFlag);
        out.bytes(at + 2, m_settings);
        // The checksum covers tag, flag and the 64 setting bytes (66 bytes) and sits in byte 66,
        // making the record 67 bytes as layout() assumes. The bad variant is off by exactly one.
        const uint8_t checksum = sum8(file.data() + at, 66);
        out.u8(at + 66, m_badSettingsChecksum ? static_cast<uint8_t>(checksum + 1) : checksum);
    }
    if (m_usage) {
        // The 0xF8 tag goes at 8836, right after the fixed settings record (8769 + 67).
        out.u8(kUsrUsageAt - 1, 0xF8);
        out.bytes(kUsrUsageAt, *m_usage);
    }

    if (m_runningDay) {
        const RunningDayData& running = *m_runningDay;
        out.le32(28, kUsrRunningDayAt);
        out.u8(kUsrRunningDayAt, 0xF4);
        out.u8(kUsrRunningDayAt + 1, 0xD1);
        std::array<uint8_t, 16> header = running.header;
        // The date is written into a copy of the header at bytes 1-2, replacing whatever the
        // caller put there.
        platform::ByteWriter(header).le16(1, packedDate(running.year, running.month, running.day));
        out.bytes(kUsrRunningDayAt + 2, header);
        out.u8(kUsrRunningDayAt + 18, running.streamTag ? 0xD2 : 0x00);
        // Events longer than 7680 bytes are cut and shorter ones are padded with 0xFF, so the
        // block is always 19 + 7680 bytes, matching kUsrRunningDayBlockSize.
        std::vector<uint8_t> stream(7680, 0xFF);
        std::copy_n(running.events.begin(), std::min<size_t>(running.events.size(), stream.size()), stream.begin());
        out.bytes(kUsrRunningDayAt + 19, stream);
    }

    for (size_t i = 0; i < m_dayExtras.size(); ++i) {
        const DayExtraData& extra = m_dayExtras[i];
        const uint32_t at = places.dayExtras[i];
        entries.emplace_back(0xD3, at);
        out.u8(at, 0xD3);
        out.le16(at + 1, packedDate(extra.year, extra.month, extra.day));
        // Without an override the count is items.size() / itemSize rounded down, e.g. 95 bytes of
        // 30-byte items give 3; itemSize must be nonzero because it is the divisor.
        out.le32(at + 7, extra.countOverride.value_or(static_cast<uint32_t>(extra.items.size() / extra.itemSize)));
        out.bytes(at + 11, extra.items);
    }

    // The directory is written after every record that adds entries, so it lists all of them. Each
    // entry is a tag byte and a 4-byte offset, and 0xFF ends the list; 39 entries plus the
    // terminator fit before the day list at 3000.
    if (m_directory || !entries.empty()) {
        out.le32(40, kUsrDirectoryAt);
        out.u8(kUsrDirectoryAt, 0xF5);
        size_t at = kUsrDirectoryAt + 1;
        for (const auto& [tag, offset] : entries) {
            out.u8(at, tag);
            out.le32(at + 1, offset);
            at += 5;
        }
        out.u8(at, 0xFF);
    }

    if (m_dayList || !m_days.empty()) {
        out.le32(20, kUsrDayListAt);
        out.u8(kUsrDayListAt, 0xF1);
        // An override can make the count disagree with the chain; the first-entry word is 0 when
        // there are no days.
        out.le32(kUsrDayListAt + 1, m_dayCount.value_or(static_cast<uint32_t>(m_days.size())));
        out.le32(kUsrDayListAt + 5, m_days.empty() ? 0 : places.dayEntries.front());
    }
    for (size_t i = 0; i < m_days.size(); ++i) {
        const DayData& day = m_days[i];
        const size_t entry = places.dayEntries[i];
        const size_t recordSize = day.longForm ? 64 : 20;
        uint32_t next = 0;
        // The last entry gets 0, or with cyclicChain() the first entry's offset, which makes the
        // chain loop.
        if (i + 1 < m_days.size())
            next = places.dayEntries[i + 1];
        else if (m_cyclic)
            next = places.dayEntries.front();
        out.u8(entry, 0xE1);
        out.le32(entry + 1, next);
        const size_t record = entry + 5;
        // Fields are copied from byte 4 on, so the size word and date come from the writer. Byte 4
        // is then overwritten by flags, and in the long form byte 63 by the checksum.
        std::copy_n(day.fields.begin() + 4, recordSize - 4, file.begin() + static_cast<std::ptrdiff_t>(record + 4));
        out.le16(record, static_cast<uint16_t>(recordSize));
        out.le16(record + 2, packedDate(day.year, day.month, day.day));
        out.u8(record + 4, day.flags);
        if (day.longForm) {
            // The checksum covers record bytes 0-62, including size, date and flags, so it must be
            // computed after those are written.
            const uint8_t checksum = sum8(file.data() + record, 63);
            out.u8(record + 63, day.badChecksum ? static_cast<uint8_t>(checksum + 1) : checksum);
        }
        size_t list = record + recordSize;
        // Blocks start after the block list, which reserves 5 bytes per block plus a terminator
        // slot, as daySize() counts. For a short record at entry E with two blocks, the list is at
        // E + 25 and the first block at E + 40.
        size_t block = list + (day.blocks.size() + 1) * 5;
        for (const DayBlockData& data : day.blocks) {
            out.u8(list, data.tag);
            out.le32(list + 1, static_cast<uint32_t>(block));
            list += 5;
            out.u8(block, data.tag);
            out.le32(block + 1, data.countOverride.value_or(static_cast<uint32_t>(data.items.size() / data.itemSize)));
            out.bytes(block + 5, data.items);
            block += 5 + data.items.size();
        }
        out.u8(list, 0xFF);
    }

    // Patches apply in order after everything else, so a later patch wins; one reaching past the
    // end grows the file with zeros.
    for (const auto& [offset, bytes] : m_patches) {
        if (offset + bytes.size() > file.size())
            file.resize(offset + bytes.size(), 0);
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // Truncation comes last, so it also cuts patched bytes; a size past the end zero-extends
    // instead.
    if (m_truncate)
        file.resize(*m_truncate, 0);
    return file;
}

void UsrWriter::write(const std::filesystem::path& path) const
{
    const std::vector<uint8_t> file = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace cardgen
