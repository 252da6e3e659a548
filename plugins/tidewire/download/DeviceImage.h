#pragma once
// The memory image of a first-family device: 0x210000 bytes read on demand in 512-byte sectors, each sector at
// most once per scan. The scan finds the day records newer than an archive's last day and turns them into
// archive days (date order, the running day last); the detail records of the running day are read on request.
// The image also answers the archive writer's memory reads (running day, memory copy) from the same bytes.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PackedDate.h"
#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/devicememory/IDeviceMemory.h"
#include "download/SectorImage.h"
#include "download/SectorSource.h"

namespace tidewire {

inline constexpr uint32_t kFamilyAImageSize = 0x210000;
inline constexpr uint32_t kSlotsAddress = 0xBE00;
inline constexpr uint32_t kSlotsSize = 512;
inline constexpr uint32_t kDayIndexAddress = 0xC000;
inline constexpr uint32_t kDayIndexEntries = 384;
inline constexpr uint32_t kDayIndexEntrySize = 32;
inline constexpr uint32_t kSummaryStreamAddress = 0xA000;
inline constexpr uint32_t kSummaryStreamSize = 7680;
inline constexpr uint32_t kDetailAddress = 0xD0000;
inline constexpr uint32_t kDetailRecordBytes = 30;
inline constexpr int kMostDetailMinutes = 720;
// Day records lie above the device's own records and settings.
inline constexpr uint32_t kLowestRecordAddress = 0x10000;

class CDeviceImage final : public DeviceMemory::IDeviceMemory
{
public:
    explicit CDeviceImage(ISectorSource& source);
    CDeviceImage(const CDeviceImage&) = delete;
    CDeviceImage& operator=(const CDeviceImage&) = delete;

    // Makes sure the bytes [start, start + length) are in the image; the bytes covered by the sectors read
    // (a multiple of 512) or 0 when the range lies outside the image or a sector could not be read.
    uint32_t ReadRange(uint32_t start, uint32_t length, ReadPhase phase);
    // Scans for day records dated after lastDate and not after the current date (0 = any; the running-day
    // slot's date overrides it). The number of new days, 0 when none, -1 when the index or a day record could
    // not be read. Records longer than maxRecordLength are read with their counts clamped.
    int ScanNewDays(PackedDate lastDate, PackedDate currentDate, uint32_t maxRecordLength);
    // Reads the running day's detail records (60 a minute of use, at most 720 minutes). False without a running
    // day, without use, or when the detail area could not be read.
    bool ReadDetail();
    // Gives the model the running day of the last scan, with the detail records when they have been read: the day
    // views the image's records, so it is to be used before the image's next scan or detail read. False when the
    // device has no running day.
    bool AppendRunningDay(Archive::ArchiveDayModel& model) const;

    // Gives the stored day of `date` that has no detail the records of the detail block that belonged to it
    // while it was the running day; the image keeps them as long as that day, until the next scan.
    void KeepStoredDetail(PackedDate date, std::vector<uint8_t> records);
    // The bytes of detail records the image keeps for its days.
    std::size_t DetailBytesKept() const;

    // The new days in date order, the running day last (when the device has one).
    Archive::ArchiveDayModel& Days() { return m_days; }
    std::optional<PackedDate> RunningDayDate() const { return m_runningDayDate; }
    // A sector source failure during the last call: the system's message when it threw, else empty.
    bool ReadFailed() const { return m_memory.ReadFailed(); }
    const std::string& SystemError() const { return m_memory.SystemError(); }
    // The bytes of the image as they stand (the scan marks rejected index entries and turns accepted ones
    // into the archive's byte order in place).
    const std::vector<uint8_t>& Bytes() const { return m_memory.Bytes(); }

    bool ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out) override;
    // Where reads of several sectors show their progress; none by default.
    void SetProgress(IReadProgress* progress) { m_memory.SetProgress(progress); }

private:
    void Reset();

    SectorImage m_memory;
    Archive::ArchiveDayModel m_days;
    // The detail records of the days, which view them: each buffer stays where it is as long as its day, so that no
    // later keep or read moves it; a scan frees them with the days, a new read of the running day's replaces it.
    std::list<std::vector<uint8_t>> m_storedDetail;
    std::unique_ptr<const std::vector<uint8_t>> m_runningDetail;  // the running day's, once read
    std::optional<PackedDate> m_runningDayDate;
    std::optional<uint32_t> m_runningSlot;
};

}  // namespace tidewire
