#pragma once
// Writes small synthetic memory-card user files: the header, the patient, device, extended device, settings and
// usage records, the directory, the day list with its chain of day entries and their blocks, the running day and
// per-day extra records. Knobs break the file on purpose: header words set to any value, bytes patched, the file
// cut short, checksums made wrong, the day chain made to loop.
//
// The layout is fixed so that tests can name offsets: header at 0, patient record at 2048, device record at
// 2560, extended device record at 2700, directory at 2800, day list block at 3000, fixed settings record at 8769,
// usage record at 8837 (after a 0xF8 tag at 8836), running day at 9216, then the day entries and per-day extra
// records from 17408 on. All numbers little-endian unless noted.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cardgen {

constexpr uint32_t kUsrPatientAt = 2048;
constexpr uint32_t kUsrDeviceAt = 2560;
constexpr uint32_t kUsrDeviceExAt = 2700;
constexpr uint32_t kUsrDirectoryAt = 2800;
constexpr uint32_t kUsrDayListAt = 3000;
constexpr uint32_t kUsrFixedSettingsAt = 8769;
constexpr uint32_t kUsrUsageAt = 8837;
constexpr uint32_t kUsrRunningDayAt = 9216;
constexpr uint32_t kUsrDaysAt = 17408;
constexpr uint32_t kUsrRunningDayBlockSize = 19 + 7680;

// year - 2000 in bits 15-9, month in 8-5, day in 4-0.
uint16_t packedDate(int year, int month, int day);

struct PatientFields
{
    std::string name;  // UTF-8, at most 32 bytes
    uint8_t sex = 'M';
    uint8_t birthYear = 70;  // year - 1900
    uint8_t birthMonth = 1;
    uint8_t birthDay = 1;
    std::string height;  // Windows-1252 bytes
    std::string weight;
    std::string phone;
    std::string address;  // UTF-8
    std::string note;
};
std::array<uint8_t, 476> patientRecord(const PatientFields& patient);

struct DeviceFields
{
    std::string text;    // 8 bytes at 0
    std::string serial;  // 24 bytes at 8
    uint8_t type = 0;    // byte 40
    uint16_t modeWord = 0;   // 104, little-endian
    uint16_t modelWord = 0;  // 106, little-endian as stored by this writer
};
std::array<uint8_t, 108> deviceRecord(const DeviceFields& device);

struct DayBlockData
{
    uint8_t tag = 0x81;
    uint32_t itemSize = 2;
    std::vector<uint8_t> items;             // count = items.size() / itemSize
    std::optional<uint32_t> countOverride;  // a count that the items do not back
};

struct DayData
{
    int year = 2012;
    int month = 3;
    int day = 1;
    uint8_t flags = 0x01;  // bit 0: day in use
    bool longForm = false;
    bool badChecksum = false;
    // Raw record bytes 4 onwards as the record holds them (first word, date and, for the long form, the
    // checksum are written by the writer); byte 4 (flags) comes from `flags`.
    std::array<uint8_t, 64> fields{};
    std::vector<DayBlockData> blocks;

    DayData& minutes(uint16_t value);  // bytes 10-11
};

// A day of March 2012 with its minutes of use, its record form and its flags.
DayData marchDay(int day, uint16_t minutes, bool longForm = false, uint8_t flags = 0x01);

struct RunningDayData
{
    int year = 2012;
    int month = 3;
    int day = 10;
    std::array<uint8_t, 16> header{};  // bytes 1-2 (date) are written by the writer
    std::vector<uint8_t> events;       // the event stream; padded to 7680 bytes with 0xFF
    bool streamTag = true;             // write 0xD2 after the header

    RunningDayData() { header[4] = 0xFF; }
};

// Event stream entries: fixed encoding (type, payload) and length-prefixed (type, length, payload).
std::vector<uint8_t> fixedEvent(uint8_t type, const std::vector<uint8_t>& payload);
std::vector<uint8_t> prefixedEvent(uint8_t type, const std::vector<uint8_t>& payload);

