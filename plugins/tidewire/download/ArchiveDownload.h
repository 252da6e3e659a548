#pragma once
// The download of a first-family device into an archive file: the scan for new days, the new archive or the
// update of an existing one, read back before it replaces the user's file, the count of new days, and on
// request the running day's detail records.
#include <cstdint>
#include <optional>
#include <span>

#include <QDateTime>
#include <QString>

#include "PackedDate.h"

namespace tidewire {

class CDeviceImage;

enum class ArchiveTarget
{
    NewFile,     // a new archive; a file of the same name is kept as ".bak"
    UpdateFile,  // the days are added to the existing archive (its older version kept as ".bak")
};

enum class DownloadFailure
{
    None,
    DeviceRead,    // a sector could not be read ("DownloadErr")
    SystemError,   // the sector source threw ("SystemError" + the message)
    NotAnArchive,  // the file to update is not an archive this writer updates ("OpenFile")
    WriteFailed,   // the new file could not be written (the system's reason)
};

struct ArchiveDownloadResult
{
    DownloadFailure failure = DownloadFailure::None;
    QString message;   // the system's reason for SystemError and WriteFailed
    int newDays = 0;
    bool detailWritten = false;
    bool ok() const { return failure == DownloadFailure::None; }
};

// The questions and notices of a download, answered by the user interface (or a test).
class IDownloadPrompts
{
public:
    virtual ~IDownloadPrompts() = default;
    // "TotalRecord" (new file) or "UpdateRecord" with the number of new days.
    virtual void ShowNewDays(bool newFile, int count) = 0;
    // "DownloadRaw": whether to read the running day's detail records as well.
    virtual bool AskForDetail() = 0;
};

// The archive's last-day field (year << 16 | month << 8 | day) as a packed date; 0 for 0, nothing for a year
// the packed date cannot hold.
std::optional<PackedDate> PackedLastDay(uint32_t lastDayField);

ArchiveDownloadResult DownloadToArchive(CDeviceImage& image, std::span<const uint8_t, 512> patientSector,
                                        std::span<const uint8_t, 512> deviceSector, const QString& path,
                                        ArchiveTarget target, const QDateTime& now, IDownloadPrompts& prompts);

}  // namespace tidewire
