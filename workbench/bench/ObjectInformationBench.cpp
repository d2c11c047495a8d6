// One gathering of object information on SQLite: an object with N distinct
// callers and N distinct callees (each used twice, so repeats are skipped),
// N comment rows and N entries, all inserted with a fixed pattern. Reports
// gatherings/s and tree nodes/s and checks the trees' sizes, so a faster wrong
// run shows up.

#include <workbench/ObjectInformationModel.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/StringList.h>

#include <tests/support/TempFolder.h>

#include <QObject>

#include <benchmark/benchmark.h>

namespace {

// Object 1000 is the target that every other row refers to. Its partners get the ids 2000 to (n +
// 1) * 1000, so none of them collides with it.
void fill(TQZDataAccessInterface& db, int n) {
    db.QZFILE_Append(20550, 0, 0, 0, "/src", "PGM.NSP", 1, 10);
    // Has to be read right after the append, because every row below is filed under this id.
    const std::int32_t file = db.LastFileID;
    db.QZOBJECT_Append(file, 1000, 20550, false, "TARGET", "TARGET", "", "NAT-PGM", 18, "", "", "",
                       0, 0, 0);
    for (int i = 1; i <= n; ++i) {
        const std::int32_t other = 1000 + i * 1000;
        // The two names run against each other: with n = 3 the rows carry OBJ2/OBJ1, OBJ1/OBJ2 and
        // OBJ0/OBJ3. Odd i gets kind 18, even i gets 16.
        db.QZOBJECT_Append(file, other, 20550, false, "OBJ" + std::to_string(n - i),
                           "OBJ" + std::to_string(i), "", "NAT-PGM", i % 2 ? 18 : 16, "", "", "", 0,
                           0, 0);
        db.QZENTRY_Append(file, 1000, i * 1000, 20550, "E", "E", "", 0, "");
        db.QZROW_Append(file, 1000, 0, i * 1000, 20550, "* comment", false, i);
        db.QZWORD_Append(file, 1000, 0, i * 1000, 1000, 20550, 0, 0, "NOTE", 402, "", i, 0);
        // The first call inserts the very same row twice; the second differs only in twice * 1000,
        // so 0 and then 1000. Each partner must still count once per tree.
        for (int twice = 0; twice < 2; ++twice) {
            db.QZDEPENDENCIES_Append(file, 1000, 0, 0, 0, 0, 0, 0, 0, 0, file, other, 0, 0, 0, 0, 0,
                                     0, 1, 0);
            db.QZDEPENDENCIES_Append(file, other, 0, 0, 0, 0, 0, 0, 0, 0, file, 1000, 1000,
                                     i * 1000, twice * 1000, 0, 0, 0, 1, 0);
        }
    }
    db.Commit(true, false);
}

void BM_GatherObjectInformation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Declared first and therefore destroyed last, after the database object that is created by
    // its class name below.
    platform::Package plugin = platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    testsupport::TempFolder folder;
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db =
        platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>("TQZOLEucDB",
                                                                                     &owner);
    db->Connect("Provider=SQLite;Data Source=" + folder.file("bench.db"));
    fill(*db, n);
    std::int64_t nodes = 0;
    for (auto _ : state) {
        // Built inside the loop, so the timing covers a fresh model for each gathering, while the
        // connect and the fill stay outside it.
        workbench::ObjectInformationModel model(*db, &owner);
        platform::StringList sql;
        if (!model.gather("", 1, 1000, sql, {}) ||
            model.bottomUp().children.size() != static_cast<std::size_t>(n) ||
            model.topDown().children.size() != static_cast<std::size_t>(n) ||
            model.comments().size() != static_cast<std::size_t>(n)) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("wrong trees");
            break;
        }
        // Counts the direct children of both trees, so n = 100 adds 200. Comments are checked but
        // not counted.
        nodes += 2 * n;
    }
    state.counters["gatherings/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    // Frees the database object while its owner and the folder with bench.db still exist.
    db.reset();
}

BENCHMARK(BM_GatherObjectInformation)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
