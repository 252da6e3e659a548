/*
 * Keeps an hour-based window inside the 24-hour day and an even-minute cursor. HasWindow means
 * hoursShown is non-zero. Without a window, cursor steps and clicks work over the usage span, or
 * the whole day when no usage is known.
 */
#include "app/detailview/DetailTimeWindow.h"

#include <algorithm>

namespace {

constexpr int kDayHours = 24;
constexpr int kDayMinutes = 1440;

}  // namespace

void DetailTimeWindow::SetUp(int usageStart, int usageLength, bool hasDetail)
{
    // The start is clamped to 0 to 1380 minutes so at least an hour remains; 1500 becomes 1380,
    // which is hour 23.
    const int start = std::clamp(usageStart, 0, kDayMinutes - 60);
    const int length = std::max(usageLength, 0);
    m_startHour = start / 60;
    // Hours are rounded up and kept within what the day leaves. For example, 90 minutes gives 2,
    // and a start at hour 23 allows only 1.
    m_hoursShown = std::clamp((length + 59) / 60, 1, kDayHours - m_startHour);
    if (hasDetail) {
        m_usageStart = start;
        m_usageLength = length;
        // A cursor at or before the usage start moves 2 minutes into the usage.
        if (m_cursorMinute <= m_usageStart)
            m_cursorMinute = m_usageStart + 2;
    }
}

void DetailTimeWindow::ZoomIn()
{
    if (m_hoursShown <= 1)
        return;
    int d = 1;
    // Steps down to the next level: 24 to 12 (d = 12), 10 to 8, 3 to 2, and 2 to 1.
    if (m_hoursShown > 12)
        d = m_hoursShown - 12;
    else if (m_hoursShown > 8)
        d = m_hoursShown - 8;
    else if (m_hoursShown > 4)
        d = m_hoursShown - 4;
    else if (m_hoursShown > 2)
        d = m_hoursShown - 2;
    m_hoursShown -= d;
    const int cursorHour = m_cursorMinute / 60;
    // The start moves by d/2 if the cursor's hour stays visible, else by d, else not at all. For
    // example, going from 24 to 12 hours with start 0 and the cursor in hour 15 gives start 6.
    if (m_startHour + d / 2 <= cursorHour && cursorHour < m_startHour + d / 2 + m_hoursShown)
        m_startHour += d / 2;
    else if (m_startHour + d <= cursorHour && cursorHour < m_startHour + d + m_hoursShown)
        m_startHour += d;
}

void DetailTimeWindow::ZoomOut()
{
    if (m_hoursShown >= kDayHours || m_hoursShown <= 0)
        return;
    int d = kDayHours - m_hoursShown;
    // Steps up to the next level: 1 to 2, 3 to 4, 8 to 12, and 12 to 24. For example, 8 to 12
    // hours moves the start back 2, clamped to the day.
    if (m_hoursShown < 2)
        d = 2 - m_hoursShown;
    else if (m_hoursShown < 4)
        d = 4 - m_hoursShown;
    else if (m_hoursShown < 8)
        d = 8 - m_hoursShown;
    else if (m_hoursShown < 12)
        d = 12 - m_hoursShown;
    m_hoursShown += d;
    m_startHour = std::clamp(m_startHour - d / 2, 0, kDayHours - m_hoursShown);
}

void DetailTimeWindow::ScrollTo(int startHour, bool hasDetail)
{
    m_startHour = std::clamp(startHour, 0, std::max(kDayHours - m_hoursShown, 0));
    if (hasDetail && HasWindow())
        m_cursorMinute = std::clamp(m_cursorMinute, m_startHour * 60 + 2, (m_startHour + m_hoursShown) * 60 - 2);
}

bool DetailTimeWindow::StepLater()
{
    if (HasWindow()) {
        // The cursor moves 2 minutes at a time until 2 minutes before the window's end. After
        // that, the window moves an hour and the cursor 4 minutes, and only this case returns
        // true.
        if (m_cursorMinute < (m_startHour + m_hoursShown) * 60 - 2) {
            m_cursorMinute += 2;
        } else if (m_startHour + m_hoursShown < kDayHours) {
            m_startHour += 1;
            m_cursorMinute += 4;
            return true;
        }
        return false;
    }
    // Without a window the cursor stops 2 minutes before the usage end, or at minute 1438 when no
    // usage is known.
    const int bound = m_usageLength != 0 ? m_usageStart + m_usageLength - 2 : kDayMinutes - 2;
    if (m_cursorMinute < bound)
        m_cursorMinute += 2;
    return false;
}

bool DetailTimeWindow::StepEarlier()
{
    if (HasWindow()) {
        if (m_cursorMinute > m_startHour * 60 + 2) {
            m_cursorMinute -= 2;
        } else if (m_startHour != 0) {
            m_startHour -= 1;
            // After the window moves back an hour, the cursor lands 2 minutes before the new
            // window's end. For example, a start of 5 with 2 hours shown gives start 4 and cursor
            // 358.
            m_cursorMinute = (m_startHour + m_hoursShown) * 60 - 2;
            return true;
        }
        return false;
    }
    const int bound = m_usageLength != 0 ? m_usageStart + 2 : 2;
    if (m_cursorMinute > bound)
        m_cursorMinute -= 2;
    return false;
}

bool DetailTimeWindow::PlaceCursor(int x, int plotLeft, int plotWidth)
{
    if (plotWidth <= 0)
        return false;
    const int dx = x - plotLeft;
    int minute = 0;
    // For example, start hour 2 with 4 hours shown, a width of 480 and dx 120 give 120 +
    // 120*240/480 = 180.
    if (HasWindow())
        minute = m_startHour * 60 + dx * m_hoursShown * 60 / plotWidth;
    else if (m_usageLength != 0)
        minute = m_usageStart + dx * m_usageLength / plotWidth;
    else
        minute = dx * kDayMinutes / plotWidth;
    // Clearing the low bit keeps the cursor minute even, as the step buttons expect.
    m_cursorMinute = minute & ~1;
    return true;
}

std::optional<int> DetailTimeWindow::CursorOffset(int plotWidth) const
{
    if (plotWidth <= 0)
        return std::nullopt;
    if (HasWindow())
        return (m_cursorMinute - m_startHour * 60) * plotWidth / (m_hoursShown * 60);
    if (m_usageLength != 0)
        return (m_cursorMinute - m_usageStart) * plotWidth / m_usageLength;
    return m_cursorMinute * plotWidth / kDayMinutes;
}
