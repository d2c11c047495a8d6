// A load of real Java sources end to end: the JDK's java.base (from the Debian
// package openjdk-17-source, whose lib/src.zip unpacks into a folder per
// module), found below the folder that VELTRANE_JDK_SRC names. BM_LoadJavaBase
// loads into SQLite; its argument limits the number of files (0: all of them,
// loaded where they stand). BM_LoadJavaTree loads one package tree of it where
// it stands, into SQLite or into a database on a private PostgreSQL server,
// there both as a first load without indexes (the bulk path) and file by file
// with every index (the path of a database that already holds words).
// BM_LoadJavaBaseAndDesktop loads java.base and java.desktop together into
// SQLite (skipped without java.desktop). Reports
// files, failed files, objects, entries, words, checksums of the word and
// dependency rows (equal on both databases for the same rows), lines/s,
// words/s, the time of the dependency resolution, the size of the database and
// the program's peak memory so far, and the statements and round trips that
// reached the database in each phase; without the sources the benchmark is
// skipped.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/PostgresServer.h>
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

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

enum class Store { SQLite, PostgresBulk, PostgresPerFile };

// A checksum over every column of a table's rows, in any order: two loads that
// wrote the same rows give the same figure, on either database. Texts count by
// length and their first and last characters (an empty text counts as NULL).
std::string checksumSql(Store store, const std::string& table,
                        const std::vector<std::string>& columns) {
    const bool sqlite = store == Store::SQLite;
    std::string term = "0";
    for (const std::string& column : columns) {
        const std::string text = column.substr(2);
        const std::string value =
            !column.starts_with("T:")
                ? "coalesce(CAST(" + column + " AS BIGINT), -1)"
            : sqlite ? "(length(" + text + ") * 1000 + unicode(" + text + ") * 7 + unicode(substr(" +
                           text + ", -1)))"
                     : "(length(" + text + ") * 1000 + ascii(NULLIF(" + text +
                           ", '')) * 7 + ascii(NULLIF(right(" + text + ", 1), '')))";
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

double count(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, text, true);
    return rows->eof() ? 0.0 : rows->value(0).toDouble();
}

// What the load sent to the database: up to the end of the index build of a
// first load (phase 1) and after it (the resolution), or in all when the load
// built no indexes.
void reportTraffic(benchmark::State& state, const TQZDataAccessInterface::StatementCounts& before,
                   const TQZDataAccessInterface::Traffic& traffic) {
    using Counts = TQZDataAccessInterface::StatementCounts;
    auto report = [&state](const std::string& phase, const Counts& from, const Counts& to) {
        state.counters[phase + "statements"] = static_cast<double>(to.statements - from.statements);
        state.counters[phase + "round trips"] = static_cast<double>(to.roundTrips - from.roundTrips);
        state.counters[phase + "parses"] = static_cast<double>(to.parses - from.parses);
    };
    if (traffic.atIndexBuild.statements > before.statements) {
        report("phase 1 ", before, traffic.atIndexBuild);
        report("resolution ", traffic.atIndexBuild, traffic.total);
    } else {
        report("", before, traffic.total);
    }
}

// The word table's pages and each of its indexes' on SQLite, where the
// database reports them (its page statistics table); nothing where it cannot.
void reportWordTableSize(benchmark::State& state, TQZDataAccessInterface& db) {
    try {
        platform::StringList text;
        text.add("SELECT name, SUM(pgsize) FROM dbstat WHERE name = 'QZWORD' OR name IN "
                 "(SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QZWORD') "
                 "GROUP BY name");
        for (std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, text, true); !rows->eof();
             rows->next())
            state.counters[rows->value(0).toString() + " MB"] = rows->value(1).toDouble() / 1e6;
    } catch (const std::exception&) {
    }
}

// A word row of no file: with it the word table is not empty when the load
// starts, so the load takes the path of a database that already holds words.
constexpr std::int32_t kNoFile = -1;

std::string newPostgresDatabase(benchmark::State& state) {
    try {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        return server.socketConnectionString(server.createDatabase("java"));
    } catch (const std::exception& failure) {
        state.SkipWithError((std::string("no PostgreSQL server: ") + failure.what()).c_str());
        return {};
    }
}

