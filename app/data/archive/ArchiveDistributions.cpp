// The pressure distributions over the selected days of the archive.
#include "app/data/archive/ArchiveDayModel.h"

namespace Archive {

namespace {

// Two steps per whole unit: steps 0 to 41 go to bins 0 to 20 by step / 2, so step 25 lands in bin
// 12.
constexpr int kFirstStepOutside = 42;  // steps from here on lie beyond whole unit 20

bool InRange(int step)
{
    return step >= 0 && step < kFirstStepOutside;
}

// Spreads each nonzero level item over its minutes: every minute adds the item's value to the bin
// of the pressure at that minute, so value 3 over 4 minutes at step 20 adds 12 to bin 10.
void AddLevels(const ArchiveDay& day, const DayLevelSeries& series, Distribution& bins)
{
    for (const LevelItem item : series.items) {
        if (item.value == 0)
            continue;
        for (int minute = item.start; minute < item.start + item.minutes; ++minute) {
            const int step = day.PressureAtMinute(minute);
            if (InRange(step))
                bins[static_cast<size_t>(step / 2)] += item.value;
        }
    }
}

}  // namespace

Distribution ArchiveDayModel::GetPressureDistribution() const
{
    Distribution bins{};
    int64_t total = 0;
    std::array<int64_t, 21> minutes{};
    for (const ArchiveDay& day : m_days) {
        // Days without usage add neither minutes nor total.
        if (!day.selected || day.GetUsage() == 0)
            continue;
        for (const PressureRun run : day.Runs())
            if (run.step > 0 && InRange(run.step))
                minutes[run.step / 2] += run.minutes;
        total += day.GetUsage();
    }
    if (total != 0)
        for (size_t bin = 0; bin < bins.size(); ++bin)
            bins[bin] = static_cast<int>((minutes[bin] * 10000 / total + 5) / 10);
    return bins;
}

void ArchiveDayModel::GetEventPressureDistribution(Distribution& apneas, Distribution& hypopneas) const
{
    // Both outputs are cleared first, so the caller's arrays need no preparation.
    apneas.fill(0);
    hypopneas.fill(0);
    const auto add = [](const ArchiveDay& day, const DayEventSeries& events, Distribution& bins) {
        for (const EventItem event : events.items) {
            // Counts events, not minutes: each event adds one to the bin of the pressure at its
            // hour and minute.
            const int step = day.PressureAtMinute(event.hour * 60 + event.minute);
            if (InRange(step))
                ++bins[static_cast<size_t>(step / 2)];
        }
    };
    for (const ArchiveDay& day : m_days) {
        if (!day.selected)
            continue;
        add(day, day.Apneas(), apneas);
        add(day, day.Hypopneas(), hypopneas);
    }
}

Distribution ArchiveDayModel::GetLeakPressureDistribution() const
{
    Distribution bins{};
    for (const ArchiveDay& day : m_days)
        if (day.selected)
            AddLevels(day, day.Leak(), bins);
    return bins;
}

Distribution ArchiveDayModel::GetSnorePressureDistribution() const
{
    Distribution bins{};
    for (const ArchiveDay& day : m_days)
        if (day.selected)
            AddLevels(day, day.Snore(), bins);
    return bins;
}

Distribution ArchiveDayModel::GetP95DayDistribution() const
{
    Distribution bins{};
    for (const ArchiveDay& day : m_days) {
        const uint8_t p95 = day.summary[kSummaryP95PressureOffset];
        // Counts days: each selected day adds one to the bin of its stored step; 0xFF and steps
        // from 42 up are left out.
        if (day.selected && p95 != 0xFF && InRange(p95))
            ++bins[p95 / 2];
    }
    return bins;
}

}  // namespace Archive
