// What the detail view costs over one eight-hour card night of the demo writer with a detail record a second, at
// 1024 by 768 into an image: the first paint after the double-click on the day (a new view over a source that
// has only the day selected, in a fresh process whose text drawing is warm, as the daily view has drawn before),
// and, warm, moving the mouse: one cursor readout (pressure, leak and snore) and a full repaint; beside one fill
// of the image.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "OperateXML.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/detailview/DetailScreen.h"
#include "app/globals/Globals.h"
#include "platform/draw/ImageContext.h"
#include "tests/benchmarks/FreshProcess.h"
#include "tests/benchmarks/QuietSourceHost.h"
#include "tools/demo-card/DemoCardSet.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct OpenNight
{
    QTemporaryDir folder;
    QuietSourceHost host;
    QString userFile;
    std::unique_ptr<CDataIOShell> source;
    COperateXML store{folder.filePath(QStringLiteral("WaveConfig.xml"))};

    OpenNight()
    {
        const std::filesystem::path user = demo::DemoSingleNight(8).write(folder.path().toStdString());
        userFile = QString::fromStdString(user.string());
        source = OpenDay();
        gDayHasDetail = 1;
    }

    // A new source over the night with its day selected, as the daily view leaves it.
    std::unique_ptr<CDataIOShell> OpenDay()
    {
        auto opened = std::make_unique<CDataIOShell>(host);
        if (!opened->Open(userFile) || !opened->SelectDayAtRow(0))
            opened.reset();
        return opened;
    }
};

OpenNight& Night()
{
    static OpenNight night;
    return night;
}

// The night, or none with the benchmark skipped.
OpenNight* OpenedNight(benchmark::State& state)
{
    OpenNight& night = Night();
    if (night.source)
        return &night;
    state.SkipWithError("the night did not open");
    return nullptr;
}

// A new detail view over the source painted into the back buffer.
void PaintNewView(platform::ImageContext& dc, CDataIOShell* source, OpenNight& night)
{
    DetailScreenState view;
    PaintDetailScreen(dc, view, kWidth, kHeight, source, night.store, true);
    benchmark::DoNotOptimize(dc.image().constBits());
}

// The night once painted (what the benchmark process knows before a first use), or none with the benchmark skipped.
OpenNight* PaintedNight(benchmark::State& state)
{
    OpenNight* night = OpenedNight(state);
    if (night) {
        platform::ImageContext dc(kWidth, kHeight);
        PaintNewView(dc, night->source.get(), *night);
    }
    return night;
}

// The window's back buffer, white.
std::unique_ptr<platform::ImageContext> BlankBackBuffer()
{
    auto dc = std::make_unique<platform::ImageContext>(kWidth, kHeight);
    dc->FillSolidRect({0, 0, kWidth, kHeight}, platform::RGB(255, 255, 255));
    return dc;
}

void BM_ReadoutAndRepaint(benchmark::State& state)
{
    OpenNight* opened = OpenedNight(state);
    if (!opened)
        return;
    OpenNight& night = *opened;
    platform::ImageContext dc(kWidth, kHeight);
    DetailScreenState view;
    PaintDetailScreen(dc, view, kWidth, kHeight, night.source.get(), night.store, true);
    int x = 300;
    for (auto _ : state) {
        x = x >= 900 ? 300 : x + 7;
        night.source->UpdateCursorReadout(x, 120, 1);
        night.source->UpdateCursorReadout(x, 120, 3);
        night.source->UpdateCursorReadout(x, 120, 2);
        view.crossX = x;
        view.crossY = 120;
        PaintDetailScreen(dc, view, kWidth, kHeight, night.source.get(), night.store, true);
        benchmark::DoNotOptimize(dc.image().constBits());
    }
}
BENCHMARK(BM_ReadoutAndRepaint)->Unit(benchmark::kMillisecond);

// First use: the double-click on the day, up to the painted detail view.
void BM_FirstPaintOfNewView(benchmark::State& state)
{
    OpenNight* opened = PaintedNight(state);
    if (!opened)
        return;
    OpenNight& night = *opened;
    std::unique_ptr<CDataIOShell> source;
    // The window's back buffer exists before the view does.
    std::unique_ptr<platform::ImageContext> dc;
    fresh::RunFirstUses(
        state,
        [&] {
            source = night.OpenDay();
            dc = BlankBackBuffer();
            return source != nullptr;
        },
        [&] { PaintNewView(*dc, source.get(), night); });
}
BENCHMARK(BM_FirstPaintOfNewView)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of a paint in a fresh process: the benchmark's own night, painted before the fork, painted again
// there by a new view into a back buffer of the child's own (the child's first writes to what it shares with
// its parent cost it too).
void BM_RepaintInFreshProcess(benchmark::State& state)
{
    OpenNight* opened = PaintedNight(state);
    if (!opened)
        return;
    OpenNight& night = *opened;
    std::unique_ptr<platform::ImageContext> dc;
    fresh::RunFirstUses(
        state,
        [&] {
            dc = BlankBackBuffer();
            return true;
        },
        [&] { PaintNewView(*dc, night.source.get(), night); });
}
BENCHMARK(BM_RepaintInFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillTheImage(benchmark::State& state)
{
    platform::ImageContext dc(kWidth, kHeight);
    for (auto _ : state) {
        dc.FillSolidRect({0, 0, kWidth, kHeight}, platform::RGB(255, 255, 225));
        benchmark::DoNotOptimize(dc.image().constBits());
    }
}
BENCHMARK(BM_FillTheImage)->Unit(benchmark::kMillisecond);

}  // namespace
