#pragma once
// What a download into a user file ends with, and the questions it asks on the way; shared by the archive
// download of the first family and the card download of the second.
#include <QString>

namespace tidewire {

enum class DownloadFailure
{
    None,
    DeviceRead,    // a sector could not be read ("DownloadErr")
    SystemError,   // the sector source threw ("SystemError" + the message)
    NotAnArchive,  // the file to update is not one this writer updates ("OpenFile")
    WriteFailed,   // the new file could not be written (the system's reason)
    LeavesNights,  // the file written would lack a night the old one held or a new night of the device; nothing
                   // written
    RepairFailed,  // what the damaged file holds could not be made into a whole file; nothing written
    DamagedDate,   // the device's nights show a night's date in the file to update damaged: nothing written (the
                   // file is to be repaired)
};

struct DownloadResult
{
    DownloadFailure failure = DownloadFailure::None;
    QString message;   // the system's reason for SystemError and WriteFailed
    int newDays = 0;
    bool detailWritten = false;
    bool detailFailed = false;  // the detail was asked for and could not be read or saved (the days are saved)
    // Where a repair kept the damaged file when it left out nights that file held (nights it could not place or
    // read, which the device does not hold either): they stay there. Empty otherwise.
    QString nightsLeftIn{};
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

}  // namespace tidewire
