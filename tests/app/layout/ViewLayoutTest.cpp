// Every view and printed page over a year of demo data, and every daily page and both printed reports over the
// demo archive, in all twelve languages, with one day, a week and every day selected, the reports on A4 laid in
// portrait and in landscape, measured as the painter inks each text: no text runs past the edge of the surface or
// of the box it is drawn in, no two texts overlap or touch, no text lies across a chart's plot frame or over the
// colour scale's cells, no text on the screen is in a face below 8 points nor has ideographs that ink less than
// 11 pixels, none on paper is below 6 points, overlaps another by more than a quarter of a millimetre or stands
// less than half a millimetre from another on its line, no word is broken
// across two lines where its language's hyphenation patterns do not break it, no turned text inks its glyphs
// into one another, every 3-D bar shows its value above itself, its middle over its own bar, over no other
// bar's front face and nearer its own bar's front middle than any other's, clear of the bars and of the back
// wall's lines,
// just above its bar unless a text or the bars beside it keep it higher, all of a chart's values in one
// orientation,
// slanted dates ink inside their chart's frame, the trend charts place the year's days apart, every chart's plot keeps half its chart's width and
// a flat chart's category axis ends half a category past its last tick; the left panel's texts end three pixels
// before its border, also one grown to fill its room; on paper a level text's advance keeps a third of a millimetre
// from frames and swatches. A row of column captions, and a column of
// the printed head, is in one face; the period box shows its entries whole, the frame behind a page entry holds
// its text, and a printed band's hour labels keep off the value axis. The detail view's date is drawn on each
// day of a week.
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/drawing/ReportLabels.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/PrintJob.h"
#include "app/shell/QuillonPlatformView.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/RecordingContext.h"
#include "platform/draw/TurnedText.h"
#include "platform/printing/RecordingPageSink.h"
#include "tests/app/charts/ScrollBarClick.h"
#include "tests/support/ScratchHome.h"
#include "tests/app/layout/DetailSurfaces.h"
#include "tests/app/layout/ScreenInk.h"
#include "tests/app/layout/TextClearance.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tests/app/views/daily/DayListClick.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QPolygon>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>

namespace {

using platform::RecordingContext;

// The language files, each chosen by its language command, which also chooses the views' font height.
const char* const kLanguageFiles[] = {"chinese.la", "english.la", "ruassia.la", "french.la",
                                      "Deutsch.la", "Spanish.la", "Korean.la",  "Polish.la",
                                      "Portugal.la", "italian.la", "turkish.la", "hungarian.la"};

void LoadLanguage(const QString& file)
{
    const std::optional<int> command = LanguageCommandOfFile(file);
    ASSERT_TRUE(command) << file.toStdString();
    gLanguageMap.clear();
    ASSERT_EQ(ReadLanguageFile(QStringLiteral(QUILLON_LANGUAGE_DIR "/") + file, &gLanguageMap), XmlReadOutcome::Read)
        << file.toStdString();
    gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];  // as the host derives it for a pressure in cmH2O
    gLanguageId = *command;
}

QString Describe(const RecordingContext::TextBox& text)
{
    const QRect& b = text.box;
    const QRect& i = text.inked;
    return QStringLiteral("\"%1\" at %2,%3 %4x%5").arg(text.text).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height()) +
           (text.escapement ? QStringLiteral(" turned %1").arg(text.escapement / 10) : QString()) +
           (i.isNull() ? QString() : QStringLiteral(" inking %1,%2 %3x%4").arg(i.x()).arg(i.y()).arg(i.width()).arg(i.height()));
}

// The area a text covers: its box turned by its slant (counter-clockwise on the surface) about the point of its
// alignment.
QPolygon Covered(const RecordingContext::TextBox& text)
{
    return platform::TurnedTextArea(text.box, text.origin, text.escapement);
}

// A text that a drawing cut short with an ellipsis: it ends in "..." and is no text of the language as it is.
bool CutShort(const QString& text)
{
    if (!text.endsWith(QLatin1String("...")))
        return false;
    for (const auto& entry : gLanguageMap)
        if (entry.second == text)
            return false;
    return true;
}

// What a surface holds besides its texts: the panels texts keep inside, the cells no text may cover, the
// smallest face a text may have (0: any), and whether it is the screen.
struct SurfaceParts {
    std::vector<QRect> panels;
    std::vector<QRect> cells;
    int smallestFace = 0;
    bool screen = false;
    // On paper, in its dots: the most two texts' boxes may share across and down, and the least room between
    // two texts on one line.
    int mostShared = 0;
    int leastLineGap = 0;
};

// The smallest face on the screen: 8 points at the screen's 96 dots an inch.
constexpr int kSmallestScreenFace = (8 * 96 + 71) / 72;

// The blank pixels a text on the screen keeps from the lines and the edges of the fills around it.
constexpr int kScreenClearance = 2;

// The most blank pixels between a value over a 3-D bar and its bar where nothing keeps it higher: an upright
// value keeps its gap (a pixel or two) from its bar.
constexpr int kScreenValueRise = 4;

SurfaceParts OnScreen(std::vector<QRect> panels)
{
    return {std::move(panels), {}, kSmallestScreenFace, true};
}

// The device pixels a text takes: the box it was measured to, turned by its slant, with every pixel the painter
// inks for it.
QRect Taken(const RecordingContext::TextBox& text)
{
    const QRect measured = Covered(text).boundingRect();
    return text.inked.isNull() ? measured : measured.united(text.inked);
}

// Whether a text reads along the line or upward: such a text takes a rectangle of the surface.
bool Straight(const RecordingContext::TextBox& text)
{
    return text.escapement == 0 || text.escapement == 900;
}

bool Blank(const RecordingContext::TextBox& text)
{
    return text.text.trimmed().isEmpty();
}

// Whether two texts ink pixels on or beside each other.
bool InksTouch(const RecordingContext::TextBox& a, const RecordingContext::TextBox& b)
{
    if (a.inked.isNull() || b.inked.isNull())
        return false;
    const QRect near = a.inked.adjusted(-1, -1, 1, 1).intersected(b.inked);
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (b.inks({x, y}))
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (a.inks({x + dx, y + dy}))
                            return true;
    return false;
}

// The room across between two texts that stand on one line (each stands beside the other over more than half
// the height of the lower one), -1 for texts on different lines or over each other.
int LineGap(const QRect& a, const QRect& b)
{
    const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    if (shared * 2 <= std::min(a.height(), b.height()))
        return -1;
    const int gap = std::max(a.left() - b.right(), b.left() - a.right()) - 1;
    return gap >= 0 ? gap : -1;
}

// The words broken across two lines where the language's hyphenation patterns do not let them break. A line that
// ends in a letter and a hyphen, drawn right before a line that begins with a letter, ends with the head of a word
// that line begins with the rest of.
QStringList WordBreakFaults(const TextBoxes& texts)
{
    const platform::Hyphenation& patterns = LanguageHyphenation(gLanguageId);
    QStringList faults;
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        const QString first = texts[i].text.trimmed();
        const QString second = texts[i + 1].text.trimmed();
        if (first.size() < 2 || !first.endsWith(u'-') || !first[first.size() - 2].isLetter() || second.isEmpty() ||
            !second[0].isLetter())
            continue;
        qsizetype headStart = first.size() - 1;
        while (headStart > 0 && first[headStart - 1].isLetter())
            --headStart;
        qsizetype restEnd = 0;
        while (restEnd < second.size() && second[restEnd].isLetter())
            ++restEnd;
        const QString head = first.mid(headStart, first.size() - 1 - headStart);
        if (!patterns.BreaksInsideWords(head + second.left(restEnd)).contains(head.size()))
            faults << QStringLiteral("a word broken where its language does not break it: \"%1\" and \"%2\"")
                          .arg(first, second);
    }
    return faults;
}

