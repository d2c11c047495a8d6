// Phase 1 of a load end to end on SQLite: a generated tree of NATURAL sources
// (fixed seed, size scaled by the benchmark's argument) scanned into QZFILE and
// read through the language object; and the same tree loaded again unchanged.
// Reports source lines/s and checks the file and row counts afterwards.

#include "BenchSupport.h"

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/MemoryTable.h>

#include <tests/support/TempFolder.h>

#include <random>

namespace {

// Writes files of about 100 lines each; answers the number of lines written.
std::int64_t writeTree(const testsupport::TempFolder& src, int files) {
    // The generator is seeded anew at every call, so each iteration of BM_LoadTree loads the same
    // text and the line count of one iteration stands for the others.
    std::mt19937 random(20261221);
    std::int64_t lines = 0;
    for (int f = 0; f < files; ++f) {
        std::string text = "DEFINE DATA LOCAL\n";
        for (int v = 0; v < 10; ++v)
            text += "1 #V" + std::to_string(v) + " (A" + std::to_string(1 + random() % 40) + ")\n";
        text += "END-DEFINE\n";
        // One DEFINE line, ten variable lines and END-DEFINE. With the 86 statements and the final
        // END a file has 12 + 86 + 1 = 99 lines, so 200 files make 19,800.
        lines += 12;
        for (int s = 0; s < 86; ++s) {
            switch (random() % 4) {
            case 0:
                text += "MOVE 'TEXT " + std::to_string(random() % 1000) + "' TO #V" +
                        std::to_string(random() % 10) + "\n";
                break;
            case 1:
                text += "CALLNAT 'SUB" + std::to_string(random() % 50) + "' #V1 #V2\n";
                break;
            case 2:
                text += "IF #V3 = " + std::to_string(random() % 100) + " THEN WRITE #V4 END-IF\n";
                break;
            default:
                text += "* a comment line about " + std::to_string(random()) + "\n";
            }
            // Counted once after the switch because every case appends exactly one line; a case
            // that wrote two would make lines/s too low.
            ++lines;
        }
        text += "END\n";
        ++lines;
        // The number f makes each name unique, so no file overwrites another and the row count can
        // be compared with files. f % 20 spreads them over LIB0 to LIB19, ten in each for 200
        // files.
        src.write("LIB" + std::to_string(f % 20) + "/P" + std::to_string(f) + ".nat", text);
    }
    return lines;
}

void BM_LoadTree(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    std::int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New folders and a new engine in each iteration keep the rows of one round out of the
        // next.
        testsupport::TempFolder home;
        testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
        testsupport::TempFolder src;
        lines = writeTree(src, files);
        auto engine = std::make_unique<TQZBaseFunctions>(nullptr);
        engine::bench::startEngine(*engine, "LangDef_Natural");
        TQZDataAccessInterface* db = engine->ConnectDB("", false);
        // LoadDB is not given the source path; the tree is made known through this row, which is
        // committed before the load starts.
        db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
        db->Commit(true, false);
        state.ResumeTiming();

        engine->LoadDB(nullptr, "VUZoruriviZI", true, false, "", "");

        state.PauseTiming();
        std::int32_t stored = db->GetCount(db->GetTable("QZFILE"));
        // SkipWithError marks the run as failed but does not leave the loop body, so the lines
        // below still run and the engine is still released.
        if (stored != files)
            state.SkipWithError("not every file reached QZFILE");
        state.counters["rows"] = db->GetCount(db->GetTable("QZROW"));
        // Released by hand while the clock is stopped, and before src and home go out of scope.
        engine.reset();
        state.ResumeTiming();
    }
    // kIsRate divides by the measured time, so the total of all iterations is needed: 19,800 lines
    // and 3 iterations give 59,400 over that time.
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_LoadUnchangedTree(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
    testsupport::TempFolder src;
    std::int64_t lines = writeTree(src, files);
    auto engine = std::make_unique<TQZBaseFunctions>(nullptr);
    engine::bench::startEngine(*engine, "LangDef_Natural");
    TQZDataAccessInterface* db = engine->ConnectDB("", false);
    db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
    db->Commit(true, false);
    // The first load stays outside the loop, so each timed call finds the tree already loaded.
    engine->LoadDB(nullptr, "VUZoruriviZI", true, false, "", "");
    for (auto _ : state)
        engine->LoadDB(nullptr, "VUZoruriviZI", true, false, "", "");
    state.counters["source lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_LoadTree)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUnchangedTree)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return engine::bench::runBenchmarks(argc, argv, std::string(VN_BIN_DIR) + "/QZLIB0550.so");
}
