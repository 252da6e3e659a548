/*
 * Builds the scroll bar's pictures in memory from solid fills and single pixels, one set per
 * orientation, each kept in a function-local static built on first use. Put swaps the coordinates
 * for vertical pictures, so Arrow draws along and across without caring which way the bar runs.
 */
#include "app/charts/scrollbar/ScrollBarPictures.h"

using namespace platform;

namespace {

constexpr int alongSize = 25;
constexpr int acrossSize = 12;

QImage Filled(int width, int height, COLORREF color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(color));
    return image;
}

void Put(QImage& image, bool horizontal, int along, int across, COLORREF color)
{
    if (horizontal)
        image.setPixel(along, across, toQColor(color).rgb());
    else
        image.setPixel(across, along, toQColor(color).rgb());
}

// A triangle whose point lies a third along the button, towards `pointsNear`, and whose base spans the
// middle of the button across.
QImage Arrow(bool horizontal, bool pointsNear)
{
    QImage image = horizontal ? Filled(alongSize, acrossSize, ScrollBarPictures::background)
                              : Filled(acrossSize, alongSize, ScrollBarPictures::background);
    const int middle = acrossSize / 2;
    const int first = 8;
    const int depth = 8;
    for (int step = 0; step < depth; ++step) {
        // Near arrows run from 8 to 15 along; far arrows mirror this from 16 down to 9, so each
        // point faces its own end of the bar.
        const int along = pointsNear ? first + step : alongSize - 1 - first - step;
        const int half = step / 2;
        // Middle is 6, so step 0 fills 5..6 and step 7 fills 2..9: the triangle widens by one
        // pixel on each side every second step.
        for (int across = middle - half - 1; across <= middle + half; ++across)
            Put(image, horizontal, along, across, ScrollBarPictures::arrowGrey);
    }
    return image;
}

QImage Thumb(bool horizontal)
{
    const int width = horizontal ? alongSize : acrossSize;
    const int height = horizontal ? acrossSize : alongSize;
    // Plain colours, no marker pixels: the thumb looks the same under the pointer, where only the cursor changes.
    QImage image = Filled(width, height, ScrollBarPictures::background);
    const QRgb outline = toQColor(ScrollBarPictures::outlineGrey).rgb();
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, outline);
        image.setPixel(x, height - 1, outline);
    }
    for (int y = 0; y < height; ++y) {
        image.setPixel(0, y, outline);
        image.setPixel(width - 1, y, outline);
    }
    return image;
}

ScrollBarPictures Make(bool horizontal)
{
    ScrollBarPictures pictures;
    pictures.nearArrow = Arrow(horizontal, true);
    pictures.farArrow = Arrow(horizontal, false);
    pictures.thumb = Thumb(horizontal);
    // The slice is one pixel along and the full breadth across, and the painter stretches it over
    // the track.
    pictures.slice = horizontal ? Filled(1, acrossSize, ScrollBarPictures::background)
                                : Filled(acrossSize, 1, ScrollBarPictures::background);
    return pictures;
}

} // namespace

const ScrollBarPictures& ScrollBarPictures::Horizontal()
{
    // Built on the first call and shared by every bar of this orientation.
    static const ScrollBarPictures pictures = Make(true);
    return pictures;
}

const ScrollBarPictures& ScrollBarPictures::Vertical()
{
    static const ScrollBarPictures pictures = Make(false);
    return pictures;
}
