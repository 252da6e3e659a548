// The daily view's seven charts over a year of days (365 categories each) drawn into a 1024 x 768 image:
// four dated trends (lines with markers), two 3-D bar charts (one in tenths with value labels) and one 3-D
// stacked chart with a legend; beside one fill of the same image. Each category has its own date label.
// Later paints redraw the same charts; the first paint of a new view builds a new set of charts in a fresh
// process whose text caches are empty, so that every label is shaped anew; beside it the floor of any paint in
// a fresh process, the same charts drawn again there.
#include "app/charts/graph/CGraph.h"
#include "app/views/daily/CDailyChart.h"
#include "platform/draw/QPainterContext.h"
#include "tests/benchmarks/FreshProcess.h"
#include "tests/benchmarks/NewProgram.h"
#include "tests/benchmarks/TextCaches.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int imageWidth = 1024;
constexpr int imageHeight = 768;
constexpr int dayCount = 365;

std::unique_ptr<CGraph> Chart(int type, int groups, int top, int step, int (*value)(int day, int group))
{
    auto chart = std::make_unique<CGraph>(type);
    chart->SetXTickAngle(0);
    chart->SetGraphTitle(QStringLiteral("Chart of type %1").arg(type));
    chart->SetXAxisLabel(QStringLiteral("Date"));
    chart->SetYAxisLabel(QStringLiteral("Value"));
    const QDate first(2025, 1, 1);
    for (int day = 0; day < dayCount; ++day) {
        auto series = std::make_unique<CGraphSeries>();
        for (int group = 0; group < groups; ++group)
            series->SetData(group, 0);
        series->SetLabel(first.addDays(day).toString(QStringLiteral("MM/dd")));
        CGraphSeries* added = chart->AddSeries(std::move(series));
        for (int group = 0; group < groups; ++group)
            added->ChangeData(group, value(day, group));
    }
    const COLORREF colors[] = {RGB(220, 60, 60), RGB(60, 160, 60), RGB(60, 60, 220)};
    for (int group = 0; group < groups; ++group)
        chart->AddColor(group, colors[group]);
    chart->SetYAxisScale(0, top, step);
    return chart;
}

struct DailyCharts {
    std::vector<std::unique_ptr<CGraph>> charts;
    std::vector<RECT> places;

    DailyCharts()
    {
        for (int n = 0; n < 4; ++n) {
            auto trend = Chart(1, 2, 150, 15, [](int day, int group) { return day % 9 == 4 ? -1 : 20 + (day * 7 + group * 31) % 110; });
            trend->SetXTickEscapement(250);
            trend->SetLegend(0, QStringLiteral("Mean"));
            trend->SetLegend(1, QStringLiteral("95%"));
            charts.push_back(std::move(trend));
        }
        auto usage = Chart(30, 1, 100, 10, [](int day, int) { return (day * 13) % 100; });
        usage->SetDepthRatio(0.1);
        charts.push_back(std::move(usage));
        auto tenths = Chart(30, 1, 100, 10, [](int day, int) { return (day * 37) % 1000; });
        tenths->SetDepthRatio(0.1);
        tenths->SetShowValues(1);
        tenths->SetValueDecimals(1);
        charts.push_back(std::move(tenths));
        auto events = Chart(320, 3, 60, 10, [](int day, int group) { return (day + group * 5) % 20; });
        events->SetDepthRatio(0.1);
        events->SetLegend(0, QStringLiteral("Apnea"));
        events->SetLegend(1, QStringLiteral("Hypopnea"));
        events->SetLegend(2, QStringLiteral("Snore"));
        charts.push_back(std::move(events));

        const int width = imageWidth / 2;
        const int height = imageHeight / 4;
        for (int n = 0; n < 7; ++n)
            places.push_back({(n % 2) * width + 5, (n / 2) * height + 5, (n % 2 + 1) * width - 5, (n / 2 + 1) * height - 5});
    }

    void DrawInto(QImage& image) const
    {
        QPainterContext dc(image, false);
        for (size_t n = 0; n < charts.size(); ++n)
            charts[n]->DrawGraph(&dc, &places[n], true);
        benchmark::DoNotOptimize(image.constBits());
    }
};

