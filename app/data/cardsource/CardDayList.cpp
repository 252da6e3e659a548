/*
 * Keeps the day list over an OpenCardSet: one selection flag per day, the first visible day and
 * the current day. Reset must run after the set opens so that m_selected has exactly one entry per
 * day; every index-based method below reads it at set indexes. Deleting and restoring write a
 * day's in-use flag through WriteDayInUse, and deleting can also remove the records from the list.
 * A day counts as deleted when it is not the running day and its in-use bit is clear. Drawing
 * walks rows from a first day, and each row gets a selection frame, a pressure bar across the day,
 * the date and, optionally, the value columns.
 */
#include "app/data/cardsource/CardDayList.h"

#include <algorithm>

#include "app/data/cardsource/CardDayValues.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "platform/draw/DrawContext.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/drawing/DayListDate.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;

CardDayList::CardDayList(OpenCardSet& set, ISourceHost& host, CardIdentity& identity, CardDayValues& values)
    : m_set(set), m_host(host), m_identity(identity), m_values(values)
{
}

void CardDayList::Reset()
{
    // -1 matches no row count, so the next SetVisibleDayCount takes effect even for 0 rows and
    // pins the view to the end again.
    m_visibleRows = -1;
    // All flags start cleared, and the vector has the set's current day count.
    m_selected.assign(m_set.Days().size(), false);
}

std::optional<OpenCardSet::DayRecord> CardDayList::CurrentDay() const
{
    // Gives nothing at -1, before any day is chosen, and after the list has shrunk below the
    // stored index.
    if (!m_set.DayInRange(m_currentDay))
        return std::nullopt;
    return m_set.Day(m_currentDay);
}

