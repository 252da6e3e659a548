#pragma once
// The device memory read over the serial object that the broker hands out: one read request per 512-byte
// sector that is not cached yet. A reply with a wrong checksum, end byte or an oversized length is refused
// and the sector asked again, at most three times in all; the port is opened for the reads a call needs
// and closed when they end. Reads only: it sends no other command.
#include "app/data/deviceframes/FrameLink.h"
#include "app/data/deviceframes/LinkClock.h"
#include "app/data/devicememory/IDeviceMemory.h"
#include "app/data/devicememory/SectorCache.h"

#include <chrono>

class IRelaymint;
class Serial;

namespace DeviceMemory {

inline constexpr uint8_t kReadCommand = 4;
inline constexpr uint8_t kReadSub = 2;
inline constexpr int kTriesPerSector = 3;
inline constexpr std::chrono::seconds kReplyTimeout{3};

enum class ReadOutcome { Read, NoBroker, PortNotOpened, OutsideMemory, NoReply, CorruptReply, WrongReply };

class SerialDeviceMemory final : public IDeviceMemory
{
public:
    explicit SerialDeviceMemory(IRelaymint* broker,
                                const DeviceFrames::LinkClock& clock = DeviceFrames::systemLinkClock());

    bool ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out) override;
    // Why the last read ended as it did.
    ReadOutcome lastOutcome() const { return m_lastOutcome; }

private:
    ReadOutcome loadSectors(Serial& serial, uint32_t firstSector, uint32_t lastSector);
    ReadOutcome readSector(Serial& serial, uint32_t sector);

    IRelaymint* m_broker;
    const DeviceFrames::LinkClock& m_clock;
    SectorCache m_cache;
    DeviceFrames::LinkStep m_step;
    ReadOutcome m_lastOutcome = ReadOutcome::Read;
};

}  // namespace DeviceMemory
