#pragma once
// What the simulated device holds: its identity, line rate, clock, facts, device record and memory image,
// and how it answers each request of its command set.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace devicesim {

inline constexpr uint32_t kFamilyAId = 0x1000002;
inline constexpr uint32_t kFamilyBId = 0x1000102;
inline constexpr uint32_t kFamilyAImageSize = 0x210000;
inline constexpr uint32_t kFamilyBImageSize = 0x310000;
inline constexpr uint32_t kPatientAddress = 0xF000;

struct DeviceState
{
    uint32_t identity = kFamilyAId;
    int baud = 9600;
    std::array<uint8_t, 6> clock{0x24, 0x05, 0x31, 0x09, 0x07, 0x05};  // BCD yy mm dd hh mi ss
    std::array<uint8_t, 16> facts{};
    std::vector<uint8_t> deviceRecord;  // the answer to the device-record query
    std::vector<uint8_t> image;         // the memory, read by sector
};

// A calendar day as the device fixtures give dates.
struct CalendarDay
{
    int year = 2024;
    int month = 1;
    int day = 1;
};

// A family A or B device with a patterned image (each byte (address * 7 + address / 512) & 0xFF) and
// an empty patient record.
DeviceState familyA();
DeviceState familyB();

struct Answer
{
    std::vector<uint8_t> payload;
    std::optional<int> switchToBaud;  // a baud switch takes effect after the answer went out
};

// The answer to one request, or nothing when the device does not know the request.
std::optional<Answer> answerRequest(DeviceState& state, uint8_t command, uint8_t sub,
                                    const std::vector<uint8_t>& payload, bool refuseBaudSwitch);

}  // namespace devicesim