namespace {

constexpr int kRowStep = 24;
constexpr platform::COLORREF kDarkBlue = 0x400000;
constexpr platform::COLORREF kDarkGreen = 0x004000;
constexpr int kPrintedColumnWidth = 63;
constexpr int kPrintedValuesShift = 50;

QString DayDateText(PackedDate date)
{
    return DateText(PackedDateToDate(date));
}

// Floor division, so that a bar taller than the row pitch still places the row top as integer halving would.
int HalfDown(int value)
{
    // Example: rowPitch 20 and barHeight 25 give -5; this returns -(6 / 2) = -3, whereas plain -5
    // / 2 would truncate to -2.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

int CardDayList::GetDayCount() const
{
    return m_set.DayCount();
}

void CardDayList::SetVisibleDayCount(int rows)
{
    // A repeated call with the same count keeps whatever scroll position was set since.
    if (rows == m_visibleRows)
        return;
    m_visibleRows = rows;
    // Shows the last page: 30 days and 10 rows give first visible day 20; fewer days than rows
    // give 0.
    m_firstVisibleDay = std::max(GetDayCount() - rows, 0);
}

int CardDayList::GetFirstVisibleDay() const
{
    // While the set is closed this reports 0, though the stored index is kept (see TopDayIndex).
    return m_set.IsOpen() ? m_firstVisibleDay : 0;
}

int CardDayList::SetFirstVisibleDay(int index)
{
    // An out-of-range index leaves the view as it was; the 0 returned then looks the same as a
    // move to day 0.
    if (!m_set.DayInRange(index))
        return 0;
    m_firstVisibleDay = index;
    return index;
}

bool CardDayList::SelectDayAtRow(int row)
{
    // Rows count from the first visible day: row 3 with first visible day 20 is day 23.
    if (row < 0 || !m_set.DayInRange(m_firstVisibleDay + row))
        return false;
    const int day = m_firstVisibleDay + row;
    // A deleted day is neither selected nor made current, yet the row still counts as hit and true
    // is returned.
    if (!IsDayDeleted(day)) {
        m_selected[static_cast<size_t>(day)] = true;
        m_currentDay = day;
    }
    return true;
}

bool CardDayList::IsDaySelected(int day) const
{
    return m_set.DayInRange(day) && m_selected[static_cast<size_t>(day)];
}

void CardDayList::SetDaySelected(int day, bool selected)
{
    if (m_set.DayInRange(day))
        m_selected[static_cast<size_t>(day)] = selected;
}

bool CardDayList::IsDayDeleted(int day) const
{
    // The running day never counts as deleted, whatever its flag says, and neither does an index
    // outside the list.
    if (!m_set.DayInRange(day) || m_set.IsRunningDay(day))
        return false;
    return (DayByte(m_set.Day(day), kDayFlagsOffset) & kDayInUse) == 0;
}

int CardDayList::GetSelectedDayCount() const
{
    // Counts the selected days, the deleted ones included, since SetDaySelected can mark those
    // too.
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

void CardDayList::SelectAllDays(bool select)
{
    // Deselecting clears every flag; selecting skips deleted days, so they never join a
    // select-all.
    for (size_t day = 0; day < m_selected.size(); ++day) {
        if (!select)
            m_selected[day] = false;
        else if (!IsDayDeleted(static_cast<int>(day)))
            m_selected[day] = true;
    }
}

bool CardDayList::HasDeletableSelection()
{
    // True only if a delete would change something: a selected, non-running day whose in-use bit
    // is still set.
    for (int day = 0; day < GetDayCount(); ++day) {
        if (m_selected[static_cast<size_t>(day)] && !m_set.IsRunningDay(day) &&
            (DayByte(m_set.Day(day), kDayFlagsOffset) & kDayInUse))
            return true;
    }
    return false;
}

bool CardDayList::HasDeletedDays()
{
    for (int day = 0; day < GetDayCount(); ++day) {
        if (IsDayDeleted(day))
            return true;
    }
    return false;
}

int CardDayList::DeleteSelectedDays(bool remove, const QString& /*path*/)
{
    // With a closed set, or a user file that UserFileWritable rejects (which notifies the host
    // itself), nothing is deleted and 0 is returned.
    if (!m_set.IsOpen() || !UserFileWritable())
        return 0;
    const int before = GetDayCount();
    bool refused = false;
    // Walks from the last day to the first so that RemoveDay and erase shift only days already
    // visited; for example, removing day 5 moves day 6 to 5, but 6 has already been handled.
    for (int day = GetDayCount(); day-- > 0;) {
        // The running day is never marked or removed, even when selected.
        if (!m_selected[static_cast<size_t>(day)] || m_set.IsRunningDay(day))
            continue;
        // A day whose mark did not reach the file stays in the list as it is.
        if (!m_set.WriteDayInUse(day, false)) {
            refused = true;
            continue;
        }
        // When only marking, the day stays in the list, flagged as deleted, and keeps its
        // selection flag.
        if (!remove)
            continue;
        m_set.RemoveDay(day);
        // Erasing the flag keeps m_selected parallel to the set's days after the record is
        // removed.
        m_selected.erase(m_selected.begin() + day);
    }
    // However many marks were refused, the user is told once.
    if (refused)
        m_host.Notify("FileError");
    // Counts the records removed from the list, so a pass that only marks days returns 0 even when
    // every mark was written.
    return before - GetDayCount();
}

bool CardDayList::RestoreDay(int day, const QString& /*path*/)
{
    if (!m_set.DayInRange(day) || m_set.IsRunningDay(day) || !UserFileWritable())
        return false;
    // A day that is already in use is refused without telling the user.
    if (DayByte(m_set.Day(day), kDayFlagsOffset) & kDayInUse)
        return false;
    if (m_set.WriteDayInUse(day, true))
        return true;
    m_host.Notify("FileError");
    return false;
}

bool CardDayList::RestoreAllDays(const QString& /*path*/)
{
    if (m_set.IsOpen() && !UserFileWritable())
        return false;
    bool written = true;
    // Each deleted day is written back; a failed write does not stop the later days from being
    // tried.
    for (int day = 0; day < GetDayCount(); ++day)
        if (IsDayDeleted(day) && !m_set.WriteDayInUse(day, true))
            written = false;
    // However many marks were refused, the user is told once.
    if (!written)
        m_host.Notify("FileError");
    return written;
}

bool CardDayList::UserFileWritable()
{
    // The host is told here, so a caller that gets false need not notify again.
    if (!m_set.Files().UserFile().Missing().Any())
        return true;
    m_host.Notify("FileError");
    return false;
}

QString CardDayList::GetSelectedRangeText()
{
    const auto first = std::find(m_selected.begin(), m_selected.end(), true);
    if (first == m_selected.end())
        return {};
    // base() - 1 turns the reverse hit into a forward iterator on the same flag. For flags 0,1,0,1
    // first is index 1 and last is index 3, giving "<date 1> to <date 3>"; a single selected day
    // gives just its date.
    const auto last = std::find(m_selected.rbegin(), m_selected.rend(), true).base() - 1;
    const QString firstText = DayDateText(DayDate(m_set.Day(static_cast<int>(first - m_selected.begin()))));
    if (first == last)
        return firstText;
    return firstText + u' ' + m_host.LanguageText("to") + u' ' + DayDateText(DayDate(m_set.Day(static_cast<int>(last - m_selected.begin()))));
}

bool CardDayList::HasDetailData()
{
    // Needs a current day that is still in the list; the detail test itself is done by
    // CardDayValues.
    return m_set.DayInRange(m_currentDay) && m_values.HasDayDetailData(m_currentDay);
}

bool CardDayList::DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch,
                               int firstDay, int rowCount, bool showValues, int valuesX, bool printing)
{
    // Centres the bar vertically in the row pitch, rounding down.
    int top = y + HalfDown(rowPitch - barHeight);
    // Worked out once per drawing: the wide layout, an SpO2 column only for the Kv2 family when
    // HasOximetry returns 1, and the host's column layout.
    const RowStyle style{m_identity.IsWideDeviceType(),
                         m_identity.GetModelFamilyText() == QLatin1String("Kv2") && m_identity.HasOximetry() == 1,
                         m_host.DayListLayout()};
    // Rows step down by the fixed kRowStep whatever rowPitch is. A negative firstDay leaves blank
    // rows at the top: -2 puts day 0 on the third row.
    for (int day = firstDay; day < GetDayCount() && day - firstDay < rowCount; ++day, top += kRowStep) {
        if (day >= 0)
            DrawDayRow(dc, day, x, top, width, barHeight, showValues, valuesX, printing, style);
    }
    return true;
}

void CardDayList::DrawDayRow(platform::DrawContext* dc, int day, int x, int top, int width, int barHeight,
                             bool showValues, int valuesX, bool printing, const RowStyle& style)
{
    const DayRecord record = m_set.Day(day);
    // Only screen rows get a frame: a white pen with the null brush draws an outline around the
    // bar and the values band, and the old pen and brush are selected back afterwards.
    if (!printing && m_selected[static_cast<size_t>(day)]) {
        const platform::Pen pen = dc->SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, 0xFFFFFF));
        const platform::Brush brush = dc->SelectObject(platform::Brush::Null());
        dc->Rectangle(x + 1, top + 19, x + width - 1, top + barHeight + 29);
        if (showValues) {
            dc->Rectangle(valuesX - 25, top + 19, valuesX + style.columns.valuesWidth + 7, top + barHeight + 29);
        }
        dc->SelectObject(brush);
        dc->SelectObject(pen);
    }

