// The measurement run over a loaded java.base (the JDK's sources, below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them): the load is
// set-up, only the run is timed. The argument limits the number of files (0:
// all of them). Reports items, lines/s, words/s and the peak resident memory;
// the item rows are checked against the items of the word table. Without the
// sources the benchmark is skipped.

#include <measure/MeasureDatabase.h>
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

#include <sys/resource.h>

#include <algorithm>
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

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_MeasureJavaBase(benchmark::State& state) {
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
    const double words = count(load.db(), "SELECT COUNT(*) FROM QZWORD");
    const double lines = count(load.db(), "SELECT COUNT(*) FROM (SELECT DISTINCT QZFileID, "
                                          "QZObjectID, QZEntryID, QZStatementID FROM QZWORD)");
    const double items = count(load.db(), "SELECT COUNT(*) FROM (SELECT DISTINCT QZFileID, "
                                          "QZObjectID, QZEntryID FROM QZWORD)");
    const double before = peakResidentMB();

    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string measureFile = home + "measure" + std::to_string(++run) + ".db";
        const std::string connection = "Provider=SQLite;Data Source=" + measureFile;
        {
            platform::IniFile ini(home + "VN.ini");
            ini.writeString("MEASURE", "CONNECTIONSTRING", connection);
            ini.save();
            // Items and totals only: an empty functions where clause.
            measure::MeasureDatabase db(connection);
            db.append("QZMEASUREATTRIBUTE",
                      {std::string("2000-01-01"), 0, 1, 90, std::string("Main")});
            db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 1, 0, 91, std::string()});
            db.commit();
        }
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
    state.counters["files"] = static_cast<double>(files.size());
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

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
