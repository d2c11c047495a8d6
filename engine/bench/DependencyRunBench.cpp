// Phase 2 of a load on SQLite: the dependency run over a generated source
// database (fixed seed, size scaled by the argument) in which half the files
// changed: one middleware rule re-types a word per call, the changed files
// lose their outgoing rows, and the rows towards them are checked against
// their objects. Reports files/s and checks the states, the re-typed words and
// the rows left afterwards.

#include "BenchSupport.h"

#include <engine/TQZBaseFunctions.h>
#include <engine/TQZLoadProgress.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/MemoryTable.h>

#include <tests/support/TempFolder.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The middleware rule below repeats this number as text in QZAttributeScope2, so the two must
// change together.
constexpr std::int32_t kNatural = 20550;
constexpr int kCallsPerFile = 10;
constexpr int kRowsPerFile = 20;

// What the run is expected to leave behind, counted while the database is written and compared
// with the tables afterwards.
struct Counts {
    std::int64_t callsRetyped = 0;
    std::int64_t rowsKept = 0; // rows whose caller did not change
};

// The loop number f serves as the file ID in all the dependent rows, so this relies on the files
// being numbered from 1 in the order they are appended. Even files are the changed ones. With 200
// files, 100 of them hold 10 CALLNAT words each, which makes 1000 calls to re-type, and the 100
// odd ones own 20 rows each, which makes 2000 rows to keep.
void writeDatabase(TQZDataAccessInterface& db, int files, Counts& counts) {
    std::mt19937 random(20261221);
    for (int f = 1; f <= files; ++f) {
        db.QZFILE_Append(kNatural, 0, 0, 0, "/src/LIB" + std::to_string(f % 20),
                         "P" + std::to_string(f) + ".NSP", 0, 4000);
        const std::string object = "P" + std::to_string(f);
        db.QZOBJECT_Append(f, 1, kNatural, false, object, object, "", "PROGRAM", 0, "", "", "", 0,
                           0, 0);
        for (int e = 1; e <= 5; ++e)
            db.QZENTRY_Append(f, 1, e, kNatural, "E" + std::to_string(e), object, "", 0, "");
        // Remembered so that the dependency rows written below point to the same files as the call
        // words.
        std::vector<std::int32_t> targets;
        for (int c = 0; c < kCallsPerFile; ++c) {
            const std::int32_t statement = 1000 * (c + 1);
            targets.push_back(1 + static_cast<std::int32_t>(random() % files));
            // Only the changed files call through the middleware, so the others
            // stay unchanged and their rows towards the changed files are checked.
            db.QZWORD_Append(f, 1, 0, statement, 1, kNatural, 0, 0,
                             f % 2 == 0 ? "CALLNAT" : "FETCH", 100002, "", 0, 0);
            db.QZWORD_Append(f, 1, 0, statement, 2, kNatural, 0, 0,
                             "SUB" + std::to_string(random() % 50), 400, "", 0, 0);
            db.QZWORD_Append(f, 1, 0, statement, 3, kNatural, 0, 0, "#V1", 0, "", 0, 0);
            // Names the target as entry and object: for c = 2 and target 7, statement 3001 holds
            // "E1" with "P7".
            db.QZWORD_Append(f, 1, 1, statement + 1, 1, kNatural, 0, 0, "E1", 100002,
                             "P" + std::to_string(targets.back()), 0, 0);
        }
        if (f % 2 == 0)
            counts.callsRetyped += kCallsPerFile;
        for (int r = 0; r < kRowsPerFile; ++r) {
            // Twenty rows share ten calls, so r = 2 and r = 12 both take targets[2] and statement
            // 3001.
            const std::int32_t target = targets[static_cast<std::size_t>(r % kCallsPerFile)];
            db.QZDEPENDENCIES_Append(target, 1, 1, 0, 0, 0, 0, 0, 0, 0, f, 1, 1,
                                     1000 * (r % kCallsPerFile + 1) + 1, 1, 0, 0, 0, 100002, 0);
            if (f % 2 == 1)
                ++counts.rowsKept;
        }
    }
    db.Commit(true, false);
    const std::int32_t table = db.GetTable("QZFILE");
    const std::int32_t state = db.GetField(table, "QZDependencyChecked");
    // A second pass marks the even files "N" and the odd ones "Y", so that the run finds exactly
    // half of them unresolved.
    if (db.SelectBegin(table, "QZFileID > 0")) {
        do
            db.SetFieldValue(
                table, state,
                platform::Variant(std::string(
                    db.GetFieldValue(table, db.GetField(table, "QZFileID")).toInt32() % 2 == 0
                        ? "N"
                        : "Y")));
        while (db.SelectNext(table));
    }
    db.Commit(true, false);
}

