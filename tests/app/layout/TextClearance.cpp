/*
 * Finds texts that ink too near the lines, frames and fill edges recorded as a drawing's marks.
 * LineTouchFaults tests a text's ink pixel by pixel against the edge strips of each mark that
 * shows. AdvanceTouchFaults tests a level text's advance across and ink down against frames and
 * fill edges, by rectangles alone. Both reduce a mark to EdgeStrips, drop marks that MarkShows
 * finds in the colour beneath them, and report at most one fault per text and mark.
 */
#include "tests/app/layout/TextClearance.h"

#include <optional>

using platform::RecordingContext;

namespace {

// The strips of a mark a text keeps clear of: a line whole, a fill's four edges, a pixel wide each.
std::vector<QRect> EdgeStrips(const RecordingContext::Mark& mark)
{
    const QRect& a = mark.area;
    // Lines and frames stay one strip each, as do fills two pixels thick or less, whose edges
    // would cover them whole.
    if (mark.kind != RecordingContext::Mark::Kind::Fill || a.width() <= 2 || a.height() <= 2)
        return {a};
    // A fill at 10,20 30x8 gives rows y 20 and y 27 over x 10..39 and columns x 10 and x 39 over y
    // 20..27; its inside is never tested.
    return {QRect(a.left(), a.top(), a.width(), 1), QRect(a.left(), a.bottom(), a.width(), 1),
            QRect(a.left(), a.top(), 1, a.height()), QRect(a.right(), a.top(), 1, a.height())};
}

// The ink pixel of `text` nearest to `strip` within `clearance` of it, if any.
std::optional<QPoint> InkWithin(const RecordingContext::TextBox& text, const QRect& strip, int clearance)
{
    // Growing the strip by clearance reaches every pixel that near across, down or diagonally:
    // clearance 2 takes a strip on row 20 to rows 18..22. The scan returns the first inked pixel,
    // row by row from the top.
    const QRect near = strip.adjusted(-clearance, -clearance, clearance, clearance).intersected(text.inked);
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (text.inks({x, y}))
                return QPoint(x, y);
    return std::nullopt;
}

// Whether mark `index` shows against what it lies on.
bool MarkShows(const Marks& marks, size_t index)
{
    const RecordingContext::Mark& mark = marks[index];
    // Walks back from the mark drawn just before this one; for index 0 the loop runs no step.
    for (size_t under = index; under-- > 0;)
        if (marks[under].kind == RecordingContext::Mark::Kind::Fill && marks[under].area.contains(mark.area))
            return marks[under].color != mark.color;
    // With no such fill the mark lies on the surface, taken as white.
    return mark.color != platform::RGB(255, 255, 255);
}

QString DescribeNearLine(const RecordingContext::TextBox& text)
{
    const QRect& i = text.inked;
    return QStringLiteral("\"%1\" inking %2,%3 %4x%5").arg(text.text).arg(i.x()).arg(i.y()).arg(i.width()).arg(i.height()) +
           (text.escapement ? QStringLiteral(" turned %1").arg(text.escapement / 10) : QString());
}

}  // namespace

QStringList LineTouchFaults(const TextBoxes& texts, const Marks& marks, int clearance)
{
    QStringList faults;
    for (const auto& text : texts) {
        if (text.text.trimmed().isEmpty() || text.inked.isNull())
            continue;
        for (size_t index = 0; index < marks.size(); ++index) {
            const RecordingContext::Mark& mark = marks[index];
            const bool slanted = text.escapement != 0 && text.escapement != 900;
            // A slanted text keeps clear of the level axis it hangs under and of the row of ticks across it.
            if (mark.kind == RecordingContext::Mark::Kind::Line &&
                (!slanted || (mark.area.height() > mark.area.width() && mark.area.height() > text.inked.height() / 2)))
                continue;
            const bool fill = mark.kind == RecordingContext::Mark::Kind::Fill;
            // A mark whose grown area misses the ink rectangle cannot hold a near pixel.
            if (!mark.area.adjusted(-clearance, -clearance, clearance, clearance).intersects(text.inked))
                continue;
            for (const QRect& strip : EdgeStrips(mark)) {
                const std::optional<QPoint> near = InkWithin(text, strip, clearance);
                // MarkShows is asked only once ink lies near.
                if (!near || !MarkShows(marks, index))
                    continue;
                faults << QStringLiteral("%1 of %2,%3 %4x%5 less than %6 clear of the ink at %7,%8: ")
                              .arg(fill ? QStringLiteral("the edge of a fill")
                                   : mark.kind == RecordingContext::Mark::Kind::Line ? QStringLiteral("a line")
                                                                                      : QStringLiteral("a frame"))
                              .arg(mark.area.x()).arg(mark.area.y()).arg(mark.area.width()).arg(mark.area.height())
                              .arg(clearance).arg(near->x()).arg(near->y()) + DescribeNearLine(text);
                // One fault per mark; its other strips are not tested.
                break;
            }
        }
    }
    return faults;
}

QStringList AdvanceTouchFaults(const TextBoxes& texts, const Marks& marks, int clearance)
{
    QStringList faults;
    for (const auto& text : texts) {
        if (text.text.trimmed().isEmpty() || text.inked.isNull() || text.escapement != 0)
            continue;
        // Across, the text's advance (where another face's glyphs may ink); down, its ink.
        const QRect reach = QRect(QPoint(text.box.left(), text.inked.top()), QPoint(text.box.right(), text.inked.bottom()))
                                .adjusted(-clearance, -clearance, clearance, clearance);
        for (size_t index = 0; index < marks.size(); ++index) {
            const RecordingContext::Mark& mark = marks[index];
            if (mark.kind == RecordingContext::Mark::Kind::Line || !MarkShows(marks, index))
                continue;
            for (const QRect& strip : EdgeStrips(mark))
                if (strip.intersects(reach) && !strip.intersects(text.box.adjusted(1, 1, -1, -1))) {
                    faults << QStringLiteral("%1 of %2,%3 %4x%5 less than %6 clear of the advance: ")
                                  .arg(mark.kind == RecordingContext::Mark::Kind::Fill ? QStringLiteral("the edge of a fill")
                                                                                      : QStringLiteral("a frame"))
                                  .arg(mark.area.x()).arg(mark.area.y()).arg(mark.area.width()).arg(mark.area.height())
                                  .arg(clearance) + DescribeNearLine(text);
                    break;
                }
        }
    }
    return faults;
}
