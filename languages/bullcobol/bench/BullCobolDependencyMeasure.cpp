// How well the dependency rows of the CardDemo COBOL corpus (../shared/corpora
// next to the checkout) hold what its source says: the corpus is loaded as
// Bull COBOL through the engine into a fresh SQLite database, and every COPY
// and CALL 'literal' statement of its code area whose member is a file of the
// corpus is an edge the rows must hold. Prints the recall of each and every
// missed edge.
//
//   build/bench/bullcobol_dependency_measure

#include <tests/support/DependencyMeasure.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code of a fixed-form COBOL file: columns 8 to 72 of every line that is
// not a comment (an asterisk or slash in column 7).
std::vector<std::string> codeArea(const std::string& text) {
    std::vector<std::string> code;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 8 || line[6] == '*' || line[6] == '/')
            continue;
        code.push_back(line.substr(7, 65));
    }
    return code;
}

void BM_CobolDependencies(benchmark::State& state) {
    const fs::path corpus = fs::path(VN_SOURCE_DIR) / "../shared/corpora/cobol-carddemo";
    if (!fs::is_directory(corpus)) {
        state.SkipWithError("no CardDemo corpus");
        return;
    }
    const std::set<std::string> extensions = {".cbl", ".cpy", ".CBL", ".CPY"};
    std::map<std::string, std::vector<std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files[fs::relative(entry.path(), corpus).generic_string()] =
                codeArea(testsupport::TempFolder::readFile(entry.path().string()));
    const std::map<std::string, testsupport::FileEdges> truth = testsupport::statementEdges(
        files, {{"COPY", std::regex(R"((?:^|[\s.])COPY\s+'?([A-Z0-9][A-Z0-9-]*)'?)")},
                {"CALL", std::regex(R"((?:^|\s)CALL\s+'([A-Z0-9][A-Z0-9-]*)')")}});

    for (auto _ : state) {
        testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
        // The corpus spells its extensions both ways.
        load.setExtensions("BULLCOB", ".bullcob;.cbl;.cpy;.CBL;.CPY;");
        load.load(corpus.string());
        state.PauseTiming();
        for (const auto& [kind, recall] : testsupport::printStatementRecall(
                 std::cout, "CardDemo", load.db(), corpus, files.size(), truth))
            state.counters[kind + " recall %"] = recall;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CobolDependencies)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
