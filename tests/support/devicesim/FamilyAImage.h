#pragma once
// A first-family device memory image built from day fixtures, written the way the device keeps it: the day
// index at 0xC000 (32-byte entries, numbers high byte first), each day's record (a copy of its entry, then its
// lists) at its address, the running-day slots at 0xBE00 with the event stream at 0xA000, the detail records
// at 0xD0000, the patient record at 0xF000 and the device record at 0xF200. Everything else is 0xFF.
#include "tests/support/devicesim/DeviceModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicesim {

struct FamilyADay
{
    int year = 2024;
    int month = 5;
    int day = 1;
    uint8_t byte3 = 8;  // start pressure
    uint8_t mean = 20;
    uint8_t p95 = 24;
    uint8_t byte6 = 0;
    uint16_t minutes = 420;
    std::array<uint8_t, 5> bytes9{};
    uint16_t eventsPerHour = 3;
    std::vector<std::pair<uint8_t, uint8_t>> runs;  // step, minutes
    std::vector<std::array<uint8_t, 3>> apneas;
    std::vector<std::array<uint8_t, 3>> hypopneas;
    std::vector<std::pair<uint8_t, uint8_t>> snore;  // value, minutes
    std::vector<std::pair<uint8_t, uint8_t>> leak;
    std::optional<uint32_t> address;  // where the record goes; after the previous record when not given
    std::optional<uint32_t> addressInEntry;  // an entry that points elsewhere than where the record is
    std::optional<std::array<uint8_t, 6>> countsInEntry;  // N81 (2 bytes, high first), N83, N84, N82, N86
    bool recordDiffers = false;  // the record's copy of the entry differs in one byte
    uint8_t mark = 0x3D;
    std::optional<uint16_t> rawDate;  // a date that no calendar day gives (0xFFFF, day 0)
};

struct FamilyARunningDay
{
    int year = 2024;
    int month = 5;
    int day = 20;
    std::array<uint8_t, 16> slotTail{};  // slot bytes 3-15 start at index 3; minutes at 7-8 low byte first
    std::vector<uint8_t> stream;         // the event stream; the rest of its 7680 bytes is 0xFF
    int slot = 3;                        // which of the 32 slots holds it
};

class FamilyAImage
{
public:
    FamilyAImage& addDay(const FamilyADay& day);
    FamilyAImage& runningDay(const FamilyARunningDay& running);
    // Detail records: record i has its ten flow samples (i & 0x7FF), high byte first, and snore bytes i & 0x7F.
    FamilyAImage& detail(uint32_t records);
    FamilyAImage& patient(const std::string& name, uint8_t birthYear, uint8_t month, uint8_t day);
    FamilyAImage& device(const std::string& serial, uint8_t type);
    std::vector<uint8_t> build() const;

    static uint16_t packedDate(int year, int month, int day);
    // The device record (108 bytes) as the device answers its query.
    std::vector<uint8_t> deviceRecord() const;

private:
    std::vector<FamilyADay> m_days;
    std::optional<FamilyARunningDay> m_running;
    uint32_t m_detailRecords = 0;
    std::string m_patientName;
    std::array<uint8_t, 3> m_birth{0xFF, 0xFF, 0xFF};
    bool m_hasPatient = false;
    std::string m_serial = "SIM0001";
    uint8_t m_type = 0x8A;
};

// A registered patient: the name and the birth date (year of the century, month, day).
struct FamilyAPatient
{
    std::string name;
    uint8_t birthYear = 0;
    uint8_t birthMonth = 1;
    uint8_t birthDay = 1;
};

// A night on `date` of two pressure runs: step 10 for 200 minutes, then step 12 for 220.
FamilyADay familyANight(const CalendarDay& date);

// A first-family device (type 0x8A) of `serial` holding `nights` and a running day on `runningDay` (one event in
// its stream) with `detailRecords` detail records; the patient registered where one is given.
DeviceState familyADevice(const std::string& serial, const std::optional<FamilyAPatient>& patient,
                          const std::vector<FamilyADay>& nights, const CalendarDay& runningDay,
                          uint32_t detailRecords);

// A first-family device with a registered patient (Ana Lee, born 1980-02-29; serial SIM0001, type 0x8A), the
// nights 1 to `nights` of May 2024, and a running day on 1 June with half an hour of detail.
DeviceState familyAWithNights(int nights);

}  // namespace devicesim
