#pragma once
// What the archive source holds of its open file: everything is read once by Open and kept in memory; the
// file itself is opened again only to write the deletion marks.
#include <array>
#include <cstdint>

#include "PackedDate.h"
#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveWriter.h"
#include "app/data/sourcehost/CursorReadout.h"

// A day's minutes of use as stored: 0xFFFF when the device recorded none.
inline uint16_t UseMinutes(const Archive::ArchiveDay& day)
{
    return static_cast<uint16_t>(day.summary[Archive::kSummaryUsageOffset] |
                                 day.summary[Archive::kSummaryUsageOffset + 1] << 8);
}

struct ArchiveSourceData
{
    ArchiveSourceData() { Forget(); }

    // Back to the state of a source that has opened no file.
    void Forget()
    {
        days.Clear();
        header = {};
        patient.fill(0xFF);
        device.fill(0xFF);
        runningDayDate = 0;
        detailOffset = 0;
        detailDate = 0;
        lacksData = false;
        open = false;
    }

    Archive::ArchiveDayModel days;
    Archive::_ArchiveHeader header;
    Archive::RecordBlock patient{};  // the patient block's bytes, 0xFF-filled when the file has none
    std::array<uint8_t, Archive::kDeviceRecordSize> device{};  // model word in this machine's order
    PackedDate runningDayDate = 0;
    uint32_t detailOffset = 0;
    PackedDate detailDate = 0;
    // The file lacks what it names (cut short, blocks not whole): no mark is written into it, so that a write
    // never leaves a file that is neither the one read nor a whole one.
    bool lacksData = false;
    bool open = false;
    bool compliantOnly = false;
    Archive::PlotRect plot;  // of the last one-day report or detail band drawn
    int topDayIndex = 0;
    int dayMinutes = 0;  // the current day's therapy minutes as last worked out
    CursorReadout readout;

    int DeviceType() const { return device[Archive::kDeviceTypeOffset]; }
    // The device type with the wider day list, one-day table and the snore band.
    bool IsWideDevice() const { return (DeviceType() & 0xA0) != 0; }
    bool IsDay(int index) const { return index >= 0 && index < days.DayCount(); }
};
