#pragma once
// What the card source's flow strip, detail charts and cursor readout share about a day's detail records.
#include <cstdint>

#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/model/CardRecords.h"
#include "app/data/model/DetailRecordSearch.h"

// The session of the current day with its detail records loaded from the detail file.
struct CDataIOShell::SessionDetail
{
    VelkData::_IndexItem item;
    VelkData::DetailRecords records;
    quillon::DateTime origin;  // 12:00 of the session's therapy day
};

// The values of one detail record that the cursor readout shows.
struct CDataIOShell::DetailValues
{
    uint16_t spo2 = 0;
    uint16_t tidalVolume = 0;
    uint16_t respRate = 0;
    uint16_t pulseRate = 0;
};

namespace VelkData {

// Channel fields of a detail record (u16 each).
constexpr size_t kDetailTidalVolumeOffset = 198;
constexpr size_t kDetailSpO2Offset = 204;
constexpr size_t kDetailPulseRateOffset = 206;
constexpr size_t kDetailRespRateOffset = 208;

}  // namespace VelkData
