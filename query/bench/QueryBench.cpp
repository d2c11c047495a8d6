// Statements searches over a loaded java.base (the JDK's sources below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them); the load is
// set-up, loaded once for every case. Timed: a search for a name with its hit
// count and its first 39 rows, a comment scan to its first rows, a further
// read of 40 rows, and Stop during the scan. Each case checks its rows.
// Without the sources the benchmark is skipped.

#include <query/TQZQuery.h>
#include <query/TQZQueryThread.h>

#include <engine/TQZBaseFunctions.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kAnyWord = 15;
constexpr int kWordInComment = 9;

// Loaded on first use; main frees it while the application still exists.
std::unique_ptr<testsupport::SourceLoad> javaBaseLoad;

testsupport::SourceLoad* javaBase() {
    if (javaBaseLoad)
        return javaBaseLoad.get();
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base"))
        return nullptr;
    javaBaseLoad = std::make_unique<testsupport::SourceLoad>(
        std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"});
    javaBaseLoad->load((fs::path(root) / "java.base").string());
    return javaBaseLoad.get();
}

TQZQuery* openWindow(testsupport::SourceLoad& load, int attribute, int op, const char* value) {
    if (!load.engine().NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    window->FindStack.attributeChanged(0, attribute);
    window->FindStack.operatorChanged(0, op);
    window->FindStack.setValue(0, value);
    return window;
}

void BM_AnyWordWithCount(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    if (load == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "HASHCODE");
    window->cbGetCount->setChecked(true);
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() != 39 || window->HitCount <= 39)
            state.SkipWithError("not 39 rows and a count above them");
    }
    state.counters["hits"] = window->HitCount;
    window->close();
}

void BM_CommentScan(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    if (load == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    TQZQuery* window = openWindow(*load, kWordInComment, 1, "TODO");
    window->cbGetCount->setChecked(false);
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() == 0)
            state.SkipWithError("no comment names TODO");
    }
    state.counters["rows"] = static_cast<double>(window->CDS_QUERYRESULT.recordCount());
    window->close();
}

void BM_FurtherRead(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    if (load == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "HASHCODE");
    window->cbGetCount->setChecked(false);
    for (auto _ : state) {
        state.PauseTiming();
        window->cbSearchClick(nullptr);
        state.ResumeTiming();
        window->Query(false, false);
        if (window->CDS_QUERYRESULT.recordCount() != 79)
            state.SkipWithError("a further read did not reach 79 rows");
    }
    window->close();
}

// The comment scan's statement on a worker, stopped after it has run 100 ms.
void BM_StopDuringScan(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    if (load == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        TQZQueryThread worker;
        worker.BaseFunctions = &load->engine();
        worker.SourceDBName = "Main";
        worker.SQL.add("SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, "
                       "QZSectionLevel FROM QZWORD W WHERE ( ( Upper(QZWORD) LIKE '%TODO%' AND "
                       "QZWordType IN(402, 15, 13, 14) ) ) ORDER BY QZFileID, QZObjectID, "
                       "QZEntryID, QZStatementID, QZWordID");
        worker.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool running = !worker.done();
        state.ResumeTiming();
        worker.stop();
        if (!running)
            state.SkipWithError("the scan ended before Stop");
    }
}

BENCHMARK(BM_AnyWordWithCount)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentScan)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FurtherRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopDuringScan)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    javaBaseLoad.reset();
    return 0;
}
