// Phase 2 of a load on SQLite against phase 1 of the same load: a generated tree
// of sources in the "Resolve" test language (fixed seed; classes with base
// classes, functions calling functions of other files, half of the calls
// through a base class, some to nothing). BM_LoadAndResolve times the whole
// load, BM_ResolveOnly the dependency run over every file again; phase 1 is the
// difference. Reports files/s and dependency rows/s.

#include "BenchSupport.h"

#include <engine/TQZBaseFunctions.h>
#include <engine/TQZLoadProgress.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/TempFolder.h>

#include <memory>
#include <random>
#include <string>

namespace {

// Used for base and derived classes alike, so an entry number from 0 to 7 names an existing
// function in both, as BASEF in the one and F in the other.
constexpr int kFunctions = 8;     // per class
// Gives 8 * 6 = 48 calls per derived class, 9,600 for 200 files.
constexpr int kCallsPerEntry = 6; // per function

// One class per file; class C<n> extends B<n % 10>, the ten bases live in files
// of their own. Answers the number of calls written.
std::int64_t writeTree(const testsupport::TempFolder& src, int files) {
    std::mt19937 random(20261221);
    std::int64_t calls = 0;
    for (int b = 0; b < 10; ++b) {
        std::string text = "class B" + std::to_string(b) + "\n";
        for (int f = 0; f < kFunctions; ++f)
            text += "function BASEF" + std::to_string(f) + "\nendfunction\n";
        text += "endclass\n";
        src.write("base/B" + std::to_string(b) + ".rsv", text);
    }
    for (int n = 0; n < files; ++n) {
        // C13, for example, extends B3 and is written to lib13.
        std::string text =
            "class C" + std::to_string(n) + " extends B" + std::to_string(n % 10) + "\n";
        for (int f = 0; f < kFunctions; ++f) {
            text += "function F" + std::to_string(f) + "\n";
            for (int c = 0; c < kCallsPerEntry; ++c) {
                // The target may be the calling class itself or one written later, so calls lead
                // forward as well as back through the files. Both draws come before the switch, so
                // a call uses three random numbers whichever case follows.
                const int target = static_cast<int>(random() % static_cast<unsigned>(files));
                const int entry = static_cast<int>(random() % kFunctions);
                // Two of the four outcomes call a function the target class has itself, one names
                // a BASEF function that only its base class declares, and one goes to a class that
                // is nowhere in the tree.
                switch (random() % 4) {
                case 0:
                case 1:
                    text += "C" + std::to_string(target) + ".F" + std::to_string(entry) + "();\n";
                    break;
                case 2:
                    text +=
                        "C" + std::to_string(target) + ".BASEF" + std::to_string(entry) + "();\n";
                    break;
                default:
                    text += "NOWHERE.F" + std::to_string(entry) + "();\n";
                }
                ++calls;
            }
            text += "endfunction\n";
        }
        text += "endclass\n";
        src.write("lib" + std::to_string(n % 20) + "/C" + std::to_string(n) + ".rsv", text);
    }
    return calls;
}

// A generated tree with an engine ready to load it. Member order matters: useHome reads
// home.path() while it is built, so home comes first, and as members are destroyed in reverse, the
// engine goes before src, useHome and home. The constructor stops short of loading, so that a
// caller can time load() alone.
struct Tree {
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    testsupport::TempFolder src;
    std::unique_ptr<TQZBaseFunctions> engine;
    TQZDataAccessInterface* db = nullptr;

    explicit Tree(int files) {
        writeTree(src, files);
        engine = std::make_unique<TQZBaseFunctions>(nullptr);
        engine::bench::startEngine(*engine, "LangDef_Resolve");
        db = engine->ConnectDB("", false);
        db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    void load() { engine->LoadDB(nullptr, "VUZoruriviZI", true, false, "", ""); }
    std::int32_t rows() { return db->GetCount(db->GetTable("QZDEPENDENCIES")); }
};

void BM_LoadAndResolve(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be built and destroyed while the clock is stopped. A new
        // tree each time also means the load never meets rows of an earlier round.
        auto tree = std::make_unique<Tree>(files);
        state.ResumeTiming();
        tree->load();
        state.PauseTiming();
        rows = tree->rows();
        // A load that resolved nothing would look fast, so it is reported as an error and not as a
        // time.
        if (rows == 0)
            state.SkipWithError("the load wrote no dependency rows");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    // The ten base class files are loaded too: an argument of 200 means 210 files per iteration.
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files + 10) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_ResolveOnly(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    Tree tree(files);
    // Loaded once before the loop; the iterations only undo the dependency result and resolve
    // again.
    tree.load();
    const std::int32_t fileTable = tree.db->GetTable("QZFILE");
    const std::int32_t checked = tree.db->GetField(fileTable, "QZDependencyChecked");
    TQZLoadProgress progress(nullptr);
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every file to resolve again, from no dependency rows at all.
        tree.db->Delete(tree.db->GetTable("QZDEPENDENCIES"), "QZFileID > 0 OR QZFileID <= 0",
                        false);
        // SelectBegin already stands on the first row when it answers true, so the body runs
        // before the first SelectNext. The commit after the loop covers the delete and the new
        // marks before the clock starts again.
        if (tree.db->SelectBegin(fileTable, "QZFileID > 0")) {
            do
                tree.db->SetFieldValue(fileTable, checked, std::string("N"));
            while (tree.db->SelectNext(fileTable));
        }
        tree.db->Commit(true, false);
        state.ResumeTiming();
        tree.engine->UpdateDependencies("VUZoruriviZI", tree.db, &progress, 2);
        state.PauseTiming();
        // The table was emptied at the start of the round, so this is the count of one round and
        // not a sum; rows/s below multiplies it by the iterations.
        rows = tree.rows();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files + 10) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoadAndResolve)->Arg(200)->Unit(benchmark::kMillisecond);
// Keep the argument equal to that of BM_LoadAndResolve: with the fixed seed both then work on the
// same tree, and only then can one time be subtracted from the other.
BENCHMARK(BM_ResolveOnly)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return engine::bench::runBenchmarks(
        argc, argv, std::string(VN_TEST_PACKAGE_DIR) + "/vn_testresolvepackage.so");
}