struct DayExtraData
{
    int year = 2012;
    int month = 3;
    int day = 10;
    uint32_t itemSize = 30;
    std::vector<uint8_t> items;
    std::optional<uint32_t> countOverride;
};

enum class SettingsPlace { Fixed, Directory, None };

class UsrWriter
{
public:
    UsrWriter();

    UsrWriter& version(uint32_t value);
    UsrWriter& lastDay(int year, int month, int day);  // 0 0 0: none
    UsrWriter& patient(const PatientFields& value);
    UsrWriter& noPatient();
    UsrWriter& device(const DeviceFields& value);
    UsrWriter& noDevice();
    // The extended device record (40 bytes), entered in the directory.
    UsrWriter& deviceEx(const std::array<uint8_t, 40>& value);
    // The 64 setting bytes with their flag byte; at 8769 or through the directory at `directoryOffset`.
    UsrWriter& settings(const std::array<uint8_t, 64>& value, uint8_t flag = 0);
    UsrWriter& settingsPlace(SettingsPlace place, uint32_t directoryOffset = 9000);
    UsrWriter& badSettingsChecksum();
    // A directory even when no entry needs one; entries added by hand come first.
    UsrWriter& directory();
    UsrWriter& directoryEntry(uint8_t tag, uint32_t offset);
    UsrWriter& usage(const std::array<uint8_t, 16>& value);
    UsrWriter& day(const DayData& value);
    // A day list block even with no days.
    UsrWriter& dayList();
    UsrWriter& dayCount(uint32_t value);  // the count in the day list block instead of the number of days
    UsrWriter& cyclicChain();             // the last entry points back to the first
    UsrWriter& runningDay(const RunningDayData& value);
    UsrWriter& dayExtra(const DayExtraData& value);

    // Applied after the layout, in order.
    UsrWriter& headerWord(size_t offset, uint32_t value);
    UsrWriter& patch(size_t offset, const std::vector<uint8_t>& bytes);
    UsrWriter& truncate(size_t size);  // cut (or zero-extend) the file to this size
    UsrWriter& padTo(size_t size);     // zero-extend to at least this size

    std::vector<uint8_t> bytes() const;
    void write(const std::filesystem::path& path) const;

    // Where the layout put things (valid for the writer's current state).
    uint32_t dayEntryOffset(size_t index) const;
    uint32_t settingsOffset() const;
    uint32_t dayExtraOffset(size_t index) const;

private:
    struct Layout
    {
        std::vector<uint32_t> dayEntries;
        std::vector<uint32_t> dayExtras;
        size_t end = 0;
    };
    Layout layout() const;

    uint32_t m_version = 0x15000001;
    uint32_t m_lastDay = 0;
    std::optional<PatientFields> m_patient = PatientFields{};
    std::optional<DeviceFields> m_device = DeviceFields{};
    std::optional<std::array<uint8_t, 40>> m_deviceEx;
    std::array<uint8_t, 64> m_settings{};
    uint8_t m_settingsFlag = 0;
    SettingsPlace m_settingsPlace = SettingsPlace::Fixed;
    uint32_t m_settingsDirectoryOffset = 9000;
    bool m_badSettingsChecksum = false;
    bool m_directory = false;
    std::vector<std::pair<uint8_t, uint32_t>> m_directoryEntries;
    std::optional<std::array<uint8_t, 16>> m_usage = std::array<uint8_t, 16>{};
    std::vector<DayData> m_days;
    bool m_dayList = false;
    std::optional<uint32_t> m_dayCount;
    bool m_cyclic = false;
    std::optional<RunningDayData> m_runningDay;
    std::vector<DayExtraData> m_dayExtras;
    std::vector<std::pair<size_t, std::vector<uint8_t>>> m_patches;  // header words become 4-byte patches
    std::optional<size_t> m_truncate;
    size_t m_padTo = 0;
};

}  // namespace cardgen
