// The card source's day list: paging, selection, deleting and restoring days, and drawing the rows.
#include <algorithm>

#include "app/data/cardsource/CDataIOShell.h"
#include "platform/draw/DrawContext.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/drawing/DayDetailIcon.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = VelkFile::CVelkUsrFile::DayRecord;

namespace {

// Rows advance by this fixed step. rowPitch only sets the first row's offset.
constexpr int kRowStep = 24;
// Both colours are in 0x00BBGGRR order, so 0x400000 holds only blue and 0x004000 only green.
constexpr platform::COLORREF kDarkBlue = 0x400000;
constexpr platform::COLORREF kDarkGreen = 0x004000;
// These are the fixed column width and the shift of the value columns used when printing, in place
// of the on-screen layout.
constexpr int kPrintedColumnWidth = 63;
constexpr int kPrintedValuesShift = 50;

QString DayDateText(PackedDate date)
{
    return DateText(PackedDateToDate(date));
}

// Floor division, so that a bar taller than the row pitch still places the row top as integer halving would.
int HalfDown(int value)
{
    // Example: 5 gives 2 and -5 gives -3, where plain division would give -2.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

// While no file is open the list counts as empty.
int CDataIOShell::GetDayCount()
{
    return m_opened ? static_cast<int>(m_days.size()) : 0;
}

// A changed row count scrolls so the last days fill the rows. With 30 days and 10 rows the first
// is day 20; with 5 days it is day 0. The same count again keeps the scroll position.
void CDataIOShell::SetVisibleDayCount(int rows)
{
    if (rows == m_visibleRows)
        return;
    m_visibleRows = rows;
    m_firstVisibleDay = std::max(GetDayCount() - rows, 0);
}

int CDataIOShell::GetFirstVisibleDay()
{
    return m_opened ? m_firstVisibleDay : 0;
}

// An out-of-range index leaves the position as it was and returns 0. This cannot be told apart
// from setting index 0.
int CDataIOShell::SetFirstVisibleDay(int index)
{
    if (!DayInRange(index))
        return 0;
    m_firstVisibleDay = index;
    return index;
}

// The row is counted from the first visible day. A deleted day is neither selected nor made
// current, yet the call still returns true.
bool CDataIOShell::SelectDayAtRow(int row)
{
    if (row < 0 || !DayInRange(m_firstVisibleDay + row))
        return false;
    const int day = m_firstVisibleDay + row;
    if (!IsDayDeleted(day)) {
        m_selected[static_cast<size_t>(day)] = true;
        m_currentDay = day;
    }
    return true;
}

bool CDataIOShell::IsDaySelected(int day)
{
    return DayInRange(day) && m_selected[static_cast<size_t>(day)];
}

void CDataIOShell::SetDaySelected(int day, bool selected)
{
    if (DayInRange(day))
        m_selected[static_cast<size_t>(day)] = selected;
}

// The running day never counts as deleted. Any other day is deleted when its flags byte lacks
// kDayInUse.
bool CDataIOShell::IsDayDeleted(int day)
{
    if (!DayInRange(day) || IsRunningDay(static_cast<size_t>(day)))
        return false;
    return (DayByte(m_days[static_cast<size_t>(day)], kDayFlagsOffset) & kDayInUse) == 0;
}

int CDataIOShell::GetSelectedDayCount()
{
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

// Selecting skips deleted days, while clearing covers every day.
void CDataIOShell::SelectAllDays(bool select)
{
    for (size_t day = 0; day < m_selected.size(); ++day) {
        if (!select)
            m_selected[day] = false;
        else if (!IsDayDeleted(static_cast<int>(day)))
            m_selected[day] = true;
    }
}

// A day qualifies when it is selected, is not the running day and still has kDayInUse set.
bool CDataIOShell::HasDeletableSelection()
{
    for (size_t day = 0; day < m_days.size(); ++day) {
        if (m_selected[day] && !IsRunningDay(day) && (DayByte(m_days[day], kDayFlagsOffset) & kDayInUse))
            return true;
    }
    return false;
}

bool CDataIOShell::HasDeletedDays()
{
    for (size_t day = 0; day < m_days.size(); ++day) {
        if (IsDayDeleted(static_cast<int>(day)))
            return true;
    }
    return false;
}

// The walk goes from the last day down, so erasing a day never shifts an index not yet visited.
// The three lists are erased together to keep their indices matched. The result counts days
// removed from the list, so it is 0 when remove is false, even though the marks were written.
int CDataIOShell::DeleteSelectedDays(bool remove, const QString& /*path*/)
{
    if (!m_opened)
        return 0;
    const int before = GetDayCount();
    for (size_t day = m_days.size(); day-- > 0;) {
        if (!m_selected[day] || IsRunningDay(day))
            continue;
        // A day whose mark did not reach the file stays in the list as it is.
        if (!WriteDayInUse(day, false) || !remove)
            continue;
        m_days.erase(m_days.begin() + static_cast<std::ptrdiff_t>(day));
        m_selected.erase(m_selected.begin() + static_cast<std::ptrdiff_t>(day));
        m_ownValues.erase(m_ownValues.begin() + static_cast<std::ptrdiff_t>(day));
    }
    return before - GetDayCount();
}

// A day that is out of range, is the running day, or is already in use gives false without
// writing.
bool CDataIOShell::RestoreDay(int day, const QString& /*path*/)
{
    if (!DayInRange(day) || IsRunningDay(static_cast<size_t>(day)))
        return false;
    if (DayByte(m_days[static_cast<size_t>(day)], kDayFlagsOffset) & kDayInUse)
        return false;
    return WriteDayInUse(static_cast<size_t>(day), true);
}

// Days already in use make RestoreDay return false, so only failures on days that were deleted
// count against the result.
bool CDataIOShell::RestoreAllDays(const QString& path)
{
    bool written = true;
    for (size_t day = 0; day < m_days.size(); ++day) {
        const bool wasDeleted = IsDayDeleted(static_cast<int>(day));
        if (!RestoreDay(static_cast<int>(day), path) && wasDeleted)
            written = false;
    }
    return written;
}

// The record's bytes must lie inside the user file's mapped view, because the file offset to flush
// is taken from their distance to the view's start.
bool CDataIOShell::WriteDayInUse(size_t day, bool inUse)
{
    DayRecord record = m_days[day];
    if (IsRunningDay(day) || record.size() <= kDayFlagsOffset)
        return false;
    VelkFile::CVelkUsrFile& user = m_files.UserFile();
    const uint8_t* view = user.PointerAt(0, user.GetSize());
    if (!view || record.data() < view || record.data() >= view + user.GetSize())
        return false;
    const uint8_t before = record[kDayFlagsOffset];
    // Only the kDayInUse bit changes; the other flag bits keep their values.
    record[kDayFlagsOffset] = inUse ? before | kDayInUse : before & ~kDayInUse;
    // Only the one flags byte is flushed. If that fails, the byte gets its old value back and
    // "FileError" is reported.
    if (user.Flush(record.data() - view + static_cast<int64_t>(kDayFlagsOffset), 1))
        return true;
    record[kDayFlagsOffset] = before;
    if (m_context.userFile.notifier)
        m_context.userFile.notifier->Notify("FileError");
    return false;
}

// Only the first and last selected days are named, so gaps between them do not show. Example: days
// 3 and 7 selected give "date3 to date7", with the "to" text taken from the language table.
QString CDataIOShell::GetSelectedRangeText()
{
    const auto first = std::find(m_selected.begin(), m_selected.end(), true);
    if (first == m_selected.end())
        return {};
    // The reverse find's base() points one past the last selected day, so stepping back one gives
    // that day.
    const auto last = std::find(m_selected.rbegin(), m_selected.rend(), true).base() - 1;
    const QString firstText = DayDateText(DayDate(m_days[first - m_selected.begin()]));
    if (first == last)
        return firstText;
    return firstText + u' ' + LanguageText("to") + u' ' + DayDateText(DayDate(m_days[last - m_selected.begin()]));
}

bool CDataIOShell::HasDetailData()
{
    return DayInRange(m_currentDay) && HasDayDetailData(m_currentDay);
}

// On print, the statistics summary is drawn first at the list's own origin.
bool CDataIOShell::DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch,
                               int firstDay, int rowCount, bool showValues, int valuesX, bool printing)
{
    if (!m_opened)
        return false;
    if (printing)
        DrawStatisticsSummary(dc, x, y, width);
    // This centres the bar in the row pitch. With pitch 24 and bar 10 the top moves down 7.
    int top = y + HalfDown(rowPitch - barHeight);
    const bool wide = IsWideDeviceType();
    // At most rowCount rows are drawn. A negative firstDay still uses up row slots for the indices
    // it skips.
    for (int day = firstDay; day < GetDayCount() && day - firstDay < rowCount; ++day, top += kRowStep) {
        if (day >= 0)
            DrawDayRow(dc, static_cast<size_t>(day), x, top, width, barHeight, showValues, valuesX, printing, wide);
    }
    return true;
}

void CDataIOShell::DrawDayRow(platform::DrawContext* dc, size_t day, int x, int top, int width, int barHeight,
                              bool showValues, int valuesX, bool printing, bool wide)
{
    const DayRecord record = m_days[day];
    // The selection frame is a white outline with a null brush, also drawn around the value
    // columns when they show. The previous pen and brush are put back afterwards.
    if (!printing && m_selected[day]) {
        const platform::Pen pen = dc->SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, 0xFFFFFF));
        const platform::Brush brush = dc->SelectObject(platform::Brush::Null());
        dc->Rectangle(x + 1, top + 19, x + width - 1, top + barHeight + 29);
        if (showValues) {
            const int valuesWidth = m_context.dayListValuesWidth ? *m_context.dayListValuesWidth : 0;
            dc->Rectangle(valuesX - 25, top + 19, valuesX + valuesWidth + 7, top + barHeight + 29);
        }
        dc->SelectObject(brush);
        dc->SelectObject(pen);
    }

