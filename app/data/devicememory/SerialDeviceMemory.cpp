/*
 * Answers memory reads from the sector cache and opens the broker's serial port only when some
 * sector of the range is not loaded yet. Each missing sector is asked for through a fresh frame
 * link that shares m_step, so an out-of-step state left by one failed request makes the next
 * request send a marker first. Why a call ended is kept in m_lastOutcome.
 */
#include "app/data/devicememory/SerialDeviceMemory.h"

#include "app/data/deviceframes/FrameLink.h"

#include "IRelaymint.h"
#include "Serial.h"

namespace DeviceMemory {

namespace {

// Closes the port on every way out of a read.
class OpenPort
{
public:
    explicit OpenPort(Serial& serial) : m_serial(serial) {}
    ~OpenPort()
    {
        m_serial.Purge();
        m_serial.Close();
    }
    OpenPort(const OpenPort&) = delete;
    OpenPort& operator=(const OpenPort&) = delete;

private:
    Serial& m_serial;
};

}  // namespace

SerialDeviceMemory::SerialDeviceMemory(IRelaymint* broker, const DeviceFrames::LinkClock& clock)
    : m_broker(broker), m_clock(clock)
{
}

bool SerialDeviceMemory::ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out)
{
    out.clear();
    m_lastOutcome = [&] {
        if (!SectorCache::inImage(address, length))
            return ReadOutcome::OutsideMemory;
        // Address 1008, length 32: first sector 1008 / 512 = 1, last (1008 + 31) / 512 = 2.
        const uint32_t first = address / kSectorSize;
        const uint32_t last = (address + length - 1) / kSectorSize;
        bool cached = true;
        for (uint32_t sector = first; sector <= last && cached; ++sector)
            cached = m_cache.isLoaded(sector);
        if (cached)
            return ReadOutcome::Read;
        if (!m_broker)
            return ReadOutcome::NoBroker;
        m_broker->CheckReady();
        Serial* serial = nullptr;
        m_broker->GetCoreObject(&serial);
        if (!serial)
            return ReadOutcome::NoBroker;
        PortSettings settings;
        m_broker->GetPortSettings(&settings);
        serial->SetPortSettings(settings);
        // A newly opened port starts in step, so the step record from an earlier call is dropped.
        m_step = {};
        if (!serial->Open())
            return ReadOutcome::PortNotOpened;
        // Made only after Open succeeded, so a port that did not open is neither purged nor
        // closed; every return from loadSectors passes through its destructor.
        OpenPort open(*serial);
        return loadSectors(*serial, first, last);
    }();
    if (m_lastOutcome != ReadOutcome::Read)
        return false;
    out = m_cache.copy(address, length);
    return true;
}

ReadOutcome SerialDeviceMemory::loadSectors(Serial& serial, uint32_t firstSector, uint32_t lastSector)
{
    for (uint32_t sector = firstSector; sector <= lastSector; ++sector) {
        if (m_cache.isLoaded(sector))
            continue;
        const ReadOutcome outcome = readSector(serial, sector);
        if (outcome != ReadOutcome::Read)
            return outcome;  // the sectors read so far stay cached
    }
    return ReadOutcome::Read;
}

ReadOutcome SerialDeviceMemory::readSector(Serial& serial, uint32_t sector)
{
    DeviceFrames::FrameLink link(serial, m_clock, {}, &m_step);
    // Sector number, low byte first; the highest sector, 4223, fits in the two bytes.
    const uint8_t request[2] = {static_cast<uint8_t>(sector & 0xFF), static_cast<uint8_t>(sector >> 8)};
    for (int attempt = 1;; ++attempt) {
        const DeviceFrames::Reply reply = link.exchange(kReadCommand, kReadSub, request, kReplyTimeout);
        if (reply.ok()) {
            m_cache.store(sector, reply.payload);
            return ReadOutcome::Read;
        }
        // Only replies that isCorruptReply accepts are asked again; no reply maps to NoReply and
        // any other failure to WrongReply.
        if (!DeviceFrames::isCorruptReply(reply.status))
            return reply.status == DeviceFrames::ReplyStatus::NoReply ? ReadOutcome::NoReply : ReadOutcome::WrongReply;
        // With three tries, the third corrupt reply in a row ends the sector as CorruptReply.
        if (attempt == kTriesPerSector)
            return ReadOutcome::CorruptReply;
    }
}

}  // namespace DeviceMemory
