// The function-point count over a loaded java.base (the JDK's sources, below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them), beside the
// measurement run over the same database: the load is set-up, the count is
// timed, and the run is timed apart for the ratio of the two. The argument
// limits the number of files (0: all of them). Reports start points, chain
// entries and file-type uses; the start points are checked against an SQL
// query. Without the sources the benchmark is skipped.

#include <measure/MeasureDatabase.h>
#include <measure/TQZCountFP.h>
#include <measure/TQZMeasure.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double count(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, text, true);
    return rows->eof() ? 0.0 : static_cast<double>(rows->value(0).toInt64());
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CountFPJavaBase(benchmark::State& state) {
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    const fs::path base = root ? fs::path(root) / "java.base" : fs::path();
    if (!root || !fs::is_directory(base)) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const auto limit = static_cast<std::size_t>(state.range(0));
    if (limit > 0 && files.size() > limit)
        files.resize(limit);

    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    std::string folder = base.string();
    if (limit > 0) {
        for (const fs::path& file : files)
            load.write(fs::relative(file, base).string(), readAll(file));
        folder.clear();
    }
    load.load(folder);
    const std::string home = platform::programFolder();
    const double startPoints =
        count(load.db(), "SELECT COUNT(*) FROM QZENTRY e WHERE NOT EXISTS (SELECT 1 FROM "
                         "QZDEPENDENCIES d WHERE d.QZFileID = e.QZFileID AND d.QZObjectID = "
                         "e.QZObjectID AND d.QZEntryID = e.QZEntryID) AND EXISTS (SELECT 1 FROM "
                         "QZOBJECT o WHERE o.QZFileID = e.QZFileID AND o.QZObjectID = "
                         "e.QZObjectID)");

    // The measurement run over the same database, for the ratio.
    const std::string connection = "Provider=SQLite;Data Source=" + home + "measure.db";
    {
        platform::IniFile ini(home + "VN.ini");
        ini.writeString("MEASURE", "CONNECTIONSTRING", connection);
        ini.save();
        measure::MeasureDatabase db(connection);
        db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 0, 1, 90, std::string("Main")});
        db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 1, 0, 91, std::string()});
        db.commit();
    }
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
    state.counters["files"] = static_cast<double>(files.size());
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

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
