// The values over the 3-D bars of the daily view's bar-charts page, drawn on the screen over a year of a demo card
// set and over a demo archive in every language, with one day, a week and every day selected: every bar has its
// value, in a face of 8 points or more, over its own bar and clear of every bar, all of a chart's values lying or
// all upright, inside the chart's plot frame clear of its lines; and every text of a chart (the axis numbers and
// labels, the captions, the legend and the values) keeps a pixel from every other.
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/charts/ChartFixture.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tests/app/views/daily/DayListClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::RecordingContext;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 706;  // the daily view's room on a 1024 x 768 screen
constexpr unsigned kBarChartsPage = 30016;
// The smallest face on the screen: 8 points at the screen's 96 dots an inch.
constexpr int kSmallestFace = (8 * 96 + 71) / 72;

struct Language {
    const char* file;
    int command;  // the language command, which chooses the views' font height
};

const Language kLanguages[] = {{"chinese.la", 50501},  {"english.la", 50502},  {"ruassia.la", 50503},
                               {"french.la", 50504},   {"Deutsch.la", 50505},  {"Spanish.la", 50506},
                               {"Korean.la", 50507},   {"Polish.la", 50508},   {"Portugal.la", 50509},
                               {"italian.la", 50510},  {"turkish.la", 50511},  {"hungarian.la", 50512}};

void LoadLanguage(const Language& language)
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
    const QRect b = CoveredArea(text);
    return QStringLiteral("\"%1\" at %2,%3 %4x%5 face %6 slant %7")
        .arg(text.text).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height()).arg(text.faceHeight).arg(text.escapement);
}

// One chart's drawing on a surface: its calls, from the SaveDC that opens it to the RestoreDC that closes it.
struct ChartDrawing {
    size_t first = 0;
    size_t last = 0;
};

// The chart drawings of a surface in their order, found by their frames' outlines of nine points.
std::vector<ChartDrawing> ChartDrawings(const RecordingContext& dc)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const auto& entries = dc.entries();
    std::vector<ChartDrawing> drawings;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].call.startsWith(QLatin1String("Polyline(")))
            continue;
        std::vector<int> values;
        for (auto match = number.globalMatch(entries[i].call); match.hasNext();)
            values.push_back(match.next().captured().toInt());
        if (values.size() != 18)
            continue;
        // The frame is drawn inside a SaveDC of its own, itself inside the chart's.
        size_t start = i;
        for (int saves = 0; start > 0 && saves < 2;)
            if (entries[--start].call == QLatin1String("SaveDC()"))
                ++saves;
        size_t end = start;
        for (int depth = 0; end < entries.size(); ++end) {
            if (entries[end].call == QLatin1String("SaveDC()"))
                ++depth;
            else if (entries[end].call.startsWith(QLatin1String("RestoreDC(")) && --depth == 0)
                break;
        }
        drawings.push_back({start, end});
    }
    return drawings;
}

// The texts a chart should write over its bars, in the order of its bars: for each category each group's
// value that is not negative, as a number, or in tenths of a percent for the pressure distribution.
QStringList ExpectedValues(const CGraph& chart, bool tenths)
{
    QStringList values;
    for (int i = 0; i < chart.GetSeriesCount(); ++i)
        for (int k = 0; k < chart.GetMaxDataSets(); ++k) {
            const int raw = chart.GetSeries(i)->GetValue(k);
            if (raw < 0)
                continue;
            if (!tenths)
                values << QString::number(raw);
            else
                values << (raw > 0 ? QStringLiteral("%1.%2%").arg(raw / 10).arg(raw % 10) : QStringLiteral("<0.1%"));
        }
    return values;
}

