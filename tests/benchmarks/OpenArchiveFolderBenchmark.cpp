// The open-archive dialog's folder load over a generated folder of 10,000 archive files: the first visit that
// reads and indexes every file, a second visit that reads none, and a search by name in the folder's index;
// beside plain floors: reading the first kilobyte of every file, and listing the folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "plugins/tidewire/openarchive/FolderLoader.h"
#include "tests/support/archivegen.h"

namespace {

constexpr int kFiles = 10000;

struct ArchiveFolder
{
    QTemporaryDir root;
    QString folder;

    ArchiveFolder()
    {
        folder = root.filePath(QStringLiteral("clinic")) + QLatin1Char('/');
        QDir().mkpath(folder);
        archivegen::ArchiveFile file;
        file.memoryCopy = false;
        for (int i = 0; i < kFiles; ++i) {
            file.patientName = "Patient " + std::to_string(i);
            file.device = archivegen::Device{};
            file.device->serial = "SN-" + std::to_string(100000 + i);
            file.write((folder + QStringLiteral("P%1.USR").arg(i, 5, 10, QLatin1Char('0'))).toStdString());
        }
    }

    QString Database(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
};

const ArchiveFolder& Folder()
{
    static const ArchiveFolder folder;
    return folder;
}

openarchive::FolderLoad Visit(const QString& database)
{
    static const openarchive::CArchiveSearch search{QString(), CDeviceTypeList()};
    const openarchive::FolderLoader loader(search, database, [](const QString&) { return false; });
    return loader.Load(Folder().folder, [](std::vector<_ArchiveInfo> batch) { benchmark::DoNotOptimize(batch.data()); });
}

void FirstVisit(benchmark::State& state)
{
    const QString database = Folder().Database("first.db");
    size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(database);
        state.ResumeTiming();
        entries = Visit(database).entries.size();
    }
    state.counters["files"] = static_cast<double>(entries);
}
BENCHMARK(FirstVisit)->Unit(benchmark::kMillisecond)->Iterations(3);

void SecondVisit(benchmark::State& state)
{
    const QString database = Folder().Database("second.db");
    QFile::remove(database);
    Visit(database);
    size_t entries = 0;
    for (auto _ : state)
        entries = Visit(database).entries.size();
    state.counters["files"] = static_cast<double>(entries);
}
BENCHMARK(SecondVisit)->Unit(benchmark::kMillisecond);

void SearchByName(benchmark::State& state)
{
    const QString database = Folder().Database("search.db");
    QFile::remove(database);
    const QString table = Visit(database).table;
    _ArchiveInfo filter;
    filter.patientName = "tient 12";
    size_t rows = 0;
    for (auto _ : state) {
        CArchiveIndex index;
        index.Open(database);
        rows = index.SearchArchives(table, filter).value.size();
        index.Close();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SearchByName)->Unit(benchmark::kMillisecond);

// Floor of a first visit: the first kilobyte of every file, read plainly.
void ReadFirstKilobyteOfEveryFile(benchmark::State& state)
{
    const QStringList names = QDir(Folder().folder).entryList(QDir::Files, QDir::Name);
    for (auto _ : state) {
        for (const QString& name : names) {
            QFile file(Folder().folder + name);
            if (file.open(QIODevice::ReadOnly))
                benchmark::DoNotOptimize(file.read(1024).size());
        }
    }
}
BENCHMARK(ReadFirstKilobyteOfEveryFile)->Unit(benchmark::kMillisecond);

// Floor of a second visit: listing the folder.
void ListTheFolder(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QDir(Folder().folder).entryList(QDir::Files, QDir::Name).size());
}
BENCHMARK(ListTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
