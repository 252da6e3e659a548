#pragma once
// Conversions between the card files' compact dates and DateTime, the therapy day, and the orderings with which
// the card readers sort and search their records.
//
// A therapy day runs from noon to noon: a moment from 12:00:00 on belongs to its own date, a moment before
// 12:00:00 to the previous date.
#include <cstdint>
#include <span>

#include "PackedDate.h"
#include "app/data/model/CardRecords.h"
#include "app/data/model/DateTime.h"

namespace VelkData {

using quillon::DateTime;

// The start time of a session record (bytes 4 to 10, byte 7 not part of it); invalid when the fields do not
// form a real moment or the record is shorter than 11 bytes.
DateTime SessionTimeToDate(std::span<const uint8_t> sessionRecord);
DateTime SessionTimeToDate(const _IndexItem& session);
// 00:00:00 of the packed date; invalid when the fields do not form a real date.
DateTime PackedDateToDate(PackedDate date);
// Writes year - 2000 (low 8 bits), month, day, hour, minute and second into bytes 4, 5, 6, 8, 9 and 10; byte 7
// is left as it is. Writes nothing and returns false for an invalid moment or a record too short.
bool DateToSessionTime(std::span<uint8_t> sessionRecord, const DateTime& moment);
// Writes the full year (16 bits) at 248 and month, day, hour, minute, second into 250 to 254. Writes nothing
// and returns false for an invalid moment or a record too short.
bool DateToRecordTime(std::span<uint8_t> detailRecord, const DateTime& moment);
// The moment of a detail record's timestamp; invalid when the fields do not form one.
DateTime RecordTimeToDate(std::span<const uint8_t> detailRecord);

// The moment unchanged from 12:00:00 on, otherwise one day earlier (the time of day is kept).
DateTime TherapyDay(const DateTime& moment);
DateTime SessionTherapyDay(const _IndexItem& session);
// The packed therapy day of a session, raised to 2000-01-01 when earlier; 0 (no real date) when the session's
// start time is invalid.
PackedDate SessionTherapyPackedDate(const _IndexItem& session);
// ((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F)
PackedDate MakePackedDate(int year, int month, int day);

// Orderings: true when the first sorts strictly before the second. Those over DateTime are false whenever either
// moment is invalid, so callers leave invalid records out before sorting or searching.
// Day records of the user file by their PackedDate field (the u16 at byte 2).
bool LessByPackedDate(std::span<const uint8_t> dayA, std::span<const uint8_t> dayB);
bool LessBySessionTime(const _IndexItem& a, const _IndexItem& b);
bool LessBySessionTherapyDay(const _IndexItem& a, const _IndexItem& b);
// Two 7-byte detail timestamps field by field (year word, month, day, hour, minute, second), unsigned, raw.
bool LessRecordTime(std::span<const uint8_t> timeA, std::span<const uint8_t> timeB);
// Two 256-byte detail records by their timestamps.
bool LessByRecordTime(std::span<const uint8_t> recordA, std::span<const uint8_t> recordB);
// Two timed flow records (24-byte form) by their 32-bit second count at byte 20.
bool LessBySampleTime(std::span<const uint8_t> sampleA, std::span<const uint8_t> sampleB);

}  // namespace VelkData
