// A first-family download of 30 new nights and the running day's detail (eight hours of use: 28,800 detail
// records) from the simulated device on a pseudo-terminal at 115200 baud, through the device commands and
// the frame link with the real clock, into a new archive file; and the repair of that archive damaged, which reads
// every night again and keeps the file's own.
//
// Beside the time taken it reports what the line and the device's pacing allow: every request and every
// reply crosses the line at 115200 baud, ten bits a byte, and every request (each one a short frame) is
// followed by a 40 ms pause. A pseudo-terminal moves the bytes at once, so there the pause alone is the floor
// ("pacing_s"); "allowed_s" adds the line time of a real cable. The ratios are the time taken over each.
//
// A second case measures the card download of the second family from a memory image: an update and a repair of a
// card file of 30 nights, the work on the file alone.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "DeviceCommands.h"
#include "PluginUi.h"
#include "Serial.h"
#include "app/data/deviceframes/FrameLink.h"
#include "download/ArchiveDownload.h"
#include "download/CardDownload.h"
#include "download/CardImage.h"
#include "download/DeviceImage.h"
#include "download/LinkSectorSource.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tests/support/devicesim/FamilyBImage.h"

namespace {

constexpr int kLineRate = 115200;
constexpr double kBitsPerByte = 10.0;
constexpr int kNights = 30;
constexpr int kUseMinutes = 8 * 60;
constexpr std::size_t kReplyFrameOverhead = 7;

class WithDetail : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int) override {}
    bool AskForDetail() override { return true; }
};

devicesim::DeviceState DeviceWithThirtyNights()
{
    devicesim::FamilyAImage image;
    image.patient("Jane Roe", 80, 2, 29).device("SIM0001", 0x8A);
    for (int night = 1; night <= kNights; ++night) {
        devicesim::FamilyADay day;
        day.day = night;
        day.minutes = kUseMinutes;
        day.runs = {{10, 200}, {0, 10}, {12, 220}, {11, 60}};
        day.apneas = {{1, 2, 12}, {3, 4, 15}, {5, 6, 11}};
        day.hypopneas = {{2, 9, 11}};
        day.snore = {{3, 200}, {4, 280}};
        day.leak = {{8, 200}, {12, 280}};
        image.addDay(day);
    }
    devicesim::FamilyARunningDay running;
    running.month = 6;
    running.day = 1;
    running.slotTail[4] = 0xFF;  // the figures come from the event stream: 480 minutes of use
    running.stream = {1, 10, 240, 1, 12, 240, 0xFF};
    image.runningDay(running).detail(kUseMinutes * 60);
    devicesim::DeviceState state = devicesim::familyA();
    state.image = image.build();
    state.deviceRecord = image.deviceRecord();
    state.baud = kLineRate;
    return state;
}

struct SerialDeleter
{
    void operator()(Serial* serial) const { FreeCoreObject(&serial); }
};

// Writes the archive the download goes into, before each run; nothing for a new archive.
using PrepareArchive = std::function<void(const QString& path)>;

void RunDownload(benchmark::State& state, tidewire::ArchiveTarget target, const PrepareArchive& prepare);

void BM_FamilyADownloadWithDetailAt115200(benchmark::State& state)
{
    RunDownload(state, tidewire::ArchiveTarget::NewFile, {});
}

// The repair of an archive of the same 30 nights whose header's patient pointer has one bit flipped: every night of
// the device is read, the file's nights kept and checked against the written file.
void BM_FamilyARepairWithDetailAt115200(benchmark::State& state)
{
    std::vector<uint8_t> damaged;
    RunDownload(state, tidewire::ArchiveTarget::RepairFile, [&](const QString& path) {
        if (damaged.empty()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const QByteArray bytes = file.readAll();
            damaged.assign(bytes.begin(), bytes.end());
            damaged[24] ^= 0x01;
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char*>(damaged.data()), static_cast<qint64>(damaged.size()));
    });
}