// The 3-D figures of a chart's bars as drawn: each front box with the side and top faces that follow it, one
// depth to the right and up.
std::vector<QRect> BarFigures(const RecordingContext& dc, const ChartDrawing& drawing, int depth)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const auto& entries = dc.entries();
    std::vector<QRect> figures;
    for (size_t i = drawing.first; i + 2 <= drawing.last; ++i) {
        if (!entries[i].call.startsWith(QLatin1String("Rectangle(")) ||
            !entries[i + 1].call.startsWith(QLatin1String("Polygon(")))
            continue;
        std::vector<int> edges;
        for (auto match = number.globalMatch(entries[i].call.section(u')', 0, 0)); match.hasNext();)
            edges.push_back(match.next().captured().toInt());
        figures.push_back(QRect(QPoint(edges[0], edges[1] - depth), QPoint(edges[2] - 1 + depth, edges[3] - 1)));
    }
    return figures;
}

// What a text covers: its em box, turned by its slant, and the pixels its glyphs ink, which a face may ink
// outside its box.
QRect TextArea(const RecordingContext::TextBox& text)
{
    return CoveredArea(text) | text.inked;
}

// Two texts nearer than a pixel, among all the texts of a chart.
QStringList TouchingTexts(const std::vector<const RecordingContext::TextBox*>& texts)
{
    QStringList faults;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (TextArea(*texts[i]).adjusted(-1, -1, 1, 1).intersects(TextArea(*texts[j])))
                faults << QStringLiteral("touches ") + Describe(*texts[i]) + QStringLiteral(": ") + Describe(*texts[j]);
    return faults;
}

// The faults of the values over the bars of the bar-charts page drawn into `dc`, and of the texts of its charts.
QStringList ValueFaults(const RecordingContext& dc, const CDailyChart& charts)
{
    const CDailyChart::Kind kinds[] = {CDailyChart::PressureDistribution, CDailyChart::EventDistribution,
                                       CDailyChart::DayDistribution};
    const std::vector<ChartDrawing> drawings = ChartDrawings(dc);
    QStringList faults;
    if (drawings.size() != 3)
        return {QStringLiteral("%1 charts on the page").arg(drawings.size())};
    for (size_t c = 0; c < 3; ++c) {
        const CGraph& chart = *charts.Chart(kinds[c]);
        const ChartDrawing& drawing = drawings[c];
        std::vector<const RecordingContext::TextBox*> texts;  // the chart's texts in the order written
        for (const auto& text : dc.texts())
            if (text.callsBefore > drawing.first && text.callsBefore <= drawing.last && !text.text.trimmed().isEmpty())
                texts.push_back(&text);
        faults << TouchingTexts(texts);
        if (!chart.GetShowValues())
            continue;
        const QStringList expected = ExpectedValues(chart, kinds[c] == CDailyChart::PressureDistribution);
        // The values are the last texts of a chart.
        const size_t count = size_t(expected.size());
        if (texts.size() < count) {
            faults << QStringLiteral("chart %1: %2 texts for %3 values").arg(c).arg(texts.size()).arg(count);
            continue;
        }
        const std::vector<const RecordingContext::TextBox*> values(texts.end() - long(count), texts.end());
        QStringList written;
        for (const auto* value : values)
            written << value->text;
        if (written != expected) {
            faults << QStringLiteral("chart %1 writes %2 for the values %3")
                          .arg(c).arg(written.join(u' '), expected.join(u' '));
            continue;
        }
        const QRect room = chart.PlotFrame().adjusted(1, 1, -1, -1);
        const std::vector<QRect> figures = BarFigures(dc, drawing, chart.GetDepth());
        // Category i's column, counted from 0, with its figures' depth to the right.
        const int step = chart.GetPlotWidth() / chart.GetSeriesCount();
        const auto column = [&](int i) {
            const int left = chart.GetPlotLeft() + i * step;
            return std::pair(left, left + step - 1 + chart.GetDepth());
        };
        const int groups = chart.GetGraphType() == 320 ? 1 : chart.GetMaxDataSets();
        const int perCategory = chart.GetGraphType() == 320 ? chart.GetMaxDataSets() : 1;
        for (size_t v = 0; v < values.size(); ++v) {
            const auto* value = values[v];
            const QRect area = CoveredArea(*value);
            if (value->escapement != values.front()->escapement)
                faults << QStringLiteral("not in the orientation of \"%1\": ").arg(values.front()->text) + Describe(*value);
            if (value->faceHeight < kSmallestFace)
                faults << QStringLiteral("face below 8 points: ") + Describe(*value);
            if (!room.contains(area))
                faults << QStringLiteral("not inside the plot frame's lines %1,%2 %3x%4: ")
                              .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height()) + Describe(*value);
            // Over its own category's column, higher than its figure there, and a pixel clear of the others.
            const auto [left, right] = column(int(v) / perCategory / groups);
            const int middle = area.center().x();
            if (middle < left || middle > right)
                faults << QStringLiteral("not over its bar between x %1 and %2: ").arg(left).arg(right) + Describe(*value);
            for (const QRect& figure : figures) {
                const int figureMiddle = figure.center().x() - chart.GetDepth() / 2;
                const bool own = figureMiddle >= left && figureMiddle <= right - chart.GetDepth();
                if (own ? area.bottom() >= figure.top() : area.adjusted(-1, -1, 1, 1).intersects(figure))
                    faults << QStringLiteral("on the bar %1,%2 %3x%4: ")
                                  .arg(figure.x()).arg(figure.y()).arg(figure.width()).arg(figure.height()) +
                                  Describe(*value);
            }
        }
    }
    return faults;
}

