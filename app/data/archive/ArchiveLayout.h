#pragma once
// The archive user file: a 44-byte header, then tagged blocks anywhere in the file, addressed by absolute 32-bit
// offsets that point at the block's tag byte (0 = absent). All numbers little-endian unless noted.
#include <cstddef>
#include <cstdint>

namespace Archive {

constexpr uint32_t kArchiveMagic = 0x83470153;
constexpr uint32_t kArchiveVersion = 0x10000003;     // this layout; older versions have no directory
constexpr uint32_t kLastVersionWithoutDirectory = 0x10000002;
constexpr uint32_t kHeaderSize = 44;
// Far beyond any archive a device can fill; a larger file is not read, and no offset of a block reaches it.
constexpr uint64_t kLargestArchive = uint64_t{1} << 30;

// Block tags.
constexpr uint8_t kDayListTag = 0xF1;
constexpr uint8_t kPatientTag = 0xF2;
constexpr uint8_t kDeviceTag = 0xF3;
constexpr uint8_t kRunningDayTag = 0xF4;
constexpr uint8_t kDirectoryTag = 0xF5;
constexpr uint8_t kDayEntryTag = 0xE1;
constexpr uint8_t kRunningDayRecordTag = 0xD1;
constexpr uint8_t kRunningDayStreamTag = 0xD2;
constexpr uint8_t kDetailBlockTag = 0xD3;
constexpr uint8_t kMemoryCopyTag = 0xC1;
constexpr uint8_t kEndTag = 0xFF;

// Channel tags of a day entry, in the order the writers emit them.
constexpr uint8_t kPressureRunsTag = 0x81;
constexpr uint8_t kSnoreTag = 0x82;
constexpr uint8_t kApneasTag = 0x83;
constexpr uint8_t kHypopneasTag = 0x84;
constexpr uint8_t kDetailTag = 0x85;
constexpr uint8_t kLeakTag = 0x86;
// Every channel tag, also one the readers do not know and skip, has this high nibble.
constexpr uint8_t kChannelTagMask = 0xF0;
constexpr uint8_t kChannelTagFamily = 0x80;

// Day list: tag, u32 entry count, u32 first entry offset.
constexpr size_t kDayListSize = 9;
// Day entry: tag, u32 next offset, 20-byte summary, 5-byte channel pointers, 5-byte end mark.
constexpr size_t kSummarySize = 20;
constexpr size_t kEntryHeadSize = 1 + 4 + kSummarySize;
constexpr size_t kChannelPointerSize = 5;
constexpr size_t kSmallestEntrySize = kEntryHeadSize + kChannelPointerSize;
// The readers follow no more channel pointers of an entry than this.
constexpr size_t kMostChannelPointers = 64;
// Patient and device blocks: tag, then 512 bytes.
constexpr size_t kRecordBlockDataSize = 512;
constexpr size_t kPatientRecordSize = 476;
constexpr size_t kDeviceRecordSize = 108;
constexpr size_t kDeviceTypeOffset = 40;
constexpr size_t kDeviceModelWordOffset = 106;  // stored high byte first in this file
constexpr uint8_t kBilevelDeviceType = 0xFA;
// Running-day block: F4, D1, 16-byte record, D2, 7680 bytes of event stream.
constexpr size_t kRunningDayRecordSize = 16;
constexpr size_t kRunningDayStreamSize = 7680;
constexpr size_t kRunningDayStreamTagOffset = 2 + kRunningDayRecordSize;
constexpr size_t kRunningDayBlockSize = kRunningDayStreamTagOffset + 1 + kRunningDayStreamSize;
constexpr uint8_t kRunningDayMark = 0x7F;  // first byte of the device's running-day table entry
// Directory: tag, 5-byte entries, end tag.
constexpr size_t kDirectoryEntrySize = 5;
// Memory copy: tag, u32 length, the bytes.
constexpr uint32_t kMemoryCopyLength = 0x6000;
// Detail block: tag, u16 date, u32 capacity, u32 record count, the 30-byte records.
constexpr size_t kDetailBlockHeadSize = 7;
constexpr size_t kDetailRecordSize = 30;

// Where the device keeps what the archive copies (addresses of its memory image).
constexpr uint32_t kDeviceStreamAddress = 0xA000;    // the running day's event stream, then the rest of the copy
constexpr uint32_t kDeviceDayTableAddress = 0xBE00;  // 32 entries of 16 bytes
constexpr uint32_t kDeviceDayTableSize = 512;

// Summary fields (offsets inside the 20-byte day summary).
constexpr size_t kSummaryDateOffset = 2;
constexpr size_t kSummaryFlagsOffset = 4;
constexpr size_t kSummaryStartPressureOffset = 5;
constexpr size_t kSummaryMeanPressureOffset = 6;
constexpr size_t kSummaryP95PressureOffset = 7;
constexpr size_t kSummaryUsageOffset = 10;
constexpr size_t kSummarySnoreIndexOffset = 18;
constexpr uint8_t kValidFlag = 0x01;

}  // namespace Archive
