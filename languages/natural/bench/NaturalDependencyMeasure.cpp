// How well the dependency rows of the natls NATURAL corpus (../shared/corpora
// next to the checkout) hold what its source says: the corpus is loaded with a
// six-digit sequence number before every line, as a mainframe export has it,
// and every CALLNAT, FETCH, INCLUDE and USING statement whose object is a file
// of the corpus is an edge the rows must hold. Prints the recall of each and
// every missed edge.
//
//   build/bench/natural_dependency_measure

#include <languages/natural/tests/NaturalStatements.h>

#include <tests/support/DependencyMeasure.h>
#include <tests/support/SourceLoad.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_NaturalDependencies(benchmark::State& state) {
    const fs::path corpus = fs::path(VN_SOURCE_DIR) / "../shared/corpora/natural-natls";
    if (!fs::is_directory(corpus)) {
        state.SkipWithError("no natls corpus");
        return;
    }
    const std::map<std::string, std::string> files = testsupport::naturalFiles(corpus);
    const auto truth = testsupport::naturalStatementEdges(files);

    for (auto _ : state) {
        testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
        load.setExtensions("Natural", ".nat;.NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
        for (const auto& [path, text] : files)
            load.write(path, testsupport::withSequenceNumbers(text));
        load.load();
        state.PauseTiming();
        for (const auto& [kind, recall] : testsupport::printStatementRecall(
                 std::cout, "natls", load.db(), load.folder(), files.size(), truth))
            state.counters[kind + " recall %"] = recall;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_NaturalDependencies)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