// The faults of one drawn surface: texts outside it, outside the smallest panel their start lies in, cut by
// their box or cut short, over a cell, in too small a face, and texts over each other or touching (straight
// ones by the pixels they take, slanted ones by the areas they cover).
QStringList LayoutFaults(const TextBoxes& texts, const QRect& surface, const SurfaceParts& parts = {})
{
    const std::vector<QRect>& panels = parts.panels;
    QStringList faults = WordBreakFaults(texts);
    for (const auto& text : texts) {
        if (Blank(text))
            continue;
        if (CutShort(text.text))
            faults << QStringLiteral("cut short: ") + Describe(text);
        if (text.faceHeight < parts.smallestFace)
            faults << QStringLiteral("face of %1 below %2: ").arg(text.faceHeight).arg(parts.smallestFace) + Describe(text);
        const QRect taken = Straight(text) || text.inked.isNull() ? Taken(text) : text.inked;
        if (!surface.contains(taken))
            faults << QStringLiteral("off the surface (inks %1,%2 %3x%4): ")
                          .arg(taken.x()).arg(taken.y()).arg(taken.width()).arg(taken.height()) + Describe(text);
        // Slanted chart dates hang under their chart as the chart's own rule places them.
        if (!Straight(text))
            continue;
        for (const QRect& cell : parts.cells)
            if (taken.intersected(cell).width() > 1 && taken.intersected(cell).height() > text.box.height() / 5)
                faults << QStringLiteral("over a colour cell: ") + Describe(text);
        const QRect* home = nullptr;
        for (const QRect& panel : panels)
            if (panel.contains(text.box.topLeft()) &&
                (!home || panel.width() * panel.height() < home->width() * home->height()))
                home = &panel;
        if (home && !home->adjusted(-1, -1, 1, 1).contains(taken))
            faults << QStringLiteral("runs out of its panel %1,%2 %3x%4: ")
                          .arg(home->x()).arg(home->y()).arg(home->width()).arg(home->height()) + Describe(text);
        if (!text.clip.isNull() && !text.clip.adjusted(-1, -1, 1, 1).contains(taken))
            faults << QStringLiteral("cut by its box: ") + Describe(text);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const RecordingContext::TextBox& a = texts[i];
            const RecordingContext::TextBox& b = texts[j];
            if (Blank(a) || Blank(b) || (a.box == b.box && a.text == b.text))
                continue;  // the same text drawn again
            if (!Straight(a) || !Straight(b)) {
                if (a.escapement == b.escapement)
                    continue;  // dates spaced by the chart's rule
                if (Covered(a).intersects(Covered(b)) && Covered(a).intersected(Covered(b)).boundingRect().width() > 1)
                    faults << QStringLiteral("runs into a turned text: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
                continue;
            }
            // An upward text keeps out of every other text's box, and no pixel of its ink touches theirs.
            if (a.escapement != 0 || b.escapement != 0) {
                const QRect both = Covered(a).boundingRect().intersected(Covered(b).boundingRect());
                if (both.width() > 1 && both.height() > 1)
                    faults << QStringLiteral("an upward text runs into another: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
                else if (InksTouch(a, b))
                    faults << QStringLiteral("an upward text touches another: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
                continue;
            }
            // A text's box holds its ascent and descent: on the screen texts above one another keep a pixel
            // between them; on paper, where a pixel is a fraction of a point, a sliver of a fifth of the lower
            // box's height may be shared. No pixel of the one's ink touches the other's.
            const int sliver = parts.screen ? -1 : std::min(a.box.height(), b.box.height()) / 5;
            const QRect both = a.box.intersected(b.box.adjusted(0, -1, 0, 1));
            if (both.width() > 1 && both.height() > sliver + 1)
                faults << QStringLiteral("overlap or no gap: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
            else if (InksTouch(a, b))
                faults << QStringLiteral("inks touch: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
            else if (parts.mostShared > 0 && a.box.intersected(b.box).width() > parts.mostShared &&
                     a.box.intersected(b.box).height() > parts.mostShared)
                faults << QStringLiteral("overlap by more than %1 dots: ").arg(parts.mostShared) + Describe(a) +
                              QStringLiteral(" and ") + Describe(b);
            else if (const int gap = LineGap(Taken(a), Taken(b)); gap >= 0 && gap < parts.leastLineGap)
                faults << QStringLiteral("%1 dots apart on one line: ").arg(gap) + Describe(a) + QStringLiteral(" and ") +
                              Describe(b);
            // A text written later on an opaque background paints its whole cell over what lay there.
            const QRect hidden = Taken(a).intersected(b.filled);
            if (hidden.width() > 1 && hidden.height() > 0)
                faults << QStringLiteral("painted over: ") + Describe(a) + QStringLiteral(" by ") + Describe(b);
        }
    return faults;
}

// The plot frame of a chart as last drawn, in device pixels of `dc`.
QRect PlotFrame(const CGraph& chart, const platform::DrawContext& dc)
{
    const QRect frame = chart.PlotFrame();
    const platform::POINT topLeft = dc.LPtoDP({frame.left(), frame.top()});
    const platform::POINT bottomRight = dc.LPtoDP({frame.right(), frame.bottom()});
    return QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x, bottomRight.y)).normalized();
}

std::vector<QRect> PlotFrames(const CDailyChart& charts, std::initializer_list<CDailyChart::Kind> kinds,
                              const platform::DrawContext& dc)
{
    std::vector<QRect> frames;
    for (const CDailyChart::Kind kind : kinds)
        if (const CGraph* chart = charts.Chart(kind))
            frames.push_back(PlotFrame(*chart, dc));
    return frames;
}

// The charts of `kinds` as last drawn: each plot takes at least half its chart's width, however wide the
// legend's texts are in the language; and a flat chart's category axis ends within half a category's width
// (and two pixels) past its last tick.
QStringList PlotRoomFaults(const CDailyChart& charts, std::initializer_list<CDailyChart::Kind> kinds,
                           const platform::DrawContext& dc)
{
    QStringList faults;
    for (const CDailyChart::Kind kind : kinds) {
        const CGraph* chart = charts.Chart(kind);
        if (!chart || chart->GetSeriesCount() == 0)
            continue;
        const QRect frame = PlotFrame(*chart, dc);
        const int width = std::abs(dc.LPtoDP({chart->GetAvailWidth(), 0}).x - dc.LPtoDP({0, 0}).x);
        if (frame.width() * 2 < width)
            faults << QStringLiteral("the plot %1,%2 %3x%4 takes less than half its chart's %5")
                          .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).arg(width);
        const int type = chart->GetGraphType();
        if (type != 0 && type != 1 && type != 20 && type != 21)
            continue;
        const int lastTick = dc.LPtoDP({chart->GetLastTickX(), 0}).x;
        const int halfCategory = frame.width() / (2 * chart->GetSeriesCount());
        if (frame.right() - lastTick > halfCategory + 2)
            faults << QStringLiteral("the category axis of the plot %1,%2 %3x%4 runs %5 past its last tick at x %6")
                          .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                          .arg(frame.right() - lastTick).arg(lastTick);
    }
    return faults;
}

// The texts that lie across a plot frame's lines (each lies wholly inside the frame or wholly outside it), and
// upward captions beside a plot that reach below its bottom, beside the category labels.
QStringList PlotFrameFaults(const TextBoxes& texts, const std::vector<QRect>& frames)
{
    QStringList faults;
    for (const auto& text : texts) {
        if (Blank(text))
            continue;
        const QRect taken = Straight(text) || text.inked.isNull() ? Taken(text) : text.inked;
        for (const QRect& frame : frames) {
            const QString where = QStringLiteral("%1,%2 %3x%4: ").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
            if (taken.intersects(frame.adjusted(1, 1, -1, -1)) && !frame.contains(taken))
                faults << QStringLiteral("across the plot frame ") + where + Describe(text);
            const bool besidePlot = taken.right() < frame.left() && taken.top() <= frame.bottom() &&
                                    taken.bottom() >= frame.top() && frame.left() - taken.right() < frame.width() / 2;
            if (text.escapement == 900 && besidePlot && taken.bottom() > frame.bottom())
                faults << QStringLiteral("reaches below the plot ") + where + Describe(text);
        }
    }
    return faults;
}

// A 3-D bar as drawn, in device pixels: its front, side and top faces, and the rectangle they fill.
struct ThreeDBar {
    QRect area;
    std::vector<QPolygon> faces;

    bool covers(const QPoint& point) const
    {
        return area.contains(point) && std::any_of(faces.begin(), faces.end(), [&](const QPolygon& face) {
                   return face.containsPoint(point, Qt::OddEvenFill);
               });
    }
};

// The 3-D bars drawn by the calls [from, to) of `dc`: each a front rectangle with its side and top faces, the
// two polygons drawn next.
std::vector<ThreeDBar> ThreeDBars(const RecordingContext& dc, size_t from, size_t to)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const auto& entries = dc.entries();
    const auto corners = [&](const QString& call) {
        std::vector<int> values;
        for (auto match = number.globalMatch(call); match.hasNext();)
            values.push_back(match.next().captured().toInt());
        QPolygon polygon;
        for (size_t k = 0; k + 1 < values.size(); k += 2) {
            const platform::POINT p = dc.LPtoDP({values[k], values[k + 1]});
            polygon << QPoint(p.x, p.y);
        }
        return polygon;
    };
    // The next drawing call after call i, past the selections of pens and brushes.
    const auto nextDrawing = [&](size_t i) {
        do
            ++i;
        while (i < to && entries[i].call.startsWith(QLatin1String("SelectObject(")));
        return i;
    };
    std::vector<ThreeDBar> bars;
    for (size_t i = from; i < to && i < entries.size(); ++i) {
        if (!entries[i].call.startsWith(QLatin1String("Rectangle(")))
            continue;
        const size_t side = nextDrawing(i);
        const size_t top = side < to ? nextDrawing(side) : to;
        if (top < to && entries[side].call.startsWith(QLatin1String("Polygon(")) &&
            entries[top].call.startsWith(QLatin1String("Polygon("))) {
            const QRect front = corners(entries[i].call).boundingRect();
            ThreeDBar bar{{}, {QPolygon(front), corners(entries[side].call), corners(entries[top].call)}};
            for (const QPolygon& face : bar.faces)
                bar.area |= face.boundingRect();
            bars.push_back(std::move(bar));
        }
    }
    return bars;
}

// Every 3-D bar in a frame whose chart writes values has its value written above it: a text of its own inside the
// frame whose middle stands over the bar.
QStringList BarValueFaults(const TextBoxes& texts, const std::vector<ThreeDBar>& bars, const std::vector<QRect>& frames)
{
    QStringList faults;
    std::set<size_t> used;
    for (const QRect& frame : frames) {
        std::vector<QRect> inFrame;
        for (const ThreeDBar& bar : bars)
            if (frame.contains(bar.area.center()))
                inFrame.push_back(bar.area);
        int missing = 0;
        QStringList where;
        for (const QRect& bar : inFrame) {
            bool found = false;
            for (size_t t = 0; t < texts.size() && !found; ++t) {
                const QRect taken = Taken(texts[t]);
                if (Blank(texts[t]) || used.count(t) || !frame.contains(taken) || taken.bottom() > bar.bottom() ||
                    taken.center().x() < bar.left() - 1 || taken.center().x() > bar.right() + 1 ||
                    taken.center().x() < frame.left() || taken.center().x() > frame.right())
                    continue;
                used.insert(t);
                found = true;
            }
            if (!found) {
                ++missing;
                where << QStringLiteral("%1..%2").arg(bar.left()).arg(bar.right());
            }
        }
        // A chart that writes no value at all shows none by its own choice.
        if (missing > 0 && missing < int(inFrame.size()))
            faults << QStringLiteral("%1 of %2 bars in the plot frame %3,%4 %5x%6 show no value: at x %7")
                          .arg(missing).arg(inFrame.size()).arg(frame.x()).arg(frame.y()).arg(frame.width())
                          .arg(frame.height()).arg(where.join(QLatin1String(", ")));
    }
    return faults;
}

// A 3-D bar chart as last drawn, in device pixels of the surface: the chart, its plot frame and the back wall
// inside it (the frame less the depth at the left, where the floor lines run up beside the plot, and at the
// bottom).
struct BarPlot {
    const CGraph* chart;
    QRect frame;
    QRect wall;
};

std::vector<BarPlot> BarPlots(const CDailyChart& charts, std::initializer_list<CDailyChart::Kind> kinds,
                              const platform::DrawContext& dc)
{
    std::vector<BarPlot> plots;
    for (const CDailyChart::Kind kind : kinds) {
        const CGraph* chart = charts.Chart(kind);
        if (!chart || (chart->GetGraphType() != 30 && chart->GetGraphType() != 320))
            continue;
        const QRect frame = PlotFrame(*chart, dc);
        const platform::POINT origin = dc.LPtoDP({0, 0});
        const platform::POINT depth = dc.LPtoDP({chart->GetDepth(), chart->GetDepth()});
        plots.push_back({chart, frame, frame.adjusted(std::abs(depth.x - origin.x), 0, 0, -std::abs(depth.y - origin.y))});
    }
    return plots;
}

// The bars of a chart in the order it writes their values: for each category each group's value that is not
// negative, a bar of its own, or in a stacked chart one stack of the category's values; how many values each
// writes and whether it is drawn (one of no height is not).
struct ValuedBar {
    int values = 0;
    bool drawn = false;
};

std::vector<ValuedBar> ValuedBars(const CGraph& chart)
{
    std::vector<ValuedBar> bars;
    for (int i = 0; i < chart.GetSeriesCount(); ++i) {
        ValuedBar stack;
        for (int k = 0; k < chart.GetMaxDataSets(); ++k) {
            const int raw = chart.GetSeries(i)->GetValue(k);
            if (raw < 0)
                continue;
            if (chart.GetGraphType() == 320) {
                ++stack.values;
                stack.drawn = stack.drawn || raw > 0;
            } else {
                bars.push_back({1, raw > 0});
            }
        }
        if (chart.GetGraphType() == 320)
            bars.push_back(stack);
    }
    return bars;
}

// The drawn bars of a plot in their order, the boxes of a stack (one front above the other) taken together.
std::vector<ThreeDBar> Columns(const std::vector<ThreeDBar>& bars, const QRect& frame)
{
    std::vector<ThreeDBar> columns;
    for (const ThreeDBar& bar : bars) {
        if (!frame.contains(bar.area.center()))
            continue;
        const QRect front = bar.faces.front().boundingRect();
        if (!columns.empty()) {
            ThreeDBar& last = columns.back();
            const QRect lastFront = last.faces.front().boundingRect();
            if (lastFront.left() == front.left() && lastFront.right() == front.right()) {
                last.faces.front() = QPolygon(lastFront | front);
                last.faces.insert(last.faces.end(), bar.faces.begin() + 1, bar.faces.end());
                last.area |= bar.area;
                continue;
            }
        }
        columns.push_back(bar);
    }
    return columns;
}

// The middles of the front faces of a chart's bars in the order it writes their values, in device pixels: a bar
// of no height, which draws no front, has its middle where it would stand between the drawn bars beside it (the
// bars stand evenly spaced). Empty where fewer than two bars are drawn.
std::vector<double> FrontMiddles(const std::vector<ValuedBar>& valued, const std::vector<ThreeDBar>& columns)
{
    std::vector<std::pair<size_t, double>> drawn;  // the valued bar's index, its front's middle
    size_t column = 0;
    for (size_t i = 0; i < valued.size(); ++i)
        if (valued[i].drawn) {
            const QRect front = columns[column++].faces.front().boundingRect();
            drawn.emplace_back(i, (front.left() + front.right()) / 2.0);
        }
    if (drawn.size() < 2)
        return {};
    std::vector<double> middles(valued.size());
    size_t after = 1;  // the drawn bar that closes the span the bar lies in (or nearest to it at either end)
    for (size_t i = 0; i < valued.size(); ++i) {
        while (after + 1 < drawn.size() && drawn[after].first < i)
            ++after;
        const auto& [from, fromMiddle] = drawn[after - 1];
        const auto& [to, toMiddle] = drawn[after];
        middles[i] = fromMiddle + (toMiddle - fromMiddle) * (double(i) - double(from)) / double(to - from);
    }
    return middles;
}

// The values written in the plot frames of 3-D bar charts stand where a reader finds them: each value (taken for
// its bar in the order the chart writes them) has its middle over its own bar, its front face or its top, and
// over no other bar's front face, nearer the middle of its own bar's front than of any other bar's (a reader
// takes a value for the bar whose front it stands nearest), a pixel clear above it, keeping clear of the back wall's lines, none inking a
// bar's face, and all of one chart in one orientation. The values keep `clearance` blank pixels inside the back
// wall's lines; in a chart of one value a bar each value, lying or upright, stands no more than `mostOver` above
// its own bar unless wherever it stood just above it, its middle over the bar, it would come within `gap` of
// another text or another bar (give or take `unit`, a unit of the chart's drawing in device pixels).
QStringList BarValuePlaceFaults(const TextBoxes& texts, const std::vector<ThreeDBar>& bars,
                                const std::vector<BarPlot>& plots, int clearance, int gap, int mostOver, int unit)
{
    static const QRegularExpression value(QStringLiteral("^(-|<)?\\d+([.,]\\d+)?%?$"));
    QStringList faults;
    for (const BarPlot& plot : plots) {
        const QRect& frame = plot.frame;
        const std::vector<ThreeDBar> columns = Columns(bars, frame);
        const bool singleBars = plot.chart->GetGraphType() == 30 && plot.chart->GetMaxDataSets() == 1;
        const QString where = QStringLiteral("in the plot frame %1,%2 %3x%4: ").arg(frame.x()).arg(frame.y())
                                  .arg(frame.width()).arg(frame.height());
        std::vector<const RecordingContext::TextBox*> written;  // in the order written
        for (const auto& text : texts)
            if (!Blank(text) && value.match(text.text.trimmed()).hasMatch() &&
                frame.contains(text.inked.isNull() ? Taken(text) : text.inked))
                written.push_back(&text);
        if (written.empty())
            continue;  // the chart leaves its values out
        const std::vector<ValuedBar> valued = ValuedBars(*plot.chart);
        int expected = 0;
        int drawn = 0;
        for (const ValuedBar& bar : valued) {
            expected += bar.values;
            drawn += bar.drawn ? 1 : 0;
        }
        if (int(written.size()) != expected || int(columns.size()) != drawn) {
            faults << QStringLiteral("%1 values over %2 bars for %3 values over %4 bars ")
                              .arg(written.size()).arg(columns.size()).arg(expected).arg(drawn) + where;
            continue;
        }
        std::map<int, QStringList> byOrientation;
        const std::vector<double> fronts = FrontMiddles(valued, columns);
        size_t next = 0;
        size_t column = 0;
        for (size_t index = 0; index < valued.size(); ++index) {
            const ValuedBar& bar = valued[index];
            const ThreeDBar* own = bar.drawn ? &columns[column++] : nullptr;
            for (int n = 0; n < bar.values; ++n) {
                const RecordingContext::TextBox& text = *written[next++];
                const QRect taken = text.inked.isNull() ? Taken(text) : text.inked;
                byOrientation[text.escapement] << text.text;
                // Its middle over its own bar, the front face or the top that no other bar stands in front of; a
                // value of no drawn bar over no bar's front face.
                const auto overOwn = [&](int x) {
                    return (!own || (x >= own->faces.front().boundingRect().left() && x <= own->area.right())) &&
                           std::none_of(columns.begin(), columns.end(), [&](const ThreeDBar& other) {
                               const QRect front = other.faces.front().boundingRect();
                               return &other != own && x >= front.left() && x <= front.right();
                           });
                };
                // Nearer the middle of its own bar's front than of any other bar's, by `margin` at least.
                const auto nearOwn = [&](int x, double margin) {
                    for (size_t other = 0; other < fronts.size(); ++other)
                        if (other != index && std::abs(x - fronts[index]) + margin >= std::abs(x - fronts[other]))
                            return other;
                    return fronts.size();
                };
                const int middle = Covered(text).boundingRect().center().x();
                if (!overOwn(middle))
                    faults << QStringLiteral("a value's middle at x %1 not over its own bar %2 ")
                                      .arg(middle)
                                      .arg(own ? QStringLiteral("%1..%2").arg(own->area.left()).arg(own->area.right())
                                               : QStringLiteral("of no height")) +
                                  QStringLiteral("or over another bar's front face ") + where + Describe(text);
                if (const size_t other = nearOwn(middle, 0); other < fronts.size())
                    faults << QStringLiteral("a value's middle at x %1 no nearer its own bar's front middle %2 "
                                             "than bar %3's %4 ")
                                      .arg(middle).arg(fronts[index]).arg(other + 1).arg(fronts[other]) +
                                  where + Describe(text);
                // A value's ink keeps a blank pixel over its bar.
                if (own && taken.bottom() >= own->area.top() - 1)
                    faults << QStringLiteral("a value not a pixel clear above its own bar (its top at %1) ")
                                      .arg(own->area.top()) + where + Describe(text);
                // Just above its own bar, where it would keep the gap from every other text and from the other bars.
                const int over = own ? own->area.top() - 1 - taken.bottom() : 0;
                if (singleBars && over > mostOver) {
                    // The value's whole box, as the chart keeps it apart, its ink a pixel over the bar.
                    const QRect there = Taken(text).translated(0, over);
                    // A place just above its bar, its middle over the bar and nearer its front's middle than any
                    // other bar's by the gap, inside the back wall's lines, that keeps the gap from every other
                    // text and from the other bars.
                    // The chart measures in units of its own, a distance rounded up to whole ones.
                    const auto clear = [&](const QRect& place) {
                        const QRect kept = place.adjusted(-gap - unit, -gap - unit, gap + unit, gap + unit);
                        const int inside = 1 + clearance + unit;
                        return plot.wall.adjusted(inside, inside, -inside, -inside).contains(place) &&
                               std::none_of(texts.begin(), texts.end(), [&](const auto& other) {
                                   return &other != &text && !Blank(other) && Taken(other).intersects(kept);
                               }) &&
                               std::none_of(columns.begin(), columns.end(), [&](const ThreeDBar& other) {
                                   return &other != own && other.area.intersects(kept);
                               });
                    };
                    bool room = false;
                    for (int x = own->area.left(); x <= own->area.right() && !room; ++x)
                        room = overOwn(x) && nearOwn(x, gap + unit) == fronts.size() &&
                               clear(there.translated(x - there.center().x(), 0));
                    if (room)
                        faults << QStringLiteral("a value %1 over its own bar (its top at %2), with room just above it ")
                                          .arg(over).arg(own->area.top()) + where + Describe(text);
                }
                const int inside = 1 + clearance;
                if (!plot.wall.adjusted(inside, inside, -inside, -inside).contains(taken))
                    faults << QStringLiteral("a value less than %1 clear of the back wall's lines %2,%3 %4x%5 ")
                                      .arg(clearance).arg(plot.wall.x()).arg(plot.wall.y()).arg(plot.wall.width())
                                      .arg(plot.wall.height()) + where + Describe(text);
                bool onAFace = false;
                for (const ThreeDBar& other : columns) {
                    const QRect both = other.area.intersected(text.inked);
                    for (int y = both.top(); y <= both.bottom() && !onAFace; ++y)
                        for (int x = both.left(); x <= both.right() && !onAFace; ++x)
                            onAFace = text.inks({x, y}) && other.covers({x, y});
                }
                if (onAFace)
                    faults << QStringLiteral("a value inks a bar's face ") + where + Describe(text);
            }
        }
        if (byOrientation.size() > 1) {
            QStringList orientations;
            for (const auto& [escapement, values] : byOrientation)
                orientations << QStringLiteral("turned %1: %2").arg(escapement / 10).arg(values.join(u' '));
            faults << QStringLiteral("values in %1 orientations ").arg(byOrientation.size()) + where +
                          orientations.join(QLatin1String("; "));
        }
    }
    return faults;
}

// The slanted texts (category dates) of the charts drawn by the calls [from, end) of `page`: each inks
// `clearance` dots or more inside the lines of the chart frame it is written in (the outline of nine points
// from its tab's top to its bottom).
QStringList SlantedLabelFrameFaults(const RecordingContext& page, size_t from, const TextBoxes& texts, int clearance)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    static const QRegularExpression penWidth(QStringLiteral("pen=Pen\\(\\w+,(\\d+),"));
    QStringList faults;
    for (size_t i = from; i < page.entries().size(); ++i) {
        const auto& entry = page.entries()[i];
        if (!entry.call.startsWith(QLatin1String("Polyline(")))
            continue;
        std::vector<int> values;
        for (auto match = number.globalMatch(entry.call); match.hasNext();)
            values.push_back(match.next().captured().toInt());
        if (values.size() != 18)
            continue;
        const platform::POINT topLeft = page.LPtoDP({values[0], values[7]});
        const platform::POINT bottomRight = page.LPtoDP({values[12], values[13]});
        const QRect frame = QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x, bottomRight.y)).normalized();
        const int width = std::max(1, std::abs(page.LPtoDP({penWidth.match(entry.state).captured(1).toInt(), 0}).x -
                                               page.LPtoDP({0, 0}).x));
        // The first pixels inside the line (as wide as its pen, about its middle) and the clearance.
        const int inside = width / 2 + 1 + clearance;
        for (const auto& text : texts) {
            if (Blank(text) || Straight(text) || text.inked.isNull() || !frame.contains(text.origin))
                continue;
            if (!frame.adjusted(inside, inside, -inside, -inside).contains(text.inked))
                faults << QStringLiteral("a slanted text less than %1 inside the chart frame %2,%3 %4x%5: ")
                              .arg(clearance).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()) +
                              Describe(text);
        }
    }
    return faults;
}

