// Reading memory sectors from the simulated device at 115200 baud through the frame link, with the device's
// own pacing (40 ms after every request). On a pseudo-terminal the bytes take no time on the line, so the
// pacing alone bounds the rate: 512 bytes per 40 ms, 12,800 bytes/s. The counters give the rate reached and
// its share of that bound; a real line at 115200 baud adds 528 bytes at 11,520 bytes/s per sector.
#include "app/data/deviceframes/FrameLink.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "Serial.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSectorsPerRound = 16;

void BM_SectorReadsAt115200(benchmark::State& state)
{
    devicesim::DeviceState device = devicesim::familyA();
    device.baud = 115200;
    devicesim::DeviceSim sim(device);
    Serial* serial = nullptr;
    CreateCoreObject(&serial);
    PortSettings settings;
    settings.comIndex = QString::fromStdString(sim.path());
    settings.baud = 115200;
    serial->SetPortSettings(settings);
    if (!sim.isRunning() || !serial->Open()) {
        state.SkipWithError("no pseudo-terminal");
        FreeCoreObject(&serial);
        return;
    }
    DeviceFrames::FrameLink link(*serial, DeviceFrames::systemLinkClock());
    std::size_t bytes = 0;
    uint16_t sector = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSectorsPerRound; ++i, ++sector) {
            const uint8_t request[2] = {static_cast<uint8_t>(sector & 0xFF), static_cast<uint8_t>(sector >> 8)};
            const DeviceFrames::Reply reply = link.exchange(4, 2, request, std::chrono::seconds(3));
            if (!reply.ok()) {
                state.SkipWithError("a sector was not read");
                break;
            }
            bytes += reply.payload.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
    state.counters["share_of_pacing_bound"] =
        benchmark::Counter(static_cast<double>(bytes) / 12800.0, benchmark::Counter::kIsRate);
    serial->Close();
    FreeCoreObject(&serial);
}

}  // namespace

BENCHMARK(BM_SectorReadsAt115200)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

BENCHMARK_MAIN();
