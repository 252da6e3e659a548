#pragma once
// A second-family device memory image built from day fixtures, written the way the device keeps it (numbers
// low byte first): the day index in two halves of 32-byte entries at 0x12000 and 0x22000, each used entry's day
// block (five counts, then the lists) at 0x110000 + 2048 * entry, the running-day header at 0x10000 with its
// summary stream at 0x10020, the settings ring at 0x16000 (64-byte entries) and the usage ring at 0x18000
// (16-byte entries), the detail records at 0x210000, the patient record at 0xF000 and the device record at
// 0xFC00. Everything else is 0xFF.
#include "tests/support/devicesim/DeviceModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicesim {

struct FamilyBDay
{
    uint32_t entry = 0;  // the index entry, 0 to 511
    int year = 2024;
    int month = 5;
    int day = 1;
    uint32_t sequence = 1;
    uint8_t mark = 0x3D;
    std::optional<uint16_t> rawDate;  // a date no calendar day gives (0xFFFF)
    uint16_t minutes = 420;
    std::vector<std::pair<uint8_t, uint8_t>> runs;  // step, minutes
    std::vector<std::array<uint8_t, 3>> apneas;
    std::vector<std::array<uint8_t, 3>> hypopneas;
    std::vector<std::array<uint8_t, 4>> snore;  // start minute (low, high), value, minutes
    std::vector<std::array<uint8_t, 4>> leak;
    std::optional<std::array<uint32_t, 5>> countsInBlock;  // counts the lists do not back
};

struct FamilyBRunningDay
{
    int year = 2024;
    int month = 5;
    int day = 20;
    std::array<uint8_t, 32> header{};  // bytes 2-3 (the date) are written by the builder
    std::vector<uint8_t> stream;       // the summary stream; the rest of its 7680 bytes is 0xFF
};

class FamilyBImage
{
public:
    FamilyBImage& addDay(const FamilyBDay& day);
    FamilyBImage& runningDay(const FamilyBRunningDay& running);
    FamilyBImage& settingsEntry(uint32_t slot, const std::array<uint8_t, 64>& entry);
    FamilyBImage& usageEntry(uint32_t slot, const std::array<uint8_t, 16>& entry);
    // Detail records: record i starts with i (low byte first) and holds i & 0xFF in its other bytes; from
    // `erasedFrom` on the records are erased (0xFF).
    FamilyBImage& detail(uint32_t records, std::optional<uint32_t> erasedFrom = std::nullopt);
    // Detail records as the device writes them, one a second of use from `firstSecond` (counted from 12:00 of
    // the therapy day) on: ten flow samples (low byte first) of a breath every four seconds, then the second.
    FamilyBImage& breathingDetail(uint32_t records, uint32_t firstSecond);
    FamilyBImage& patient(const std::string& name);
    FamilyBImage& device(const std::string& serial, uint8_t type);
    std::vector<uint8_t> build() const;

    static uint16_t packedDate(int year, int month, int day);
    // The 64-byte index entry of a day (both halves), as the device stores it.
    static std::array<uint8_t, 64> indexEntry(const FamilyBDay& day);
    // The day's lists as its day block holds them, without the counts.
    static std::vector<uint8_t> listBytes(const FamilyBDay& day);

private:
    std::vector<FamilyBDay> m_days;
    std::optional<FamilyBRunningDay> m_running;
    std::vector<std::pair<uint32_t, std::array<uint8_t, 64>>> m_settings;
    std::vector<std::pair<uint32_t, std::array<uint8_t, 16>>> m_usage;
    uint32_t m_detailRecords = 0;
    std::optional<uint32_t> m_detailErasedFrom;
    std::optional<uint32_t> m_breathingFrom;  // the first record's second, for records that carry flow
    std::optional<std::string> m_patientName;
    std::string m_serial = "SIMB0001";
    uint8_t m_type = 0x8A;
};

// A second-family device image (serial SIMB0001, type 0x8A) of `patient` holding `nights` and a running day on
// `runningDay` (one event in its summary stream).
FamilyBImage familyBImage(const std::string& patient, const std::vector<FamilyBDay>& nights,
                          const CalendarDay& runningDay);

// A second-family device answering from `image`: its memory, and the device record kept in it.
DeviceState familyBFrom(const FamilyBImage& image);

// Ana Lee's second-family device holding the nights of May 2024 from `first` + 1 on, `days` of them (index entry
// `first` on, each of two pressure runs and an apnea), and a running day on 1 June with half an hour of detail.
DeviceState familyBWithNights(int days, int first = 0);

}  // namespace devicesim
