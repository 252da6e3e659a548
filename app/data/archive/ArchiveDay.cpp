// A day record's values, therapy bounds and usage hours.
#include "app/data/archive/ArchiveDay.h"

namespace Archive {

namespace {

constexpr uint16_t kNoWord = 0xFFFF;
constexpr uint8_t kNoByte = 0xFF;

}  // namespace

void ArchiveDay::FreeChannels()
{
    runs.clear();
    snore.items.clear();
    leak.items.clear();
    leak.highLeakMinutes = -1;
    apneas.items.clear();
    hypopneas.items.clear();
    detail.Clear();
}

void ArchiveDay::ComputeTherapyBounds()
{
    firstTherapyMinute = 0;
    lastTherapyMinute = 0;
    bool therapySeen = false;
    int minute = 0;
    for (const PressureRun& run : runs) {
        if (run.step > 0) {
            if (!therapySeen)
                firstTherapyMinute = minute;
            therapySeen = true;
            lastTherapyMinute = minute + run.minutes;
        }
        minute += run.minutes;
    }
}

void ArchiveDay::ComputeUsageHours()
{
    constexpr int kLastHour = 23;
    startHour = firstTherapyMinute / 60;
    endHour = (lastTherapyMinute + 59) / 60;
    if (startHour == endHour) {
        if (endHour >= kLastHour)
            --startHour;
        else
            ++endHour;
    }
    windowStartHour = startHour;
    windowHours = endHour - startHour;
}

QDate ArchiveDay::CalendarDate(PackedDate date)
{
    return QDate((date >> 9) + 2000, (date >> 5) & 0x0F, date & 0x1F);
}

int ArchiveDay::PressureAtMinute(int minute) const
{
    int start = 0;
    for (const PressureRun& run : runs) {
        if (minute >= start && minute < start + run.minutes)
            return run.step;
        start += run.minutes;
    }
    return 0;
}

int ArchiveDay::TotalRunMinutes() const
{
    int minutes = 0;
    for (const PressureRun& run : runs)
        minutes += run.minutes;
    return minutes;
}

PackedDate ArchiveDay::GetDate() const
{
    return static_cast<PackedDate>(summary[kSummaryDateOffset] | summary[kSummaryDateOffset + 1] << 8);
}

int ArchiveDay::GetStartPressure() const
{
    const uint8_t value = summary[kSummaryStartPressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetMeanPressure() const
{
    const uint8_t value = summary[kSummaryMeanPressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetP95Pressure() const
{
    const uint8_t value = summary[kSummaryP95PressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetUsage() const
{
    const uint16_t value = static_cast<uint16_t>(summary[kSummaryUsageOffset] | summary[kSummaryUsageOffset + 1] << 8);
    return value == kNoWord ? 0 : value;
}

int ArchiveDay::GetSnoreIndex() const
{
    const uint16_t value =
        static_cast<uint16_t>(summary[kSummarySnoreIndexOffset] | summary[kSummarySnoreIndexOffset + 1] << 8);
    return value == kNoWord ? 0 : value;
}

int ArchiveDay::GetAHI() const
{
    const int usage = GetUsage();
    if (usage == 0)
        return -1;
    const int64_t events = static_cast<int64_t>(apneas.items.size() + hypopneas.items.size());
    return static_cast<int>((events * 600 + usage / 2) / usage);
}

int ArchiveDay::GetHighLeakMinutes()
{
    if (leak.highLeakMinutes < 0)
        leak.CountHighLeak();
    return leak.highLeakMinutes;
}

int ArchiveDay::GetMeanLeak() const
{
    uint64_t weighted = 0;
    uint64_t minutes = 0;
    for (const LevelItem& item : leak.items) {
        weighted += uint64_t{item.value} * item.minutes;
        minutes += item.minutes;
    }
    if (minutes == 0)
        return -1;
    return static_cast<int>((weighted + minutes / 2) / minutes);
}

std::array<uint8_t, kSummarySize> ArchiveDay::SummaryToWrite() const
{
    auto bytes = summary;
    if (deleted)
        bytes[kSummaryFlagsOffset] &= static_cast<uint8_t>(~kValidFlag);
    else
        bytes[kSummaryFlagsOffset] |= kValidFlag;
    return bytes;
}

}  // namespace Archive
