/*
 * Reads a card file through the program's own open and condenses it into a CardReading: whether it
 * opened, the serial from its device record, the dates of its nights and what the open reports
 * missing.
 */
#include "download/CardReading.h"

#include <span>

#include "app/data/cardfiles/UsrFileLayout.h"
#include "app/data/cardfiles/VelkUsrFile.h"
#include "download/DownloadNames.h"

namespace tidewire {

CardReading ReadCardFile(const QString& path)
{
    VelkFile::CVelkUsrFile file;
    CardReading reading;
    if (!file.Open(path))
        return reading;
    reading.opened = true;
    if (const uint8_t* device = file.GetDeviceRecord())
        reading.serial = DeviceSerial(std::span<const uint8_t>(device, VelkData::kDeviceRecordSize));
    for (const VelkFile::CVelkUsrFile::DayRecord day : file.Days()) {
        const PackedDate date = static_cast<PackedDate>(day[2] | day[3] << 8);
        // With RunningDayDate 0 every day is kept; otherwise any day carrying that date is left
        // out of the nights.
        if (file.RunningDayDate() == 0 || date != file.RunningDayDate())
            reading.nights.push_back(date);
    }
    reading.missing = file.Missing();
    return reading;
}

}  // namespace tidewire
