/*
 * Converts between DateTime and the three timestamp encodings used in card records: session index
 * times, detail record times and 16-bit packed dates. It also derives the noon-to-noon therapy day
 * and provides the orderings used to sort records. The readers check the record length before
 * reading and return an invalid DateTime when it is too short. The writers check the moment and
 * the length first, so a refused call leaves the bytes as they were. The byte orderings read a
 * field that cannot be read as 0, so short records sort before dated ones.
 */
#include "app/data/model/TherapyDays.h"

#include "platform/bytes/ByteFields.h"

namespace VelkData {
namespace {

// Offset of the little-endian 32-bit value that LessBySampleTime compares.
constexpr size_t kSampleTimeOffset = 20;
// Offset of the little-endian PackedDate word in a day record.
constexpr size_t kDayRecordDateOffset = 2;

}  // namespace

DateTime SessionTimeToDate(std::span<const uint8_t> sessionRecord)
{
    // Seven bytes are needed because the time block spans indices 0 to 6, even though index 3 is
    // never read.
    if (sessionRecord.size() < kIndexStartTimeOffset + 7)
        return DateTime::invalid();
    const uint8_t* time = sessionRecord.data() + kIndexStartTimeOffset;
    // The year byte counts from 2000, so the bytes {24, 3, 15, any, 9, 30, 0} give 2024-03-15
    // 09:30:00.
    return DateTime(time[0] + 2000, time[1], time[2], time[4], time[5], time[6]);
}

DateTime SessionTimeToDate(const _IndexItem& session)
{
    return SessionTimeToDate(std::span<const uint8_t>(session.bytes()));
}

DateTime PackedDateToDate(PackedDate date)
{
    // Bits 9 and up hold the year offset, bits 5 to 8 the month and bits 0 to 4 the day; 12399
    // decodes as 24, 3, 15, giving 2024-03-15.
    return DateTime((date >> 9) + 2000, (date >> 5) & 0x0F, date & 0x1F);
}

bool DateToSessionTime(std::span<uint8_t> sessionRecord, const DateTime& moment)
{
    // Both checks come before any write, so a refused call leaves the record unchanged.
    if (!moment.isValid() || sessionRecord.size() < kIndexStartTimeOffset + 7)
        return false;
    uint8_t* time = sessionRecord.data() + kIndexStartTimeOffset;
    time[0] = static_cast<uint8_t>(moment.year() - 2000);
    time[1] = static_cast<uint8_t>(moment.month());
    time[2] = static_cast<uint8_t>(moment.day());
    time[4] = static_cast<uint8_t>(moment.hour());
    time[5] = static_cast<uint8_t>(moment.minute());
    time[6] = static_cast<uint8_t>(moment.second());
    return true;
}

bool DateToRecordTime(std::span<uint8_t> detailRecord, const DateTime& moment)
{
    platform::ByteWriter writer(detailRecord);
    if (!moment.isValid() || !writer.contains(kDetailTimeOffset, kDetailTimeSize))
        return false;
    // Unlike session records, detail records keep the full year as a little-endian word, followed
    // by one byte per field.
    writer.le16(kDetailTimeOffset, static_cast<uint16_t>(moment.year()));
    writer.u8(kDetailTimeOffset + 2, static_cast<uint8_t>(moment.month()));
    writer.u8(kDetailTimeOffset + 3, static_cast<uint8_t>(moment.day()));
    writer.u8(kDetailTimeOffset + 4, static_cast<uint8_t>(moment.hour()));
    writer.u8(kDetailTimeOffset + 5, static_cast<uint8_t>(moment.minute()));
    writer.u8(kDetailTimeOffset + 6, static_cast<uint8_t>(moment.second()));
    return true;
}

DateTime RecordTimeToDate(std::span<const uint8_t> detailRecord)
{
    const platform::ByteReader reader(detailRecord);
    if (!reader.contains(kDetailTimeOffset, kDetailTimeSize))
        return DateTime::invalid();
    const uint8_t* time = detailRecord.data() + kDetailTimeOffset;
    // The dereference relies on the contains check above having covered the year word.
    return DateTime(*reader.le16(kDetailTimeOffset), time[2], time[3], time[4], time[5], time[6]);
}

DateTime TherapyDay(const DateTime& moment)
{
    // 2024-03-15 11:59 becomes 2024-03-14 11:59, while 12:00 stays on the 15th; an invalid moment
    // is returned unchanged.
    return moment.isValid() && moment.hour() < 12 ? moment.addDays(-1) : moment;
}

DateTime SessionTherapyDay(const _IndexItem& session)
{
    return TherapyDay(SessionTimeToDate(session));
}

PackedDate SessionTherapyPackedDate(const _IndexItem& session)
{
    DateTime day = SessionTherapyDay(session);
    // A packed 0 has month 0 and day 0, so it cannot be mistaken for a real date.
    if (!day.isValid())
        return 0;
    const DateTime earliest(2000, 1, 1);
    // The year offset is masked to 7 bits, so an earlier year would wrap: 1999 gives -1 & 0x7F =
    // 127, which decodes as 2127.
    if (day < earliest)
        day = earliest;
    const DateTime::Date fields = day.date();
    return MakePackedDate(fields.year, fields.month, fields.day);
}

PackedDate MakePackedDate(int year, int month, int day)
{
    // Each part is masked to its own bits, so an out-of-range value loses its high bits instead of
    // spilling into the neighbouring field; years 2000 to 2127 survive.
    return static_cast<PackedDate>(((year - 2000) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

bool LessByPackedDate(std::span<const uint8_t> dayA, std::span<const uint8_t> dayB)
{
    // The year occupies the high bits, so comparing the words gives chronological order; a record
    // too short for the word compares as 0.
    return platform::ByteReader(dayA).le16(kDayRecordDateOffset).value_or(0) <
           platform::ByteReader(dayB).le16(kDayRecordDateOffset).value_or(0);
}

bool LessBySessionTime(const _IndexItem& a, const _IndexItem& b)
{
    return SessionTimeToDate(a) < SessionTimeToDate(b);
}

bool LessBySessionTherapyDay(const _IndexItem& a, const _IndexItem& b)
{
    return SessionTherapyDay(a) < SessionTherapyDay(b);
}

bool LessRecordTime(std::span<const uint8_t> timeA, std::span<const uint8_t> timeB)
{
    const platform::ByteReader a(timeA);
    const platform::ByteReader b(timeB);
    // The timestamp's first word is the year; a span too short to hold it reads as year 0.
    const uint16_t yearA = a.le16(0).value_or(0);
    const uint16_t yearB = b.le16(0).value_or(0);
    if (yearA != yearB)
        return yearA < yearB;
    // Month, day, hour, minute and second are compared in stored order, and the first field that
    // differs decides; equal timestamps give false, as a strict ordering needs.
    for (size_t field = 2; field < kDetailTimeSize; ++field) {
        const uint8_t valueA = a.u8(field).value_or(0);
        const uint8_t valueB = b.u8(field).value_or(0);
        if (valueA != valueB)
            return valueA < valueB;
    }
    return false;
}

bool LessByRecordTime(std::span<const uint8_t> recordA, std::span<const uint8_t> recordB)
{
    // A record too short for the timestamp yields an empty span, and every field of an empty span
    // reads as 0.
    const auto timeA = platform::ByteReader(recordA).slice(kDetailTimeOffset, kDetailTimeSize);
    const auto timeB = platform::ByteReader(recordB).slice(kDetailTimeOffset, kDetailTimeSize);
    return LessRecordTime(timeA.value_or(std::span<const uint8_t>()), timeB.value_or(std::span<const uint8_t>()));
}

bool LessBySampleTime(std::span<const uint8_t> sampleA, std::span<const uint8_t> sampleB)
{
    return platform::ByteReader(sampleA).le32(kSampleTimeOffset).value_or(0) <
           platform::ByteReader(sampleB).le32(kSampleTimeOffset).value_or(0);
}

}  // namespace VelkData
