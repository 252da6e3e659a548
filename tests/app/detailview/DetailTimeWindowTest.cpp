// The detail view's time window: zoom over every start hour and window length, the step buttons, the time
// bar and placing the cursor.
#include "app/detailview/DetailTimeWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window of `hours` from `start`, the cursor at `cursor`: set up from a usage range, then scrolled.
DetailTimeWindow Window(int start, int hours, int cursor)
{
    DetailTimeWindow window;
    // Usage runs from minute 0 for the window length, so the window can be scrolled to any start
    // that fits.
    window.SetUp(0, hours * 60, false);
    // Scrolling after set-up places the window at `start` hours.
    window.ScrollTo(start, false);
    window.PlaceCursor(200 + cursor, 200, hours * 60);  // one pixel a minute from the window start
    return window;
}

// The rules every step must keep: a start of at least 0, at least one hour shown, an end by hour
// 24, and a cursor on an even minute.
void ExpectInsideTheDay(const DetailTimeWindow& window, const char* step, int start, int hours)
{
    EXPECT_GE(window.StartHour(), 0) << step << " from " << start << "+" << hours;
    EXPECT_GE(window.HoursShown(), 1) << step << " from " << start << "+" << hours;
    EXPECT_LE(window.StartHour() + window.HoursShown(), 24) << step << " from " << start << "+" << hours;
    // The cursor only takes even minutes.
    EXPECT_EQ(window.CursorMinute() % 2, 0) << step << " from " << start << "+" << hours;
}

TEST(DetailTimeWindow, ZoomKeepsTheWindowInsideTheDayFromEveryStart)
{
    // Every length from 1 to 24 hours at every start that fits, with the cursor at the window
    // start, its middle and its last even minute.
    for (int hours = 1; hours <= 24; ++hours) {
        for (int start = 0; start + hours <= 24; ++start) {
            for (int cursorOffset : {0, hours * 30, hours * 60 - 2}) {
                DetailTimeWindow in = Window(start, hours, cursorOffset);
                ASSERT_EQ(in.StartHour(), start);
                // The copy lets zoom in and zoom out start from the same window.
                DetailTimeWindow out = in;
                in.ZoomIn();
                ExpectInsideTheDay(in, "zoom in", start, hours);
                EXPECT_LE(in.HoursShown(), hours);
                out.ZoomOut();
                ExpectInsideTheDay(out, "zoom out", start, hours);
                EXPECT_GE(out.HoursShown(), hours);
                // Zooming out keeps the window around its start.
                EXPECT_LE(out.StartHour(), start);
            }
        }
    }
}

TEST(DetailTimeWindow, ZoomWalksTheLevels)
{
    // The cursor sits at minute 600, in hour 10.
    DetailTimeWindow window = Window(0, 24, 600);
    std::vector<int> in;
    for (int i = 0; i < 6; ++i) {
        window.ZoomIn();
        in.push_back(window.HoursShown());
    }
    // The levels are 12, 8, 4, 2 and 1 hours; at one hour zooming in again changes nothing.
    EXPECT_EQ(in, (std::vector<int>{12, 8, 4, 2, 1, 1}));
    // The cursor's hour stays inside the window on the way in.
    EXPECT_EQ(window.StartHour(), 10);
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) {
        window.ZoomOut();
        out.push_back(window.HoursShown());
    }
    // Zooming out climbs the same levels and stops at 24.
    EXPECT_EQ(out, (std::vector<int>{2, 4, 8, 12, 24, 24}));
    // A 24-hour window fits only from hour 0.
    EXPECT_EQ(window.StartHour(), 0);

    // Five hours is not a level: zooming out goes to the next level, 8, and the start moves from 3
    // to 2.
    DetailTimeWindow five = Window(3, 5, 0);
    five.ZoomOut();
    EXPECT_EQ(five.HoursShown(), 8);
    EXPECT_EQ(five.StartHour(), 2);
}

TEST(DetailTimeWindow, ZoomingOutNearTheMorningStaysInTheMorning)
{
    // The cursor is at minute 22*60 + 60 = 1380; four hours from 20 end at hour 24.
    DetailTimeWindow window = Window(22, 2, 60);
    window.ZoomOut();
    EXPECT_EQ(window.HoursShown(), 4);
    EXPECT_EQ(window.StartHour(), 20);
}

TEST(DetailTimeWindow, UsageAtOrAfterTheDayEndIsClamped)
{
    DetailTimeWindow window;
    // Usage starting at minute 1500 lies past the day's 1440 minutes, so the window clamps to hour
    // 23 and the cursor to 23*60 + 2 = 1382.
    window.SetUp(1500, 120, true);
    EXPECT_EQ(window.StartHour(), 23);
    EXPECT_EQ(window.HoursShown(), 1);
    EXPECT_EQ(window.CursorMinute(), 1382);

    DetailTimeWindow empty;
    // Usage of no length still shows one hour.
    empty.SetUp(600, 0, true);
    EXPECT_EQ(empty.HoursShown(), 1);
}

