#pragma once
// The main of the benchmarks that draw: text goes through Qt's fonts, which need an application object (`App`:
// QGuiApplication, or QApplication where widgets are made), on the offscreen platform when there is no display.
// Started for one first use (see NewProgram.h), the program runs only that.
#include "tests/benchmarks/NewProgram.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

template <typename App>
int RunBenchmarksWith(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App application(argc, argv);
    if (const int exitCode = newprogram::RunRequestedUse(); exitCode >= 0)
        return exitCode;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
