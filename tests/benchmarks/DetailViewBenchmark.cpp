// What moving the mouse over the detail view costs: one cursor readout (pressure, leak and snore) and a full
// repaint of the view at 1024 by 768 into an image, over one eight-hour card night with a detail record a
// second; beside one fill of the image.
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
#include "tests/benchmarks/QuietSourceHost.h"
#include "tools/demo-card/DemoCardSet.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct OpenNight
{
    QTemporaryDir folder;
    QuietSourceHost host;
    std::unique_ptr<CDataIOShell> source;
    COperateXML store{folder.filePath(QStringLiteral("WaveConfig.xml"))};

    OpenNight()
    {
        const std::filesystem::path user = demo::DemoSingleNight(8).write(folder.path().toStdString());
        source = std::make_unique<CDataIOShell>(host);
        if (!source->Open(QString::fromStdString(user.string())) || !source->SelectDayAtRow(0))
            source.reset();
        gDayHasDetail = 1;
    }
};

OpenNight& Night()
{
    static OpenNight night;
    return night;
}

void BM_ReadoutAndRepaint(benchmark::State& state)
{
    OpenNight& night = Night();
    if (!night.source) {
        state.SkipWithError("the night did not open");
        return;
    }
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
