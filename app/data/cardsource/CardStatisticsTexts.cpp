// The respiratory, ventilation and oximetry figures take a day's own values where its long record holds them
// and passed its check, and otherwise, by the rules of each group, the statistics of the day's session.
#include "app/data/cardsource/CardStatisticsTexts.h"

#include <algorithm>
#include <functional>

#include "app/data/cardsource/CardDayList.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;

namespace {

// Leak values 0 to 120 get a cell each; any larger leak is counted in the last cell.
constexpr int kLeakCells = 121;

// (sum of w / 2 + sum of v x w) / sum of w; nothing without a contribution or when the weights sum to 0.
class RoundedMean
{
public:
    // Weights of 0 add nothing. For example, value 10 with weight 3 and value 11 with weight 1
    // give (2 + 41) / 4 = 10.
    void add(uint64_t value, uint64_t weight)
    {
        m_weights += weight;
        m_sum += value * weight;
    }
    std::optional<uint64_t> value() const
    {
        return m_weights == 0 ? std::nullopt : std::optional<uint64_t>((m_weights / 2 + m_sum) / m_weights);
    }

private:
    uint64_t m_weights = 0;
    uint64_t m_sum = 0;
};

// The largest value, kept only when the use of the days that raised it sums to more than 0.
class Maximum
{
public:
    // Only a strictly larger value replaces the maximum, and only that value's use is added. For
    // example, add(5, 0) followed by add(3, 60) leaves no result, because 3 never raised the
    // maximum.
    void add(uint64_t value, uint64_t use)
    {
        if (m_value && value <= *m_value)
            return;
        m_value = value;
        m_raisingUse += use;
    }
    std::optional<uint64_t> value() const { return m_raisingUse > 0 ? m_value : std::nullopt; }

private:
    std::optional<uint64_t> m_value;
    uint64_t m_raisingUse = 0;
};

// A mean or a maximum, as a figure asks for.
class Figure
{
public:
    explicit Figure(bool maximum) : m_maximum(maximum) {}
    void add(uint64_t value, uint64_t weight)
    {
        if (m_maximum)
            m_max.add(value, weight);
        else
            m_mean.add(value, weight);
    }
    std::optional<uint64_t> value() const { return m_maximum ? m_max.value() : m_mean.value(); }

private:
    bool m_maximum;
    RoundedMean m_mean;
    Maximum m_max;
};

// The value is narrowed to int before formatting. The result is an empty string when there is no
// value.
QString Number(std::optional<uint64_t> value, const char* format = "%d")
{
    return value ? QString::asprintf(format, static_cast<int>(*value)) : QString();
}

QString Tenths(std::optional<uint64_t> value)
{
    return value ? TenthsText(*value) : QString();
}

uint16_t SessionWord(const _IndexItem& session, size_t offset)
{
    // An offset that cannot be read gives the no-value word.
    return platform::ByteReader(session.bytes()).le16(offset).value_or(kNoWordValue);
}

// An oximetry figure's weight: the minutes of oximetry, 1 when none were counted.
uint64_t OximetryWeight(uint16_t minutes)
{
    return minutes == 0 ? 1 : minutes;
}

bool NoByte(uint8_t value)
{
    // Both 0 and the no-value byte count as absent.
    return value == 0 || value == kNoByteValue;
}

// The walks over the selected days that the texts share.
class SelectionFigures
{
public:
    SelectionFigures(const OpenCardSet& set, const CardDayList& dayList) : m_set(set), m_dayList(dayList) {}

    // Calls `visit` with the index of each selected day, in list order; with `usedOnly`, of those with use.
    void forEach(bool usedOnly, const std::function<void(size_t)>& visit) const
    {
        for (size_t day = 0; day < m_set.Days().size(); ++day) {
            // Only the no-value word excludes a day from `usedOnly`, so a day with 0 minutes still
            // counts as used here.
            if (m_dayList.IsSelected(day) && (!usedOnly || DayUse(record(day)) != kNoWordValue))
                visit(day);
        }
    }

