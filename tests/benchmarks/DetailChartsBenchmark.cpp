// Draws every detail band of one full eight-hour night (one detail record a second) into a 1024 by 768 image,
// as the detail view redraws, beside copying the night's detail bytes once. The night is written once into
// a temporary folder and opened through the card data source.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/benchmarks/QuietSourceHost.h"
#include "platform/draw/ImageContext.h"
#include "tools/demo-card/DemoCardSet.h"

namespace {

constexpr int kHours = 8;

// The one place where the benchmark makes a card source: the cursor readout goes to the host.
std::unique_ptr<CDataIOShell> MakeSource(QuietSourceHost& host)
{
    return std::make_unique<CDataIOShell>(host);
}

struct OpenNight
{
    QTemporaryDir folder;
    std::filesystem::path userFile;
    QuietSourceHost host;
    std::unique_ptr<CDataIOShell> source;

    OpenNight()
    {
        userFile = demo::DemoSingleNight(kHours).write(folder.path().toStdString());
        source = MakeSource(host);
        if (!source->Open(QString::fromStdString(userFile.string())) || !source->SelectDayAtRow(0))
            source.reset();
        int start = 0;
        int length = 0;
        if (source) {
            source->GetUsageTimeRange(&start, &length);
            source->SetTimeWindow(start / 60, length / 60);
        }
    }
};

OpenNight& Night()
{
    static OpenNight night;
    return night;
}

// Every band of the detail view, laid out as on a 1024 by 768 screen, and the flow strip.
void RedrawDetailView(CDataIOShell& source, platform::DrawContext& dc)
{
    const int x = 200;
    const int cx = 780;
    source.DrawDateHeader(&dc);
    source.DrawPressureChart(&dc, x, 60, cx, 70, 0, 0, 244, false);
    source.DrawLeakChart(&dc, x, 0, cx, 0, 170, 50, 244, false);
    source.DrawApneaChart(&dc, x, 0, cx, 0, 260, 40, 244, false);
    source.DrawSpO2Chart(&dc, x, 0, cx, 0, 340, 50, 244, false);
    source.DrawTidalVolumeChart(&dc, x, 0, cx, 0, 430, 50, 244, false);
    source.DrawRespRateChart(&dc, x, 0, cx, 0, 520, 50, 244, false);
    source.DrawPulseRateChart(&dc, x, 0, cx, 0, 610, 50, 244, false);
    source.DrawFlowChart(&dc, x, 0, cx, 0, 700, 0, 244, false);
    source.DrawWaveform(source.DetailCharts().WindowStartHour() * 60 + 120, &dc, x, 700, cx, 50);
    source.DrawCursorTimeText(&dc, 900, 760);
}

void BM_RedrawEveryDetailBand(benchmark::State& state)
{
    OpenNight& night = Night();
    if (!night.source) {
        state.SkipWithError("the night did not open");
        return;
    }
    platform::ImageContext dc(1024, 768);
    for (auto _ : state) {
        dc.FillSolidRect({0, 0, 1024, 768}, platform::RGB(255, 255, 255));
        RedrawDetailView(*night.source, dc);
        benchmark::DoNotOptimize(dc.image().constBits());
    }
}
BENCHMARK(BM_RedrawEveryDetailBand)->Unit(benchmark::kMillisecond);

void BM_CopyTheNightsDetailBytes(benchmark::State& state)
{
    OpenNight& night = Night();
    const std::filesystem::path detail = night.userFile.parent_path() / "card.BPD";
    const auto size = static_cast<size_t>(std::filesystem::file_size(detail));
    std::vector<uint8_t> bytes(size);
    std::FILE* file = std::fopen(detail.c_str(), "rb");
    if (!file || std::fread(bytes.data(), 1, size, file) != size) {
        state.SkipWithError("the detail file could not be read");
        if (file)
            std::fclose(file);
        return;
    }
    std::fclose(file);
    std::vector<uint8_t> copy(size);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_CopyTheNightsDetailBytes)->Unit(benchmark::kMillisecond);

}  // namespace
