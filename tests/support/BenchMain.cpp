// The main of a benchmark that loads through the engine: Qt on the offscreen
// platform, then the benchmarks registered in the executable.

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void atBenchEnd(std::function<void()> cleanup) {
    cleanups().push_back(std::move(cleanup));
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& cleanups = testsupport::cleanups();
    for (auto cleanup = cleanups.rbegin(); cleanup != cleanups.rend(); ++cleanup)
        (*cleanup)();
    cleanups.clear();
    return 0;
}
