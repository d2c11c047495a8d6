// The function-point count over a loaded java.base (the JDK's sources, below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them), beside the
// measurement run over the same database: the load is set-up, the count is
// timed, and the run is timed apart for the ratio of the two. The argument
// limits the number of files (0: all of them). Reports start points, chain
// entries and file-type uses; the start points are checked against an SQL
// query. Without the sources the benchmark is skipped.

#include "JavaBase.h"

#include <measure/TQZCountFP.h>
#include <measure/TQZMeasure.h>

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/ProgramFolder.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CountFPJavaBase(benchmark::State& state) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    const std::size_t files =
        measurebench::loadJavaBase(state, load, static_cast<std::size_t>(state.range(0)));
    if (files == 0)
        return;
    const std::string home = platform::programFolder();
    const double startPoints = measurebench::scalar(
        load.db(), "SELECT COUNT(*) FROM QZENTRY e WHERE NOT EXISTS (SELECT 1 FROM "
                   "QZDEPENDENCIES d WHERE d.QZFileID = e.QZFileID AND d.QZObjectID = "
                   "e.QZObjectID AND d.QZEntryID = e.QZEntryID) AND EXISTS (SELECT 1 FROM "
                   "QZOBJECT o WHERE o.QZFileID = e.QZFileID AND o.QZObjectID = "
                   "e.QZObjectID)");

    // The measurement run over the same database, for the ratio.
    const std::string connection = "Provider=SQLite;Data Source=" + home + "measure.db";
    measurebench::useMeasureDatabase(home, connection);
    const double measureSeconds = secondsOf([&] {
        TQZMeasure measurement(&load.engine());
        measurement.StartCount(home, "Main", "2026-01-05");
    });

    double countSeconds = 0.0;
    for (auto _ : state) {
        TQZCountFP counter(&load.engine());
        countSeconds += secondsOf([&] { counter.StartCount("Main"); });
        state.PauseTiming();
        if (!load.dialogs().texts().empty())
            state.SkipWithError(load.dialogs().texts().front().c_str());
        if (static_cast<double>(counter.LTs.size()) != startPoints)
            state.SkipWithError("the start points differ from the SQL query's");
        // The chains once more, untimed, for their sizes.
        double chainEntries = 0.0, uses = 0.0;
        counter.DataAccess.reset(load.engine().ConnectDB("Main", true));
        for (std::size_t i = 0; i < counter.LTs.size(); ++i) {
            counter.CallChain.clear();
            counter.ChainFTRs.clear();
            counter.MakeCallChainList(static_cast<std::int32_t>(i));
            while (counter.MakeCallChainList(-1)) {
            }
            chainEntries += static_cast<double>(counter.CallChain.size());
            uses += static_cast<double>(counter.ChainFTRs.size());
        }
        state.counters["start points"] = static_cast<double>(counter.LTs.size());
        state.counters["chain entries"] = chainEntries;
        state.counters["FTR uses"] = uses;
        state.counters["file types"] = static_cast<double>(counter.FTRs.size());
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(files);
    state.counters["measure s"] = measureSeconds;
    state.counters["count s"] = countSeconds / iterations;
    state.counters["count/measure"] = countSeconds / iterations / measureSeconds;
}

BENCHMARK(BM_CountFPJavaBase)
    ->Arg(300)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
