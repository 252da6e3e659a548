#pragma once
// First use in a program started for it, as a user meets it after starting Quillon: the benchmark program starts
// itself again (a new program, not a fork, so that it shares no memory with the benchmark process) with
// QUILLON_FIRST_USE naming a registered use. Started that way, the program's main runs only that use: its
// preparation untimed, then the use timed once, and writes the processor time, the elapsed time and the page
// faults of the use to its standard output. Each benchmark iteration is one such program; its time is the
// processor time of the use (use UseManualTime()).
#include "tests/benchmarks/FreshProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace newprogram {

constexpr const char* kUseVariable = "QUILLON_FIRST_USE";

struct Use
{
    std::function<bool()> prepare;
    std::function<void()> work;
};

inline std::map<std::string, Use>& Uses()
{
    static std::map<std::string, Use> uses;
    return uses;
}

// Registers a use under its name, at static initialisation.
struct Registration
{
    Registration(const char* name, Use use) { Uses()[name] = std::move(use); }
};

// Runs the use the environment names, if any: returns the program's exit code, or -1 when none is named.
inline int RunRequestedUse()
{
    const QByteArray name = qgetenv(kUseVariable);
    if (name.isEmpty())
        return -1;
    const auto found = Uses().find(name.toStdString());
    if (found == Uses().end() || !found->second.prepare())
        return 1;
    const fresh::ChildTimes times = fresh::TimeOnce(found->second.work);
    std::printf("%.9f %.9f %ld\n", times.processor, times.wall, times.faults);
    return 0;
}

// One benchmark loop of first uses, each in a program of its own.
inline void RunFirstUses(benchmark::State& state, const char* name)
{
    double wall = 0;
    double faults = 0;
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kUseVariable), QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {});
        double processor = -1, elapsed = 0;
        long useFaults = 0;
        if (program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
            std::sscanf(program.readAllStandardOutput().constData(), "%lf %lf %ld", &processor, &elapsed, &useFaults);
        if (processor < 0) {
            state.SkipWithError("the first use failed in its program");
            return;
        }
        state.SetIterationTime(processor);
        wall += elapsed;
        faults += double(useFaults);
    }
    fresh::SetFirstUseCounters(state, wall, faults);
}

}  // namespace newprogram
