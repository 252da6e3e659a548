// The scroll bar's picture: shaded track before the thumb's centre, the thumb as its picture is (the same under
// the pointer), the frame; and the widget taking a placeholder's place.
#include "app/charts/scrollbar/ScrollBar.h"
#include "app/charts/scrollbar/ScrollBarPainter.h"
#include "app/charts/scrollbar/ScrollBarPictures.h"
#include "app/charts/scrollbar/ScrollCodes.h"
#include "platform/draw/ImageContext.h"
#include "tests/app/charts/FakeScrollBarHost.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace platform;

namespace {

// The bar's background; the track shades, the thumb's body and the plain track after the thumb are
// all compared against it.
constexpr COLORREF barColor = 0xFFEFCE;

// A 175 x 12 bar with 25-long arrows, painted into a 200 x 20 image so that pixels past the bar
// can be checked. The position is set to half the range.
struct PaintedBar {
    FakeScrollBarHost host;
    ScrollBarModel bar{host};
    ImageContext image{200, 20};

    explicit PaintedBar(int range)
    {
        bar.SetArrowSize(25, 12);
        bar.SetClientRect({0, 0, 175, 12});
        bar.SetPlacement(0, 0, 175, 12);
        bar.SetBackColor(barColor);
        bar.SetRange(0, range);
        bar.SetPos(range / 2);
    }
    void Paint() { ScrollBarPainter::Paint(bar, &image); }
};

TEST(ScrollBarPicture, ShadesTheTrackUpToTheThumbAndFramesTheBar)
{
    PaintedBar painted(10);  // thumb 75..100, centre 87
    painted.Paint();
    // ShadesOf gives the shades the painter uses before the thumb: one for row 1, one for row 2
    // and one for the rows below.
    const ScrollBarPainter::TrackShades shades = ScrollBarPainter::ShadesOf(barColor);
    ImageContext& image = painted.image;
    EXPECT_EQ(image.GetPixel(50, 1), shades.first);
    EXPECT_EQ(image.GetPixel(50, 2), shades.second);
    EXPECT_EQ(image.GetPixel(50, 7), shades.rest);
    EXPECT_EQ(image.GetPixel(74, 7), shades.rest);
    EXPECT_EQ(image.GetPixel(120, 7), barColor) << "after the thumb the track keeps its own colour";
    EXPECT_NE(shades.rest, barColor);
    // The corners, the near arrow's edge at 24, the far arrow's edge at 150 and the top edge all
    // take the frame colour.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {174, 11}, {24, 5}, {150, 5}, {60, 0}})
        EXPECT_EQ(image.GetPixel(x, y), ScrollBarPictures::frame) << x << "," << y;
    EXPECT_EQ(image.GetPixel(175, 5), RGB(255, 255, 255)) << "nothing beyond the placement's width";
    // The thumb's outline at its left edge, x 75, is grey, unlike its body.
    EXPECT_EQ(image.GetPixel(75, 6), ScrollBarPictures::outlineGrey);
    EXPECT_EQ(image.GetPixel(85, 6), barColor) << "the thumb's body in the bar's colour";

    bool arrowDrawn = false;
    // The arrow glyph's exact pixels are not pinned down; the check is only that some pixel across
    // the near arrow's row 6 is arrow grey.
    for (int x = 1; x < 24; ++x)
        arrowDrawn = arrowDrawn || image.GetPixel(x, 6) == ScrollBarPictures::arrowGrey;
    EXPECT_TRUE(arrowDrawn);

    // Moving onto the thumb sets hover, yet the repainted pixel is unchanged.
    painted.bar.OnMouseMove({85, 6});
    painted.Paint();
    EXPECT_TRUE(painted.bar.Hover());
    EXPECT_EQ(image.GetPixel(85, 6), barColor) << "the thumb's picture has no body marker: only the cursor changes";
}

TEST(ScrollBarPicture, NoThumbWithoutRange)
{
    // With range 0 there is no thumb, so 75 shows the plain bar colour, while the near arrow's
    // frame at 24 is still drawn.
    PaintedBar painted(0);
    painted.Paint();
    EXPECT_EQ(painted.image.GetPixel(75, 6), barColor);
    EXPECT_EQ(painted.image.GetPixel(24, 6), ScrollBarPictures::frame) << "the near arrow's frame";
}

TEST(ScrollBarWidget, TakesThePlaceholdersPlaceAndReportsSteps)
{
    struct Case {
        uint32_t style;
        bool horizontalArrows;
        QRect place;
        QPoint farArrow;
        uint32_t message;
    };
    // Each case gives a style, the arrows' direction, where the placeholder stands, a point 10 in
    // from the far end along the bar and 6 across, and the message that steps come with.
    const Case cases[] = {{0x50000100, true, QRect(10, 20, 175, 12), QPoint(165, 6), WM_HSCROLL},
                          {0x50000101, false, QRect(300, 5, 12, 175), QPoint(6, 165), WM_VSCROLL}};
    for (const Case& c : cases) {
        QWidget form;
        form.resize(400, 300);
        auto* placeholder = new QWidget(&form);
        placeholder->setGeometry(c.place);
        ScrollBar bar;
        // The bar takes the placeholder's place under the form and hides it, and 1016 becomes its
        // control id.
        ASSERT_TRUE(bar.Create(c.style, &form, placeholder, 1016, c.horizontalArrows));
        bar.SetPlacement(c.place.x(), c.place.y(), c.place.width(), c.place.height());
        EXPECT_EQ(bar.geometry(), c.place);
        EXPECT_TRUE(placeholder->isHidden());
        EXPECT_EQ(bar.GetDlgCtrlID(), 1016);

        std::vector<std::tuple<uint32_t, int, int>> received;
        // The handler gets the message, the step code, a position and the sending bar, collected
        // here in order.
        bar.SetHandler([&](uint32_t message, int code, int position, ScrollBar* from) {
            EXPECT_EQ(from, &bar);
            received.emplace_back(message, code, position);
        });
        bar.SetBackColor(barColor);
        bar.SetRange(0, 10, true);
        // SetPos answers 0 here, while GetPos later shows 4 plus one step.
        EXPECT_EQ(bar.SetPos(4, true), 0);

        QMouseEvent press(QEvent::MouseButtonPress, c.farArrow, bar.mapToGlobal(c.farArrow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, c.farArrow, bar.mapToGlobal(c.farArrow), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
        // One far-arrow click gives exactly one step, reported with position 0, and the position
        // goes from 4 to 5.
        EXPECT_EQ(received, (std::vector<std::tuple<uint32_t, int, int>>{{c.message, SB_LINEDOWN, 0}}));
        EXPECT_EQ(bar.GetPos(), 5);

        // grab renders the widget itself, and its top-left pixel must be the frame colour.
        const QImage picture = bar.grab().toImage();
        EXPECT_EQ(fromQRgb(picture.pixel(0, 0)), ScrollBarPictures::frame);
    }
}

} // namespace
