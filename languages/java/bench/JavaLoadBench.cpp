// A load of real Java sources end to end on SQLite: the JDK's java.base (from
// the Debian package openjdk-17-source, whose lib/src.zip unpacks into a folder
// per module), found below the folder that VELTRANE_JDK_SRC names. The argument
// limits the number of files (0: all of them, loaded where they stand). Reports
// files, failed files, objects, entries, words, lines/s, words/s, the time of
// the dependency resolution and the size of the database; without the sources
// the benchmark is skipped.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double count(testsupport::SourceLoad& load, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = load.db().GetQuery(nullptr, text, true);
    return rows->eof() ? 0.0 : static_cast<double>(rows->value(0).toInt64());
}

// A checksum over every column of a table's rows, in any order: two loads that
// wrote the same rows give the same figure. Texts count by length and their
// first and last characters.
std::string checksumSql(const std::string& table, const std::vector<std::string>& columns) {
    std::string term = "0";
    for (const std::string& column : columns) {
        const std::string value = column.starts_with("T:")
                                      ? "(length(" + column.substr(2) + ") * 1000 + unicode(" +
                                            column.substr(2) + ") * 7 + unicode(substr(" +
                                            column.substr(2) + ", -1)))"
                                      : "ifnull(" + column + ", -1)";
        term = "((" + term + ") * 1000003 + " + value + ") % 1000000007";
    }
    return "SELECT SUM(" + term + ") % 1000000007 FROM " + table;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seconds of the dependency resolution, as the load log states them.
double resolutionSeconds(const std::string& log) {
    static const std::regex took("DependencyCheck of [0-9]+ Files took ([0-9]+):([0-9]+):([0-9]+)");
    std::smatch match;
    if (!std::regex_search(log, match, took))
        return -1;
    return std::stod(match[1]) * 3600 + std::stod(match[2]) * 60 + std::stod(match[3]);
}

void BM_LoadJavaBase(benchmark::State& state) {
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
    double lines = 0;
    for (const fs::path& file : files) {
        const std::string text = readAll(file);
        lines += static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    }
    double words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
        std::string folder = base.string();
        if (limit > 0) {
            for (const fs::path& file : files)
                load.write(fs::relative(file, base).string(), readAll(file));
            folder.clear();
        }
        state.ResumeTiming();
        load.load(folder);
        state.PauseTiming();
        const double stored = count(load, "SELECT COUNT(*) FROM QZFILE");
        if (stored != static_cast<double>(files.size()))
            state.SkipWithError("not every file reached QZFILE");
        state.counters["files"] = stored;
        state.counters["failed files"] =
            count(load, "SELECT COUNT(*) FROM QZFILE WHERE QZDependencyChecked = 'E'");
        state.counters["objects"] = count(load, "SELECT COUNT(*) FROM QZOBJECT");
        state.counters["entries"] = count(load, "SELECT COUNT(*) FROM QZENTRY");
        words = count(load, "SELECT COUNT(*) FROM QZWORD");
        state.counters["words"] = words;
        state.counters["dependencies"] = count(load, "SELECT COUNT(*) FROM QZDEPENDENCIES");
        state.counters["words checksum"] = count(
            load, checksumSql("QZWORD", {"QZFileID", "QZObjectID", "QZEntryID", "QZStatementID",
                                         "QZWordID", "QZLanguageID", "QZSectionType",
                                         "QZSectionLevel", "T:QZWord", "QZWordType",
                                         "T:QZObjectIdentifier", "QZSequentialRowID",
                                         "QZSequentialPosID"}));
        state.counters["dependencies checksum"] = count(
            load, checksumSql("QZDEPENDENCIES",
                              {"QZFileID", "QZObjectID", "QZEntryID", "QZStatementID", "QZWordID",
                               "QZInheritsFileID", "QZInheritsObjectID", "QZFromFileID",
                               "QZFromObjectID", "QZFromEntryID", "QZFromStatementID",
                               "QZFromWordID", "QZDependencyType"}));
        state.counters["resolution s"] = resolutionSeconds(load.loadLog());
        state.counters["database MB"] =
            static_cast<double>(fs::file_size(fs::path(load.folder()).parent_path() / "main.db")) /
            1e6;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["lines/s"] = benchmark::Counter(lines * iterations, benchmark::Counter::kIsRate);
    state.counters["words/s"] = benchmark::Counter(words * iterations, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoadJavaBase)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
