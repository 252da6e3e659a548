// Reads every detail record of a generated month of nights through the detail reader, beside reading the same
// bytes with plain reads of the file. The month is written once into the build folder.
#include <filesystem>
#include <fstream>
#include <vector>

#include <QString>
#include <benchmark/benchmark.h>

#include "app/data/cardfiles/VelkBpdFile.h"
#include "tests/support/cardgen_detail.h"

namespace {

constexpr int kNights = 30;
constexpr uint64_t kRecordsPerNight = 8 * 3600;
// Each record is 256 bytes, so a night of 8 × 3600 = 28800 records is 7,372,800 bytes, and the
// month is 30 times that.
constexpr uint64_t kNightBytes = kRecordsPerNight * 256;

std::filesystem::path monthBase()
{
    // Builds the month once per process. The file is kept in the build folder and rewritten only
    // when it is missing or has the wrong size, so later runs reuse it. The returned path has no
    // ".BPD": the reader is given this base, and PlainRead appends the extension itself.
    static const std::filesystem::path base = [] {
        const std::filesystem::path folder = std::filesystem::current_path() / "bench-detail-month";
        const std::filesystem::path path = folder / "MONTH";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = path.string() + ".BPD";
        // A partly written file, or one made with other constants, fails this size check and is
        // written again from the start.
        if (!std::filesystem::exists(file) || std::filesystem::file_size(file) != kNights * kNightBytes) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (int night = 0; night < kNights; ++night) {
                // The day 1 + night % 28 stays valid in any month. Nights 28 and 29 fall on days 1
                // and 2 again, but each keeps its own session id (29 and 30).
                const auto records = cardgen::sessionRecords(static_cast<uint16_t>(night + 1),
                                                             {2012, 3, 1 + night % 28, 22, 0, 0}, kRecordsPerNight);
                for (const auto& record : records) {
                    const auto bytes = cardgen::detailRecordBytes(record);
                    // Each record is written as exactly 256 bytes, so night n starts at byte n ×
                    // kNightBytes. Both benchmarks find the nights by this offset.
                    out.write(reinterpret_cast<const char*>(bytes.data()), 256);
                }
            }
        }
        return path;
    }();
    return base;
}

void ThroughTheReader(benchmark::State& state)
{
    const QString base = QString::fromStdString(monthBase().string());
    VelkFile::CVelkBpdFile detail;
    if (!detail.Open(base, VelkFile::CVelkBpdFile::kSingleFile)) {
        state.SkipWithError("cannot open the month");
        return;
    }
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int night = 0; night < kNights; ++night) {
            // The product is computed as uint64_t because kNightBytes is unsigned 64-bit. For
            // example, night 29 starts at 213,811,200.
            const int64_t first = static_cast<int64_t>(night * kNightBytes);
            const int64_t end = first + static_cast<int64_t>(kNightBytes);
            if (detail.CountRecords(first, end) <= 0 || !detail.MapRange(first, end)) {
                state.SkipWithError("cannot read a night");
                return;
            }
            // Reading byte 198 of every record into the sum touches each record. PlainRead sums
            // the same byte, so the two do equal work.
            for (int64_t offset = first; offset < end; offset += 256)
                sum += detail.PointerAt(offset, 256)[198];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNights * kRecordsPerNight);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kNights * kNightBytes);
}

void PlainRead(benchmark::State& state)
{
    const std::filesystem::path file = monthBase().string() + ".BPD";
    std::vector<char> night(kNightBytes);
    uint64_t sum = 0;
    for (auto _ : state) {
        // A new stream each iteration reads the whole file again from its first byte, one
        // night-sized chunk at a time.
        std::ifstream in(file, std::ios::binary);
        for (int n = 0; n < kNights; ++n) {
            in.read(night.data(), static_cast<std::streamsize>(night.size()));
            for (uint64_t offset = 0; offset < kNightBytes; offset += 256)
                sum += static_cast<uint8_t>(night[offset + 198]);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNights * kRecordsPerNight);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kNights * kNightBytes);
}

BENCHMARK(ThroughTheReader)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