// The x places of the trend curves (one-pixel lines in the trends' colours): distinct places per colour.
std::map<QString, std::set<int>> TrendColumns(const RecordingContext& dc)
{
    static const QRegularExpression lineTo(QStringLiteral("^LineTo\\((-?\\d+),"));
    const QStringList colours = {QStringLiteral("RGB(0,192,0)"), QStringLiteral("RGB(142,255,255)"),
                                 QStringLiteral("RGB(255,198,107)"), QStringLiteral("RGB(0,255,0)")};
    std::map<QString, std::set<int>> columns;
    for (const auto& entry : dc.entries()) {
        const auto match = lineTo.match(entry.call);
        if (!match.hasMatch())
            continue;
        for (const QString& colour : colours)
            if (entry.state.contains(QStringLiteral("PS_SOLID,1,") + colour))
                columns[colour].insert(match.captured(1).toInt());
    }
    return columns;
}

void ExpectNoFaults(const QStringList& faults, const std::string& where = {})
{
    EXPECT_TRUE(faults.isEmpty()) << where << "\n" << faults.join(u'\n').toStdString();
}

// A4 at 600 dots an inch, laid either way: a printed daily report's page holds the logical page across.
struct Paper {
    const char* name;
    int width;
    int height;
};
constexpr Paper kPapers[] = {{"portrait", 4960, 7016}, {"landscape", 7016, 4960}};

