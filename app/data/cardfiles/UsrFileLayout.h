#pragma once
// Byte layout of the user file on the memory card. All numbers are little-endian; all offsets are absolute file
// offsets (u32); every block begins with a one-byte tag.
#include <cstddef>
#include <cstdint>

namespace VelkData {

// The header: the first 44 bytes of the file (its first 2048 bytes are reserved for it).
constexpr size_t kUsrHeaderSize = 44;
constexpr size_t kUsrVersionOffset = 4;
constexpr size_t kUsrDeviceBlockOffset = 16;
constexpr size_t kUsrDayListOffset = 20;
constexpr size_t kUsrPatientBlockOffset = 24;
constexpr size_t kUsrRunningDayOffset = 28;
constexpr size_t kUsrLastDayOffset = 32;  // year << 16 | month << 8 | day; 0 = none
constexpr size_t kUsrDirectoryOffset = 40;

// Block tags.
constexpr uint8_t kTagDayList = 0xF1;
constexpr uint8_t kTagPatient = 0xF2;
constexpr uint8_t kTagDevice = 0xF3;
constexpr uint8_t kTagRunningDay = 0xF4;
constexpr uint8_t kTagDirectory = 0xF5;
constexpr uint8_t kTagSettings = 0xF7;
constexpr uint8_t kTagDeviceEx = 0xF9;
constexpr uint8_t kTagDayEntry = 0xE1;
constexpr uint8_t kTagDayHeader = 0xD1;
constexpr uint8_t kTagEventStream = 0xD2;
constexpr uint8_t kTagDayExtra = 0xD3;
constexpr uint8_t kTagEnd = 0xFF;

// Entries of the directory and of a day's block list: tag, offset (u32).
constexpr size_t kEntrySize = 5;

constexpr size_t kPatientRecordSize = 476;
constexpr size_t kDeviceRecordSize = 108;  // the bytes of the device record that are read
constexpr size_t kDeviceTextOffset = 0;
constexpr size_t kDeviceTextSize = 8;
constexpr size_t kSerialNoOffset = 8;
constexpr size_t kSerialNoSize = 24;
constexpr size_t kDeviceTypeOffset = 40;
constexpr size_t kModeWordOffset = 104;
constexpr size_t kModelWordOffset = 106;
constexpr uint8_t kDeviceTypeModelDecides = 0xFA;
constexpr size_t kDeviceRecordExSize = 40;  // the bytes of the extended device record that are read
constexpr size_t kDeviceExTherapyWordOffset = 30;

// Day list block: tag, entry count (u32), offset of the first day entry (u32).
constexpr size_t kDayListBlockSize = 9;
// Day entry: tag, offset of the next entry (u32), then the day record.
constexpr size_t kDayEntryHeadSize = 5;
constexpr size_t kShortDayRecordSize = 20;
constexpr size_t kLongDayRecordSize = 64;
constexpr size_t kDayRecordFlagsOffset = 4;
constexpr uint8_t kDayInUse = 0x01;

// Running day block: tag, 0xD1, the 16-byte day header, 0xD2, the 7680-byte event stream.
constexpr size_t kRunningDayHeaderAt = 2;
constexpr size_t kRunningDayDateAt = 3;  // the PackedDate in the day header's bytes 1 and 2
constexpr size_t kRunningDayStreamTagAt = 18;
constexpr size_t kRunningDayStreamAt = 19;
constexpr size_t kRunningDayBlockSize = 19 + 7680;

// The running day's detail records (0xD3): tag, the running day's PackedDate, a 32-bit word, item count (u32), items.
constexpr size_t kDayExtraDateAt = 1;
constexpr size_t kDayExtraCountAt = 7;

// Settings record: tag, flag byte, the 64 setting bytes, checksum (8-bit sum of the 66 bytes before it).
constexpr uint32_t kFixedSettingsOffset = 8769;
constexpr size_t kSettingsRecordSize = 67;
constexpr size_t kSettingsBytesAt = 2;
constexpr size_t kSettingsSize = 64;
constexpr size_t kSettingsChecksumAt = 66;

// The device usage record.
constexpr uint32_t kDeviceUsageOffset = 8837;
constexpr size_t kDeviceUsageSize = 16;

// Per-day blocks: tag, item count (u32), items.
constexpr size_t kBlockHeadSize = 5;
constexpr uint8_t kBlockPressureMinutes = 0x81;
constexpr uint8_t kBlockLevels = 0x82;
constexpr uint8_t kBlockObstructive = 0x83;
constexpr uint8_t kBlockHypopnea = 0x84;
constexpr uint8_t kBlockDayExtra = 0x85;
constexpr uint8_t kBlockLeak = 0x86;
constexpr uint8_t kBlockCentral = 0x87;

// Format flags.
constexpr uint32_t kFormatShortExtraItems = 1;  // 24-byte 0x85 items, no redistribution of levels
constexpr uint32_t kFormatSplitDetail = 2;      // the detail file is split into thirty parts
constexpr uint32_t kFormatLengthPrefixed = 4;   // the running day's event stream is length-prefixed
constexpr uint32_t kFormatModelExtras = 8;

}  // namespace VelkData
