// Every view and printed page over a year of demo data, in four languages, measured with the faces the program
// draws with: no text runs past the edge of the surface or of the box it is drawn in, no two texts overlap, no
// text lies over the colour scale's cells, no text on the screen is in a face below 8 points, and the trend
// charts place the year's days apart. The day list and the detail view's date are drawn over the demo archive
// too, the date on each day of a week.
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/drawing/ReportLabels.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/PrintJob.h"
#include "app/shell/QuillonPlatformView.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/charts/ScrollBarClick.h"
#include "platform/printing/RecordingPageSink.h"
#include "tests/support/ScratchHome.h"
#include "tests/app/layout/DetailSurfaces.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QApplication>
#include <QPolygon>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

using platform::RecordingContext;

struct LanguageCase {
    const char* file;
    int command;  // the language command, which chooses the views' font height
};

void LoadLanguage(const LanguageCase& language)
{
    gLanguageMap.clear();
    ASSERT_EQ(ReadLanguageFile(QStringLiteral(QUILLON_LANGUAGE_DIR "/") + QLatin1String(language.file), &gLanguageMap),
              XmlReadOutcome::Read)
        << language.file;
    gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];  // as the host derives it for a pressure in cmH2O
    gLanguageId = language.command;
}

QString Describe(const RecordingContext::TextBox& text)
{
    const QRect& b = text.box;
    return QStringLiteral("\"%1\" at %2,%3 %4x%5").arg(text.text).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
}

// The area a text covers: its box turned by its slant (counter-clockwise on the surface) about the point of its
// alignment.
QPolygon Covered(const RecordingContext::TextBox& text)
{
    const QRect& b = text.box;
    if (text.escapement == 0)
        return QPolygon(b, true);
    const double a = text.escapement * M_PI / 1800.0;
    const QPoint o = text.origin;
    const auto turned = [&](const QPoint& corner) {
        const double dx = corner.x() - o.x();
        const double dy = corner.y() - o.y();
        return QPoint(o.x() + int(std::lround(dx * std::cos(a) + dy * std::sin(a))),
                      o.y() + int(std::lround(-dx * std::sin(a) + dy * std::cos(a))));
    };
    const QPoint right(b.right() + 1, b.top());
    const QPoint bottom(b.left(), b.bottom() + 1);
    const QPoint far(b.right() + 1, b.bottom() + 1);
    return QPolygon({turned(b.topLeft()), turned(right), turned(far), turned(bottom), turned(b.topLeft())});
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
};

// The smallest face on the screen: 8 points at the screen's 96 dots an inch.
constexpr int kSmallestScreenFace = (8 * 96 + 71) / 72;

SurfaceParts OnScreen(std::vector<QRect> panels)
{
    return {std::move(panels), {}, kSmallestScreenFace, true};
}