    // Pressure runs are laid end to end from minute 0. A run with pressure 0 draws nothing but
    // still moves the next run's start.
    const DayBlockItems runs{m_files.UserFile().DayBlock(record, kBlockPressureMinutes), kPressureRunSize};
    int64_t start = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        const int pressure = runs.item(i)[0];
        const int minutes = runs.item(i)[1];
        if (pressure > 0 && minutes > 0) {
            // The left edge is scaled from the run's start minute and kept at least 2 pixels in.
            // The length is rounded up, so a run of any minutes gets at least one pixel. The right
            // edge is clipped to the list width.
            const int64_t left = std::max<int64_t>(width * start / kMinutesPerDay, 2);
            const int64_t length = (int64_t{width} * minutes + kMinutesPerDay - 1) / kMinutesPerDay;
            if (length > 0 && left < width) {
                const int right = static_cast<int>(std::min<int64_t>(x + left + length, x + width));
                // Half-unit pressure is halved to the whole unit that pressureColor takes. Without
                // that function the bar is black.
                const uint32_t color = m_context.pressureColor ? m_context.pressureColor(pressure / 2) : 0;
                dc->FillRect({x + static_cast<int>(left), top + 25, right, top + barHeight + 25},
                             platform::Brush::Solid(color));
            }
        }
        start += minutes;
    }

    if (printing)
        dc->SelectObject(platform::Font::Point(150, LanguageText("SystemFont")));
    dc->SetTextColor(0);
    dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    // The date is right-aligned to end 7 pixels left of the bar area.
    dc->TextOut(x - 7, top + 30, DayDateText(DayDate(record)));
    // The detail icon is drawn on screen only.
    if (!printing && HasDayDetailData(static_cast<int>(day)))
        dc->DrawIconEx(x - 86, top + 30, DayDetailIcon(), 16, 16);
    if (showValues)
        DrawDayValues(dc, record, top, valuesX, printing, wide);
}

