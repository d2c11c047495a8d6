// The main of a benchmark that loads through the engine: Qt on the offscreen
// platform, then the benchmarks registered in the executable, then the
// clean-ups they handed over.

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void testsupport::atBenchEnd(std::function<void()> Cleanup) {
    cleanups().push_back(std::move(Cleanup));
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (!cleanups().empty()) {
        const std::function<void()> cleanup = std::move(cleanups().back());
        cleanups().pop_back();
        cleanup();
    }
    return 0;
}
