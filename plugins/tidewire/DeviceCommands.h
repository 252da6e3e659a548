#pragma once
// The device's command set as the plug-in uses it: connecting through the broker, the port search, the
// identity, the baud switch, the end of a session, the clock check, sector reads and the patient-record
// write. Each request goes through the frame link; a failed or short reply turns automatic port
// detection on, so the next command searches the ports first.
#include "CommandContext.h"

#include "app/data/deviceframes/FrameLink.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tidewire {

inline constexpr uint32_t FAMILY_A_ID = 0x1000002;
inline constexpr uint32_t FAMILY_B_ID = 0x1000102;
inline constexpr int kSectorBytes = 512;
inline constexpr uint32_t kPatientRecordAddress = 0xF000;
inline constexpr uint32_t kDeviceRecordAddress = 0xF200;      // first family
inline constexpr uint32_t kCardDeviceRecordAddress = 0xFC00;  // second family
inline constexpr std::size_t kDeviceRecordSize = 108;
inline constexpr std::chrono::seconds kSearchTimeout{3};  // before any port settings are known
inline constexpr int kStoredTimeoutAfterSearch = 3;
// The bound of each request that ends a session while its command is being stopped, and of them all together.
inline constexpr std::chrono::milliseconds kStoppedSessionEndTimeout{1000};
inline constexpr std::chrono::milliseconds kStoppedSessionEndGrace{1500};
inline constexpr int kSlowRate = 9600;

// How a request to change the device's rate ended.
enum class RateSwitch {
    Switched,     // the device said yes and the port follows
    Unanswered,   // the identity query before it got no answer: nothing was asked
    Refused,      // the device said no, or may not be switched (its identity, or the rate)
    Unsettled,    // the switch went out but its answer was not understood: the device may be at either rate
};

// A switch whose answer was not understood: the device may be at either rate.
struct UnsettledSwitch
{
    int from = kSlowRate;
    int to = kSlowRate;
    bool unanswered = false;  // nothing came back (rather than a damaged answer)
};

struct RateSwitchOutcome
{
    RateSwitch result = RateSwitch::Refused;
    UnsettledSwitch unsettled;  // where the device may be, when the result is Unsettled
};

using Sector = std::array<uint8_t, kSectorBytes>;
using DeviceRecord = std::array<uint8_t, kDeviceRecordSize>;

class DeviceCommands
{
public:
    explicit DeviceCommands(CommandContext& context) : m_context(context) {}

    // Hands the broker the main frame, asks whether it is ready and takes the serial object and the
    // port settings.
    bool Connect();
    // Gives the serial object the settings of the last connection and opens the port.
    bool OpenPort();
    // Searches every listed port at 9600 and then at 115200, from the last port to the first, showing the
    // search dialog; stores the port and rate that answered. Each port and rate is given one reply time-out,
    // however much the port sends that is not the answer. Leaves the port closed.
    bool ProbePorts();
    // Connects, opens the port and asks the identity; 0 when none came. Leaves the port open.
    uint32_t ReadDeviceId();
    // Switches the device and then the port to 9600 or 115200.
    bool SetDeviceBaud(int baud) { return SwitchDeviceRate(baud).result == RateSwitch::Switched; }
    RateSwitchOutcome SwitchDeviceRate(int baud);
    // Back to 9600 for the next session, also when the command is being stopped (then within a short grace);
    // after a switch whose answer was not understood (`unsettled`), asked at the new rate and then at the old one.
    // Purges and closes the port.
    void EndSession(const std::optional<UnsettledSwitch>& unsettled = std::nullopt);
    // False only when the device says its clock is unset (date 0-0-0).
    bool CheckDeviceClock();
    // The 512-byte sector of a byte address; nothing when the reply holds another number of bytes.
    std::optional<Sector> ReadSector(uint32_t address);
    // The patient record's sector ("CanNotReadRegister" when it cannot be read); its content is not judged.
    std::optional<Sector> ReadPatientRecord();
    // The device record of the first family (ReadCardDeviceRecord: of the second) and its whole sector, with
    // the numeric fields turned from the device's byte order (most significant first) into the file's
    // (least significant first), the converted record also over the sector's start. "ReadDeviceErr" when the
    // sector cannot be read, "DeviceNull" when the device holds no record.
    bool ReadDeviceRecord(DeviceRecord& record, Sector& sector);
    bool ReadCardDeviceRecord(DeviceRecord& record, Sector& sector);
    // Writes the patient record (the record without its trailing 0xFF bytes), byte by byte with the step
    // dialog when long, and reads it back to check it.
    bool WritePatientRecord(const Sector& record);

    // One request and its reply; a reply shorter than minimumLength counts as failed.
    DeviceFrames::Reply Exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                                 std::size_t minimumLength, bool showProgress = false);

private:
    std::chrono::milliseconds ReplyTimeout() const;
    bool ReadRecordAt(uint32_t address, DeviceRecord& record, Sector& sector);
    DeviceFrames::FrameLink Link();
    // The rate the open port is set to.
    int PortRate() const;
    void SetPortRate(int baud);
    // Asks the device to go back to the slow rate with the port at `rate`: Switched or Refused once it is known
    // where the device is (it said yes or no), Unsettled when the switch's answer was not understood, Unanswered
    // when the device did not answer (the switch has gone out all the same).
    RateSwitch ReturnToSlowRateAt(int rate);
    // Whether the device on the open port answers the clock query; answers to earlier requests still on their
    // way are read past.
    bool AnswersClockQuery();
    // The reply as the caller sees it: one shorter than minimumLength counts as failed, and a failure turns
    // automatic port detection on.
    DeviceFrames::Reply Judged(DeviceFrames::Reply reply, std::size_t minimumLength);

    CommandContext& m_context;
    bool m_ending = false;  // the session's end is being sent
    DeviceFrames::StopGrace m_endGrace{kStoppedSessionEndGrace};
};

// Turns the device record's numeric fields (16 bits at 46, 32 bits at 48, thirteen of 16 bits from 52 to 76)
// from most significant byte first to least significant byte first.
void deviceRecordToFileOrder(DeviceRecord& record);

// The reply time-out in seconds of the port settings, kept within 1 .. 60.
int clampedReplyTimeout(int seconds);

}  // namespace tidewire
