/*
 * Lays out a second-family memory image of 0x310000 bytes of 0xFF, with numbers low byte first.
 * The setters only store fixtures and return *this. build writes, in order, each day's 64-byte
 * index entry split over two index areas plus its 2048-byte day block, then the running-day header
 * and stream, the settings and usage ring slots, the detail records, the patient record and the
 * device record, so where areas overlap the later write wins. familyBImage and familyBWithNights
 * assemble builders, and familyBFrom turns one into a DeviceState whose device record is read back
 * out of the built image.
 */
#include "tests/support/devicesim/FamilyBImage.h"

#include <algorithm>

namespace devicesim {

namespace {

constexpr uint32_t kFamilyBRunningHeader = 0x10000;
constexpr uint32_t kFamilyBStream = 0x10020;
constexpr uint32_t kFamilyBIndexPart1 = 0x12000;
constexpr uint32_t kFamilyBIndexPart2 = 0x22000;
constexpr uint32_t kFamilyBSettingsRing = 0x16000;
constexpr uint32_t kFamilyBUsageRing = 0x18000;
constexpr uint32_t kFamilyBDayBlocks = 0x110000;
constexpr uint32_t kFamilyBDetailRecords = 0x210000;
constexpr uint32_t kFamilyBPatientRecord = 0xF000;
constexpr uint32_t kFamilyBDeviceRecord = 0xFC00;

// Stores value low byte first; as a template it writes into both the image vector and a std::array
// entry.
template <typename Bytes>
void writeLe16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

template <typename Bytes>
void writeLe32(Bytes& bytes, size_t at, uint32_t value)
{
    writeLe16(bytes, at, static_cast<uint16_t>(value));
    writeLe16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Flow at 10 samples a second: a breath every 40 samples, in 20 out, around the middle of the sensor's range.
constexpr uint16_t kFlowRest = 1024;
constexpr int kSamplesPerBreath = 40;

// A triangle wave over the sample number: phase 0 gives 624, phase 20 peaks at 624 + 40*20 = 1424
// and phase 39 is back down to 664, so each breath spans 40 samples.
uint16_t FlowSample(uint64_t sample)
{
    const int phase = static_cast<int>(sample % kSamplesPerBreath);
    const int half = kSamplesPerBreath / 2;
    const int rise = phase < half ? phase : kSamplesPerBreath - phase;  // 0 up to 20 and back down
    return static_cast<uint16_t>(kFlowRest - 400 + 40 * rise);
}

template <typename Bytes>
void writeBreathingRecord(Bytes& bytes, size_t at, uint32_t record, uint32_t second)
{
    // Record r holds samples r*10 to r*10+9, so one 40-sample breath covers four consecutive
    // records; the 32-bit second fills the last four of the record's 24 bytes.
    for (size_t k = 0; k < 10; ++k)
        writeLe16(bytes, at + 2 * k, FlowSample(uint64_t{record} * 10 + k));
    writeLe32(bytes, at + 20, second);
}

}  // namespace

uint16_t FamilyBImage::packedDate(int year, int month, int day)
{
    return static_cast<uint16_t>(((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

FamilyBImage& FamilyBImage::addDay(const FamilyBDay& day)
{
    m_days.push_back(day);
    return *this;
}

FamilyBImage& FamilyBImage::runningDay(const FamilyBRunningDay& running)
{
    m_running = running;
    return *this;
}

FamilyBImage& FamilyBImage::settingsEntry(uint32_t slot, const std::array<uint8_t, 64>& entry)
{
    // Entries keep the order they were added in, and build copies them in that order, so a later
    // entry for the same slot replaces an earlier one.
    m_settings.emplace_back(slot, entry);
    return *this;
}

FamilyBImage& FamilyBImage::usageEntry(uint32_t slot, const std::array<uint8_t, 16>& entry)
{
    m_usage.emplace_back(slot, entry);
    return *this;
}

FamilyBImage& FamilyBImage::detail(uint32_t records, std::optional<uint32_t> erasedFrom)
{
    // m_breathingFrom is left as it is, so after breathingDetail the records stay breathing ones,
    // now cut off at erasedFrom.
    m_detailRecords = records;
    m_detailErasedFrom = erasedFrom;
    return *this;
}

FamilyBImage& FamilyBImage::breathingDetail(uint32_t records, uint32_t firstSecond)
{
    m_detailRecords = records;
    m_detailErasedFrom.reset();
    m_breathingFrom = firstSecond;
    return *this;
}

FamilyBImage& FamilyBImage::patient(const std::string& name)
{
    m_patientName = name;
    return *this;
}

FamilyBImage& FamilyBImage::device(const std::string& serial, uint8_t type)
{
    m_serial = serial;
    m_type = type;
    return *this;
}

std::array<uint8_t, 64> FamilyBImage::indexEntry(const FamilyBDay& day)
{
    std::array<uint8_t, 64> entry{};
    entry[0] = 64;  // the day record's block list follows its 64 bytes
    writeLe16(entry, 2, day.rawDate.value_or(packedDate(day.year, day.month, day.day)));
    entry[4] = day.mark;
    entry[5] = 8;
    entry[6] = 20;
    entry[7] = 24;
    writeLe16(entry, 10, day.minutes);
    writeLe32(entry, 20, day.sequence);
    // Bytes 32-62 take the byte index plus the calendar day, kept to 8 bits, so the second half
    // differs from day to day.
    for (size_t i = 32; i < 63; ++i)
        entry[i] = static_cast<uint8_t>(i + static_cast<size_t>(day.day));
    // Byte 63 is the 8-bit sum of bytes 0-62, wrapping on overflow.
    uint8_t sum = 0;
    for (size_t i = 0; i < 63; ++i)
        sum = static_cast<uint8_t>(sum + entry[i]);
    entry[63] = sum;
    return entry;
}

std::vector<uint8_t> FamilyBImage::listBytes(const FamilyBDay& day)
{
    std::vector<uint8_t> lists;
    for (const auto& [step, minutes] : day.runs)
        lists.insert(lists.end(), {step, minutes});
    for (const auto& event : day.apneas)
        lists.insert(lists.end(), event.begin(), event.end());
    for (const auto& event : day.hypopneas)
        lists.insert(lists.end(), event.begin(), event.end());
    for (const auto& item : day.snore)
        lists.insert(lists.end(), item.begin(), item.end());
    for (const auto& item : day.leak)
        lists.insert(lists.end(), item.begin(), item.end());
    return lists;
}

std::vector<uint8_t> FamilyBImage::build() const
{
    std::vector<uint8_t> image(0x310000, 0xFF);
    for (const FamilyBDay& day : m_days) {
        const auto entry = indexEntry(day);
        // The first 32 bytes go to 0x12000 and the last 32 to 0x22000, each at 32 * entry, so both
        // halves share one entry number.
        std::copy_n(entry.begin(), 32, image.begin() + kFamilyBIndexPart1 + 32 * day.entry);
        std::copy_n(entry.begin() + 32, 32, image.begin() + kFamilyBIndexPart2 + 32 * day.entry);
        // Each entry owns a 2048-byte block from 0x110000: five 32-bit counts in bytes 0-19, then
        // the lists, cut to the 2028 bytes left.
        const size_t block = kFamilyBDayBlocks + size_t{2048} * day.entry;
        // countsInBlock replaces all five counts, so they can disagree with the lists that follow.
        const std::array<uint32_t, 5> counts = day.countsInBlock.value_or(std::array<uint32_t, 5>{
            static_cast<uint32_t>(day.runs.size()), static_cast<uint32_t>(day.apneas.size()),
            static_cast<uint32_t>(day.hypopneas.size()), static_cast<uint32_t>(day.snore.size()),
            static_cast<uint32_t>(day.leak.size())});
        for (size_t i = 0; i < counts.size(); ++i)
            writeLe32(image, block + 4 * i, counts[i]);
        const auto lists = listBytes(day);
        std::copy_n(lists.begin(), std::min<size_t>(lists.size(), 2048 - 20), image.begin() + block + 20);
    }
    if (m_running) {
        // The header is copied whole, then its bytes 2-3 are overwritten with the packed date.
        std::copy(m_running->header.begin(), m_running->header.end(), image.begin() + kFamilyBRunningHeader);
        writeLe16(image, kFamilyBRunningHeader + 2, packedDate(m_running->year, m_running->month, m_running->day));
        std::copy(m_running->stream.begin(), m_running->stream.end(), image.begin() + kFamilyBStream);
    }
    for (const auto& [slot, entry] : m_settings)
        std::copy(entry.begin(), entry.end(), image.begin() + kFamilyBSettingsRing + 64 * slot);
    for (const auto& [slot, entry] : m_usage)
        std::copy(entry.begin(), entry.end(), image.begin() + kFamilyBUsageRing + 16 * slot);
    for (uint32_t record = 0; record < m_detailRecords; ++record) {
        // From erasedFrom on no record is written, so the rest of the area keeps its 0xFF; this
        // test comes before the breathing branch.
        if (m_detailErasedFrom && record >= *m_detailErasedFrom)
            break;
        // Records are 24 bytes; without breathing detail all 24 hold the record number's low byte,
        // then its first two bytes are overwritten with the number: record 300 (0x12C) gives 0x2C
        // 0x01 followed by 22 bytes of 0x2C.
        const size_t at = kFamilyBDetailRecords + size_t{record} * 24;
        if (m_breathingFrom) {
            writeBreathingRecord(image, at, record, *m_breathingFrom + record);
            continue;
        }
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at), 24, static_cast<uint8_t>(record));
        writeLe16(image, at, static_cast<uint16_t>(record));
    }
    // Without a patient name the 476-byte patient area stays 0xFF; with one it is zeroed and the
    // name starts at offset 0.
    if (m_patientName) {
        std::fill_n(image.begin() + kFamilyBPatientRecord, 476, uint8_t{0});
        std::copy(m_patientName->begin(), m_patientName->end(), image.begin() + kFamilyBPatientRecord);
    }
    std::fill_n(image.begin() + kFamilyBDeviceRecord, 512, uint8_t{0});
    std::copy(m_serial.begin(), m_serial.end(), image.begin() + kFamilyBDeviceRecord + 8);
    image[kFamilyBDeviceRecord + 40] = m_type;
    return image;
}

FamilyBImage familyBImage(const std::string& patient, const std::vector<FamilyBDay>& nights,
                          const CalendarDay& runningDay)
{
    FamilyBImage image;
    image.device("SIMB0001", 0x8A).patient(patient);
    for (const FamilyBDay& night : nights)
        image.addDay(night);
    FamilyBRunningDay running;
    running.year = runningDay.year;
    running.month = runningDay.month;
    running.day = runningDay.day;
    // No detail is set here, so the image has none unless the caller adds it.
    running.stream = {1, 1, 29, 0xFF};
    image.runningDay(running);
    return image;
}

DeviceState familyBFrom(const FamilyBImage& image)
{
    DeviceState state = familyB();
    state.image = image.build();
    // The 108-byte device record is read back from the built image, so it matches what build wrote
    // at 0xFC00.
    state.deviceRecord.assign(state.image.begin() + kFamilyBDeviceRecord,
                              state.image.begin() + kFamilyBDeviceRecord + 108);
    return state;
}

DeviceState familyBWithNights(int days, int first)
{
    std::vector<FamilyBDay> nights;
    // Index entry n gets sequence n+1 and calendar day n+1, with two runs and one apnea; first = 0
    // fills entries 0 to days-1 with days 1 to days.
    for (int day = first; day < first + days; ++day) {
        FamilyBDay night;
        night.entry = static_cast<uint32_t>(day);
        night.sequence = static_cast<uint32_t>(day + 1);
        night.day = day + 1;
        night.runs = {{10, 200}, {12, 220}};
        night.apneas = {{1, 2, 12}};
        nights.push_back(night);
    }
    FamilyBImage image = familyBImage("Ana Lee", nights, {2024, 6, 1});
    image.detail(1800);
    return familyBFrom(image);
}

}  // namespace devicesim