// Counts by walking the cursor; a selection without rows gives 0.
std::int64_t countWhere(TQZDataAccessInterface& db, const char* tableName,
                        const std::string& where) {
    const std::int32_t table = db.GetTable(tableName);
    std::int64_t count = 0;
    if (db.SelectBegin(table, where)) {
        do
            ++count;
        while (db.SelectNext(table));
    }
    return count;
}

void BM_DependencyRun(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The run alters its own input, so each iteration builds a new home folder, engine and
        // database, with the clock stopped.
        state.PauseTiming();
        testsupport::TempFolder home;
        testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
        auto engine = std::make_unique<TQZBaseFunctions>(nullptr);
        engine::bench::startEngine(*engine, "LangDef_Natural");
        // The rule has to be in the table before UpdateDependencies is called. Its word matches
        // the CALLNAT of the even files but not the FETCH of the odd ones.
        platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
        rules.open();
        rules.append();
        rules.setFieldValue("QZMiddleWare", std::string("CALLNAT"));
        rules.setFieldValue("QZWord", std::string("CALLNAT"));
        rules.setFieldValue("QZWordType", std::string("Call"));
        rules.setFieldValue("QZAttributeScope1", std::string("LanguageID"));
        rules.setFieldValue("QZAttributeScope2", std::string("20550"));
        rules.setFieldValue("QZOffsetToObjectIdentifier", 1);
        rules.post();
        rules.close();
        TQZDataAccessInterface* db = engine->ConnectDB("", false);
        Counts counts;
        writeDatabase(*db, files, counts);
        TQZLoadProgress progress(nullptr);
        state.ResumeTiming();

        engine->UpdateDependencies("VUZoruriviZI", db, &progress, 1);

        state.PauseTiming();
        std::string failure;
        // The checks run outside the measured time and report only the first failure. The words
        // are written with type 100002 or smaller numbers, so every 100003 found here comes from
        // the run.
        if (countWhere(*db, "QZFILE", "QZDependencyChecked = 'Y'") != files)
            failure = "not every file was resolved";
        else if (countWhere(*db, "QZWORD", "QZWordType = 100003") != counts.callsRetyped)
            failure = "not every call was re-typed";
        else if (const std::int64_t kept =
                     countWhere(*db, "QZDEPENDENCIES", "QZFromFileID % 2 = 1");
                 kept != counts.rowsKept)
            failure = "of " + std::to_string(counts.rowsKept) + " rows of unchanged callers " +
                      std::to_string(kept) + " stayed";
        // Read while the engine that supplied db still exists; each iteration overwrites the
        // value, so the last one is reported.
        state.counters["rows"] = static_cast<double>(db->GetCount(db->GetTable("QZDEPENDENCIES")));
        engine.reset();
        if (!failure.empty()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(failure.c_str());
            break;
        }
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time: 5 iterations over 200 files in 2 seconds
    // give 500 files/s.
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(files) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DependencyRun)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

// The language library is opened before the benchmarks start, so it is loaded by the time
// startEngine registers the language class.
int main(int argc, char** argv) {
    return engine::bench::runBenchmarks(argc, argv, std::string(VN_BIN_DIR) + "/QZLIB0550.so");
}