const DailyCharts& Scene()
{
    static const DailyCharts instance;
    return instance;
}

void drawSevenCharts(benchmark::State& state)
{
    const DailyCharts& scene = Scene();
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        scene.DrawInto(image);
    }
}

// The page drawn by a new set of charts, in a process that has drawn text before but none of these labels.
void drawSevenChartsFirstPaint(benchmark::State& state)
{
    textcaches::DrawTextOnce();
    std::unique_ptr<DailyCharts> scene;
    std::unique_ptr<QImage> image;
    fresh::RunFirstUses(
        state,
        [&] {
            textcaches::Empty();
            scene = std::make_unique<DailyCharts>();
            image = textcaches::WhitePage(imageWidth, imageHeight);
            return true;
        },
        [&] { scene->DrawInto(*image); });
}

// The page drawn by a new set of charts in the running program, as a user meets it when the page opens: the
// program has drawn text before, the shaped labels and fonts of earlier views are gone from its caches, and
// nothing of the fork above is paid. Only the paint is timed; the charts are built and freed untimed.
void drawSevenChartsNewView(benchmark::State& state)
{
    textcaches::RunNewViews(
        state, imageWidth, imageHeight, [] { return std::make_unique<DailyCharts>(); },
        [](const DailyCharts& scene, QImage& image) { scene.DrawInto(image); });
}

// The floor of a paint in a fresh process: the benchmark's own charts, drawn before the fork, drawn again there
// into an image of the child's own (the child's first writes to what it shares with its parent cost it too).
void drawSevenChartsAgainInFreshProcess(benchmark::State& state)
{
    const DailyCharts& scene = Scene();
    scene.DrawInto(*textcaches::WhitePage(imageWidth, imageHeight));
    std::unique_ptr<QImage> image;
    fresh::RunFirstUses(
        state,
        [&] {
            image = textcaches::WhitePage(imageWidth, imageHeight);
            return true;
        },
        [&] { scene.DrawInto(*image); });
}

// The page drawn by a new set of charts in a program started for it, which has drawn text before: after the
// chart fonts were loaded, as the program loads them once its window is up, and before (the page opened at once).
struct NewProgramScene {
    std::unique_ptr<DailyCharts> scene;
    std::unique_ptr<QImage> image;
} newProgram;

newprogram::Use SevenChartsInNewProgram(bool fontsPreloaded)
{
    return {[fontsPreloaded] {
                textcaches::DrawTextOnce();
                if (fontsPreloaded)
                    CDailyChart::PreloadScreenFonts();
                newProgram.scene = std::make_unique<DailyCharts>();
                newProgram.image = textcaches::WhitePage(imageWidth, imageHeight);
                return true;
            },
            [] { newProgram.scene->DrawInto(*newProgram.image); }};
}

const newprogram::Registration sevenChartsInNewProgram("sevenCharts", SevenChartsInNewProgram(true));
const newprogram::Registration sevenChartsBeforePreload("sevenChartsBeforePreload", SevenChartsInNewProgram(false));
// The loading of the chart fonts itself, which the program does while it waits for the user.
const newprogram::Registration chartFontsPreload("chartFontsPreload", {
    [] {
        textcaches::DrawTextOnce();
        return true;
    },
    [] { CDailyChart::PreloadScreenFonts(); }});

void drawSevenChartsFirstPaintInNewProgram(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "sevenCharts");
}

void drawSevenChartsFirstPaintInNewProgramBeforePreload(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "sevenChartsBeforePreload");
}

void preloadChartFontsInNewProgram(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "chartFontsPreload");
}

void fillImageOnce(benchmark::State& state)
{
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(255, 255, 255));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(drawSevenChartsFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(drawSevenChartsNewView)->Unit(benchmark::kMillisecond);
BENCHMARK(drawSevenChartsFirstPaintInNewProgram)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(drawSevenChartsFirstPaintInNewProgramBeforePreload)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(preloadChartFontsInNewProgram)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(drawSevenCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(drawSevenChartsAgainInFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(fillImageOnce)->Unit(benchmark::kMillisecond);
