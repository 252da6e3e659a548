// The daily view's statistics-charts page (pressures, usage and leak by calendar day) over ten years of the demo
// writer's nights with every day selected ("All data"), built and drawn by the daily view's chart builders at
// the places the view gives them in a 1024 x 768 window: later paints, and the first paint of a new view in a
// fresh process whose text caches are empty; beside it the floor of any paint in a fresh process, the page
// built and drawn again there.
#include "app/globals/Globals.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/views/daily/CDailyChart.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/QPainterContext.h"
#include "tests/benchmarks/FreshProcess.h"
#include "tests/benchmarks/NewProgram.h"
#include "tests/benchmarks/TextCaches.h"
#include "tests/benchmarks/QuietSourceHost.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kNights = 3650;

// The program's English texts, from the language folder beside the benchmark.
void LoadEnglish()
{
    ReadLanguageFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Language/english.la"), &gLanguageMap);
    gLanguageMap["UnKnowUnit"] = QStringLiteral("cmH2O");
}

struct TenYears
{
    QTemporaryDir folder;
    QuietSourceHost host;
    std::unique_ptr<CDataIOShell> source;

    TenYears()
    {
        LoadEnglish();
        demo::DemoOptions options;
        options.nights = kNights;
        options.detailNights = 0;
        const std::filesystem::path user = demo::DemoCardSet(options).write(folder.path().toStdString());
        source = std::make_unique<CDataIOShell>(host);
        if (!source->Open(QString::fromStdString(user.string()))) {
            source.reset();
            return;
        }
        source->SelectAllDays(true);
        gpData = source.get();
    }
};

TenYears& Data()
{
    static TenYears data;
    return data;
}

// The page's three charts as the daily view places them in a 1024 x 768 window.
void DrawPage(CDailyChart& charts, DrawContext& dc)
{
    constexpr int panelX = kWidth - kWidth / 4 - 50;
    constexpr int chartOffset = 150;
    constexpr int headerY = 80;
    constexpr int third = kHeight / 3;
    gDailyPanelWidth = kWidth - panelX - 30;
    const int left = panelX - chartOffset;
    const int right = panelX + gDailyPanelWidth - 10;
    const int tops[3] = {headerY, headerY + third - 10, headerY + 2 * third - 40};
    const int bottoms[3] = {third + 60, 2 * third + 30, 3 * third - 10};
    using Builder = void (CDailyChart::*)();
    const Builder builders[3] = {&CDailyChart::DrawPressureTrend, &CDailyChart::DrawUsageTrend,
                                 &CDailyChart::DrawLeakTrend};
    charts.SetDC(&dc);
    for (int i = 0; i < 3; ++i) {
        charts.SetRect(left, tops[i], right, bottoms[i]);
        (charts.*builders[i])();
    }
    charts.SetDC(nullptr);
}

void DrawPageInto(CDailyChart& charts, QImage& image)
{
    QPainterContext dc(image, false);
    DrawPage(charts, dc);
    benchmark::DoNotOptimize(image.constBits());
}

void drawStatisticsPageFirstPaint(benchmark::State& state)
{
    if (!Data().source) {
        state.SkipWithError("the card set does not open");
        return;
    }
    textcaches::DrawTextOnce();
    std::unique_ptr<QImage> image;
    fresh::RunFirstUses(
        state,
        [&] {
            textcaches::Empty();
            image = textcaches::WhitePage(kWidth, kHeight);
            return true;
        },
        [&] {
            CDailyChart charts;
            DrawPageInto(charts, *image);
        });
}
BENCHMARK(drawStatisticsPageFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page built and drawn in a program started for it, with ten years of nights open, which has drawn text before:
// after the chart fonts were loaded, as the program loads them once its window is up, and before.
std::unique_ptr<QImage> newProgramImage;

newprogram::Use StatisticsPageInNewProgram(bool fontsPreloaded)
{
    return {[fontsPreloaded] {
                if (!Data().source)
                    return false;
                textcaches::DrawTextOnce();
                if (fontsPreloaded)
                    CDailyChart::PreloadScreenFonts();
                newProgramImage = textcaches::WhitePage(kWidth, kHeight);
                return true;
            },
            [] {
                CDailyChart charts;
                DrawPageInto(charts, *newProgramImage);
            }};
}

const newprogram::Registration statisticsPageInNewProgram("statisticsPage", StatisticsPageInNewProgram(true));
const newprogram::Registration statisticsPageBeforePreload("statisticsPageBeforePreload",
                                                           StatisticsPageInNewProgram(false));

void drawStatisticsPageFirstPaintInNewProgram(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "statisticsPage");
}
BENCHMARK(drawStatisticsPageFirstPaintInNewProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void drawStatisticsPageFirstPaintInNewProgramBeforePreload(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "statisticsPageBeforePreload");
}
BENCHMARK(drawStatisticsPageFirstPaintInNewProgramBeforePreload)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The page opened in the running program: a new chart set built and drawn, with the shaped labels and fonts of
// earlier views gone from the caches (the program has drawn text before), and nothing of the fork above paid.
void drawStatisticsPageNewView(benchmark::State& state)
{
    if (!Data().source) {
        state.SkipWithError("the card set does not open");
        return;
    }
    textcaches::RunNewViews(
        state, kWidth, kHeight, [] { return std::make_unique<CDailyChart>(); },
        [](CDailyChart& charts, QImage& image) { DrawPageInto(charts, image); });
}
BENCHMARK(drawStatisticsPageNewView)->Unit(benchmark::kMillisecond);

// The floor of a paint in a fresh process: the page built and drawn before the fork, built and drawn again there
// into an image of the child's own (the child's first writes to what it shares with its parent cost it too).
void drawStatisticsPageAgainInFreshProcess(benchmark::State& state)
{
    if (!Data().source) {
        state.SkipWithError("the card set does not open");
        return;
    }
    CDailyChart charts;
    DrawPageInto(charts, *textcaches::WhitePage(kWidth, kHeight));
    std::unique_ptr<QImage> image;
    fresh::RunFirstUses(
        state,
        [&] {
            image = textcaches::WhitePage(kWidth, kHeight);
            return true;
        },
        [&] { DrawPageInto(charts, *image); });
}
BENCHMARK(drawStatisticsPageAgainInFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void drawStatisticsPage(benchmark::State& state)
{
    if (!Data().source) {
        state.SkipWithError("the card set does not open");
        return;
    }
    CDailyChart charts;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        DrawPageInto(charts, image);
    }
    state.counters["categories"] = double(charts.Chart(CDailyChart::LeakTrend)->GetSeriesCount());
}
BENCHMARK(drawStatisticsPage)->Unit(benchmark::kMillisecond);

}  // namespace
