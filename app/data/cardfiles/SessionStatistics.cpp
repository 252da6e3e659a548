/*
 * Builds ventilation and oximetry statistics for one session from its detail-file records and
 * writes them into the session's own index bytes. ComputeSessionStatistics checks that the file
 * reaches the session's end, counts its records and loads the whole range into one window. It
 * keeps only data records that carry the session's id and adds them into a Ventilation and an
 * OximetryStats. Afterwards it stores just the parts whose flag bit is still clear, so statistics
 * already present are never overwritten.
 */
#include "app/data/cardfiles/SessionStatistics.h"

#include <algorithm>

#include "app/data/model/OximetryStats.h"
#include "app/data/cardfiles/VelkBpdFile.h"
#include "platform/bytes/ByteFields.h"

namespace VelkData {

namespace {

constexpr uint8_t kPhaseInspiration = 0x10;
constexpr uint32_t kSamplesPerMinute = 60;
constexpr uint32_t kTenthsPerHour = 600;

struct BreathPhases
{
    uint32_t hits = 0;
    uint32_t values = 0;

    // Only the two-bit values 1 and 2 are counted, and 2 is also a hit; 0 and 3 are ignored. For
    // example, 3 hits in 4 values gives 75.
    void Add(unsigned value)
    {
        if (value == 2)
            ++hits;
        if (value == 1 || value == 2)
            ++values;
    }
    uint8_t Percent() const { return values ? static_cast<uint8_t>(uint64_t{hits} * 100 / values) : 0; }
};

struct Channel
{
    uint16_t highest = 0;
    uint64_t sum = 0;

    void Add(uint16_t value)
    {
        highest = std::max(highest, value);
        sum += value;
    }
};

struct Ventilation
{
    uint32_t records = 0;
    Channel respRate;
    Channel tidalVolume;
    Channel minuteVent;
    BreathPhases inspiration;
    BreathPhases expiration;
};

uint8_t ClampToByte(uint64_t value)
{
    return static_cast<uint8_t>(std::min<uint64_t>(value, 0xFF));
}

uint16_t ClampToWord(uint64_t value)
{
    return static_cast<uint16_t>(std::min<uint64_t>(value, 0xFFFF));
}

void AddRecord(const platform::ByteReader& record, Ventilation& ventilation, OximetryStats& oximetry)
{
    ++ventilation.records;
    ventilation.respRate.Add(record.le16(kDetailRespRateOffset).value_or(0));
    const uint16_t phase = record.le16(kDetailPhaseOffset).value_or(0);
    // Bit 0x10 sends the low two bits to inspiration; otherwise bits 2–3 go to expiration. For
    // example, 0x12 is an inspiration hit and 0x08 an expiration hit.
    if (phase & kPhaseInspiration)
        ventilation.inspiration.Add(phase & 3);
    else
        ventilation.expiration.Add((phase >> 2) & 3);
    ventilation.tidalVolume.Add(record.le16(kDetailTidalVolumeOffset).value_or(0));
    ventilation.minuteVent.Add(record.le16(kDetailMinuteVentOffset).value_or(0));
    AddOximetrySample(oximetry, record.u8(kDetailSpO2Offset).value_or(0), record.u8(kDetailPulseOffset).value_or(0));
}

void StoreVentilation(platform::ByteWriter& out, const Ventilation& v)
{
    // The caller returns before storing when no record was added, so k is never zero.
    const uint32_t k = v.records;
    out.u8(kStatsMaxRespRateOffset, ClampToByte(v.respRate.highest));
    out.u8(kStatsMeanRespRateOffset, ClampToByte(v.respRate.sum / k));
    out.u8(kStatsIRateOffset, v.inspiration.Percent());
    out.u8(kStatsERateOffset, v.expiration.Percent());
    out.le16(kStatsMaxTidalVolumeOffset, v.tidalVolume.highest);
    out.le16(kStatsMeanTidalVolumeOffset, ClampToWord(v.tidalVolume.sum / k));
    out.le16(kStatsMaxMinuteVentOffset, v.minuteVent.highest);
    out.le16(kStatsMeanMinuteVentOffset, ClampToWord(v.minuteVent.sum / k));
}

void StoreOximetry(platform::ByteWriter& out, const OximetryStats& o)
{
    out.u8(kStatsMeanPulseOffset, o.pulseMean);
    out.u8(kStatsMinSpO2Offset, o.spo2Min);
    out.u8(kStatsMeanSpO2Offset, o.spo2Mean);
    const uint16_t minutes = ClampToWord(o.validSpO2 / kSamplesPerMinute);
    out.le16(kStatsOximetryMinutesOffset, minutes);
    // The index is desaturations × 600 / minutes: 12 desaturations over 120 minutes gives 60. With
    // no minutes it is 0.
    const uint64_t index = minutes ? uint64_t{o.desaturations} * kTenthsPerHour / minutes : 0;
    out.le16(kStatsODIOffset, ClampToWord(index));
}

}  // namespace

bool SessionStatisticsComplete(const _IndexItem& session)
{
    const uint8_t flags = session.bytes()[kStatsFlagsOffset];
    // Complete means the flags are not kStatsNothing and both low bits are set.
    return flags != kStatsNothing && (flags & 0x03) == 0x03;
}

bool ComputeSessionStatistics(VelkFile::CVelkBpdFile& detail, const _IndexItem& session)
{
    const int64_t first = session.FirstOffset();
    const int64_t end = session.EndOffset();
    if (!detail.IsOpen() || detail.GetSize() < static_cast<uint64_t>(end))
        return false;
    const int64_t count = detail.CountRecords(first, end);
    // The whole session is loaded into one window, so the pointer below can span all counted
    // records.
    if (count <= 0 || !detail.MapRange(first, end))
        return false;
    const uint8_t* records = detail.PointerAt(first, static_cast<uint64_t>(count) * kDetailRecordSize);
    if (!records)
        return false;

    Ventilation ventilation;
    OximetryStats oximetry;
    const uint16_t id = session.SessionId();
    for (int64_t i = 0; i < count; ++i) {
        const platform::ByteReader record(records + i * kDetailRecordSize, kDetailRecordSize);
        const bool data = record.u8(0) == kDetailDataMarker && record.u8(1) == kDetailDataMarker;
        // A record whose id cannot be read gives no value, so it never matches.
        if (data && record.le16(kDetailSessionIdOffset) == id)
            AddRecord(record, ventilation, oximetry);
    }
    if (ventilation.records == 0)
        return false;
    FinishOximetry(oximetry);

    const auto record = session.bytes();
    platform::ByteWriter out(record);
    uint8_t flags = record[kStatsFlagsOffset];
    // kStatsNothing is treated as no part stored yet, so both parts get written.
    if (flags == kStatsNothing)
        flags = 0;
    if (!(flags & 0x02)) {
        StoreVentilation(out, ventilation);
        flags |= kStatsVentilation;
    }
    if (!(flags & 0x01)) {
        StoreOximetry(out, oximetry);
        flags |= kStatsOximetry;
    }
    out.u8(kStatsFlagsOffset, flags);
    return true;
}

}  // namespace VelkData
