// The main of the benchmarks that draw without widgets.
#include "tests/benchmarks/BenchmarkMain.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QGuiApplication>(argc, argv);
}
