// The generation over the shared corpora, against the load of the same corpus:
// the pretty print of the whole C# corpus and the COBOL translation of the
// whole NATURAL corpus. The load is timed apart (counter "load s") so the two
// can be compared; only the generation is the benchmark's time. Each run
// checks that one file came out per file or object. Without a corpus the
// benchmark is skipped.

#include <measure/TQZGenerate.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/AtomicFile.h>
#include <platform/StringList.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";

double count(TQZDataAccessInterface& db, const std::string& sql) {
    return std::stod(testsupport::scalar(db, sql));
}

// NATURAL sources with the six columns of line numbers the plug-in expects.
std::string numbered(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%06d", (n * 10) % 1000000);
        out += number + line + "\n";
    }
    return out;
}

void generateCorpus(benchmark::State& state, const char* corpus, const char* package,
                    const char* function, bool natural) {
    const std::string source = kCorpora + "/" + corpus;
    if (!fs::is_directory(source)) {
        state.SkipWithError("no corpus");
        return;
    }
    testsupport::SourceLoad load({package}, {function});
    std::string folder = source;
    if (natural) {
        load.setExtensions("Natural", ".NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (entry.is_regular_file())
                load.write(fs::relative(entry.path(), source).string(),
                           numbered(platform::readWholeFile(entry.path().string())));
        }
        folder.clear();
    }
    const auto start = std::chrono::steady_clock::now();
    load.load(folder);
    const double loadSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double files = count(load.db(), "SELECT COUNT(*) FROM QZFILE");
    const double objects = count(load.db(), "SELECT COUNT(*) FROM QZOBJECT");
    const double lines = count(load.db(), "SELECT COUNT(*) FROM QZROW");
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TempFolder target;
        TQZGenerate dialog(nullptr, &load.engine());
        dialog.edtFilter->setText("WHERE 1 = 1");
        dialog.tbGenerateDirectory->setText(QString::fromStdString(target.path()));
        dialog.cboLanguage->setCurrentText(natural ? "IBMCobol" : "As is with Pretty Print");
        state.ResumeTiming();
        dialog.cbGenerate->click();
        state.PauseTiming();
        const auto written = static_cast<double>(
            std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()));
        if (written != (natural ? objects : files))
            state.SkipWithError("a file or object was not written");
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["files"] = files;
    state.counters["load s"] = loadSeconds;
    state.counters["files/s"] = benchmark::Counter(files * iterations, benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(lines * iterations, benchmark::Counter::kIsRate);
}

void BM_PrettyPrintCSharp(benchmark::State& state) {
    generateCorpus(state, "csharp-newtonsoft", "QZLIB0360.so", "LangDef_CSharpDotNet", false);
}

void BM_CobolFromNatural(benchmark::State& state) {
    generateCorpus(state, "natural-natls", "QZLIB0550.so", "LangDef_Natural", true);
}

BENCHMARK(BM_PrettyPrintCSharp)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CobolFromNatural)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
