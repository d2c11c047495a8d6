// Scanning speed of the language base class: a generated source file (fixed seed,
// the size in MB as argument) cut into words, typed and numbered with the test
// language, saving left out. Between saves the tables are trimmed as a save trims
// them, so they stay small as in a load. The stored word count is checked against
// what the generator wrote, so a faster wrong scan shows up.

#include "SourceGenerator.h"

#include <core/tests/ScanDriver.h>
#include <core/tests/TestLanguage.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using corebench::source;
using corebench::Source;

void BM_ScanFile(benchmark::State& state) {
    const Source& file = source(static_cast<std::size_t>(state.range(0)));
    coretests::TestLanguage language;
    language.record = false;
    std::int64_t storedWords = 0;
    for (auto _ : state) {
        coretests::ScanDriver driver(language);
        std::int64_t saved = 0;
        // What a save leaves behind: the newest 50 words and the rows of their
        // statements; an object end also writes objects and entries.
        driver.onSave = [&language, &saved](bool objectsComplete) {
            if (objectsComplete) {
                language.Objects.clear();
                language.Entries.clear();
            }
            if (language.Words.size() <= 51)
                return;
            const std::size_t written = language.Words.size() - 50;
            saved += static_cast<std::int64_t>(written);
            language.Words.erase(language.Words.begin(),
                                 language.Words.begin() + static_cast<std::ptrdiff_t>(written));
            const std::int32_t firstKept = language.Words.front().StatementID;
            std::erase_if(language.Rows,
                          [firstKept](const TRowTable& r) { return r.StatementID < firstKept; });
        };
        driver.start();
        for (const std::string& row : file.rows)
            driver.row(row);
        storedWords = saved + static_cast<std::int64_t>(language.Words.size());
        benchmark::DoNotOptimize(storedWords);
    }
    if (storedWords != file.storedWords) {
        state.SkipWithError(("stored " + std::to_string(storedWords) + " words, expected " +
                             std::to_string(file.storedWords))
                                .c_str());
        return;
    }
    const double bytes = static_cast<double>(file.bytes) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["words/s"] = benchmark::Counter(
        static_cast<double>(storedWords) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["words"] = static_cast<double>(storedWords);
}

BENCHMARK(BM_ScanFile)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
