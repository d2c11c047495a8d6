// The measurement run over a loaded java.base (the JDK's sources, below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them): the load is
// set-up, only the run is timed. The argument limits the number of files (0:
// all of them). Reports items, lines/s, words/s and the peak resident memory;
// the item rows are checked against the items of the word table. Without the
// sources the benchmark is skipped.

#include "JavaBase.h"

#include <measure/MeasureDatabase.h>
#include <measure/TQZMeasure.h>

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/ProgramFolder.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_MeasureJavaBase(benchmark::State& state) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    const std::size_t files =
        measurebench::loadJavaBase(state, load, static_cast<std::size_t>(state.range(0)));
    if (files == 0)
        return;
    const std::string home = platform::programFolder();
    const double words = measurebench::scalar(load.db(), "SELECT COUNT(*) FROM QZWORD");
    const double lines =
        measurebench::scalar(load.db(), "SELECT COUNT(*) FROM (SELECT DISTINCT QZFileID, "
                                        "QZObjectID, QZEntryID, QZStatementID FROM QZWORD)");
    const double items =
        measurebench::scalar(load.db(), "SELECT COUNT(*) FROM (SELECT DISTINCT QZFileID, "
                                        "QZObjectID, QZEntryID FROM QZWORD)");
    const double before = peakResidentMB();

    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string measureFile = home + "measure" + std::to_string(++run) + ".db";
        const std::string connection = "Provider=SQLite;Data Source=" + measureFile;
        measurebench::useMeasureDatabase(home, connection);
        state.ResumeTiming();
        TQZMeasure measurement(&load.engine());
        measurement.StartCount(home, "Main", "2026-01-05");
        state.PauseTiming();
        measure::MeasureDatabase db(connection);
        const double rows =
            db.select("SELECT COUNT(*) FROM QZSOURCEMEASURE", {}).values(0)[0].toDouble();
        if (rows != items)
            state.SkipWithError("the item rows differ from the items of the word table");
        state.counters["items"] = rows;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(files);
    state.counters["lines/s"] = benchmark::Counter(lines * iterations, benchmark::Counter::kIsRate);
    state.counters["words/s"] = benchmark::Counter(words * iterations, benchmark::Counter::kIsRate);
    state.counters["peak MB"] = peakResidentMB();
    state.counters["peak MB before"] = before;
}

BENCHMARK(BM_MeasureJavaBase)
    ->Arg(300)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