    // Each run is a (pressure, minutes) pair. start adds up the minutes, so a run's left edge is
    // its time offset within kMinutesPerDay, scaled to the width.
    const DayBlockItems runs = m_set.Items(record, kBlockPressureMinutes, kPressureRunSize);
    int64_t start = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        const int pressure = runs.item(i)[0];
        const int minutes = runs.item(i)[1];
        if (pressure > 0 && minutes > 0) {
            // The left edge is held at least 2 px in. The length is rounded up, so even a
            // one-minute run of a positive width is at least 1 px wide.
            const int64_t left = std::max<int64_t>(width * start / kMinutesPerDay, 2);
            const int64_t length = (int64_t{width} * minutes + kMinutesPerDay - 1) / kMinutesPerDay;
            if (length > 0 && left < width) {
                // Clips the bar at the row's right edge.
                const int right = static_cast<int>(std::min<int64_t>(x + left + length, x + width));
                const uint32_t color = m_host.PressureColor(pressure / 2);
                dc->FillRect({x + static_cast<int>(left), top + 25, right, top + barHeight + 25},
                             platform::Brush::Solid(color));
            }
        }
        // start advances for skipped runs too (no pressure or no minutes), so later runs stay at
        // their true time.
        start += minutes;
    }

    if (printing)
        dc->SelectObject(platform::Font::Point(150, m_host.LanguageText("SystemFont")));
    dc->SetTextColor(0);
    // The date is drawn together with whether the day has detail data.
    DrawDayListDate(*dc, x, top + 30, DayDateText(DayDate(record)), printing, m_values.HasDayDetailData(day));
    if (showValues)
        DrawDayValues(dc, record, top, valuesX, printing, style);
}

void CardDayList::DrawDayValues(platform::DrawContext* dc, DayRecord day, int top, int valuesX, bool printing,
                                const RowStyle& style)
{
    // Printed columns are a fixed 63 px starting 50 px right of valuesX; on screen the host's
    // values width is shared evenly among its columns.
    int column = kPrintedColumnWidth;
    int left = valuesX + kPrintedValuesShift;
    if (!printing) {
        // No screen columns means no values, which also avoids dividing by zero.
        if (style.columns.count == 0)
            return;
        column = style.columns.valuesWidth / style.columns.count;
        left = valuesX;
    }
    // On the screen the values stand two pixels clear above the bottom of a selected row's band, and the first
    // column's (right-aligned) as far inside its left edge.
    const int textTop = printing ? top + 30 : top + kScreenValuesTop;
    const auto text = [&](int x, platform::COLORREF color, const QString& value) {
        dc->SetTextColor(color);
        dc->TextOut(x, textTop, value);
    };
    text(left + (printing ? 5 : kScreenFirstValueShift), kDarkBlue, m_values.FormatDayInitPressure(day));
    // The wide layout has init, mean, P95, leak, usage and AHI (plus SpO2); the narrow one drops
    // mean pressure. The +5 and +10 offsets move the later columns right.
    if (style.wide) {
        text(left + column, kDarkGreen, m_values.FormatDayMeanPressure(day));
        text(left + 2 * column, kDarkBlue, m_values.FormatDayP95Pressure(day));
        text(left + 3 * column + 5, kDarkGreen, m_values.FormatDayLeak(day));
        text(left + 4 * column + 10, kDarkBlue, m_values.FormatDayUsage(day));
        text(left + 5 * column + 10, kDarkGreen, m_values.FormatDayAHI(day));
        if (style.spo2Column)
            text(left + 6 * column, kDarkBlue, m_values.FormatDaySpO2(day));
    } else {
        text(left + column, kDarkGreen, m_values.FormatDayP95Pressure(day));
        text(left + 2 * column + 5, kDarkBlue, m_values.FormatDayLeak(day));
        text(left + 3 * column + 10, kDarkBlue, m_values.FormatDayUsage(day));
        text(left + 4 * column + 10, kDarkGreen, m_values.FormatDayAHI(day));
    }
}
