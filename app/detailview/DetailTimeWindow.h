#pragma once
// The detail view's time window over the therapy day (hours from 12:00) and its time cursor (minutes from
// 12:00, always even): zoom, scrolling, the two step buttons and placing the cursor by a click.
#include <optional>

class DetailTimeWindow
{
public:
    int StartHour() const { return m_startHour; }
    int HoursShown() const { return m_hoursShown; }
    int CursorMinute() const { return m_cursorMinute; }
    int UsageStart() const { return m_usageStart; }
    int UsageLength() const { return m_usageLength; }
    bool HasWindow() const { return m_hoursShown != 0; }

    // Back to no window and the cursor at its start, for another day or file.
    void Reset() { *this = DetailTimeWindow(); }
    // The first window over the day's usage (start and length in minutes, a start at or after 24 h counts
    // as 23:00 after noon); with detail data the usage is kept and a cursor before it moves into it.
    void SetUp(int usageStart, int usageLength, bool hasDetail);

    // Wheel zoom: 24, 12, 8, 4, 2, 1 hours and back; the window stays inside the day.
    void ZoomIn();
    void ZoomOut();
    // The time bar's position becomes the start; with detail data the cursor is kept inside the window.
    void ScrollTo(int startHour, bool hasDetail);
    // The step buttons: two minutes later or earlier; at the window's edge the window moves by an hour.
    // True when the window moved.
    bool StepLater();
    bool StepEarlier();
    // A click at x on a plot of plotWidth starting at plotLeft; false (nothing changes) without a plot.
    bool PlaceCursor(int x, int plotLeft, int plotWidth);
    // The cursor's offset from the plot's left edge; none without a plot.
    std::optional<int> CursorOffset(int plotWidth) const;

private:
    int m_startHour = 0;
    int m_hoursShown = 0;
    int m_cursorMinute = 2;
    int m_usageStart = 0;
    int m_usageLength = 0;
};
