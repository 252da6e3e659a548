/*
 * Lays out a first-family memory image. The setters only store fixtures and return *this for
 * chaining, and build writes nothing into the image until it runs. build starts from 0x210000
 * bytes of 0xFF and writes, in order, the index entries with their day records, the running-day
 * slot area and stream, the detail records, the patient record and the device record, so where
 * areas meet the later write wins. deviceRecord serves both build and familyADevice, so the stored
 * record and the copy inside the image match.
 */
#include "tests/support/devicesim/FamilyAImage.h"

#include <algorithm>

namespace devicesim {

namespace {

constexpr uint32_t kIndex = 0xC000;
constexpr uint32_t kSlots = 0xBE00;
constexpr uint32_t kStream = 0xA000;
constexpr uint32_t kDetail = 0xD0000;
constexpr uint32_t kPatient = 0xF000;
constexpr uint32_t kDevice = 0xF200;
constexpr uint32_t kFirstRecord = 0x20010;  // not on a sector edge

// Stores value high byte first at at and at+1; the caller keeps at+1 inside bytes, as operator[]
// checks nothing, and putBe32 is two of these with the upper half first.
void putBe16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

void putBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    putBe16(bytes, at, static_cast<uint16_t>(value >> 16));
    putBe16(bytes, at + 2, static_cast<uint16_t>(value));
}

}  // namespace