// The demo files: a year of a card set, and an archive.
struct DemoFile {
    const char* name;
    std::function<QString(const QString& folder)> write;
    std::function<std::unique_ptr<CIDataIO>(ProgramSourceHost&)> source;
};

const DemoFile kDemoFiles[] = {
    {"card set",
     [](const QString& folder) {
         demo::DemoOptions options;
         options.nights = 365;
         return QString::fromStdString(demo::DemoCardSet(options).write(folder.toStdString()).string());
     },
     [](ProgramSourceHost& host) -> std::unique_ptr<CIDataIO> { return std::make_unique<CDataIOShell>(host); }},
    {"archive",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/DEMO.USR");
         return archivegen::writeFile(path.toStdString(), demo::DemoArchive({}).build().bytes) ? path : QString();
     },
     [](ProgramSourceHost& host) -> std::unique_ptr<CIDataIO> { return std::make_unique<CDataIO>(host); }},
};

class BarValuesOnScreen : public testing::TestWithParam<DemoFile>
{
};

TEST_P(BarValuesOnScreen, EveryBarShowsItsValueOverItInsideItsChartInEveryLanguage)
{
    testsupport::ScratchHome home;
    QTemporaryDir folder;
    const QString path = GetParam().write(folder.path());
    ASSERT_FALSE(path.isEmpty());
    ProgramSourceHost host;
    const std::unique_ptr<CIDataIO> source = GetParam().source(host);
    CIDataIO* const previous = gpData;
    const std::shared_ptr<void> restore(nullptr, [previous](void*) { gpData = previous; });
    gpData = source.get();
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    ASSERT_TRUE(source->Open(path));

    const std::pair<const char*, std::function<void(CCDiaily&)>> selections[] = {
        {"every day", [&](CCDiaily&) { source->SelectAllDays(true); }},
        {"one day", [](CCDiaily& view) { ClickDayListRow(view, 0); }},
        {"a week", [](CCDiaily& view) { ClickDayListRow(view, 0); ClickDayListRow(view, 6, Qt::ShiftModifier); }}};
    for (const Language& language : kLanguages) {
        LoadLanguage(language);
        CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
        view.resize(kScreenWidth, kScreenHeight);
        view.OnInitialUpdate();
        view.OnCommand(kBarChartsPage);
        for (const auto& [name, select] : selections) {
            select(view);
            RecordingContext dc(kScreenWidth, kScreenHeight, false, RecordingContext::Metrics::Inked);
            view.Paint(dc);
            const QStringList faults = ValueFaults(dc, view.Charts());
            EXPECT_TRUE(faults.isEmpty()) << language.file << ", " << name << " selected:\n"
                                          << faults.join(u'\n').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothKindsOfFile, BarValuesOnScreen, testing::ValuesIn(kDemoFiles),
                         [](const testing::TestParamInfo<DemoFile>& info) {
                             return QString::fromLatin1(info.param.name).remove(u' ').toStdString();
                         });

}  // namespace
