/*
 * Builds the statistics texts from the selected days held in memory. Each getter walks the day
 * model's days and counts or averages them, looking at each day's stored minutes of use. Averages
 * are weighted by minutes and rounded to the nearest whole by adding half the divisor before
 * dividing. The means and maxima of AHI, leak and pressure give an empty text when no day or
 * minute counts. The mean daily usage instead gives "00:00".
 */
#include "app/data/archivesource/ArchiveStatistics.h"

#include <algorithm>
#include <cstdint>

#include "app/data/archivesource/ArchiveSourceData.h"

namespace {

constexpr uint16_t kNoUse = 0xFFFF;

bool IsUsed(const Archive::ArchiveDay& day)
{
    return day.selected && UseMinutes(day) != kNoUse;
}

// The value is in tenths, so 57 gives "5.7". A negative value is the marker for "nothing to show"
// and gives an empty text.
QString TenthsOrEmpty(int64_t tenths)
{
    if (tenths < 0)
        return QString();
    return QString::asprintf("%d.%d", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
}

QString NumberOrEmpty(int64_t value)
{
    return value < 0 ? QString() : QString::asprintf("%d", static_cast<int>(value));
}

// Only the selected days are tested. The predicate sees the raw use word, so each caller must
// itself decide how 0xFFFF is treated.
template <typename Count>
int CountSelected(const std::vector<Archive::ArchiveDay>& days, Count counts)
{
    return static_cast<int>(std::count_if(days.begin(), days.end(),
                                          [&](const Archive::ArchiveDay& day) { return day.selected && counts(UseMinutes(day)); }));
}

}  // namespace

// A day with use is a selected day with at least one minute of use: a night of 00:00 is a day without use.
QString ArchiveStatistics::GetUsedDaysText() const
{
    return QString::asprintf("%d", CountSelected(m_data.days.Days(), [](uint16_t use) { return use != kNoUse && use > 0; }));
}

QString ArchiveStatistics::GetDaysOver4hText() const
{
    return QString::asprintf("%d", CountSelected(m_data.days.Days(), [](uint16_t use) {
                                 return use != kNoUse && use >= Archive::ArchiveDay::kCompliantMinutes;
                             }));
}

QString ArchiveStatistics::GetDaysUnder4hText() const
{
    // 0xFFFF is not below the limit, so a day without recorded use counts as neither over nor
    // under. A day of 0 minutes counts as under.
    return QString::asprintf("%d", CountSelected(m_data.days.Days(), [](uint16_t use) {
                                 return use < Archive::ArchiveDay::kCompliantMinutes;
                             }));
}

QString ArchiveStatistics::GetComplianceText() const
{
    // The divisor is every selected day, including days without recorded use. For example, 3
    // compliant days out of 4 selected gives "75.0%".
    const int selected = m_data.days.SelectedCount();
    if (selected == 0)
        return QString();
    const int over = CountSelected(m_data.days.Days(), [](uint16_t use) {
        return use != kNoUse && use >= Archive::ArchiveDay::kCompliantMinutes;
    });
    const float compliance = static_cast<float>(over) / static_cast<float>(selected);
    return QString::asprintf("%.1f%%", 100 * compliance);
}

QString ArchiveStatistics::GetAvgDailyUsageText() const
{
    uint64_t minutes = 0;
    uint64_t used = 0;
    for (const Archive::ArchiveDay& day : m_data.days.Days()) {
        if (IsUsed(day)) {
            minutes += UseMinutes(day);
            ++used;
        }
    }
    // A rounded mean: 125 and 130 minutes give (255 + 1) / 2 = 128, shown as "02:08".
    const uint64_t mean = used == 0 ? 0 : (minutes + used / 2) / used;
    return QString::asprintf("%02d:%02d", static_cast<int>(mean / 60), static_cast<int>(mean % 60));
}

QString ArchiveStatistics::GetAvgAHIText() const
{
    int64_t weighted = 0;
    int64_t minutes = 0;
    for (const Archive::ArchiveDay& day : m_data.days.Days()) {
        if (!IsUsed(day) || UseMinutes(day) == 0)
            continue;
        // The AHI is in tenths and is weighted by the minutes of use. AHI 50 over 300 minutes and
        // AHI 20 over 100 minutes give (17000 + 200) / 400 = 43, shown as "4.3".
        weighted += int64_t{day.GetAHI()} * UseMinutes(day);
        minutes += UseMinutes(day);
    }
    return TenthsOrEmpty(minutes > 0 ? (weighted + minutes / 2) / minutes : -1);
}

QString ArchiveStatistics::GetMaxAHIText() const
{
    // Starting at -1 makes a selection without any used day give an empty text.
    int highest = -1;
    for (const Archive::ArchiveDay& day : m_data.days.Days())
        if (IsUsed(day))
            highest = std::max(highest, day.GetAHI());
    return TenthsOrEmpty(highest);
}

QString ArchiveStatistics::GetAvgLeakText() const
{
    uint64_t weighted = 0;
    uint64_t minutes = 0;
    for (const Archive::ArchiveDay& day : m_data.days.Days()) {
        if (!IsUsed(day))
            continue;
        // The leak is weighted by the minutes of each level item, not by the day's minutes of use.
        for (const Archive::LevelItem item : day.Leak().items) {
            weighted += uint64_t{item.value} * item.minutes;
            minutes += item.minutes;
        }
    }
    return NumberOrEmpty(minutes == 0 ? -1 : static_cast<int64_t>((weighted + minutes / 2) / minutes));
}

QString ArchiveStatistics::GetMaxLeakText() const
{
    int highest = -1;
    for (const Archive::ArchiveDay& day : m_data.days.Days())
        if (IsUsed(day))
            for (const Archive::LevelItem item : day.Leak().items)
                highest = std::max<int>(highest, item.value);
    return NumberOrEmpty(highest);
}

QString ArchiveStatistics::MeanPressureText(size_t summaryOffset) const
{
    uint64_t weighted = 0;
    uint64_t minutes = 0;
    for (const Archive::ArchiveDay& day : m_data.days.Days()) {
        const uint8_t pressure = day.summary[summaryOffset];
        if (!IsUsed(day) || pressure == 0xFF)
            continue;
        weighted += uint64_t{pressure} * UseMinutes(day);
        minutes += UseMinutes(day);
    }
    if (minutes == 0)
        return QString();
    const uint64_t mean = (weighted + minutes / 2) / minutes;
    if (mean == 0)
        return QString();
    // The pressure byte counts half steps. A mean of 21 gives "10.5" and a mean of 20 gives "10".
    // A mean of 0 has already given an empty text.
    return QString::asprintf(mean % 2 ? "%d.5" : "%d", static_cast<int>(mean / 2));
}

QString ArchiveStatistics::GetAvgTreatPressureText() const
{
    return MeanPressureText(Archive::kSummaryMeanPressureOffset);
}

QString ArchiveStatistics::GetP95PressureText() const
{
    return MeanPressureText(Archive::kSummaryP95PressureOffset);
}