    DayRecord record(size_t day) const { return m_set.Days()[day]; }
    // A day's own values are used only from a long record whose own-values flag was set when the
    // set opened.
    bool trusted(size_t day) const { return IsLongDayRecord(record(day)) && m_set.OwnValuesFlags()[day]; }

    DayBlockItems block(size_t day, uint8_t tag, size_t itemSize) const
    {
        return m_set.Items(record(day), tag, itemSize);
    }

    // The total is the sum of the stated item counts of each tagged block.
    uint64_t eventCount(size_t day, std::initializer_list<uint8_t> tags) const
    {
        uint64_t events = 0;
        for (const uint8_t tag : tags)
            events += block(day, tag, kEventItemSize).statedCount();
        return events;
    }

    // The day's session when its statistics are there or can be computed now.
    std::optional<_IndexItem> sessionWithStatistics(size_t day) const
    {
        // The session is looked up by the day's date.
        const auto session = m_set.SessionOfDay(DayDate(record(day)));
        if (!session || !m_set.SessionStatisticsAvailable(*session))
            return std::nullopt;
        return session;
    }

    // Events and minutes are summed over every used selected day before one index is formed. The
    // result is empty when the days sum to 0 minutes.
    QString eventIndex(std::initializer_list<uint8_t> tags) const
    {
        uint64_t minutes = 0;
        uint64_t events = 0;
        forEach(true, [&](size_t day) {
            minutes += DayUse(record(day));
            events += eventCount(day, tags);
        });
        return minutes == 0 ? QString() : TenthsText(EventIndexTenths(events, minutes));
    }

    // A figure of the respiratory group: sessions stand in for the days until the first long record that
    // holds the value.
    std::optional<uint64_t> respiratory(size_t valueAt, size_t presenceAt, size_t sessionAt, bool maximum) const
    {
        // The value byte and the presence byte can differ: the mean respiratory rate is read only
        // where the maximum byte is present.
        Figure figure(maximum);
        bool fallback = true;
        forEach(true, [&](size_t day) {
            const uint16_t use = DayUse(record(day));
            if (IsLongDayRecord(record(day)) && DayByte(record(day), presenceAt) != kNoByteValue) {
                // From the first long record with the value onward, days without it add nothing. A
                // record that holds the value but is not trusted also adds nothing. For example, a
                // short day, then a long day, then a short day: only the first falls back to its
                // session.
                fallback = false;
                if (trusted(day))
                    figure.add(DayByte(record(day), valueAt), use);
            } else if (fallback) {
                if (const auto session = sessionWithStatistics(day))
                    figure.add(session->bytes()[sessionAt], use);
            }
        });
        return figure.value();
    }

    // A ventilation figure: only the days' own values.
    std::optional<uint64_t> ventilation(size_t valueAt, bool maximum) const
    {
        Figure figure(maximum);
        forEach(true, [&](size_t day) {
            const uint16_t value = DayWord(record(day), valueAt);
            // Days that are not trusted, or whose word is the no-value word, add neither a value
            // nor their use.
            if (trusted(day) && value != kNoWordValue)
                figure.add(value, DayUse(record(day)));
        });
        return figure.value();
    }

    // An oximetry figure: each day's own value, or its session's. `dayValue` and `sessionValue` give nothing
    // where there is no value.
    void oximetry(const std::function<std::optional<uint64_t>(DayRecord)>& dayValue,
                  const std::function<std::optional<uint64_t>(const _IndexItem&)>& sessionValue,
                  const std::function<void(uint64_t value, uint64_t weight)>& add) const
    {
        forEach(true, [&](size_t day) {
            // The weight comes from the oximetry minutes of whichever source gave the value, the
            // day's or its session's.
            const auto own = trusted(day) ? dayValue(record(day)) : std::nullopt;
            if (own) {
                add(*own, OximetryWeight(DayWord(record(day), kDayOximetryMinutesOffset)));
                return;
            }
            const auto session = sessionWithStatistics(day);
            if (const auto value = session ? sessionValue(*session) : std::nullopt)
                add(*value, OximetryWeight(SessionWord(*session, kStatsOximetryMinutesOffset)));
        });
    }