// The smallest face on paper: 6 points (50 dots) on the A4 page of 600 dots an inch; texts on paper overlap by
// no more than a quarter of a millimetre and stand half a millimetre apart on one line.
constexpr int kPaperDotsPerInch = 600;
constexpr int kSmallestPaperFace = (6 * kPaperDotsPerInch + 71) / 72;
constexpr int kQuarterMillimetre = (kPaperDotsPerInch * 25 + 1270) / 2540;
constexpr int kHalfMillimetre = (kPaperDotsPerInch * 50 + 1270) / 2540;
// What a text's advance keeps from a frame or a swatch on paper: the quarter millimetre its ink keeps there
// in any printer's face, and a little more for the rounding of a printer's resolution.
constexpr int kThirdMillimetre = (kPaperDotsPerInch * 100 + 3810) / 7620;
// On paper an upright value keeps half a millimetre from its bar, its ink a little more.
constexpr int kPaperValueRise = kHalfMillimetre + 6;

SurfaceParts OnPaper(std::vector<QRect> panels = {})
{
    SurfaceParts parts;
    parts.panels = std::move(panels);
    parts.smallestFace = kSmallestPaperFace;
    parts.mostShared = kQuarterMillimetre;
    parts.leastLineGap = kHalfMillimetre;
    return parts;
}

// A rectangle of a printed page's logical units in the dots of its paper, as the page maps it.
QRect PaperRect(const platform::DrawContext& page, int left, int top, int right, int bottom)
{
    const platform::POINT topLeft = page.LPtoDP({left, top});
    const platform::POINT bottomRight = page.LPtoDP({right, bottom});
    return QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x - 1, bottomRight.y - 1));
}

// The parts of a printed page: the two columns of its head (the patient's block on the left, the summary of
// the days on the right, parted midway between their values) and the cells of the colour scale over the day
// list.
SurfaceParts PrintedPageParts(const platform::DrawContext& page, const QStringList& fills)
{
    const int headTop = kPrintTop - 320;
    const int headBottom = kPrintTop - 90;  // the colour scale's top
    const int middle = VelkData::SummaryLabelsLeft(kPrintLeft + 88, kPrintLeft + kPrintListWidth + 186);
    SurfaceParts parts = OnPaper({PaperRect(page, 0, headTop, middle, headBottom),
                                  PaperRect(page, middle, headTop, kPrintPageWidth, headBottom)});
    static const QRegularExpression fill(QStringLiteral("^FillRect\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),"));
    for (const QString& call : fills) {
        const auto match = fill.match(call);
        const int top = match.captured(2).toInt();
        if (match.hasMatch() && top >= kPrintTop - 90 && top < kPrintTop - 50)
            parts.cells.push_back(PaperRect(page, match.captured(1).toInt(), top, match.captured(3).toInt(),
                                            match.captured(4).toInt()));
    }
    return parts;
}

// ---- Boxes and paper: texts whole in their boxes, one face per block, nothing unreadable on paper. ----

// The texts of a printed page's head (above the colour scale) that stand in one column, aligned at one point
// (a label column right-aligned, a value column left-aligned): each column is in one face.
QStringList HeadColumnFaceFaults(const platform::DrawContext& page, const TextBoxes& texts)
{
    const QRect head = PaperRect(page, 0, kPrintTop - 330, kPrintPageWidth, kPrintTop - 90);
    std::map<int, std::vector<const RecordingContext::TextBox*>> columns;  // by the x of their alignment
    for (const auto& text : texts)
        if (!Blank(text) && text.escapement == 0 && head.contains(text.box.topLeft()))
            columns[text.origin.x()].push_back(&text);
    QStringList faults;
    for (const auto& [x, column] : columns) {
        if (column.size() < 3)
            continue;
        for (const auto* text : column)
            if (text->faceHeight != column.front()->faceHeight)
                faults << QStringLiteral("the column at x %1 mixes faces of %2 and %3: ")
                              .arg(x).arg(column.front()->faceHeight).arg(text->faceHeight) +
                              Describe(*column.front()) + QStringLiteral(" and ") + Describe(*text);
    }
    return faults;
}

// Which row of the day list's column captions a text is a piece of (a caption, or a line of one where broken).
enum class CaptionPiece { None, Caption, Unit, Either };

CaptionPiece PieceOfCaptions(const QString& piece)
{
    static const char* const kCaptionKeys[] = {"ShowInit", "ShowMean", "ShowP95", "ShowLeak", "ShowCommp",
                                               "AHI",      "TreatShow", "SNI",    "SpO2EN"};
    static const char* const kUnitKeys[] = {"UnKnowUnit", "ShowLeakUnit", "ShowCTime"};
    QString bare = piece.trimmed();
    if (bare.endsWith(u'-'))
        bare.chop(1);
    const auto partOf = [&bare](std::span<const char* const> keys) {
        return !bare.isEmpty() &&
               std::any_of(keys.begin(), keys.end(), [&](const char* key) { return gLanguageMap[key].contains(bare); });
    };
    const bool caption = partOf(kCaptionKeys);
    const bool unit = partOf(kUnitKeys);
    return caption && unit ? CaptionPiece::Either
           : caption       ? CaptionPiece::Caption
           : unit          ? CaptionPiece::Unit
                           : CaptionPiece::None;
}

