#pragma once
// Statistics of one therapy session computed from its detail records, kept in a cache inside the session's
// record of the index file so that every later reader finds them there.
//
// The cache (bytes 384 to 403 of the session record) has two halves, each computed once: the ventilation values
// (respiratory rate, breath phases, tidal volume, minute ventilation) and the oximetry values (SpO2, pulse rate,
// desaturation index). Its flag byte tells which halves are there.
#include <cstddef>
#include <cstdint>

#include "app/data/model/CardRecords.h"

namespace VelkFile {
class CVelkBpdFile;
}

namespace VelkData {

// Offsets in the session record.
constexpr size_t kStatsFlagsOffset = 384;  // 0xFF: nothing computed yet
constexpr size_t kStatsMaxRespRateOffset = 385;
constexpr size_t kStatsMeanRespRateOffset = 386;
constexpr size_t kStatsMinSpO2Offset = 387;
constexpr size_t kStatsMeanSpO2Offset = 388;
constexpr size_t kStatsMeanPulseOffset = 389;
constexpr size_t kStatsIRateOffset = 390;  // percent of inspiration values that are hits
constexpr size_t kStatsERateOffset = 391;  // percent of expiration values that are hits
constexpr size_t kStatsMaxTidalVolumeOffset = 392;  // u16
constexpr size_t kStatsMeanTidalVolumeOffset = 394;  // u16
constexpr size_t kStatsMaxMinuteVentOffset = 396;  // u16
constexpr size_t kStatsMeanMinuteVentOffset = 398;  // u16
constexpr size_t kStatsODIOffset = 400;  // u16, tenths of desaturations an hour
constexpr size_t kStatsOximetryMinutesOffset = 402;  // u16

constexpr uint8_t kStatsNothing = 0xFF;
constexpr uint8_t kStatsVentilation = 0x42;  // bit 1 tells
constexpr uint8_t kStatsOximetry = 0x81;     // bit 0 tells

// Both halves of the cache are there.
bool SessionStatisticsComplete(const _IndexItem& session);

// Walks the session's detail records (those with the data marker and the session's id) once and fills the
// halves of the cache that are not there yet, in the session record's bytes. False, leaving the cache as it
// was, when the detail file is not open or too short for the session, its range holds no records or cannot
// be loaded, or no record belongs to the session.
bool ComputeSessionStatistics(VelkFile::CVelkBpdFile& detail, const _IndexItem& session);

}  // namespace VelkData
