// Opens an archive of three years of days of the demo writer (with a running day and its detail records)
// through the archive reader, alone and followed by the first use of every series, beside a plain read of the
// file's bytes. The archive is written once into a temporary folder. Each is measured warm (the model or buffer
// of the previous iteration reused) and as a first use: in a fresh process with a new model or buffer.
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/data/archive/ArchiveReader.h"
#include "tests/benchmarks/FreshProcess.h"
#include "tools/demo-card/DemoArchive.h"

namespace {

constexpr int kThreeYears = 1096;

struct ArchiveData
{
    QTemporaryDir folder;
    std::filesystem::path file;
    std::filesystem::path brokenChain;  // the same archive with its first night's link pointing nowhere

    ArchiveData()
    {
        demo::DemoArchiveOptions options;
        options.days = kThreeYears;
        options.lastDay = QDate(2014, 6, 30);
        file = std::filesystem::path(folder.path().toStdString()) / "ARCHIVE.USR";
        const archivegen::Written written = demo::DemoArchive(options).write(file);
        std::vector<uint8_t> broken = written.bytes;
        broken[written.entries.front() + 2] ^= 0x20;
        brokenChain = std::filesystem::path(folder.path().toStdString()) / "BROKEN.USR";
        archivegen::writeFile(brokenChain, broken);
    }
};

const ArchiveData& Data()
{
    static const ArchiveData data;
    return data;
}

// The open of the archive at `file` through the archive reader, every day selected.
void OpenArchiveAt(benchmark::State& state, const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    for (auto _ : state) {
        if (!Archive::OpenArchive(path, options, days, nullptr).ok()) {
            state.SkipWithError("the archive does not open");
            return;
        }
        benchmark::DoNotOptimize(days.Days().data());
    }
    state.counters["days"] = days.DayCount();
}

void OpenThroughTheArchiveReader(benchmark::State& state)
{
    OpenArchiveAt(state, Data().file);
}
BENCHMARK(OpenThroughTheArchiveReader)->Unit(benchmark::kMillisecond);

// The open of the archive whose chain breaks at its first night: its nights are found by walking and searching it.
void OpenWithABrokenChain(benchmark::State& state)
{
    OpenArchiveAt(state, Data().brokenChain);
}
BENCHMARK(OpenWithABrokenChain)->Unit(benchmark::kMillisecond);

// Every day's series used once (a day's channel blocks are read at their first use); the items counted.
size_t UseEverySeries(const Archive::ArchiveDayModel& days)
{
    size_t items = 0;
    for (const Archive::ArchiveDay& day : days.Days())
        items += day.Runs().size() + day.Leak().items.size() + day.Snore().items.size() + day.Apneas().items.size() +
                 day.Hypopneas().items.size() + day.Detail().Count();
    return items;
}

Archive::ArchiveOpenOptions EveryDay()
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    return options;
}

// An open followed by the first use of every day's series.
void OpenAndReadEverySeries(benchmark::State& state)
{
    const QString path = QString::fromStdString(Data().file.string());
    Archive::ArchiveDayModel days;
    size_t items = 0;
    for (auto _ : state) {
        if (!Archive::OpenArchive(path, EveryDay(), days, nullptr).ok()) {
            state.SkipWithError("the archive does not open");
            return;
        }
        items = UseEverySeries(days);
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(OpenAndReadEverySeries)->Unit(benchmark::kMillisecond);

// The same as a user meets it: a new model in a fresh process.
void OpenAndReadEverySeriesFirstUse(benchmark::State& state)
{
    const QString path = QString::fromStdString(Data().file.string());
    fresh::RunFirstUses(
        state, [] { return true; },
        [&] {
            auto days = std::make_unique<Archive::ArchiveDayModel>();
            if (Archive::OpenArchive(path, EveryDay(), *days, nullptr).ok())
                benchmark::DoNotOptimize(UseEverySeries(*days));
        });
}
BENCHMARK(OpenAndReadEverySeriesFirstUse)->UseManualTime()->Unit(benchmark::kMillisecond);

void ReadInto(const std::filesystem::path& file, std::vector<char>& buffer)
{
    std::ifstream in(file, std::ios::binary);
    buffer.resize(std::filesystem::file_size(file));
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    benchmark::DoNotOptimize(buffer.data());
}

// The floor for an open: one plain read of the file's bytes into a buffer that is kept.
void ReadTheArchiveBytes(benchmark::State& state)
{
    const std::filesystem::path& file = Data().file;
    std::vector<char> buffer;
    for (auto _ : state)
        ReadInto(file, buffer);
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(ReadTheArchiveBytes)->Unit(benchmark::kMillisecond);

// The floor for a first use: one plain read into a new buffer in a fresh process.
void ReadTheArchiveBytesFirstUse(benchmark::State& state)
{
    const std::filesystem::path& file = Data().file;
    fresh::RunFirstUses(
        state, [] { return true; },
        [&] {
            std::vector<char> buffer;
            ReadInto(file, buffer);
        });
}
BENCHMARK(ReadTheArchiveBytesFirstUse)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