// The day list's column captions inside `band` (on the screen or on paper): the captions (or their lines, where
// broken) are in one face, and so are the units under them.
QStringList CaptionRowFaults(const TextBoxes& texts, const QRect& band)
{
    const RecordingContext::TextBox* firstCaption = nullptr;
    const RecordingContext::TextBox* firstUnit = nullptr;
    QStringList faults;
    for (const auto& text : texts) {
        if (Blank(text) || text.escapement != 0 || !band.contains(text.box.topLeft()))
            continue;
        const CaptionPiece piece = PieceOfCaptions(text.text);
        if (piece == CaptionPiece::None || piece == CaptionPiece::Either)
            continue;  // neither, or a text both rows hold
        const bool caption = piece == CaptionPiece::Caption;
        const RecordingContext::TextBox*& first = caption ? firstCaption : firstUnit;
        if (!first)
            first = &text;
        else if (first->faceHeight != text.faceHeight)
            faults << QStringLiteral("%1 in faces of %2 and %3: ")
                          .arg(caption ? QStringLiteral("captions") : QStringLiteral("units"))
                          .arg(first->faceHeight).arg(text.faceHeight) +
                          Describe(*first) + QStringLiteral(" and ") + Describe(text);
    }
    return faults;
}

// The width of a blank in a screen face.
int SpaceWidth(const platform::Font& font)
{
    platform::ImageContext dc(1, 1);
    dc.SelectObject(font);
    return dc.GetTextExtent(QStringLiteral(" ")).cx;
}

// The day list's column captions and units inside `band` on the screen: two that stand side by side on one line
// keep at least a blank's width (of the smaller face) between the boxes they take, so that they read as two.
QStringList CaptionGapFaults(const TextBoxes& texts, const QRect& band)
{
    std::vector<const RecordingContext::TextBox*> pieces;
    for (const auto& text : texts)
        if (!Blank(text) && text.escapement == 0 && band.contains(text.box.topLeft()) &&
            PieceOfCaptions(text.text) != CaptionPiece::None)
            pieces.push_back(&text);
    QStringList faults;
    for (const auto* left : pieces)
        for (const auto* right : pieces) {
            const QRect a = Taken(*left);
            const QRect b = Taken(*right);
            const bool sideBySide = a.top() <= b.bottom() && b.top() <= a.bottom() && a.center().x() < b.center().x();
            if (left == right || !sideBySide)
                continue;
            const int blank = std::min(SpaceWidth(left->font), SpaceWidth(right->font));
            const int apart = b.left() - a.right() - 1;
            if (apart < blank)
                faults << QStringLiteral("%1 px apart, a blank is %2: ").arg(apart).arg(blank) + Describe(*left) +
                              QStringLiteral(" and ") + Describe(*right);
        }
    return faults;
}

// The day list's detail icons (16 x 16 pictures) on a screen drawing: no text inks nearer to one than a blank's
// width of its face, beside it, nor over it.
QStringList DetailIconFaults(const RecordingContext& dc)
{
    static const QRegularExpression icon(QStringLiteral("^DrawIconEx\\((-?\\d+),(-?\\d+),"));
    QStringList faults;
    for (const QString& call : dc.calls(QStringLiteral("DrawIconEx"))) {
        const auto match = icon.match(call);
        if (!match.hasMatch())
            continue;
        const QRect picture(match.captured(1).toInt(), match.captured(2).toInt(), 16, 16);
        for (const auto& text : dc.texts()) {
            if (Blank(text) || text.inked.isNull())
                continue;
            const int blank = SpaceWidth(text.font);
            if (text.inked.intersects(picture.adjusted(-blank, 0, blank, 0)))
                faults << QStringLiteral("the detail icon at %1,%2 and ").arg(picture.x()).arg(picture.y()) + Describe(text);
        }
    }
    return faults;
}

// The period box of the left panel shows each of its entries whole in its edit field, where the style draws it
// a few pixels inside, and stays inside the panel, right of its label's ink.
QStringList PeriodBoxFaults(const CCDiaily& view, const TextBoxes& texts)
{
    const auto* box = view.findChild<QComboBox*>(QStringLiteral("periodCombo"));
    if (!box)
        return {QStringLiteral("no period box")};
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QStringList faults;
    for (int i = 0; i < box->count(); ++i) {
        constexpr int kFieldInset = 6;
        const int width = box->fontMetrics().horizontalAdvance(box->itemText(i)) + kFieldInset;
        if (width > field.width())
            faults << QStringLiteral("the entry \"%1\" takes %2 pixels, the box shows %3")
                          .arg(box->itemText(i)).arg(width).arg(field.width());
    }
    const QRect place = box->geometry();
    if (place.right() >= 197)
        faults << QStringLiteral("the box reaches to x %1, past the panel's inner edge").arg(place.right());
    const QString label = gLanguageMap["LastDate"] + u':';
    for (const auto& text : texts)
        if (label.startsWith(text.text.chopped(text.text.endsWith(u'-') ? 1 : 0)) && !Blank(text) &&
            text.box.left() < 90 && Taken(text).intersects(place.adjusted(-2, 0, 0, 0)))
            faults << QStringLiteral("the box at x %1 meets its label: ").arg(place.left()) + Describe(text);
    return faults;
}

// The daily view's left panel: every text in it ends (by the width it was fitted to) three pixels before the
// panel's right border line, so that a face whose last glyph inks a pixel past its advance (another font
// configuration than the test's) still leaves two blank pixels before the line; and by its ink, two pixels
// before it here.
QStringList LeftPanelBorderFaults(const TextBoxes& texts)
{
    constexpr int kPanelBorder = 199;  // the left panel's right border line
    QStringList faults;
    for (const auto& text : texts) {
        if (Blank(text) || text.escapement != 0 || text.box.left() >= kPanelBorder)
            continue;
        if (text.box.right() > kPanelBorder - 4 || (!text.inked.isNull() && text.inked.right() > kPanelBorder - 3))
            faults << QStringLiteral("ends less than three pixels before the left panel's border: ") + Describe(text);
    }
    return faults;
}

// The left panel's texts end three pixels before its border however wide their face makes them: the label of the
// compliance switch, grown a hair space at a time while it stays on one line, so that some length of it fills
// its room to the last pixel, keeps that far from the border at every length.
QStringList FilledPanelTextFaults(CCDiaily& view)
{
    const QString own = gLanguageMap["ShowVaildData"];
    const std::shared_ptr<void> restore(nullptr, [own](void*) { gLanguageMap["ShowVaildData"] = own; });
    QStringList faults;
    for (int extra = 0; extra < 60; ++extra) {
        const QString grown = own + QString(extra, QChar(0x200A));
        gLanguageMap["ShowVaildData"] = grown;
        RecordingContext dc(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked);
        view.Paint(dc);
        const auto drawn = std::find_if(dc.texts().begin(), dc.texts().end(),
                                        [&grown](const auto& text) { return text.text == grown; });
        if (drawn == dc.texts().end())
            break;  // broken onto two lines or cut short: past the room of one line
        faults << LeftPanelBorderFaults({*drawn});
    }
    return faults;
}

