// Opens a written year of card data (365 days, one session a night in the index) through the card data source,
// beside reading the same files' bytes with plain reads. The card set is written once into a temporary folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/cardgen_dayblocks.h"

namespace {

constexpr int kDays = 365;

struct YearOfCardData
{
    QTemporaryDir folder;
    std::filesystem::path userFile;
    std::vector<std::filesystem::path> files;

    YearOfCardData()
    {
        cardgen::CardSet set;
        set.index.emplace();
        cardgen::DetailFileWriter detail;
        const cardgen::Moment firstNight{2011, 3, 1, 22, 0, 0};
        for (int day = 0; day < kDays; ++day) {
            const cardgen::Moment night = firstNight.plusSeconds(int64_t{day} * 86400);
            cardgen::DayData data;
            data.year = night.year;
            data.month = night.month;
            data.day = night.day;
            data.longForm = day % 2 == 0;
            data.minutes(static_cast<uint16_t>(200 + day % 300));
            std::vector<std::pair<uint8_t, uint8_t>> runs;
            for (int item = 0; item < 20; ++item)
                runs.emplace_back(static_cast<uint8_t>(16 + item % 8), 20);
            data.blocks.push_back(cardgen::pressureRuns(runs));
            set.user.day(data);
            const auto first = static_cast<uint32_t>(day * 4 * 256);
            set.index->add({.id = static_cast<uint16_t>(day + 1), .start = night, .first = first, .end = first + 4 * 256});
            detail.add(cardgen::sessionRecords(static_cast<uint16_t>(day + 1), night, 4));
        }
        set.detail = detail;
        const std::filesystem::path base = folder.path().toStdString();
        userFile = set.write(base);
        files = {userFile, base / "card.idx", base / "card.BPD"};
    }
};

const YearOfCardData& Year()
{
    static const YearOfCardData year;
    return year;
}

// A host whose selected window holds every day.
RecordingSourceHost& WholeWindow()
{
    static RecordingSourceHost host;
    return host;
}

// Open alone: each source is made and destroyed (closing its files) outside the timing.
void OpenThroughTheCardSource(benchmark::State& state)
{
    const QString path = QString::fromStdString(Year().userFile.string());
    size_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<CDataIOShell>(WholeWindow());
        state.ResumeTiming();
        if (!source->Open(path)) {
            state.SkipWithError("the card set does not open");
            return;
        }
        loaded = source->CardSet().Days().size() + source->CardSet().Sessions().size();
        state.PauseTiming();
        source.reset();
        state.ResumeTiming();
    }
    state.counters["days+sessions"] = static_cast<double>(loaded);
}
BENCHMARK(OpenThroughTheCardSource)->Unit(benchmark::kMillisecond);

// What the program does at every open: a new source opens the files and the old one closes them.
void OpenAndCloseThroughTheCardSource(benchmark::State& state)
{
    const QString path = QString::fromStdString(Year().userFile.string());
    for (auto _ : state) {
        CDataIOShell source(WholeWindow());
        if (!source.Open(path)) {
            state.SkipWithError("the card set does not open");
            return;
        }
        benchmark::DoNotOptimize(source.CardSet().Days().data());
    }
}
BENCHMARK(OpenAndCloseThroughTheCardSource)->Unit(benchmark::kMillisecond);

void ReadTheSameBytes(benchmark::State& state)
{
    std::vector<char> buffer;
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::filesystem::path& file : Year().files) {
            std::ifstream in(file, std::ios::binary);
            buffer.resize(std::filesystem::file_size(file));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            bytes += static_cast<uint64_t>(in.gcount());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
