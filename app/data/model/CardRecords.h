#pragma once
// Byte layouts of the card's session index and detail files. All fields are little-endian.
#include <cstddef>
#include <cstdint>
#include <span>

namespace VelkData {

// Session index: a header that is not read, then one 512-byte session record per session.
constexpr uint64_t kIndexHeaderSize = 2048;
constexpr uint32_t kIndexRecordSize = 512;
constexpr size_t kIndexSessionIdOffset = 2;
constexpr size_t kIndexStartTimeOffset = 4;  // year - 2000, month, day, (unused), hour, minute, second
constexpr size_t kIndexFirstOffset = 12;
constexpr size_t kIndexEndOffset = 16;
constexpr size_t kIndexEmptyMarkOffset = 20;
constexpr size_t kIndexSettingsOffset = 320;
constexpr size_t kIndexSettingsSize = 64;
constexpr size_t kIndexStatisticsOffset = 384;
constexpr size_t kIndexStatisticsSize = 20;

// Detail file: 256-byte records.
constexpr uint32_t kDetailRecordSize = 256;
constexpr size_t kDetailSessionIdOffset = 2;
constexpr size_t kDetailChannelOffset = 4;
constexpr size_t kDetailChannelSize = 244;
constexpr size_t kDetailTimeOffset = 248;  // u16 full year, month, day, hour, minute, second
constexpr size_t kDetailTimeSize = 7;
// Channel fields of a detail record (u16 each).
constexpr size_t kDetailTidalVolumeOffset = 198;
constexpr size_t kDetailPhaseOffset = 200;
constexpr size_t kDetailMinuteVentOffset = 202;
constexpr size_t kDetailSpO2Offset = 204;
constexpr size_t kDetailPulseOffset = 206;
constexpr size_t kDetailRespRateOffset = 208;
constexpr uint8_t kDetailDataMarker = 0xAA;    // bytes 0 and 1 of a data record
constexpr uint8_t kDetailFillerMarker = 0xFF;  // bytes 0 and 1 of a record made up for a missing part

// The split detail file: thirty parts of 16 MiB forming one ring buffer.
constexpr uint64_t kDetailPartSize = 0x1000000;
constexpr int kDetailPartCount = 30;
constexpr uint64_t kDetailSplitSize = kDetailPartSize * kDetailPartCount;

// One night's worth of detail records at most: a session whose range is longer counts as having no detail.
constexpr uint64_t kMaxSessionRecords = 24 * 3600;

// A session record of the index, reached in place inside the reader's view. A view of exactly 512 bytes;
// writes through it change the file's bytes in memory, which the reader's Flush makes durable.
class _IndexItem
{
public:
    explicit _IndexItem(uint8_t* record) : m_record(record) {}

    std::span<uint8_t, kIndexRecordSize> bytes() const { return std::span<uint8_t, kIndexRecordSize>(m_record, kIndexRecordSize); }
    uint8_t* data() const { return m_record; }

    uint16_t SessionId() const;
    uint32_t FirstOffset() const;
    uint32_t EndOffset() const;
    std::span<const uint8_t, kIndexSettingsSize> Settings() const;
    std::span<uint8_t, kIndexStatisticsSize> StatisticsCache() const;

    void SetEndOffset(uint32_t value) const;
    void SetEmptyMark(uint32_t value) const;

    bool operator==(const _IndexItem& other) const { return m_record == other.m_record; }

private:
    uint8_t* m_record;
};

}  // namespace VelkData
