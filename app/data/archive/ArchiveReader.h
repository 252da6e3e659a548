#pragma once
// Opening an archive file: the whole file is read once, checked to be an archive, its blocks found and its days
// loaded into the day model; the file is closed again. A file of an older version is upgraded to this one.
// Nothing escapes as an exception: a failure is one outcome, and the model is then empty.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "PackedDate.h"
#include "app/data/model/MissingData.h"
#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveWriter.h"
#include "app/data/archive/FileImage.h"
#include "app/data/devicememory/IDeviceMemory.h"

class IProgress;

namespace Archive {

enum class OpenError
{
    None,
    CannotOpen,     // the file could not be opened or read; the message gives the system's reason
    NotAnArchive,   // not an archive of a version this program reads ("FileError"); never written to
    UpgradeFailed,  // an older version could not be rewritten; the file is left as it was
};

struct ArchiveOpenOptions
{
    QDate selectFrom;  // the selected window of days, both ends included
    QDate selectTo;
    bool hideDeleted = false;
    bool compliantOnly = false;
    // Every day entry exactly as stored, whatever its date, flags or use (the window and the two above unused).
    bool everyEntry = false;
    // Only the stored days go into the day model, not the running day.
    bool storedDaysOnly = false;
    // Reads the running day and the memory copy when an older version is upgraded; null = no device.
    DeviceMemory::IDeviceMemory* device = nullptr;
};

// What an open found besides the days.
struct ArchiveContents
{
    _ArchiveHeader header;  // as read; offsets of blocks found absent or stale are cleared, of blocks found by
                            // walking the file where their pointer failed are those of the blocks read; a
                            // damaged last day is that of the file's last day entry, a damaged version that
                            // names an older one, or one bit above this one, in a file holding this version's
                            // directory is this version, and a magic or header size one bit off is an archive's
                            // where the file holds its patient and device blocks
    RecordBlock patientBlock{};  // 0xFF-filled when absent
    RecordBlock deviceBlock{};   // as stored (model word high byte first); 0xFF-filled when absent
    bool hasPatient = false;
    bool hasDevice = false;
    PackedDate runningDayDate = 0;  // of the running-day block, even when stale; 0 without one
    // The last date a stored night can have (`DayFilter::latestNight`); a night dated later was left out and told.
    std::optional<DateKey> latestNight;
    uint32_t detailBlock = 0;       // offset of the detail block applied; 0 when none
    PackedDate detailDate = 0;
    DayListLoad days;
    bool upgraded = false;  // the file was an older version and has been rewritten
    QString keptCopy;       // where the upgrade kept the file as it was; empty without an upgrade
    // What the file names but lacks: it was cut short, blocks cannot be read whole, or a pointer names a block
    // where the file holds something else. The days and detail that could be read are loaded all the same.
    // Two stored nights of one date are damage too (told as other blocks lacking); both are loaded.
    MissingData missing;
    // The only damage the open found is two stored nights of one date: a repair keeps both as they are.
    bool sameDateNightsOnly = false;

    // The 108-byte device record with its model word in this machine's order.
    std::array<uint8_t, kDeviceRecordSize> DeviceRecord() const;
    uint16_t ModelWord() const;
    uint8_t DeviceType() const { return deviceBlock[kDeviceTypeOffset]; }
    // A bilevel device: type byte 0xFA with bit 14 of the model word; false for a file of any other type.
    bool IsBilevel() const;
    // The device keeps a day in 2048 bytes when its type byte has any of bits 1 to 3 set, else in 512.
    uint32_t DeviceBlockSize() const;
};

struct ArchiveOpenResult
{
    OpenError error = OpenError::None;
    QString message;  // the system's reason when the file could not be opened, read or written
    ArchiveContents contents;
    bool ok() const { return error == OpenError::None; }
};

ArchiveOpenResult OpenArchive(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                              IProgress* progress);

// The file read whole and read as ReadArchive reads it: an older version is not upgraded, the file never written.
ArchiveOpenResult ReadArchiveFile(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                                  IProgress* progress);

// Finds the blocks of the file's bytes (header checked) and loads its days; no upgrade. `error` is None or
// NotAnArchive.
ArchiveOpenResult ReadArchive(const FileImage& bytes, const ArchiveOpenOptions& options,
                              ArchiveDayModel& days, IProgress* progress);

}  // namespace Archive
