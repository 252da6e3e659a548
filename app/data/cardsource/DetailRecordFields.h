#pragma once
// Channel fields of a card detail record (u16 each) that the detail bands and the cursor readout read.
#include <cstddef>

namespace VelkData {

constexpr size_t kDetailTidalVolumeOffset = 198;
constexpr size_t kDetailSpO2Offset = 204;
constexpr size_t kDetailPulseRateOffset = 206;
constexpr size_t kDetailRespRateOffset = 208;

}  // namespace VelkData
