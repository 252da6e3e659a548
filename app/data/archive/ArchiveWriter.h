#pragma once
// The archive writers: a new archive built whole, and the blocks that a writer places into an archive, each
// rewritten at the offset recorded for it when the file shows the block's tag there and appended otherwise.
// The device's memory is read through the device memory reader; without a device (null) or when it cannot
// be read, the blocks that come from it are left out.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <QDateTime>

#include "PackedDate.h"
#include "app/data/archive/ArchiveHeader.h"
#include "app/data/devicememory/IDeviceMemory.h"

namespace Archive {

class ArchiveStore;
class ArchiveDayModel;

using RecordBlock = std::array<uint8_t, kRecordBlockDataSize>;

// What a new archive holds besides the model's days.
struct NewArchive
{
    const ArchiveDayModel* days = nullptr;
    RecordBlock deviceBlock{};   // the device record as this file stores it (model word high byte first)
    RecordBlock patientBlock{};  // 0xFF-filled when no patient is registered
    DeviceMemory::IDeviceMemory* device = nullptr;
    // A running-day block (7699 bytes) to keep when the device does not give one; empty for none.
    std::span<const uint8_t> keptRunningDay;
    QDateTime now;  // for the creation stamp
};

// Writes a new archive into an empty store: header, day list, patient, device, running day, device memory copy,
// detail block, directory, then the header again with the final offsets. The header written, or nothing when
// the store failed.
std::optional<_ArchiveHeader> WriteArchive(ArchiveStore& store, const NewArchive& archive);

// Reads the running-day entry of the device's day table and the event stream, and places the running-day block.
// `runningDayDate` becomes the running day's date, 0xFFFF when the device gave none. The block's offset, or
// `oldOffset` when nothing was written.
uint32_t WriteRunningDay(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device,
                         PackedDate& runningDayDate);
// Places the copy of the device memory from 0xA000 to 0xFFFF; its offset, or `oldOffset` when the device could
// not be read.
uint32_t WriteMemoryCopy(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device);
// Places the detail block of the model's running day, dated `runningDayDate`; in place only when the stored
// capacity holds the new data (the larger capacity is kept). Without a running day, or when it has no detail
// records, an existing block is left as it is. Its offset.
uint32_t WriteDetailBlock(ArchiveStore& store, uint32_t oldOffset, const ArchiveDayModel& days,
                          PackedDate runningDayDate);
// Places the memory copy, the detail block and the directory naming both; the directory is rewritten in place
// only when the old one has room for both entries and names a detail block. Its offset.
uint32_t WriteDirectory(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device,
                        const ArchiveDayModel& days, PackedDate runningDayDate);
// Places a patient or device block (tag and 512 bytes) at its recorded offset when the tag is there.
uint32_t WriteRecordBlock(ArchiveStore& store, uint32_t oldOffset, uint8_t tag, const RecordBlock& data);

// Updates an existing archive of this version in place: the patient and device blocks, the model's days chained
// after the existing ones, the running day, the memory copy, the detail block, the directory, and the header last
// (its stamp set to its creation stamp). False when the file is not such an archive or a write failed.
bool UpdateArchive(ArchiveStore& store, const NewArchive& archive);

}  // namespace Archive
