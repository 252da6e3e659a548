// The scroll bar's geometry and its press, drag, hover and auto-repeat machine, on a fake clock.
#include "app/charts/scrollbar/ScrollBarModel.h"
#include "app/charts/scrollbar/ScrollCodes.h"
#include "tests/app/charts/FakeScrollBarHost.h"

#include <gtest/gtest.h>

using namespace platform;
using Notification = FakeScrollBarHost::Notification;

namespace {

// A horizontal bar of 25 x 12 arrows, 175 long: its thumb travels 100 pixels.
struct HorizontalBar {
    FakeScrollBarHost host;
    // Members are built in declaration order, so the host exists before the bar is given a
    // reference to it.
    ScrollBarModel bar{host};

    // Arrows 25 long leave a track from 25 to length - 25. With the 25-pixel thumb that is 100
    // pixels of travel at the default 175, so the thumb's left edge is 25 + 100 * pos / range.
    explicit HorizontalBar(int range, int length = 175)
    {
        bar.SetHorizontal(true);
        bar.SetArrowSize(25, 12);
        bar.SetClientRect({0, 0, length, 12});
        bar.SetPlacement(10, 20, length, 12);
        bar.SetRange(0, range);
    }
};

TEST(ScrollBarModel, PlacesTheThumbFromThePositionAndBack)
{
    struct Case {
        int range;
        int pos;
        int thumb;
    };
    // Range 3 at position 2 gives 25 + 66.7, rounded to 92. Range 200 at position 199 gives 124.5,
    // shown as 125. Position 12 beyond range 10 stops the thumb at 125 while GetPos still answers
    // 12.
    const Case cases[] = {{10, 0, 25}, {10, 5, 75}, {10, 10, 125}, {10, 12, 125}, {3, 1, 58}, {3, 2, 92}, {200, 199, 125}};
    for (const Case& c : cases) {
        HorizontalBar fixture(c.range);
        fixture.bar.SetPos(c.pos);
        EXPECT_EQ(fixture.bar.ThumbOffset(), c.thumb) << c.pos << " of " << c.range;
        EXPECT_EQ(fixture.bar.GetPos(), c.pos) << "stored unchanged";

        // Dragging the thumb to where it stands gives the position back, within the range.
        fixture.bar.SetPos(0);
        // At position 0 the thumb spans 25 to 50, so 37 is its centre. Moving to c.thumb + 12 puts
        // the centre where the thumb stood.
        fixture.bar.OnLButtonDown({37, 6});
        fixture.bar.OnMouseMove({c.thumb + 12, 6});
        fixture.bar.OnLButtonUp({c.thumb + 12, 6});
        const int expected = c.pos > c.range ? c.range : c.pos;
        // With range 200 a pixel covers two positions, so one either way is allowed.
        EXPECT_NEAR(fixture.bar.GetPos(), expected, c.range > 100 ? 1 : 0) << c.pos << " of " << c.range;
    }
}

TEST(ScrollBarModel, RangeIsTheDistanceOfTheEnds)
{
    HorizontalBar fixture(0);
    // The ends are given in reverse, yet the range is still 10 - 2 = 8, and position 8 puts the
    // thumb at the far end.
    fixture.bar.SetRange(10, 2);
    EXPECT_EQ(fixture.bar.GetRange(), 8);
    fixture.bar.SetPos(8);
    EXPECT_EQ(fixture.bar.ThumbOffset(), 125);
}

TEST(ScrollBarModel, NoThumbWithoutRangeOrTravel)
{
    struct Case {
        const char* name;
        int range;
        int length;
    };
    // A bar 75 long has a track just the thumb's length, so there is no travel; one 40 long is
    // shorter than its two arrows.
    const Case cases[] = {{"range 0", 0, 175}, {"three arrows long", 10, 75}, {"shorter", 10, 40}};
    for (const Case& c : cases) {
        HorizontalBar fixture(c.range, c.length);
        // SetPos answers 0 while position 3 is kept, as the drag check below shows where it runs.
        EXPECT_EQ(fixture.bar.SetPos(3), 0) << c.name;
        EXPECT_FALSE(fixture.bar.HasThumb()) << c.name;
        EXPECT_EQ(fixture.bar.ThumbRect(), (RECT{-1, -1, -1, -1})) << c.name;
        if (c.length >= 75) {  // a shorter bar is all arrows
            fixture.bar.OnLButtonDown({c.length / 2, 6});
            fixture.bar.OnMouseMove({c.length / 2 + 3, 6});
            fixture.bar.OnLButtonUp({c.length / 2 + 3, 6});
            EXPECT_EQ(fixture.bar.GetPos(), 3) << c.name << ": the position stays";
        }
        EXPECT_FALSE(fixture.bar.Hover()) << c.name;
    }
}

TEST(ScrollBarModel, HeldArrowRepeatsAfterADelayAndStepsOnceMoreOnRelease)
{
    HorizontalBar fixture(10);
    fixture.bar.SetPos(2);
    // 165 lies in the far arrow, which spans 150 to 175.
    fixture.bar.OnLButtonDown({165, 6});
    fixture.host.AdvanceTo(400, fixture.bar);
    fixture.bar.OnLButtonUp({165, 6});
    // Each entry is code, position, time. The first repeat comes at 250 and the next 100 later,
    // and the release adds one more step at 400, so position 2 becomes 5.
    EXPECT_EQ(fixture.host.notifications, (std::vector<Notification>{{SB_LINERIGHT, 0, 250}, {SB_LINERIGHT, 0, 350},
                                                                     {SB_LINERIGHT, 0, 400}}));
    EXPECT_EQ(fixture.bar.GetPos(), 5);
    EXPECT_EQ(fixture.bar.ThumbOffset(), 25 + 50);
    // No timer 1 is left running after the release, so the later advance to 1000 adds no steps.
    EXPECT_FALSE(fixture.host.Running(1));
    fixture.host.AdvanceTo(1000, fixture.bar);
    EXPECT_EQ(fixture.host.notifications.size(), 3u) << "nothing more after the release";
}

TEST(ScrollBarModel, ShortClickStepsOnReleaseAndTheNearArrowStopsAtZero)
{
    HorizontalBar fixture(10);
    fixture.bar.OnLButtonDown({5, 6});
    fixture.host.AdvanceTo(100, fixture.bar);
    fixture.bar.OnLButtonUp({5, 6});
    fixture.host.AdvanceTo(500, fixture.bar);
    // A press shorter than the repeat delay steps once, stamped with the release time 100.
    EXPECT_EQ(fixture.host.notifications, (std::vector<Notification>{{SB_LINELEFT, 0, 100}}))
        << "the step is reported even when the position cannot go lower";
    EXPECT_EQ(fixture.bar.GetPos(), 0);

    // From the top of the range, the far arrow cannot take the position past 10.
    fixture.bar.SetPos(10);
    fixture.bar.OnLButtonDown({170, 6});
    fixture.bar.OnLButtonUp({170, 6});
    EXPECT_EQ(fixture.bar.GetPos(), 10) << "nor higher than the range";
}

TEST(ScrollBarModel, TrackClickMovesTheThumbUnderThePointer)
{
    struct Case {
        int x;
        int pos;
    };
    // The thumb is centred on the pointer, kept between the arrows, and the position follows it.
    const Case cases[] = {{140, 10}, {87, 5}, {30, 0}, {62, 3}};
    // The thumb's left edge is x - 12, clamped to 25..125. 140 gives 128, clamped to 125, position
    // 10. 62 gives 50, that is 2.5 positions, rounded to 3. 30 gives 18, clamped to 25, position
    // 0.
    for (const Case& c : cases) {
        HorizontalBar fixture(10);
        // The thumb is put at the other end so that the press lands on the track, not on the
        // thumb.
        fixture.bar.SetPos(c.x < 87 ? 10 : 0);
        fixture.bar.OnLButtonDown({c.x, 6});
        EXPECT_EQ(fixture.host.notifications, (std::vector<Notification>{{SB_THUMBTRACK, c.pos, 0}})) << c.x;
        EXPECT_EQ(fixture.bar.GetPos(), c.pos) << c.x;
    }
}

TEST(ScrollBarModel, DragReportsEveryMoveAndTheThumbSnapsOnRelease)
{
    HorizontalBar fixture(10);
    fixture.bar.SetPos(0);
    fixture.bar.OnLButtonDown({30, 6});
    // The thumb's centre follows the pointer. At 52 its left edge is 40, which is 1.5 rounded to
    // 2; at 68 it is 56, which is 3.1 rounded to 3.
    fixture.bar.OnMouseMove({52, 6});
    fixture.bar.OnMouseMove({68, 6});
    EXPECT_EQ(fixture.host.notifications, (std::vector<Notification>{{SB_THUMBTRACK, 2, 0}, {SB_THUMBTRACK, 3, 0}}));
    EXPECT_EQ(fixture.bar.ThumbOffset(), 56) << "follows the pointer while dragging";
    fixture.bar.OnLButtonUp({68, 6});
    // On release the thumb moves to 25 + 3 * 10 = 55.
    EXPECT_EQ(fixture.bar.ThumbOffset(), 55) << "snaps to position 3";
    fixture.bar.OnMouseMove({100, 6});
    EXPECT_EQ(fixture.host.notifications.size(), 2u) << "no drag after the release";
}

TEST(ScrollBarModel, HoverEndsWithinFiftyMillisecondsOfLeavingTheThumb)
{
    HorizontalBar fixture(10);
    fixture.bar.SetPos(5);
    // At position 5 the thumb spans 75 to 100, so 80 is on it. Timer 3 starts, and the later
    // checks read the host's pointer.
    fixture.bar.OnMouseMove({80, 6});
    EXPECT_TRUE(fixture.bar.Hover());
    EXPECT_TRUE(fixture.host.Running(3));
    fixture.host.pointer = {80, 6};
    fixture.host.AdvanceTo(100, fixture.bar);
    EXPECT_TRUE(fixture.bar.Hover()) << "still on the thumb";
    // The pointer is now off the bar below it. By 150 hover has ended, timer 3 has stopped and the
    // arrow cursor has been set once.
    fixture.host.pointer = {80, 40};
    fixture.host.AdvanceTo(150, fixture.bar);
    EXPECT_FALSE(fixture.bar.Hover());
    EXPECT_FALSE(fixture.host.Running(3));
    EXPECT_EQ(fixture.host.arrowCursors, 1);
}

TEST(ScrollBarModel, VerticalBarRunsAlongItsHeight)
{
    FakeScrollBarHost host;
    ScrollBarModel bar(host);
    bar.SetHorizontal(false);
    bar.SetArrowSize(12, 25);
    bar.SetClientRect({0, 0, 12, 50});
    // The placement's height of 175 overrides the client rectangle's 50, giving the same 100-pixel
    // travel as the horizontal bar.
    bar.SetPlacement(0, 0, 12, 175);
    bar.SetRange(0, 10);
    bar.SetPos(5);
    EXPECT_EQ(bar.ClientRect(), (RECT{0, 0, 12, 175})) << "the length comes from the placement";
    EXPECT_EQ(bar.ThumbRect(), (RECT{0, 75, 12, 100}));
    // 170 is in the lower arrow. The step is reported at time 0 because the fake clock never
    // moved.
    bar.OnLButtonDown({6, 170});
    bar.OnLButtonUp({6, 170});
    EXPECT_EQ(host.notifications, (std::vector<Notification>{{SB_LINEDOWN, 0, 0}}));
    EXPECT_EQ(bar.GetPos(), 6);
}

} // namespace