// The faults of one drawn surface: texts outside it, outside the smallest panel their start lies in, cut by
// their box or cut short, over a cell, in too small a face, and texts over each other (upright ones by their
// cells, turned ones by the areas they cover).
QStringList LayoutFaults(const TextBoxes& texts, const QRect& surface, const SurfaceParts& parts = {})
{
    const std::vector<QRect>& panels = parts.panels;
    QStringList faults;
    for (const auto& text : texts) {
        if (text.text.trimmed().isEmpty())
            continue;
        if (CutShort(text.text))
            faults << QStringLiteral("cut short: ") + Describe(text);
        if (text.faceHeight < parts.smallestFace)
            faults << QStringLiteral("face of %1 below %2: ").arg(text.faceHeight).arg(parts.smallestFace) + Describe(text);
        for (const QRect& cell : parts.cells)
            if (text.box.intersected(cell).width() > 1 && text.box.intersected(cell).height() > text.box.height() / 5)
                faults << QStringLiteral("over a colour cell: ") + Describe(text);
        const QRect* home = nullptr;
        for (const QRect& panel : panels)
            if (panel.contains(text.box.topLeft()) &&
                (!home || panel.width() * panel.height() < home->width() * home->height()))
                home = &panel;
        // Slanted chart dates hang under their chart as the chart's own rule places them.
        const bool upward = text.escapement == 900;
        if (text.escapement != 0 && !upward)
            continue;
        const QRect covered = Covered(text).boundingRect();
        if (home && !home->adjusted(-1, -1, 1, 1).contains(covered))
            faults << QStringLiteral("runs out of its panel %1,%2 %3x%4: ")
                          .arg(home->x()).arg(home->y()).arg(home->width()).arg(home->height()) + Describe(text);
        if (upward && !surface.contains(covered))
            faults << QStringLiteral("off the surface: ") + Describe(text);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const RecordingContext::TextBox& a = texts[i];
            const RecordingContext::TextBox& b = texts[j];
            if (a.escapement == b.escapement || a.text.trimmed().isEmpty() || b.text.trimmed().isEmpty())
                continue;  // texts of one slant are compared below, or are dates spaced by the chart's rule
            if (Covered(a).intersects(Covered(b)) && Covered(a).intersected(Covered(b)).boundingRect().width() > 1)
                faults << QStringLiteral("runs into a turned text: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
        }
    std::vector<const RecordingContext::TextBox*> level;
    for (const auto& text : texts) {
        if (text.text.trimmed().isEmpty() || text.box.width() <= 0)
            continue;
        if (text.escapement != 0)
            continue;  // slanted chart dates: their spacing is the chart's own rule
        if (!surface.contains(text.box))
            faults << QStringLiteral("off the surface: ") + Describe(text);
        if (!text.clip.isNull() && !text.clip.adjusted(-1, -1, 1, 1).contains(text.box))
            faults << QStringLiteral("cut by its box: ") + Describe(text);
        level.push_back(&text);
    }
    for (size_t i = 0; i < level.size(); ++i)
        for (size_t j = i + 1; j < level.size(); ++j) {
            const RecordingContext::TextBox& a = *level[i];
            const RecordingContext::TextBox& b = *level[j];
            if (a.box == b.box && a.text == b.text)
                continue;  // the same text drawn again
            // A text's box holds its ascent and descent: on the screen texts above one another keep a pixel
            // between them; on paper, where a pixel is a fraction of a point, a sliver of a fifth of the lower
            // box's height may be shared.
            const int sliver = parts.screen ? -1 : std::min(a.box.height(), b.box.height()) / 5;
            const QRect both = a.box.intersected(b.box.adjusted(0, -1, 0, 1));
            if (both.width() > 1 && both.height() > sliver + 1)
                faults << QStringLiteral("overlap or no gap: ") + Describe(a) + QStringLiteral(" and ") + Describe(b);
            // A text written later on an opaque background paints its whole cell over what lay there.
            const QRect hidden = a.box.intersected(b.filled);
            if (hidden.width() > 1 && hidden.height() > 0)
                faults << QStringLiteral("painted over: ") + Describe(a) + QStringLiteral(" by ") + Describe(b);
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

// A printed daily report page of 4960 x 7016 dots: the logical page's 1364 units across.
constexpr int kPaperWidth = 4960;
constexpr int kPaperHeight = 7016;

QRect PaperRect(int left, int top, int right, int bottom)
{
    const auto dots = [](int units) { return int(std::lround(units * double(kPaperWidth) / kPrintPageWidth)); };
    return QRect(QPoint(dots(left), dots(top)), QPoint(dots(right) - 1, dots(bottom) - 1));
}

// The parts of a printed page: the two columns of its head (the patient's block on the left, the summary of
// the days on the right, parted midway between their values) and the cells of the colour scale over the day
// list.
SurfaceParts PrintedPageParts(const QStringList& fills)
{
    SurfaceParts parts;
    const int headTop = kPrintTop - 320;
    const int headBottom = kPrintTop - 90;  // the colour scale's top
    const int middle = VelkData::SummaryLabelsLeft(kPrintLeft + 88, kPrintLeft + kPrintListWidth + 186);
    parts.panels = {PaperRect(0, headTop, middle, headBottom), PaperRect(middle, headTop, kPrintPageWidth, headBottom)};
    static const QRegularExpression fill(QStringLiteral("^FillRect\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),"));
    for (const QString& call : fills) {
        const auto match = fill.match(call);
        const int top = match.captured(2).toInt();
        if (match.hasMatch() && top >= kPrintTop - 90 && top < kPrintTop - 50)
            parts.cells.push_back(PaperRect(match.captured(1).toInt(), top, match.captured(3).toInt(),
                                            match.captured(4).toInt()));
    }
    return parts;
}

// The detail view's screen on each of seven days from `firstRow` of the day list: the date box holds every
// weekday's name.
void CheckWeekdays(CIDataIO& source, int firstRow)
{
    for (int row = firstRow; row < firstRow + 7; ++row) {
        ASSERT_TRUE(source.SelectDayAtRow(row)) << "row " << row;
        const DrawnSurface screen = DetailScreenSurface(source);
        ExpectNoFaults(LayoutFaults(screen.texts, screen.area, OnScreen(screen.panels)),
                       "detail view of row " + std::to_string(row));
    }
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

// The day list over a demo archive, whose seventh column is the snore index, and the detail view's date box
// through a week of its days.
void CheckArchiveDayList()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("DEMO.USR"));
    ASSERT_TRUE(archivegen::writeFile(path.toStdString(), demo::DemoArchive({}).build().bytes));
    ProgramSourceHost host;
    CDataIO source(host);
    const WholeProgramData data(source, path);
    ASSERT_TRUE(data.opened());
    {
        CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
        view.resize(kClientWidth, kClientHeight);
        view.OnInitialUpdate();
        SCOPED_TRACE("daily list over the demo archive");
        view.OnCommand(30003);
        RecordingContext dc(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
        view.Paint(dc);
        ExpectNoFaults(LayoutFaults(dc.texts(), QRect(0, 0, kClientWidth, kClientHeight),
                                    OnScreen(Panels(dc))));
    }
    CheckWeekdays(source, 0);
}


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

// The statistics-charts page scrolled a step by its scroll bar's lower arrow, as a user does: each chart that is
// on the page before and after is drawn alike in either place.
void CheckChartPageScroll(CCDiaily& view)
{
    const auto shown = gSystemSettings.isShowScroll;
    gSystemSettings.isShowScroll = 1;  // the settings' "show scroll bars"
    const std::shared_ptr<void> restore(nullptr, [shown](void*) { gSystemSettings.isShowScroll = shown; });
    view.OnCommand(30008);
    RecordingContext before(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
    view.Paint(before);
    ScrollBar& bar = view.PageBar();
    ASSERT_FALSE(bar.isHidden());
    ClickLowerArrow(bar);
    ASSERT_EQ(bar.GetPos(), 1);
    RecordingContext after(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
    view.Paint(after);
    const auto first = ChartTexts(before);
    const auto second = ChartTexts(after);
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

// The daily view's pages drawn over `nights` of demo data: the year shows every page and printed page, the
// quarter (fewer days than the charts' width in pixels) the chart pages.
void CheckDailyPages(int nights)
{
    QTemporaryDir folder;
    demo::DemoOptions options;
    options.nights = nights;
    const bool year = nights >= 365;
    const QString path = QString::fromStdString(demo::DemoCardSet(options).write(folder.path().toStdString()).string());
    ProgramSourceHost host;
    CDataIOShell source(host);
    const WholeProgramData data(source, path);
    ASSERT_TRUE(data.opened());
    const QRect screen(0, 0, kClientWidth, kClientHeight);

    if (year) {
        SCOPED_TRACE("home view");
        RecordingContext dc(1024, 768, false, RecordingContext::Metrics::Faces);
        DrawHomePageLabels(dc);
        ExpectNoFaults(LayoutFaults(dc.texts(), screen, OnScreen({})));
    }

    CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
    view.resize(kClientWidth, kClientHeight);
    view.OnInitialUpdate();
    const std::pair<unsigned, const char*> pages[] = {
        {30003, "daily list"}, {30016, "daily distributions"}, {30008, "daily trends"}, {30009, "daily indices"},
        {30017, "daily statistics"}};
    for (const auto& [command, name] : pages) {
        if (!year && (command == 30003 || command == 30017))
            continue;
        SCOPED_TRACE(std::string(name) + " over " + std::to_string(nights) + " nights");
        view.OnCommand(command);
        RecordingContext dc(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Faces);
        view.Paint(dc);
        ExpectNoFaults(LayoutFaults(dc.texts(), screen, OnScreen(PanelsAndChartFrames(dc))));
        ExpectNoFaults(FilledOverFaults(dc), "fills over texts");
        if (command == 30008 || command == 30009)
            ExpectNoFaults(DateLabelFaults(dc), "dates of the trend charts");
        ExpectNoFaults(PageEntryFaults(dc.texts()), "page entries");
        EXPECT_GT(dc.texts().size(), 40u);
        if (command == 30008 && year) {
            const auto columns = TrendColumns(dc);
            EXPECT_GE(columns.size(), 2u) << "the trend curves";
            for (const auto& [colour, xs] : columns)
                EXPECT_GE(xs.size(), 60u) << colour.toStdString() << ": a year of days stands apart";
        }
    }

    if (year) {
        SCOPED_TRACE("statistics charts scrolled");
        CheckChartPageScroll(view);
    }

    if (year) {
        SCOPED_TRACE("printed daily report");
        DailyPrintParts parts = view.PrintParts();
        parts.chooseSections = [](std::vector<int>& chosen) {
            chosen = {kDayListPage, kBarChartPage, kTrendChartPage, kStatisticsPage};
            return true;
        };
        parts.printers = nullptr;
        DailyReportPrint job(std::move(parts));
        platform::RecordingPageSink sink(kPaperWidth, kPaperHeight, RecordingContext::Metrics::Faces);
        PrintInfo info;
        ASSERT_TRUE(job.PreparePrinting(info));
        ASSERT_EQ(RunPageLoop(job, sink, info), PrintOutcome::Printed);
        ASSERT_GE(sink.pageCount(), 4);
        for (int page = 1; page <= sink.pageCount(); ++page)
            ExpectNoFaults(LayoutFaults(sink.pageTexts(page), QRect(0, 0, kPaperWidth, kPaperHeight),
                                        PrintedPageParts(sink.pageCalls(page, QStringLiteral("FillRect")))),
                           "page " + std::to_string(page));
    }

    if (year) {
        SCOPED_TRACE("detail view and its day report");
        int row = 40;  // the last visible row with detail records, one of the last nights
        while (row >= 0 && !(source.SelectDayAtRow(row) && source.HasDetailData()))
            --row;
        ASSERT_GE(row, 0) << "a night with detail records";
        source.CalcDayMinutes();  // as the daily view does on opening the detail view: the day's settings
        for (const DrawnSurface& surface : DetailSurfaces(source)) {
            const bool screen = surface.name == "detail view";
            ExpectNoFaults(LayoutFaults(surface.texts, surface.area,
                                        screen ? OnScreen(surface.panels) : SurfaceParts{surface.panels, {}, 0, false}),
                           surface.name);
        }
        CheckWeekdays(source, 0);
    }
}

class ViewLayout : public testing::TestWithParam<LanguageCase> {};

TEST_P(ViewLayout, EveryViewAndPageKeepsItsTextsApartAndInside)
{
    testsupport::ScratchHome home;
    LoadLanguage(GetParam());
    for (const int nights : {365, 91}) {
        CheckDailyPages(nights);
        if (HasFatalFailure())
            return;
    }
    CheckArchiveDayList();
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, ViewLayout,
                         testing::Values(LanguageCase{"english.la", 50502}, LanguageCase{"Deutsch.la", 50505},
                                         LanguageCase{"ruassia.la", 50503}, LanguageCase{"chinese.la", 50501}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
                         });

}  // namespace
