#pragma once
// First use as a user meets it: the work runs in a child process forked for the purpose, so that nothing the
// benchmark process did before (memory it has touched and given back, caches of earlier iterations) helps it.
// `prepare` runs untimed in the child, `work` is timed there; the child reports the processor time it took
// (user and system, page faults included) through a pipe and the iteration's time is set to it (use
// UseManualTime()); on a machine others share, that time is steadier than the elapsed one, which the counter
// "wall_ms" gives beside it (mean of the iterations), and "faults" the page faults the work took (each costs
// processor time: a first touch of fresh memory, or a first write to memory still shared with the parent).
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace fresh {

struct ChildTimes
{
    double processor = -1;  // seconds
    double wall = -1;
    long faults = 0;
};

inline long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

inline double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The processor time, elapsed time and page faults of one run of `work`.
inline ChildTimes TimeOnce(const std::function<void()>& work)
{
    const long faultsBefore = PageFaults();
    const double processorStart = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    ChildTimes times;
    times.faults = PageFaults() - faultsBefore;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.processor = ProcessSeconds() - processorStart;
    return times;
}

// The times `work` took in a fresh child; negative when the child failed.
inline ChildTimes TimeInChild(const std::function<bool()>& prepare, const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    if (child == 0) {
        close(channel[0]);
        const ChildTimes times = prepare() ? TimeOnce(work) : ChildTimes{};
        const ssize_t written = write(channel[1], &times, sizeof times);
        _exit(written == sizeof times ? 0 : 1);
    }
    close(channel[1]);
    ChildTimes times;
    if (read(channel[0], &times, sizeof times) != sizeof times)
        times = {};
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? times : ChildTimes{};
}

// The mean elapsed time and page faults of a loop of first uses, beside its processor time.
inline void SetFirstUseCounters(benchmark::State& state, double wall, double faults)
{
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

// One benchmark loop of first uses, each in a fresh child.
inline void RunFirstUses(benchmark::State& state, const std::function<bool()>& prepare,
                         const std::function<void()>& work)
{
    double wall = 0;
    double faults = 0;
    for (auto _ : state) {
        const ChildTimes times = TimeInChild(prepare, work);
        if (times.processor < 0) {
            state.SkipWithError("the first use failed in the child process");
            return;
        }
        state.SetIterationTime(times.processor);
        wall += times.wall;
        faults += double(times.faults);
    }
    SetFirstUseCounters(state, wall, faults);
}

}  // namespace fresh