void RunDownload(benchmark::State& state, tidewire::ArchiveTarget target, const PrepareArchive& prepare)
{
    devicesim::DeviceSim sim(DeviceWithThirtyNights());
    Serial* made = nullptr;
    CreateCoreObject(&made);
    std::unique_ptr<Serial, SerialDeleter> serial(made);
    tidewire::PluginUi ui;
    tidewire::PortState port;
    PortSettings settings;
    settings.comIndex = QString::fromStdString(sim.path());
    settings.baud = kLineRate;
    settings.ctimeout = 3;
    port.settings = settings;
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(), ui, {},
                                     DeviceFrames::systemLinkClock(), port};
    context.services.serial = serial.get();
    tidewire::DeviceCommands commands(context);
    if (!sim.isRunning() || !serial || !commands.OpenPort()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const std::optional<tidewire::Sector> patient = commands.ReadPatientRecord();
    tidewire::DeviceRecord record{};
    tidewire::Sector device{};
    if (!patient || !commands.ReadDeviceRecord(record, device)) {
        state.SkipWithError("the device records were not read");
        return;
    }

    std::size_t requests = 0;
    std::size_t lineBytes = 0;
    std::chrono::steady_clock::duration taken{};
    QTemporaryDir kept;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString path = folder.filePath("SIM0001Jane Roe.USR");
        if (prepare) {
            // The archive to repair: the device's nights as a new download writes them, then damaged.
            if (!QFile::copy(kept.filePath("archive"), path)) {
                tidewire::LinkSectorSource source([&](uint32_t address) { return commands.ReadSector(address); });
                tidewire::CDeviceImage image(source);
                WithDetail prompts;
                tidewire::DownloadToArchive(image, *patient, device, path, tidewire::ArchiveTarget::NewFile,
                                            QDateTime::currentDateTime(), prompts);
                QFile::copy(path, kept.filePath("archive"));
            }
            prepare(path);
        }
        const std::size_t logged = sim.requests().size();
        const auto started = std::chrono::steady_clock::now();
        tidewire::LinkSectorSource source([&](uint32_t address) { return commands.ReadSector(address); });
        tidewire::CDeviceImage image(source);
        WithDetail prompts;
        const tidewire::DownloadResult result =
            tidewire::DownloadToArchive(image, *patient, device, path, target, QDateTime::currentDateTime(), prompts,
                                        folder.filePath("kept.old"));
        taken += std::chrono::steady_clock::now() - started;
        const int expectedNew = target == tidewire::ArchiveTarget::NewFile ? kNights : 0;
        if (!result.ok() || result.newDays != expectedNew || !result.detailWritten) {
            state.SkipWithError("the download failed");
            break;
        }
        const std::vector<devicesim::RequestRecord> log = sim.requests();
        for (std::size_t i = logged; i < log.size(); ++i) {
            ++requests;
            lineBytes += log[i].bytes.size();
            if (log[i].answered)
                lineBytes += tidewire::kSectorBytes + kReplyFrameOverhead;
        }
    }
    serial->Close();

    const double iterations = static_cast<double>(state.iterations());
    const double lineSeconds = static_cast<double>(lineBytes) * kBitsPerByte / kLineRate / iterations;
    const double pacingSeconds =
        static_cast<double>(requests) * std::chrono::duration<double>(DeviceFrames::kPauseAfterWrite).count() /
        iterations;
    state.counters["requests"] = static_cast<double>(requests) / iterations;
    state.counters["line_bytes"] = static_cast<double>(lineBytes) / iterations;
    state.counters["line_s"] = lineSeconds;
    state.counters["pacing_s"] = pacingSeconds;
    state.counters["allowed_s"] = lineSeconds + pacingSeconds;
    const double takenSeconds = std::chrono::duration<double>(taken).count() / iterations;
    state.counters["taken_s"] = takenSeconds;
    state.counters["over_pacing"] = takenSeconds / pacingSeconds;
    state.counters["over_allowed"] = takenSeconds / (lineSeconds + pacingSeconds);
}

// The second family's card download from a memory image (no line, no pacing): a card file of 30 nights brought up
// to date from a device holding the 16th to the 45th night (argument 0), or repaired from it (argument 1). What it
// measures is the work on the file: its reading, the scan, the file built and written (a megabyte and more).
devicesim::FamilyBImage CardDevice(int first, int nights)
{
    std::vector<devicesim::FamilyBDay> days;
    for (int night = first; night < first + nights; ++night) {
        devicesim::FamilyBDay day;
        day.entry = static_cast<uint32_t>(night);
        day.sequence = static_cast<uint32_t>(night + 1);
        day.month = 1 + night / 28;
        day.day = 1 + night % 28;
        day.runs = {{10, 200}, {0, 10}, {12, 220}};
        day.apneas = {{1, 2, 12}, {3, 4, 15}};
        day.leak = {{0, 0, 8, 200}};
        days.push_back(day);
    }
    return devicesim::familyBImage("Jane Roe", days, {2024, 3, 1});
}

class NoDetail : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int) override {}
    bool AskForDetail() override { return false; }
};

void BM_CardDownloadFromMemory(benchmark::State& state)
{
    constexpr uint32_t kDeviceSectorAt = 0xFC00;
    const auto sectorOf = [](const std::vector<uint8_t>& image) {
        std::array<uint8_t, 512> sector{};
        std::copy_n(image.begin() + kDeviceSectorAt, sector.size(), sector.begin());
        return sector;
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("SIMB0001.USR");
    const std::vector<uint8_t> first = CardDevice(0, 30).build();
    {
        ImageSectorSource source(first);
        tidewire::CCardImage image(source);
        NoDetail prompts;
        if (!tidewire::DownloadToCard(image, sectorOf(first), path, tidewire::CardTarget::NewFile, prompts).ok()) {
            state.SkipWithError("the first file was not written");
            return;
        }
    }
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    const QByteArray base = written.readAll();
    written.close();
    const std::vector<uint8_t> device = CardDevice(15, 30).build();
    const auto target = state.range(0) == 0 ? tidewire::CardTarget::UpdateFile : tidewire::CardTarget::RepairFile;
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(base);
        file.close();
        QFile::remove(path + ".bak");
        ImageSectorSource source(device);
        tidewire::CCardImage image(source);
        NoDetail prompts;
        state.ResumeTiming();
        const tidewire::DownloadResult result =
            tidewire::DownloadToCard(image, sectorOf(device), path, target, prompts, folder.filePath("kept.old"));
        if (!result.ok() || result.newDays != 15) {
            state.SkipWithError("the download failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_FamilyADownloadWithDetailAt115200)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CardDownloadFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FamilyARepairWithDetailAt115200)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The step and search dialogs of the commands are widgets: they need an application object, on the offscreen
// platform when there is no display.
int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