void CDataIOShell::DrawDayValues(platform::DrawContext* dc, DayRecord day, int top, int valuesX, bool printing,
                                 bool wide)
{
    // Printing uses fixed columns. On screen the column width is the values width split by the
    // column count, and nothing is drawn until the daily view has set both.
    int column = kPrintedColumnWidth;
    int left = valuesX + kPrintedValuesShift;
    if (!printing) {
        const int count = m_context.dayListColumnCount ? *m_context.dayListColumnCount : 0;
        if (count == 0 || !m_context.dayListValuesWidth)
            return;
        column = *m_context.dayListValuesWidth / count;
        left = valuesX;
    }
    const int textTop = top + 30;
    const auto text = [&](int x, platform::COLORREF color, const QString& value) {
        dc->SetTextColor(color);
        dc->TextOut(x, textTop, value);
    };
    text(left + 5, kDarkBlue, FormatDayInitPressure(day));
    // Wide devices show six columns, with mean pressure included. SpO2 is added as a seventh
    // column only for "Kv2" with oximetry. Otherwise four columns show and mean pressure is left
    // out.
    if (wide) {
        text(left + column, kDarkGreen, FormatDayMeanPressure(day));
        text(left + 2 * column, kDarkBlue, FormatDayP95Pressure(day));
        text(left + 3 * column + 5, kDarkGreen, FormatDayLeak(day));
        text(left + 4 * column + 10, kDarkBlue, FormatDayUsage(day));
        text(left + 5 * column + 10, kDarkGreen, FormatDayAHI(day));
        if (GetModelFamilyText() == QLatin1String("Kv2") && HasOximetry() == 1)
            text(left + 6 * column, kDarkBlue, FormatDaySpO2(day));
    } else {
        text(left + column, kDarkGreen, FormatDayP95Pressure(day));
        text(left + 2 * column + 5, kDarkBlue, FormatDayLeak(day));
        text(left + 3 * column + 10, kDarkBlue, FormatDayUsage(day));
        text(left + 4 * column + 10, kDarkGreen, FormatDayAHI(day));
    }
}