// The left panel's page entries, each under the pointer as a user moves it there: the white frame behind the
// entry holds its ink with two pixels of room all round, keeps two pixels off the other texts' ink and inside the panel,
// and no entry inks nearer than four pixels to the panel's edge.
QStringList PageEntryFrameFaults(CCDiaily& view)
{
    constexpr int kPanelBorder = 199;  // the left panel's right border line
    QStringList faults;
    for (int entry = 0; entry < 4; ++entry) {
        const QPoint point(150, 180 + 30 * entry);
        QMouseEvent move(QEvent::MouseMove, point, view.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        RecordingContext dc(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked);
        view.Paint(dc);
        static const QRegularExpression roundRect(QStringLiteral("^RoundRect\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
        QRect frame;
        for (const auto& call : dc.calls(QStringLiteral("RoundRect"))) {
            const auto match = roundRect.match(call);
            if (match.hasMatch() && match.captured(1).toInt() > 100 && match.captured(1).toInt() < 120)
                frame = QRect(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                              QPoint(match.captured(3).toInt() - 1, match.captured(4).toInt() - 1));
        }
        if (frame.isNull()) {
            faults << QStringLiteral("no frame behind entry %1").arg(entry + 1);
            continue;
        }
        if (frame.right() >= kPanelBorder - 2)
            faults << QStringLiteral("the frame of entry %1 ends at x %2, at the panel's border").arg(entry + 1).arg(frame.right());
        for (const auto& text : dc.texts()) {
            if (Blank(text) || text.box.left() < 110 || text.box.left() > 120 || text.inked.isNull())
                continue;
            if (text.inked.right() > kPanelBorder - 4)
                faults << QStringLiteral("inks to x %1, by the panel's border: ").arg(text.inked.right()) + Describe(text);
            const bool inside = frame.contains(text.box.center());
            // An accent that rises over its line (the dot of a capital İ) is left out: between two entries of two
            // lines each there is no room to keep from it.
            const QRect lineInk = text.inked.intersected(text.box);
            constexpr int kRoom = kScreenClearance + 1;
            if (inside && !frame.adjusted(kRoom, kRoom, -kRoom, -kRoom).contains(lineInk))
                faults << QStringLiteral("the frame %1,%2 %3x%4 of entry %5 meets its text: ")
                              .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).arg(entry + 1) +
                              Describe(text);
            if (!inside && frame.adjusted(-kScreenClearance, -kScreenClearance, kScreenClearance, kScreenClearance)
                               .intersects(lineInk))
                faults << QStringLiteral("the frame %1,%2 %3x%4 of entry %5 meets the text of another entry: ")
                              .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).arg(entry + 1) +
                              Describe(text);
        }
    }
    QMouseEvent away(QEvent::MouseMove, QPoint(600, 400), view.mapToGlobal(QPoint(600, 400)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &away);
    return faults;
}

// On a printed chart page: the pressure axis's caption under the distributions stands clear below their
// category numbers (no box shared), and an upward value caption keeps a point (8 dots) from the value labels
// beside it.
QStringList ChartCaptionFaults(const TextBoxes& texts)
{
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+$"));
    const QString pressureCaption = gLanguageMap["Pressurehpa"] + u' ' + gLanguageMap["UnKnowUnit"];
    constexpr int kPointDots = kPaperDotsPerInch / 72;
    const auto apart = [](const QRect& a, const QRect& b) {
        return std::max({a.left() - b.right(), b.left() - a.right(), a.top() - b.bottom(), b.top() - a.bottom()}) - 1;
    };
    QStringList faults;
    for (const auto& caption : texts) {
        const bool upward = caption.escapement == 900 && !caption.inked.isNull();
        if (caption.text != pressureCaption && !upward)
            continue;
        for (const auto& label : texts) {
            if (!number.match(label.text).hasMatch() || label.escapement != 0)
                continue;
            if (upward && !label.inked.isNull() && apart(caption.inked, label.inked) < kPointDots)
                faults << QStringLiteral("an upward caption %1 dots from a value label: ").arg(apart(caption.inked, label.inked)) +
                              Describe(caption) + QStringLiteral(" and ") + Describe(label);
            if (!upward && Taken(caption).intersects(Taken(label)))
                faults << QStringLiteral("the axis caption reaches into a category label: ") + Describe(caption) +
                              QStringLiteral(" and ") + Describe(label);
        }
    }
    return faults;
}

// On a printed detail report: the hour labels over a chart ("22:00") keep clear of the value axis's numbers
// beside the chart, by the boxes they take.
QStringList HourLabelOverScaleFaults(const TextBoxes& texts)
{
    static const QRegularExpression hour(QStringLiteral("^\\d\\d:00$"));
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+(\\.\\d)?$"));
    QStringList faults;
    for (const auto& label : texts) {
        if (!hour.match(label.text).hasMatch())
            continue;
        for (const auto& value : texts)
            if (number.match(value.text).hasMatch() && Taken(label).intersects(Taken(value)))
                faults << QStringLiteral("an hour label over a value axis: ") + Describe(label) +
                              QStringLiteral(" and ") + Describe(value);
    }
    return faults;
}

// The detail view's patient rows (their labels) on the screen are in the face of the block's heading, as the
// rest of its left panel is.
QStringList PatientRowFaceFaults(const TextBoxes& texts)
{
    const auto heading = std::find_if(texts.begin(), texts.end(),
                                      [](const auto& text) { return text.text == gLanguageMap["ViewUserInfo"]; });
    if (heading == texts.end())
        return {QStringLiteral("no patient heading")};
    QStringList faults;
    for (const char* key : {"Name", "Sex", "Birthday", "Height", "Weight"})
        for (const auto& text : texts)
            if (text.text == gLanguageMap[key] + u':' && text.faceHeight != heading->faceHeight)
                faults << QStringLiteral("a patient row in a face of %1, its heading %2: ")
                              .arg(text.faceHeight).arg(heading->faceHeight) + Describe(text);
    return faults;
}

// The detail view's date box: the day's date and its weekday stand together on the date's line (from x 10), as
// the source writes them, the date, two blanks and the weekday.
QStringList DateBoxFaults(const TextBoxes& texts)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(  \\S+)?$"));
    QStringList faults;
    bool found = false;
    for (const auto& text : texts) {
        const QRegularExpressionMatch match = dated.match(text.text);
        if (!match.hasMatch() || text.box.left() != 10)
            continue;
        found = true;
        if (match.captured(1).isEmpty())
            faults << QStringLiteral("the date stands without its weekday: ") + Describe(text);
    }
    if (!found)
        faults << QStringLiteral("no date in the date box");
    return faults;
}

// The detail view's screen on each of seven days from `firstRow` of the day list: the date box holds every
// weekday's name beside its date.
void CheckWeekdays(CIDataIO& source, int firstRow)
{
    for (int row = firstRow; row < firstRow + 7; ++row) {
        ASSERT_TRUE(source.SelectDayAtRow(row)) << "row " << row;
        const DrawnSurface screen = DetailScreenSurface(source);
        const std::string name = "detail view of row " + std::to_string(row);
        ExpectNoFaults(LayoutFaults(screen.texts, screen.area, OnScreen(screen.panels)), name);
        ExpectNoFaults(DateBoxFaults(screen.texts), name + ": date box");
    }
}

// The statistics page's rows, right of the day chart (from 20 pixels left of the section titles, where the labels
// may reach): their labels and values in one face, as on paper. The section titles and the period line above them
// are in the title face.
QStringList StatisticsRowFaceFaults(const TextBoxes& texts)
{
    QStringList titles;
    for (const char* key : {"StatisUsedInformation", "StatisTreatPAHI", "StatisLeak", "StatisLeakTidalVolume",
                            "StatisMinuteVentilation", "StatisRespiratoryRate", "SetSPO2"})
        titles << gLanguageMap[key];
    const auto named = [&](const QString& name) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto& text) { return text.text == name; });
    };
    const QString usedDays = gLanguageMap["StatisTotalUsedDays"] + u':';
    const auto rowFace = named(usedDays);
    const auto firstTitle = named(gLanguageMap["StatisUsedInformation"]);
    if (rowFace == texts.end() || firstTitle == texts.end())
        return {QStringLiteral("no row \"%1\" or no title above it").arg(usedDays)};
    QStringList faults;
    for (const auto& text : texts)
        if (text.box.left() >= firstTitle->box.left() - 20 && text.box.top() > rowFace->box.top() - 20 &&
            !titles.contains(text.text) &&
            !Blank(text) && text.faceHeight != rowFace->faceHeight)
            faults << QStringLiteral("a row's text in a face of %1, the first row's %2: ")
                          .arg(text.faceHeight).arg(rowFace->faceHeight) + Describe(text);
    return faults;
}

// The program's open data while it lives: `source` opened on `path` with every day in the window and selected;
// the data open before come back when it ends, also after a failed assertion.
class WholeProgramData
{
public:
    WholeProgramData(CIDataIO& source, const QString& path)
        : m_previous(gpData)
    {
        gpData = &source;
        gSelectFrom = quillon::DateTime(1970, 1, 1);
        gSelectTo = quillon::DateTime(2127, 12, 31);
        m_opened = source.Open(path);
        if (m_opened)
            source.SelectAllDays(true);
    }
    WholeProgramData(const WholeProgramData&) = delete;
    WholeProgramData& operator=(const WholeProgramData&) = delete;
    ~WholeProgramData() { gpData = m_previous; }

    bool opened() const { return m_opened; }

private:
    CIDataIO* m_previous;
    bool m_opened = false;
};

// The left panel's page entries (from x 115, one each 30 pixels from 165 down): an entry broken onto two lines
// stands apart from its neighbours by more than its own lines stand apart.
QStringList PageEntryFaults(const TextBoxes& texts)
{
    constexpr int kEntryX = 115;
    constexpr int kFirstEntryTop = 165;
    constexpr int kEntryPitch = 30;
    std::map<int, std::vector<QRect>> entries;  // by entry, the boxes of its lines from the top
    for (const auto& text : texts) {
        const int row = (text.box.center().y() - kFirstEntryTop) / kEntryPitch;
        if (text.box.left() == kEntryX && text.box.top() >= kFirstEntryTop - 10 && row >= 0 && row < 4)
            entries[row].push_back(text.box);
    }
    const auto gap = [](const QRect& upper, const QRect& lower) { return lower.top() - upper.bottom() - 1; };
    int linesApart = 0;
    for (auto& [row, lines] : entries) {
        std::sort(lines.begin(), lines.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        for (size_t i = 1; i < lines.size(); ++i)
            linesApart = std::max(linesApart, gap(lines[i - 1], lines[i]));
    }
    QStringList faults;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const auto next = std::next(entry);
        if (next == entries.end() || next->first != entry->first + 1)
            continue;
        const int apart = gap(entry->second.back(), next->second.front());
        if (apart <= linesApart)
            faults << QStringLiteral("page entries %1 and %2 stand %3 apart, the lines of an entry %4")
                          .arg(entry->first).arg(next->first).arg(apart).arg(linesApart);
    }
    return faults;
}

// The texts of a screen drawing that a later solid fill (a rectangle, polygon or filled rectangle) paints over.
QStringList FilledOverFaults(const RecordingContext& dc)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const auto& entries = dc.entries();
    QStringList faults;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString& call = entries[i].call;
        const bool shape = call.startsWith(QLatin1String("Rectangle(")) || call.startsWith(QLatin1String("Polygon("));
        const bool fill = call.startsWith(QLatin1String("FillRect("));
        if ((!shape && !fill) || (shape && entries[i].state.contains(QLatin1String("brush=Brush(NULL)"))) ||
            (fill && call.contains(QLatin1String("Brush(NULL)"))))
            continue;
        std::vector<QPoint> corners;
        std::vector<int> values;
        for (auto match = number.globalMatch(call.section(QLatin1String("Brush"), 0, 0)); match.hasNext();)
            values.push_back(match.next().captured().toInt());
        for (size_t k = 0; k + 1 < values.size(); k += 2)
            corners.emplace_back(values[k], values[k + 1]);
        if (corners.size() < 2)
            continue;
        QRect area;
        if (call.startsWith(QLatin1String("Polygon(")))
            area = QPolygon(QList<QPoint>(corners.begin(), corners.end())).boundingRect();
        else
            area = QRect(corners[0], corners[1] - QPoint(1, 1));
        for (const auto& text : dc.texts()) {
            const QRect hidden = text.box.intersected(area);
            if (text.callsBefore <= i && text.escapement == 0 && hidden.width() > 1 && hidden.height() > 1)
                faults << QStringLiteral("painted over by %1: ").arg(call) + Describe(text);
        }
    }
    return faults;
}