    std::optional<uint64_t> oximetryMean(size_t dayAt, size_t sessionAt) const
    {
        RoundedMean mean;
        oximetry(
            [&](DayRecord day) {
                const uint8_t value = DayByte(day, dayAt);
                return NoByte(value) ? std::nullopt : std::optional<uint64_t>(value);
            },
            [&](const _IndexItem& session) {
                const uint8_t value = session.bytes()[sessionAt];
                return NoByte(value) ? std::nullopt : std::optional<uint64_t>(value);
            },
            [&](uint64_t value, uint64_t weight) { mean.add(value, weight); });
        return mean.value();
    }

private:
    const OpenCardSet& m_set;
    const CardDayList& m_dayList;
};

}  // namespace

CardStatisticsTexts::CardStatisticsTexts(const OpenCardSet& set, const CardDayList& dayList)
    : m_set(set), m_dayList(dayList)
{
}

// A day with use is a selected day with at least one minute of use: a night of 00:00 is a day without use.
QString CardStatisticsTexts::GetUsedDaysText()
{
    int days = 0;
    // A day with 0 minutes passes forEach but adds 0 here.
    SelectionFigures(m_set, m_dayList).forEach(true, [&](size_t day) { days += DayUse(m_set.Days()[day]) > 0; });
    return QString::number(days);
}

QString CardStatisticsTexts::GetDaysOver4hText()
{
    int days = 0;
    SelectionFigures(m_set, m_dayList).forEach(true, [&](size_t day) { days += DayUse(m_set.Days()[day]) >= OpenCardSet::kCompliantMinutes; });
    return QString::number(days);
}

QString CardStatisticsTexts::GetDaysUnder4hText()
{
    int days = 0;
    // Days with 0 minutes count as under 4 hours; days whose use word holds no value do not count
    // at all.
    SelectionFigures(m_set, m_dayList).forEach(true, [&](size_t day) { days += DayUse(m_set.Days()[day]) < OpenCardSet::kCompliantMinutes; });
    return QString::number(days);
}

QString CardStatisticsTexts::GetComplianceText()
{
    const int selected = m_dayList.GetSelectedDayCount();
    if (selected == 0)
        return {};
    // The divisor is every selected day, including days without a use word. For example, 20 days
    // over 4 hours out of 30 selected gives "66.7%".
    return QString::asprintf("%.1f%%", GetDaysOver4hText().toInt() * 100.0 / selected);
}

