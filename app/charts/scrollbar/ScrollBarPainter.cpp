/*
 * Draws a scroll bar into an off-screen context in a fixed order, where each step reads what the
 * one before left: near arrow, unshaded track from the thumb's centre to the far arrow, shaded
 * track from the near arrow to that centre, far arrow, thumb, and the frame last. BarAxes turns
 * along and across positions into rectangles for either orientation, so one drawing path serves
 * both. FillThumbMarkers recolours the thumb on each paint by sampling track pixels already drawn,
 * so it must run after the track.
 */
#include "app/charts/scrollbar/ScrollBarPainter.h"

#include "app/charts/CHslColor.h"
#include "app/charts/CMemDC.h"
#include "app/charts/scrollbar/ScrollBarPictures.h"

using namespace platform;

namespace ScrollBarPainter {

namespace {

// Rectangles and picture placement along and across the bar, whatever its orientation.
class BarAxes {
public:
    BarAxes(bool horizontal, const RECT& client) : m_horizontal(horizontal), m_client(client) {}

    int Length() const { return m_horizontal ? m_client.right - m_client.left : m_client.bottom - m_client.top; }
    int Breadth() const { return m_horizontal ? m_client.bottom - m_client.top : m_client.right - m_client.left; }
    int Start() const { return m_horizontal ? m_client.left : m_client.top; }

    // The part of the bar from `from` to `to` along it (absolute), its whole breadth.
    RECT Span(int from, int to) const
    {
        if (m_horizontal)
            return {from, m_client.top, to, m_client.bottom};
        return {m_client.left, from, m_client.right, to};
    }
    // A picture stretched over a span less its first row (horizontal) or column (vertical).
    void Stretch(DrawContext* dc, int from, int to, const DrawContext& picture, const QImage& image) const
    {
        if (to <= from)
            return;
        // The first row (horizontal) or column (vertical) of the span is left as it was, and the
        // picture is stretched over the remaining breadth.
        if (m_horizontal)
            dc->StretchBlt(from, m_client.top + 1, to - from, Breadth() - 1, picture, 0, 0, image.width(), image.height());
        else
            dc->StretchBlt(m_client.left + 1, from, Breadth() - 1, to - from, picture, 0, 0, image.width(), image.height());
    }

private:
    bool m_horizontal;
    RECT m_client;
};

void ShadeSlice(ImageContext& slice, bool horizontal, COLORREF color)
{
    const TrackShades shades = ShadesOf(color);
    const QImage& image = slice.image();
    const int rows = horizontal ? image.height() : image.width();
    for (int n = 0; n < rows; ++n) {
        // Row 0 across the bar gets the first tone, row 1 the second and every further row the
        // third; for a vertical bar the rows are columns.
        const COLORREF tone = n == 0 ? shades.first : n == 1 ? shades.second : shades.rest;
        for (int along = 0; along < (horizontal ? image.width() : image.height()); ++along)
            horizontal ? slice.SetPixel(along, n, tone) : slice.SetPixel(n, along, tone);
    }
}

// Replaces the thumb picture's marker pixels, column by column.
void FillThumbMarkers(ImageContext& thumb, const ScrollBarModel& bar, const DrawContext& picture, const BarAxes& axes,
                      const RECT& client)
{
    const COLORREF body = bar.Hover() ? bar.HoverColor() : bar.BackColor();
    const QImage& image = thumb.image();
    const int a = bar.IsHorizontal() ? bar.GetArrowWidth() : bar.GetArrowHeight();
    const int trackFirst = axes.Start() + a;
    const int trackLast = axes.Start() + axes.Length() - a - 1;
    // Columns are walked top to bottom, so `last` is the pixel above in the same column, or the
    // previous column's bottom pixel at y = 0. It holds the original pixel, not its replacement.
    COLORREF last = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const COLORREF pixel = thumb.GetPixel(x, y);
            COLORREF replacement = pixel;
            if (pixel == ScrollBarPictures::bodyMarker && bar.OwnColor())
                replacement = body;
            else if (pixel == ScrollBarPictures::outlineMarker)
                replacement = bar.GreyMarks() ? ScrollBarPictures::outlineGrey : last;
            else if (pixel == ScrollBarPictures::trackStartMarker)
                replacement = bar.IsHorizontal() ? picture.GetPixel(trackFirst, client.top + y)
                                                 : picture.GetPixel(client.left + x, trackFirst);
            else if (pixel == ScrollBarPictures::trackEndMarker)
                replacement = bar.IsHorizontal() ? picture.GetPixel(trackLast, client.top + y)
                                                 : picture.GetPixel(client.left + x, trackLast);
            if (replacement != pixel)
                thumb.SetPixel(x, y, replacement);
            last = pixel;
        }
    }
}

} // namespace

TrackShades ShadesOf(COLORREF color)
{
    CHslColor base(color);
    const float hue = base.GetHue();
    // Keeps the hue, halves the saturation and makes three tones of falling luminance, the
    // lightest for the first row.
    const float saturation = base.GetSaturation() / 2;
    const auto tone = [&](float luminance) {
        CHslColor shade(0);
        shade.SetHls(hue, luminance, saturation);
        return shade.GetColorRef();
    };
    return {tone(0.92f), tone(0.87f), tone(0.80f)};
}

void Paint(const ScrollBarModel& bar, DrawContext* target)
{
    const RECT client = bar.ClientRect();
    // An empty or inverted client rectangle paints nothing.
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    const bool horizontal = bar.IsHorizontal();
    const ScrollBarPictures& pictures = horizontal ? ScrollBarPictures::Horizontal() : ScrollBarPictures::Vertical();
    const BarAxes axes(horizontal, client);
    const int a = horizontal ? bar.GetArrowWidth() : bar.GetArrowHeight();
    const int start = axes.Start();
    const int farStart = start + axes.Length() - a;
    const Brush frame = Brush::Solid(ScrollBarPictures::frame);

    CMemDC dc(target, client);
    const ImageContext nearArrow(pictures.nearArrow);
    axes.Stretch(&dc, start, start + a, nearArrow, pictures.nearArrow);
    dc.FrameRect(axes.Span(start, start + a), frame);

    const int centre = start + bar.ThumbOffset() + a / 2;
    ImageContext slice(pictures.slice);
    // The far side of the track is drawn from the slice before it is shaded. ShadeSlice then
    // changes that same slice, so the near side, drawn next, carries the bar's own colour.
    axes.Stretch(&dc, centre, farStart, slice, pictures.slice);
    if (bar.OwnColor())
        ShadeSlice(slice, horizontal, bar.BackColor());
    axes.Stretch(&dc, start + a, centre, slice, pictures.slice);

    const ImageContext farArrow(pictures.farArrow);
    axes.Stretch(&dc, farStart, farStart + a, farArrow, pictures.farArrow);
    dc.FrameRect(axes.Span(farStart, farStart + a), frame);

    if (bar.HasThumb()) {
        ImageContext thumb(pictures.thumb);
        FillThumbMarkers(thumb, bar, dc, axes, client);
        const RECT box = bar.ThumbRect();
        dc.StretchBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, thumb, 0, 0,
                      pictures.thumb.width(), pictures.thumb.height());
    }
    // The frame is drawn last so its outline lies over the arrows, track and thumb.
    dc.FrameRect(client, frame);
}

} // namespace ScrollBarPainter