TEST(DetailTimeWindow, StepButtonsMoveTheCursorAndTheWindowAtItsEdges)
{
    // The cursor starts on the window's left edge, at minute 120.
    DetailTimeWindow window = Window(2, 4, 0);
    ASSERT_EQ(window.CursorMinute(), 120);
    // A true result means the window moved: here back one hour, with the cursor two minutes before
    // the new window's end.
    EXPECT_TRUE(window.StepEarlier());
    EXPECT_EQ(window.StartHour(), 1);
    EXPECT_EQ(window.CursorMinute(), 5 * 60 - 2);

    EXPECT_TRUE(window.StepLater());
    EXPECT_EQ(window.StartHour(), 2);
    EXPECT_EQ(window.CursorMinute(), 5 * 60 + 2);
    // Stepping inside the window moves only the cursor, by two minutes, and returns false.
    EXPECT_FALSE(window.StepLater());
    EXPECT_EQ(window.CursorMinute(), 5 * 60 + 4);

    DetailTimeWindow first = Window(0, 4, 0);
    // At the first window with the cursor on minute 0 nothing moves.
    EXPECT_FALSE(first.StepEarlier());
    EXPECT_FALSE(first.StepEarlier());
    EXPECT_EQ(first.CursorMinute(), 0);
    EXPECT_EQ(first.StartHour(), 0);

    // The cursor starts at 20*60 + 238 = 1438, the last even minute of the day, and stays there.
    DetailTimeWindow last = Window(20, 4, 4 * 60 - 2);
    EXPECT_FALSE(last.StepLater());
    EXPECT_EQ(last.CursorMinute(), 24 * 60 - 2);
    EXPECT_EQ(last.StartHour(), 20);
}

TEST(DetailTimeWindow, StepButtonsWithoutAWindowStayInsideTheUsage)
{
    // A window never set up still bounds the cursor: after 800 steps each way it stops at 1438 and
    // at 2.
    DetailTimeWindow window;
    for (int i = 0; i < 800; ++i)
        window.StepLater();
    EXPECT_EQ(window.CursorMinute(), 1438);
    for (int i = 0; i < 800; ++i)
        window.StepEarlier();
    EXPECT_EQ(window.CursorMinute(), 2);
}

TEST(DetailTimeWindow, TheTimeBarKeepsTheCursorInsideTheWindow)
{
    // The time bar scrolls with `true`: the cursor is pulled to two minutes after the new start,
    // 602, or to the last even minute of the window, 238.
    DetailTimeWindow window = Window(0, 4, 30);
    window.ScrollTo(10, true);
    EXPECT_EQ(window.StartHour(), 10);
    EXPECT_EQ(window.CursorMinute(), 602);
    window.ScrollTo(0, true);
    EXPECT_EQ(window.CursorMinute(), 4 * 60 - 2);
    // Hour 30 clamps to 20 so that four hours still end at 24.
    window.ScrollTo(30, true);
    EXPECT_EQ(window.StartHour(), 20);
}

TEST(DetailTimeWindow, AClickPlacesAnEvenCursorAndNoPlotIgnoresIt)
{
    DetailTimeWindow window = Window(3, 8, 100);
    // A click on the plot's left edge puts the cursor on the window start, 3*60 = 180.
    EXPECT_TRUE(window.PlaceCursor(200, 200, 779));
    EXPECT_EQ(window.CursorMinute(), 180);
    for (int x = 200; x <= 979; x += 7) {
        ASSERT_TRUE(window.PlaceCursor(x, 200, 779));
        EXPECT_EQ(window.CursorMinute() % 2, 0);
        // Turning the cursor back into pixels never lands right of the click, so minutes are
        // rounded down.
        EXPECT_EQ(window.CursorOffset(779).value() + 200 <= x, true);
    }
    const int before = window.CursorMinute();
    // A plot of zero or negative width rejects the click and leaves the cursor where it was.
    EXPECT_FALSE(window.PlaceCursor(200, 200, 0));
    EXPECT_FALSE(window.PlaceCursor(150, 200, -45));
    EXPECT_EQ(window.CursorMinute(), before);
    EXPECT_FALSE(window.CursorOffset(0).has_value());
    EXPECT_FALSE(window.CursorOffset(-45).has_value());

    // Without a window the click spans the whole day.
    DetailTimeWindow day;
    // Across the whole day, 389 * 1440 / 779 = 719, rounded down to the even minute 718.
    EXPECT_TRUE(day.PlaceCursor(200 + 389, 200, 779));
    EXPECT_EQ(day.CursorMinute(), 718);
}

}  // namespace
