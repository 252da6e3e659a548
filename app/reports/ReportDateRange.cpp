/*
 * Turns the source's packed selected-day bounds into dates, counts the days of a range, formats
 * range text and chooses a report's period. CoveringPeriod builds on SelectedDateRange, which
 * builds on DateOfPackedDate.
 */
#include "app/reports/ReportDateRange.h"

#include "CIDataIO.h"
#include "app/reports/ReportTexts.h"
#include "platform/clock/Clock.h"

#include <algorithm>

namespace {

constexpr PackedDate kNoSelectedDay = 0xFFFF;

QDate DateOfPackedDate(PackedDate packed)
{
    // Bits 9 and up are years after 2000, bits 5–8 the month and bits 0–4 the day; a sentinel
    // bound of 0xFFFF has month 15, fails isValid and becomes today.
    const QDate date(2000 + (packed >> 9), (packed >> 5) & 0x0F, packed & 0x1F);
    return date.isValid() ? date : platform::CurrentDateTime().date();
}

}  // namespace

int ReportDateRange::dayCount() const
{
    if (!isValid())
        return 0;
    // daysTo is negative for a reversed range, so a last day one before first gives -1 + 1 = 0.
    return static_cast<int>(std::max<qint64>(0, first.daysTo(last) + 1));
}

QString DateRangeText(const QDate& from, const QDate& to)
{
    const QString first = from.toString(QStringLiteral("yyyy-MM-dd"));
    if (from == to)
        return first;
    return first + u' ' + ReportText("to") + u' ' + to.toString(QStringLiteral("yyyy-MM-dd"));
}

ReportDateRange SelectedDateRange(CIDataIO& source)
{
    PackedDate first = kNoSelectedDay;
    PackedDate last = kNoSelectedDay;
    source.GetSelectedDateRange(&first, &last);
    if (first == kNoSelectedDay && last == kNoSelectedDay)
        return {};
    return {DateOfPackedDate(first), DateOfPackedDate(last)};
}

ReportDateRange CoveringPeriod(const ReportDateRange& range, CIDataIO& source)
{
    const ReportDateRange selected = SelectedDateRange(source);
    if (!selected.isValid() || (range.isValid() && range.first <= selected.first && selected.last <= range.last))
        return range;
    return selected;
}
