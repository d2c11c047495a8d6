// Scanning and saving speed: a generated source file (fixed seed, the size in MB
// as argument) scanned with the test language, the base class typing objects,
// entries and variables and binding identifiers, and saved as the loader saves
// (after flush requests, object ends and at the end) into a new SQLite source
// database per run. The stored word count is read back and checked against what
// the generator wrote, so a faster wrong save shows up.

#include "SourceGenerator.h"

#include <core/TQZDataAccessInterface.h>
#include <core/tests/ScanDriver.h>
#include <core/tests/TestLanguage.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

namespace {

void BM_ScanAndSaveFile(benchmark::State& state) {
    const corebench::Source& file = corebench::source(static_cast<std::size_t>(state.range(0)));
    platform::Package package = platform::Package::open(std::string(VN_BIN_DIR) +
                                                        "/QZLIB0220uc.so");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vn_save_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    coretests::TestLanguage language;
    language.baseChecks = true;
    language.record = false;
    std::int64_t storedWords = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QObject owner;
        std::unique_ptr<TQZDataAccessInterface> db =
            platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
                "TQZOLEucDB", &owner);
        const std::string path = (folder / ("run" + std::to_string(++run) + ".db")).string();
        db->Connect("Provider=SQLite;Data Source=" + path);
        db->QZFILE_Append(language.LanguageID, 1, 2, 3, "/src/app", "Main.tst", 1, 2);
        db->Commit(true, false);
        state.ResumeTiming();

        coretests::ScanDriver driver(language);
        driver.onSave = [&language](bool objectsComplete) {
            language.SaveToDB(false, objectsComplete);
        };
        driver.start("/src/app/Main.tst", db.get(), db->LastFileID);
        for (const std::string& row : file.rows)
            driver.row(row);
        language.SaveToDB(true, true);

        state.PauseTiming();
        storedWords = db->GetCount(db->GetTable("QZWORD"));
        db.reset();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    if (storedWords != file.storedWords) {
        state.SkipWithError(("stored " + std::to_string(storedWords) + " words, expected " +
                             std::to_string(file.storedWords))
                                .c_str());
        return;
    }
    const double bytes = static_cast<double>(file.bytes) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["words"] = static_cast<double>(storedWords);
}

BENCHMARK(BM_ScanAndSaveFile)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