uint16_t FamilyAImage::packedDate(int year, int month, int day)
{
    // Packs years since 2000 into bits 9-15, the month into bits 5-8 and the day into bits 0-4,
    // each masked to its width: 2024-05-01 gives 24<<9 | 5<<5 | 1 = 0x30A1, and a year outside
    // 2000-2127 wraps.
    return static_cast<uint16_t>(((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

FamilyAImage& FamilyAImage::addDay(const FamilyADay& day)
{
    m_days.push_back(day);
    return *this;
}

FamilyAImage& FamilyAImage::runningDay(const FamilyARunningDay& running)
{
    m_running = running;
    return *this;
}

FamilyAImage& FamilyAImage::detail(uint32_t records)
{
    m_detailRecords = records;
    return *this;
}

FamilyAImage& FamilyAImage::patient(const std::string& name, uint8_t birthYear, uint8_t month, uint8_t day)
{
    m_patientName = name;
    m_birth = {birthYear, month, day};
    m_hasPatient = true;
    return *this;
}

FamilyAImage& FamilyAImage::device(const std::string& serial, uint8_t type)
{
    m_serial = serial;
    m_type = type;
    return *this;
}

std::vector<uint8_t> FamilyAImage::deviceRecord() const
{
    // The serial is copied from offset 8 before the type goes to byte 40, so the type byte wins
    // where the two meet.
    std::vector<uint8_t> record(108, 0);
    std::copy(m_serial.begin(), m_serial.end(), record.begin() + 8);
    record[40] = m_type;
    return record;
}

std::vector<uint8_t> FamilyAImage::build() const
{
    std::vector<uint8_t> image(0x210000, 0xFF);
    uint32_t next = kFirstRecord;
    for (size_t i = 0; i < m_days.size(); ++i) {
        const FamilyADay& day = m_days[i];
        std::vector<uint8_t> head(32, 0);
        head[0] = day.mark;
        putBe16(head, 1, day.rawDate.value_or(packedDate(day.year, day.month, day.day)));
        head[3] = day.byte3;
        head[4] = day.mean;
        head[5] = day.p95;
        head[6] = day.byte6;
        putBe16(head, 7, day.minutes);
        std::copy(day.bytes9.begin(), day.bytes9.end(), head.begin() + 9);
        putBe16(head, 14, day.eventsPerHour);
        const uint32_t address = day.address.value_or(next);
        // The entry normally points at where the record really is; addressInEntry makes the two
        // differ while the record is still written at address.
        putBe32(head, 16, day.addressInEntry.value_or(address));
        // Without countsInEntry the counts come from the list sizes; the one-byte counts keep only
        // the low 8 bits, so 256 apneas are stored as 0.
        if (day.countsInEntry) {
            std::copy(day.countsInEntry->begin(), day.countsInEntry->end(), head.begin() + 20);
        } else {
            putBe16(head, 20, static_cast<uint16_t>(day.runs.size()));
            head[22] = static_cast<uint8_t>(day.apneas.size());
            head[23] = static_cast<uint8_t>(day.hypopneas.size());
            head[24] = static_cast<uint8_t>(day.snore.size());
            head[25] = static_cast<uint8_t>(day.leak.size());
        }
        std::vector<uint8_t> record = head;
        // The record starts as a copy of the entry; recordDiffers flips bit 0 of byte 3 in that
        // copy only, so the index entry keeps the original.
        if (day.recordDiffers)
            record[3] ^= 0x01;
        for (const auto& [step, minutes] : day.runs)
            record.insert(record.end(), {step, minutes});
        for (const auto& event : day.apneas)
            record.insert(record.end(), event.begin(), event.end());
        for (const auto& event : day.hypopneas)
            record.insert(record.end(), event.begin(), event.end());
        for (const auto& [value, minutes] : day.snore)
            record.insert(record.end(), {value, minutes});
        for (const auto& [value, minutes] : day.leak)
            record.insert(record.end(), {value, minutes});
        std::copy(head.begin(), head.end(), image.begin() + kIndex + 32 * i);
        // A record that would run past the image end is left out while its index entry still
        // stands.
        if (address + record.size() <= image.size())
            std::copy(record.begin(), record.end(), image.begin() + address);
        // Only days without an explicit address move next: a first record at 0x20010 with two runs
        // is 32 + 4 = 36 bytes, so the next one goes to 0x20010 + 0x24 + 0x1F1 = 0x20225.
        if (!day.address)
            next = address + static_cast<uint32_t>(record.size()) + 0x1F1;  // records spread over sectors
    }
    if (m_running) {
        const uint32_t slot = kSlots + 16u * static_cast<uint32_t>(m_running->slot);
        // The whole 512-byte slot area is zeroed first, so every slot but the chosen one reads as
        // zeros.
        std::fill_n(image.begin() + kSlots, 512, uint8_t{0});
        std::copy(m_running->slotTail.begin(), m_running->slotTail.end(), image.begin() + slot);
        // slotTail is copied whole first, so its bytes 0-2 are then overwritten by 0x7F and the
        // packed date, high byte first.
        image[slot] = 0x7F;
        putBe16(image, slot + 1, packedDate(m_running->year, m_running->month, m_running->day));
        std::copy(m_running->stream.begin(), m_running->stream.end(), image.begin() + kStream);
    }
    for (uint32_t record = 0; record < m_detailRecords; ++record) {
        // Each detail record is 30 bytes, ten high-byte-first samples then ten single bytes;
        // record 2049 (0x801) stores sample value 1 and byte value 1.
        const size_t at = kDetail + size_t{record} * 30;
        for (size_t sample = 0; sample < 10; ++sample)
            putBe16(image, at + sample * 2, static_cast<uint16_t>(record & 0x7FF));
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at + 20), 10, static_cast<uint8_t>(record & 0x7F));
    }
    if (m_hasPatient) {
        // The name starts at offset 0 of the zeroed area, then 'M' goes to byte 32 and the three
        // birth bytes to 33-35.
        std::fill_n(image.begin() + kPatient, 476, uint8_t{0});
        std::copy(m_patientName.begin(), m_patientName.end(), image.begin() + kPatient);
        image[kPatient + 32] = 'M';
        std::copy(m_birth.begin(), m_birth.end(), image.begin() + kPatient + 33);
    }
    const auto record = deviceRecord();
    std::fill_n(image.begin() + kDevice, 512, uint8_t{0});
    std::copy(record.begin(), record.end(), image.begin() + kDevice);
    return image;
}

FamilyADay familyANight(const CalendarDay& date)
{
    FamilyADay night;
    night.year = date.year;
    night.month = date.month;
    night.day = date.day;
    night.runs = {{10, 200}, {12, 220}};
    return night;
}

DeviceState familyADevice(const std::string& serial, const std::optional<FamilyAPatient>& patient,
                          const std::vector<FamilyADay>& nights, const CalendarDay& runningDay,
                          uint32_t detailRecords)
{
    FamilyAImage image;
    image.device(serial, 0x8A);
    if (patient)
        image.patient(patient->name, patient->birthYear, patient->birthMonth, patient->birthDay);
    for (const FamilyADay& night : nights)
        image.addDay(night);
    FamilyARunningDay running;
    running.year = runningDay.year;
    running.month = runningDay.month;
    running.day = runningDay.day;
    // Only slotTail[4] is set, to 0xFF; build replaces bytes 0-2 of the tail with the slot's mark
    // and date.
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 30, 0xFF};
    image.runningDay(running).detail(detailRecords);
    DeviceState state = familyA();
    state.image = image.build();
    // Taken from the same builder, so it matches the copy build put at 0xF200.
    state.deviceRecord = image.deviceRecord();
    return state;
}

DeviceState familyAWithNights(int nights)
{
    std::vector<FamilyADay> days;
    // Night n is day n of May 2024; with more than 31 nights packedDate masks the day to 5 bits,
    // so night 32 is stored as day 0.
    for (int night = 1; night <= nights; ++night)
        days.push_back(familyANight({2024, 5, night}));
    return familyADevice("SIM0001", FamilyAPatient{"Ana Lee", 80, 2, 29}, days, {2024, 6, 1}, 1800);
}

}  // namespace devicesim