QString CardStatisticsTexts::GetAvgDailyUsageText()
{
    RoundedMean mean;
    // Each used day has weight 1, so nights of 0 minutes lower the mean. With no used day the text
    // is 0:00.
    SelectionFigures(m_set, m_dayList).forEach(true, [&](size_t day) { mean.add(DayUse(m_set.Days()[day]), 1); });
    const uint64_t minutes = mean.value().value_or(0);
    return ClockText(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
}

QString CardStatisticsTexts::GetAvgAHIText()
{
    return SelectionFigures(m_set, m_dayList).eventIndex({kBlockObstructive, kBlockHypopnea, kBlockCentral});
}

QString CardStatisticsTexts::GetMaxAHIText()
{
    const SelectionFigures figures(m_set, m_dayList);
    // A value of -1 means no day with use has been seen; in that case the text is empty.
    int64_t highest = -1;
    figures.forEach(true, [&](size_t day) {
        const uint16_t use = DayUse(m_set.Days()[day]);
        // Days with 0 minutes are skipped, so no index is formed from zero minutes.
        if (use == 0)
            return;
        const uint64_t events = figures.eventCount(day, {kBlockObstructive, kBlockHypopnea, kBlockCentral});
        highest = std::max<int64_t>(highest, static_cast<int64_t>(EventIndexTenths(events, use)));
    });
    return highest < 0 ? QString() : TenthsText(static_cast<uint64_t>(highest));
}

QString CardStatisticsTexts::GetAvgAIText()
{
    return SelectionFigures(m_set, m_dayList).eventIndex({kBlockObstructive, kBlockCentral});
}

QString CardStatisticsTexts::GetAvgHIText()
{
    return SelectionFigures(m_set, m_dayList).eventIndex({kBlockHypopnea});
}

QString CardStatisticsTexts::GetAvgOAIText()
{
    return SelectionFigures(m_set, m_dayList).eventIndex({kBlockObstructive});
}

QString CardStatisticsTexts::GetAvgCAIText()
{
    return SelectionFigures(m_set, m_dayList).eventIndex({kBlockCentral});
}

QString CardStatisticsTexts::GetAvgLeakText()
{
    const SelectionFigures figures(m_set, m_dayList);
    RoundedMean mean;
    figures.forEach(true, [&](size_t day) {
        const DayBlockItems leak = figures.block(day, kBlockLeak, kSeriesItemSize);
        for (size_t i = 0; i < leak.count(); ++i)
            mean.add(leak.item(i)[2], leak.item(i)[3]);
    });
    return Number(mean.value());
}

QString CardStatisticsTexts::GetMaxLeakText()
{
    const SelectionFigures figures(m_set, m_dayList);
    std::optional<uint64_t> highest;
    figures.forEach(true, [&](size_t day) {
        const DayBlockItems leak = figures.block(day, kBlockLeak, kSeriesItemSize);
        for (size_t i = 0; i < leak.count(); ++i)
            highest = std::max<uint64_t>(highest.value_or(0), leak.item(i)[2]);
    });
    return Number(highest);
}

QString CardStatisticsTexts::GetLeakPercentileText(uint32_t percent)
{
    const SelectionFigures figures(m_set, m_dayList);
    std::array<uint64_t, kLeakCells> histogram{};
    uint64_t therapyMinutes = 0;
    bool leakSeen = false;
    // All selected days count here, with or without a use word.
    figures.forEach(false, [&](size_t day) {
        const DayBlockItems runs = figures.block(day, kBlockPressureMinutes, kPressureRunSize);
        for (size_t i = 0; i < runs.count(); ++i) {
            // Only pressure runs whose first byte is nonzero add their minutes, taken from byte 1.
            if (runs.item(i)[0] != 0)
                therapyMinutes += runs.item(i)[1];
        }
        const DayBlockItems leak = figures.block(day, kBlockLeak, kSeriesItemSize);
        for (size_t i = 0; i < leak.count(); ++i)
            histogram[std::min<size_t>(leak.item(i)[2], kLeakCells - 1)] += leak.item(i)[3];
        leakSeen = leakSeen || leak.count() > 0;
    });
    // A single space means the selection has no leak items at all, which differs from the empty
    // result below.
    if (!leakSeen)
        return QStringLiteral(" ");
    // The threshold is a rounded share of the therapy minutes. For example, 400 minutes at 95
    // percent give (38000 + 50) / 100 = 380. The result is the first cell whose running sum
    // reaches that.
    const uint64_t threshold = (therapyMinutes * percent + 50) / 100;
    if (threshold == 0)
        return {};
    uint64_t reached = 0;
    for (int cell = 0; cell < kLeakCells; ++cell) {
        reached += histogram[static_cast<size_t>(cell)];
        if (reached >= threshold)
            return QString::number(cell);
    }
    // Reached only when the leak minutes never add up to the threshold.
    return QStringLiteral("0");
}

QString CardStatisticsTexts::GetAvgTreatPressureText()
{
    return PressureMeanText(kDayMeanPressureOffset);
}

QString CardStatisticsTexts::GetP95PressureText()
{
    return PressureMeanText(kDayP95PressureOffset);
}

QString CardStatisticsTexts::PressureMeanText(size_t offset) const
{
    // A day without the value (0xFF) adds neither a pressure nor its minutes.
    RoundedMean mean;
    SelectionFigures(m_set, m_dayList).forEach(true, [&](size_t day) {
        const uint8_t pressure = DayByte(m_set.Days()[day], offset);
        if (pressure != kNoByteValue)
            mean.add(pressure, DayUse(m_set.Days()[day]));
    });
    const auto value = mean.value();
    return value ? HalfUnitsText(static_cast<int64_t>(*value)) : QString();
}

QString CardStatisticsTexts::GetAvgRespRateText()
{
    return Number(SelectionFigures(m_set, m_dayList).respiratory(kDayMeanRespRateOffset, kDayMaxRespRateOffset,
                                                      kStatsMeanRespRateOffset, false));
}

QString CardStatisticsTexts::GetMaxRespRateText()
{
    return Number(SelectionFigures(m_set, m_dayList).respiratory(kDayMaxRespRateOffset, kDayMaxRespRateOffset,
                                                      kStatsMaxRespRateOffset, true));
}

QString CardStatisticsTexts::GetIRateText()
{
    // The inspiration and expiration figures are means shown with a percent sign.
    return Number(SelectionFigures(m_set, m_dayList).respiratory(kDayIRateOffset, kDayIRateOffset, kStatsIRateOffset, false),
                  "%d%%");
}

QString CardStatisticsTexts::GetERateText()
{
    return Number(SelectionFigures(m_set, m_dayList).respiratory(kDayERateOffset, kDayERateOffset, kStatsERateOffset, false),
                  "%d%%");
}

QString CardStatisticsTexts::GetAvgTidalVolumeText()
{
    return Number(SelectionFigures(m_set, m_dayList).ventilation(kDayMeanTidalVolumeOffset, false));
}

QString CardStatisticsTexts::GetMaxTidalVolumeText()
{
    return Number(SelectionFigures(m_set, m_dayList).ventilation(kDayMaxTidalVolumeOffset, true));
}

QString CardStatisticsTexts::GetAvgMinuteVentText()
{
    return Tenths(SelectionFigures(m_set, m_dayList).ventilation(kDayMeanMinuteVentOffset, false));
}

QString CardStatisticsTexts::GetMaxMinuteVentText()
{
    return Tenths(SelectionFigures(m_set, m_dayList).ventilation(kDayMaxMinuteVentOffset, true));
}

QString CardStatisticsTexts::GetAvgSpO2Text()
{
    return Number(SelectionFigures(m_set, m_dayList).oximetryMean(kDayMeanSpO2Offset, kStatsMeanSpO2Offset));
}

QString CardStatisticsTexts::GetMinSpO2Text()
{
    // Starting at 255 and reporting 0 or 255 as empty means no value from any day leaves the text
    // empty. Weights play no part here.
    uint64_t lowest = 255;
    SelectionFigures(m_set, m_dayList).oximetry(
        [](DayRecord day) {
            const uint8_t value = DayByte(day, kDayMinSpO2Offset);
            return value == 0 ? std::nullopt : std::optional<uint64_t>(value);
        },
        [](const _IndexItem& session) {
            const uint8_t value = session.bytes()[kStatsMinSpO2Offset];
            return value == 0 ? std::nullopt : std::optional<uint64_t>(value);
        },
        [&](uint64_t value, uint64_t) { lowest = std::min(lowest, value); });
    return lowest == 0 || lowest == 255 ? QString() : QString::number(lowest);
}

QString CardStatisticsTexts::GetAvgPulseRateText()
{
    return Number(SelectionFigures(m_set, m_dayList).oximetryMean(kDayMeanPulseOffset, kStatsMeanPulseOffset));
}

QString CardStatisticsTexts::GetODIText()
{
    RoundedMean mean;
    SelectionFigures(m_set, m_dayList).oximetry(
        [](DayRecord day) {
            const uint16_t value = DayWord(day, kDayODIOffset);
            // The ODI counts only where the mean SpO2 byte is present and the word holds a value;
            // the session's rule is the same.
            const bool present = !NoByte(DayByte(day, kDayMeanSpO2Offset)) && value != kNoWordValue;
            return present ? std::optional<uint64_t>(value) : std::nullopt;
        },
        [](const _IndexItem& session) {
            const uint16_t value = SessionWord(session, kStatsODIOffset);
            const bool present = !NoByte(session.bytes()[kStatsMeanSpO2Offset]) && value != kNoWordValue;
            return present ? std::optional<uint64_t>(value) : std::nullopt;
        },
        [&](uint64_t value, uint64_t weight) { mean.add(value, weight); });
    return Tenths(mean.value());
}