// The frames of the charts on a surface: each chart's outline of nine points, from its tab's top to its bottom.
std::vector<QRect> ChartFrames(const RecordingContext& dc)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    std::vector<QRect> frames;
    for (const QString& call : dc.calls(QStringLiteral("Polyline"))) {
        std::vector<int> values;
        for (auto match = number.globalMatch(call); match.hasNext();)
            values.push_back(match.next().captured().toInt());
        if (values.size() == 18)
            frames.push_back(QRect(QPoint(values[0], values[7]), QPoint(values[12], values[13])));
    }
    return frames;
}

// The panels of a screen drawing with the frames of its charts.
std::vector<QRect> PanelsAndChartFrames(const RecordingContext& dc)
{
    std::vector<QRect> panels = Panels(dc);
    for (const QRect& frame : ChartFrames(dc))
        panels.push_back(frame);
    return panels;
}

// The texts of each chart of a chart page, by the chart's title (the first text in its frame), each placed from
// its frame's top left corner.
std::map<QString, QStringList> ChartTexts(const RecordingContext& dc)
{
    const std::vector<QRect> frames = ChartFrames(dc);
    std::map<QString, QStringList> charts;
    for (const QRect& frame : frames) {
        QString title;
        QStringList texts;
        for (const auto& text : dc.texts()) {
            if (!frame.contains(text.origin))
                continue;
            if (title.isEmpty())
                title = text.text;
            const QRect b = text.box.translated(-frame.topLeft());
            texts << QStringLiteral("\"%1\" at %2,%3 %4x%5 face %6 slant %7")
                         .arg(text.text).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())
                         .arg(text.faceHeight).arg(text.escapement);
        }
        if (!title.isEmpty())
            charts[title] = texts;
    }
    return charts;
}

// The trend charts of a page share their days: each labels the same dates (its slanted texts).
QStringList DateLabelFaults(const RecordingContext& dc)
{
    std::map<QString, QStringList> dates;
    for (const QRect& frame : ChartFrames(dc)) {
        QString title;
        QStringList labels;
        for (const auto& text : dc.texts()) {
            if (!frame.contains(text.origin))
                continue;
            if (title.isEmpty())
                title = text.text;
            if (text.escapement != 0 && text.escapement != 900)
                labels << text.text;
        }
        dates[title] = labels;
    }
    QStringList faults;
    for (const auto& [title, labels] : dates)
        if (labels != dates.begin()->second)
            faults << QStringLiteral("the chart \"%1\" labels %2, the chart \"%3\" %4")
                          .arg(title, labels.join(u' '), dates.begin()->first, dates.begin()->second.join(u' '));
    return faults;
}

// Ideographs tall enough to read with their strokes apart, and turned texts glyph by glyph, on a screen drawing.
void ExpectScreenInk(const TextBoxes& texts)
{
    ExpectNoFaults(IdeographInkFaults(texts), "ideographs too small or blotted");
    ExpectNoFaults(TurnedInkFaults(texts), "turned texts inking into themselves");
}

// A paint of the view onto a context measured as the painter inks, at the size of the views' client area.
struct ScreenPaint {
    explicit ScreenPaint(CCDiaily& view) { view.Paint(dc); }
    RecordingContext dc{kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked};
};

// The faults of a paint of a daily-view page whose charts (if any) are of `kinds`.
void CheckScreenPage(const CCDiaily& view, const ScreenPaint& paint, std::initializer_list<CDailyChart::Kind> kinds)
{
    const RecordingContext& dc = paint.dc;
    const QRect screen(0, 0, kClientWidth, kClientHeight);
    ExpectNoFaults(LayoutFaults(dc.texts(), screen, OnScreen(PanelsAndChartFrames(dc))));
    ExpectNoFaults(LineTouchFaults(dc.texts(), dc.marks(), kScreenClearance), "texts touching lines or band edges");
    ExpectNoFaults(FilledOverFaults(dc), "fills over texts");
    ExpectNoFaults(PageEntryFaults(dc.texts()), "page entries");
    ExpectNoFaults(LeftPanelBorderFaults(dc.texts()), "left panel");
    const std::vector<QRect> frames = PlotFrames(view.Charts(), kinds, dc);
    ExpectNoFaults(PlotFrameFaults(dc.texts(), frames), "plot frames");
    ExpectNoFaults(PlotRoomFaults(view.Charts(), kinds, dc), "room of the plots");
    ExpectNoFaults(BarValueFaults(dc.texts(), ThreeDBars(dc, 0, dc.entries().size()), frames), "values of the bars");
    ExpectNoFaults(BarValuePlaceFaults(dc.texts(), ThreeDBars(dc, 0, dc.entries().size()), BarPlots(view.Charts(), kinds, dc),
                                       kScreenClearance, 2, kScreenValueRise, 0),
                   "where the bars' values stand");
    ExpectNoFaults(SlantedLabelFrameFaults(dc, 0, dc.texts(), kScreenClearance), "slanted dates in their chart frames");
    ExpectScreenInk(dc.texts());
    EXPECT_GT(dc.texts().size(), 40u);
}

constexpr std::initializer_list<CDailyChart::Kind> kDistributionKinds = {
    CDailyChart::PressureDistribution, CDailyChart::EventDistribution, CDailyChart::DayDistribution};

// The statistics-charts page before and after its scroll bar's lower arrow is clicked, as a user does: each page
// is whole, and each chart that is on the page before and after is drawn alike in either place.
void CheckChartPageScroll(CCDiaily& view)
{
    const auto shown = gSystemSettings.isShowScroll;
    gSystemSettings.isShowScroll = 1;  // the settings' "show scroll bars"
    const std::shared_ptr<void> restore(nullptr, [shown](void*) { gSystemSettings.isShowScroll = shown; });
    view.OnCommand(ID_DAILY_PRESSURE_TREND);
    const ScreenPaint before(view);
    {
        SCOPED_TRACE("statistics charts");
        CheckScreenPage(view, before,
                        {CDailyChart::PressureTrend, CDailyChart::UsageTrend, CDailyChart::LeakTrend});
        ExpectNoFaults(DateLabelFaults(before.dc), "dates of the trend charts");
    }
    ScrollBar& bar = view.PageBar();
    ASSERT_FALSE(bar.isHidden());
    ClickLowerArrow(bar);
    ASSERT_EQ(bar.GetPos(), 1);
    const ScreenPaint after(view);
    {
        SCOPED_TRACE("statistics charts scrolled");
        CheckScreenPage(view, after, {CDailyChart::UsageTrend, CDailyChart::LeakTrend, CDailyChart::IndexTrend});
        ExpectNoFaults(DateLabelFaults(after.dc), "dates of the trend charts");
    }
    const auto first = ChartTexts(before.dc);
    const auto second = ChartTexts(after.dc);
    int shared = 0;
    for (const auto& [title, texts] : first) {
        const auto found = second.find(title);
        if (found == second.end())
            continue;
        ++shared;
        EXPECT_EQ(texts.join(u'\n').toStdString(), found->second.join(u'\n').toStdString()) << title.toStdString();
    }
    EXPECT_EQ(shared, 2) << "the usage and leak charts stay on the page";
}

// The printed daily report of the days selected (with its day list or without it) on `paper`: every page, and
// the charts' plot frames and bar values as each chart page draws them.
void CheckPrintedReport(CCDiaily& view, bool dayList, const Paper& paper)
{
    SCOPED_TRACE(paper.name);
    platform::RecordingPageSink sink(paper.width, paper.height, RecordingContext::Metrics::Inked);
    QStringList chartFaults;
    DailyPrintParts parts = view.PrintParts();
    parts.drawCharts = [&view, &sink, &chartFaults, draw = std::move(parts.drawCharts)](
                           platform::DrawContext& dc, int kind, std::span<const platform::RECT> rects) {
        const RecordingContext& page = sink.context();
        const size_t firstCall = page.entries().size();
        const size_t firstText = page.texts().size();
        draw(dc, kind, rects);
        const std::vector<QRect> frames =
            kind == kTrendChartPage
                ? PlotFrames(view.Charts(), {CDailyChart::PressureTrend, CDailyChart::UsageTrend, CDailyChart::LeakTrend,
                                             CDailyChart::IndexTrend}, dc)
                : PlotFrames(view.Charts(), kDistributionKinds, dc);
        const TextBoxes texts(page.texts().begin() + std::ptrdiff_t(firstText), page.texts().end());
        const std::vector<ThreeDBar> bars = ThreeDBars(page, firstCall, page.entries().size());
        chartFaults << PlotFrameFaults(texts, frames) << BarValueFaults(texts, bars, frames)
                    << BarValuePlaceFaults(texts, bars,
                                           kind == kTrendChartPage ? std::vector<BarPlot>{}
                                                                   : BarPlots(view.Charts(), kDistributionKinds, dc),
                                           kQuarterMillimetre, kHalfMillimetre, kPaperValueRise,
                                           (dc.LPtoDP({1000, 0}).x - dc.LPtoDP({0, 0}).x + 999) / 1000)
                    << SlantedLabelFrameFaults(page, firstCall, texts, kQuarterMillimetre);
    };
    parts.chooseSections = [dayList](std::vector<int>& chosen) {
        chosen = {kBarChartPage, kTrendChartPage, kStatisticsPage};
        if (dayList)
            chosen.insert(chosen.begin(), kDayListPage);
        return true;
    };
    parts.printers = nullptr;
    DailyReportPrint job(std::move(parts));
    PrintInfo info;
    ASSERT_TRUE(job.PreparePrinting(info));
    ASSERT_EQ(RunPageLoop(job, sink, info), PrintOutcome::Printed);
    ASSERT_GE(sink.pageCount(), dayList ? 4 : 3);
    // Every page of the job lies in the mapping the job set.
    const platform::DrawContext& mapped = sink.context();
    for (int page = 1; page <= sink.pageCount(); ++page) {
        ExpectNoFaults(LayoutFaults(sink.pageTexts(page), QRect(0, 0, paper.width, paper.height),
                                    PrintedPageParts(mapped, sink.pageCalls(page, QStringLiteral("FillRect")))),
                       "page " + std::to_string(page));
        ExpectNoFaults(LineTouchFaults(sink.pageTexts(page), sink.pageMarks(page), kQuarterMillimetre),
                       "texts touching lines or band edges on page " + std::to_string(page));
        ExpectNoFaults(AdvanceTouchFaults(sink.pageTexts(page), sink.pageMarks(page), kThirdMillimetre),
                       "texts' advances touching frames on page " + std::to_string(page));
        ExpectNoFaults(HeadColumnFaceFaults(mapped, sink.pageTexts(page)), "the head of page " + std::to_string(page));
        ExpectNoFaults(ChartCaptionFaults(sink.pageTexts(page)), "the chart captions of page " + std::to_string(page));
        ExpectNoFaults(CaptionRowFaults(sink.pageTexts(page), PaperRect(mapped, kPrintLeft + kPrintListWidth,
                                                                        kPrintTop - 90, kPrintPageWidth, kPrintTop)),
                       "the column captions of page " + std::to_string(page));
    }
    ExpectNoFaults(chartFaults, "printed charts");
}