// Loads Folders in one run (or Files written into a load folder, when there
// are none) once per iteration and reports what the database then holds.
void loadAndReport(benchmark::State& state, Store store, const std::vector<std::string>& folders,
                   const fs::path& base, const std::vector<fs::path>& files) {
    double lines = 0;
    for (const fs::path& file : files) {
        const std::string text = readAll(file);
        lines += static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    }
    double words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string connection = store == Store::SQLite ? "" : newPostgresDatabase(state);
        if (store != Store::SQLite && connection.empty())
            return;
        testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"}, connection);
        if (folders.empty()) {
            for (const fs::path& file : files)
                load.write(fs::relative(file, base).string(), readAll(file));
        }
        if (store == Store::PostgresPerFile) {
            load.db().QZWORD_Append(kNoFile, 0, 0, 0, 0, 0, 0, 0, "SEED", 0, "", 0, 0);
            load.db().Commit(true, false);
        }
        const TQZDataAccessInterface::StatementCounts before = load.db().traffic().total;
        state.ResumeTiming();
        if (folders.empty()) {
            load.load();
        } else {
            for (const std::string& folder : folders)
                load.addLoadFolder(folder);
            load.loadFolders();
        }
        state.PauseTiming();
        TQZDataAccessInterface& db = load.db();
        reportTraffic(state, before, db.traffic());
        if (store == Store::PostgresPerFile) {
            db.Delete(db.GetTable("QZWORD"), "QZFileID = " + std::to_string(kNoFile), false);
            db.Commit(true, false);
        }
        const double stored = count(db, "SELECT COUNT(*) FROM QZFILE");
        if (stored != static_cast<double>(files.size()))
            state.SkipWithError("not every file reached QZFILE");
        state.counters["files"] = stored;
        state.counters["failed files"] =
            count(db, "SELECT COUNT(*) FROM QZFILE WHERE QZDependencyChecked = 'E'");
        state.counters["objects"] = count(db, "SELECT COUNT(*) FROM QZOBJECT");
        state.counters["entries"] = count(db, "SELECT COUNT(*) FROM QZENTRY");
        words = count(db, "SELECT COUNT(*) FROM QZWORD");
        state.counters["words"] = words;
        state.counters["dependencies"] = count(db, "SELECT COUNT(*) FROM QZDEPENDENCIES");
        state.counters["words checksum"] = count(
            db, checksumSql(store, "QZWORD",
                            {"QZFileID", "QZObjectID", "QZEntryID", "QZStatementID", "QZWordID",
                             "QZLanguageID", "QZSectionType", "QZSectionLevel", "T:QZWord",
                             "QZWordType", "T:QZObjectIdentifier", "QZSequentialRowID",
                             "QZSequentialPosID"}));
        state.counters["dependencies checksum"] = count(
            db, checksumSql(store, "QZDEPENDENCIES",
                            {"QZFileID", "QZObjectID", "QZEntryID", "QZStatementID", "QZWordID",
                             "QZInheritsFileID", "QZInheritsObjectID", "QZFromFileID",
                             "QZFromObjectID", "QZFromEntryID", "QZFromStatementID",
                             "QZFromWordID", "QZDependencyType"}));
        state.counters["resolution s"] = resolutionSeconds(load.loadLog());
        state.counters["database MB"] =
            store == Store::SQLite
                ? static_cast<double>(
                      fs::file_size(fs::path(load.folder()).parent_path() / "main.db")) /
                      1e6
                : count(db, "SELECT pg_database_size(current_database())") / 1e6;
        state.counters["database KB/line"] =
            lines > 0 ? state.counters["database MB"].value * 1e3 / lines : 0;
        if (store == Store::SQLite)
            reportWordTableSize(state, db);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        state.counters["peak memory MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["lines/s"] = benchmark::Counter(lines * iterations, benchmark::Counter::kIsRate);
    state.counters["words/s"] = benchmark::Counter(words * iterations, benchmark::Counter::kIsRate);
}

// The folder of Module below VELTRANE_JDK_SRC; empty (the benchmark skipped)
// without it.
fs::path javaModule(benchmark::State& state, const std::string& module) {
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    const fs::path folder = root ? fs::path(root) / module : fs::path();
    if (!root || !fs::is_directory(folder)) {
        state.SkipWithError(("VELTRANE_JDK_SRC names no folder with " + module).c_str());
        return {};
    }
    return folder;
}

fs::path javaBase(benchmark::State& state) { return javaModule(state, "java.base"); }

// The Java files below Folder, in name order.
std::vector<fs::path> javaFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void BM_LoadJavaBase(benchmark::State& state) {
    const fs::path base = javaBase(state);
    if (base.empty())
        return;
    std::vector<fs::path> files = javaFiles(base);
    const auto limit = static_cast<std::size_t>(state.range(0));
    if (limit > 0 && files.size() > limit)
        files.resize(limit);
    loadAndReport(state, Store::SQLite,
                  limit > 0 ? std::vector<std::string>() : std::vector{base.string()}, base, files);
}

BENCHMARK(BM_LoadJavaBase)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// One tree of java.base ("" for all of it) loaded where it stands.
void BM_LoadJavaTree(benchmark::State& state, const char* tree, Store store) {
    const fs::path base = javaBase(state);
    if (base.empty())
        return;
    const fs::path folder = *tree ? base / tree : base;
    loadAndReport(state, store, {folder.string()}, base, javaFiles(folder));
}

// java.base and java.desktop in one load, against java.base alone: how the
// load's time grows with the tree.
void BM_LoadJavaBaseAndDesktop(benchmark::State& state) {
    const fs::path base = javaBase(state);
    if (base.empty())
        return;
    const fs::path desktop = javaModule(state, "java.desktop");
    if (desktop.empty())
        return;
    std::vector<fs::path> files = javaFiles(base);
    const std::vector<fs::path> more = javaFiles(desktop);
    files.insert(files.end(), more.begin(), more.end());
    loadAndReport(state, Store::SQLite, {base.string(), desktop.string()}, base, files);
}

BENCHMARK(BM_LoadJavaBaseAndDesktop)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

#define VN_JAVA_TREE(name, tree)                                                               \
    BENCHMARK_CAPTURE(BM_LoadJavaTree, name##_SQLite, tree, Store::SQLite)                     \
        ->Iterations(1)                                                                        \
        ->UseRealTime()                                                                        \
        ->Unit(benchmark::kSecond);                                                            \
    BENCHMARK_CAPTURE(BM_LoadJavaTree, name##_PostgreSQL_bulk, tree, Store::PostgresBulk)      \
        ->Iterations(1)                                                                        \
        ->UseRealTime()                                                                        \
        ->Unit(benchmark::kSecond);                                                            \
    BENCHMARK_CAPTURE(BM_LoadJavaTree, name##_PostgreSQL_per_file, tree, Store::PostgresPerFile) \
        ->Iterations(1)                                                                        \
        ->UseRealTime()                                                                        \
        ->Unit(benchmark::kSecond)

VN_JAVA_TREE(java_util_concurrent, "java/util/concurrent");
VN_JAVA_TREE(java_util, "java/util");
VN_JAVA_TREE(java_base, "");

} // namespace