// A night of the day list's visible rows used for less than an hour (its usage chart counts minutes): its row.
int ShortNightRow(const CCDiaily& view)
{
    for (int row = 0; row < view.VisibleRows(); ++row) {
        int minutes = 0;
        PackedDate date{};
        gpData->GetDayUsage(gpData->GetFirstVisibleDay() + row, &minutes, &date);
        if (minutes < 60)
            return row;
    }
    return -1;
}

// The days a user selects in the day list: one day by a click, a week by a click and a Shift+click six rows
// further, every day by "Select all" of the list's context menu; and a night of less than an hour, whose
// statistics charts alone are drawn.
struct DaySelection {
    const char* name;
    int days;  // the days selected; 0: every day
    void (*select)(CCDiaily& view);
    bool chartsOnly = false;
};

constexpr int kFirstSelectedRow = 3;

const DaySelection kSelections[] = {
    {"one day", 1, [](CCDiaily& view) { ClickDayListRow(view, kFirstSelectedRow); }},
    {"a week", 7,
     [](CCDiaily& view) {
         ClickDayListRow(view, kFirstSelectedRow);
         ClickDayListRow(view, kFirstSelectedRow + 6, Qt::ShiftModifier);
     }},
    {"every day", 0, [](CCDiaily& view) { view.OnCommand(ID_DAILY_SELECT_ALL); }},
    {"a night of less than an hour", 1, [](CCDiaily& view) { ClickDayListRow(view, ShortNightRow(view)); }, true},
};

// What the daily pages are drawn over: a year of the card set's nights, a quarter of them, or the archive's days.
enum class DemoData { Year, Quarter, Archive };

// The daily view's pages, on the screen and on paper, over a year of demo data or the archive with each selection
// of days, then a night's detail view and its printed report; the trend charts over a quarter with every day
// selected.
template <class Source>
void CheckDailyPages(const QString& path, DemoData demo)
{
    const bool year = demo != DemoData::Quarter;
    ProgramSourceHost host;
    Source source(host);
    const WholeProgramData data(source, path);
    ASSERT_TRUE(data.opened());

    CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
    view.resize(kClientWidth, kClientHeight);
    view.OnInitialUpdate();
    if (!year) {
        SCOPED_TRACE("chart pages over a quarter");
        view.OnCommand(ID_DAILY_BAR_CHARTS);
        const ScreenPaint paint(view);
        CheckScreenPage(view, paint, kDistributionKinds);
        CheckChartPageScroll(view);
        return;
    }
    for (const DaySelection& selection : kSelections) {
        SCOPED_TRACE(std::string(selection.name) + " selected");
        view.OnCommand(ID_DAILY_LIST);
        RecordingContext shown(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
        view.Paint(shown);  // the list as the user sees it before clicking
        if (selection.chartsOnly && ShortNightRow(view) < 0)
            continue;  // no night of less than an hour in the list
        selection.select(view);
        ASSERT_EQ(source.GetSelectedDayCount(), selection.days ? selection.days : source.GetDayCount());
        if (selection.chartsOnly) {
            CheckChartPageScroll(view);
            continue;
        }
        {
            SCOPED_TRACE("daily list");
            const ScreenPaint paint(view);
            CheckScreenPage(view, paint, {});
            const QRect captionBand(view.width() * 3 / 4 - 60, 40, view.width(), 80);
            ExpectNoFaults(CaptionRowFaults(paint.dc.texts(), captionBand), "column captions");
            ExpectNoFaults(CaptionGapFaults(paint.dc.texts(), captionBand), "column captions side by side");
            ExpectNoFaults(DetailIconFaults(paint.dc), "detail icons");
            ExpectNoFaults(PeriodBoxFaults(view, paint.dc.texts()), "period box");
            ExpectNoFaults(PageEntryFrameFaults(view), "page entries under the pointer");
            ExpectNoFaults(FilledPanelTextFaults(view), "a text filling its room in the left panel");
        }
        {
            SCOPED_TRACE("bar charts");
            view.OnCommand(ID_DAILY_BAR_CHARTS);
            const ScreenPaint paint(view);
            CheckScreenPage(view, paint, kDistributionKinds);
        }
        CheckChartPageScroll(view);
        if (selection.days == 0 && demo == DemoData::Year) {
            view.OnCommand(ID_DAILY_PRESSURE_TREND);
            RecordingContext trends(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
            view.Paint(trends);
            const auto columns = TrendColumns(trends);
            EXPECT_GE(columns.size(), 2u) << "the trend curves";
            for (const auto& [colour, xs] : columns)
                EXPECT_GE(xs.size(), 60u) << colour.toStdString() << ": a year of days stands apart";
        }
        {
            SCOPED_TRACE("statistics");
            view.OnCommand(ID_DAILY_STATISTICS);
            const ScreenPaint paint(view);
            CheckScreenPage(view, paint, {});
            ExpectNoFaults(StatisticsRowFaceFaults(paint.dc.texts()), "statistics rows");
        }
        if (year) {
            // The day list prints every day whichever are selected: it is printed with every day selected.
            SCOPED_TRACE("printed daily report");
            for (const Paper& paper : kPapers)
                CheckPrintedReport(view, selection.days == 0, paper);
        }
    }

    SCOPED_TRACE("detail view and its day report");
    int row = 40;  // the last visible row with detail records, one of the last nights
    while (row >= 0 && !(source.SelectDayAtRow(row) && source.HasDetailData()))
        --row;
    ASSERT_GE(row, 0) << "a night with detail records";
    source.CalcDayMinutes();  // as the daily view does on opening the detail view: the day's settings
    const std::vector<DrawnSurface> surfaces = DetailSurfaces(source);
    for (const DrawnSurface& surface : surfaces) {
        const bool screen = surface.name == "detail view";
        if (screen) {
            ExpectScreenInk(surface.texts);
            ExpectNoFaults(PatientRowFaceFaults(surface.texts), "patient rows");
        }
        ExpectNoFaults(LayoutFaults(surface.texts, surface.area,
                                    screen ? OnScreen(surface.panels)
                                           : OnPaper(surface.panels)),
                       surface.name);
        if (!screen)
            ExpectNoFaults(HourLabelOverScaleFaults(surface.texts), surface.name + ": hour labels");
    }
    CheckWeekdays(source, 0);
}

// The demo files every language draws: a year and a quarter of a card set, and an archive, written once.
struct DemoFiles {
    QTemporaryDir folder;
    QString year;
    QString quarter;
    QString archive;
};

QString WriteDemoCardSet(const QString& folder, int nights)
{
    QDir().mkpath(folder);
    demo::DemoOptions options;
    options.nights = nights;
    return QString::fromStdString(demo::DemoCardSet(options).write(folder.toStdString()).string());
}

class ViewLayout : public testing::TestWithParam<const char*>
{
protected:
    static void SetUpTestSuite()
    {
        s_files = std::make_unique<DemoFiles>();
        s_files->year = WriteDemoCardSet(s_files->folder.filePath(QStringLiteral("year")), 365);
        s_files->quarter = WriteDemoCardSet(s_files->folder.filePath(QStringLiteral("quarter")), 91);
        s_files->archive = s_files->folder.filePath(QStringLiteral("DEMO.USR"));
        if (!archivegen::writeFile(s_files->archive.toStdString(), demo::DemoArchive({}).build().bytes))
            s_files->archive.clear();
    }
    static void TearDownTestSuite() { s_files.reset(); }

    static std::unique_ptr<DemoFiles> s_files;
};

std::unique_ptr<DemoFiles> ViewLayout::s_files;

TEST_P(ViewLayout, EveryViewAndPageKeepsItsTextsApartAndInside)
{
    testsupport::ScratchHome home;
    LoadLanguage(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(s_files->archive.isEmpty());
    {
        SCOPED_TRACE("home view");
        RecordingContext dc(1024, 768, false, RecordingContext::Metrics::Inked);
        DrawHomePageLabels(dc);
        ExpectNoFaults(LayoutFaults(dc.texts(), QRect(0, 0, 1024, 768), OnScreen({})));
        ExpectScreenInk(dc.texts());
    }
    CheckDailyPages<CDataIOShell>(s_files->year, DemoData::Year);
    if (HasFatalFailure())
        return;
    CheckDailyPages<CDataIOShell>(s_files->quarter, DemoData::Quarter);
}

// The daily pages over the demo archive, whose day list's seventh column is the snore index, with each
// selection of days, both reports printed, and its detail view through a week of its days.
TEST_P(ViewLayout, EveryDailyPageOverTheArchiveKeepsItsTextsApartAndInside)
{
    testsupport::ScratchHome home;
    LoadLanguage(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(s_files->archive.isEmpty());
    SCOPED_TRACE("daily pages over the demo archive");
    CheckDailyPages<CDataIO>(s_files->archive, DemoData::Archive);
}

INSTANTIATE_TEST_SUITE_P(TwelveLanguages, ViewLayout, testing::ValuesIn(kLanguageFiles),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).section(u'.', 0, 0).toStdString();
                         });

}  // namespace
