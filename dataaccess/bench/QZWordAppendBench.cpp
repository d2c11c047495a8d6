// Appending words as the load does: one million QZWORD rows with realistic
// values (fixed seed) in one transaction, then the commit, on SQLite and on
// PostgreSQL over a Unix socket, each with every index of QZWORD, with its key
// index only, and with none. Reports rows/s and checks the row count. Then the
// deletion of a file of 100,000 lines (500,000 words) before it is loaded again,
// which the index on a file's line numbers keeps from reading every word of the
// file once per batch.
//
//   build/bench/dataaccess_bench [--benchmark_filter=SQLite] [--size=N]

#include "ConnectionString.h"
#include "PostgresBackend.h"
#include "SqliteBackend.h"
#include "TQZOLEucDB.h"

#include <tests/support/PostgresServer.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Rows appended by each append benchmark. main sets it before any benchmark runs; the delete
// benchmarks have a fixed size and ignore it.
std::int64_t g_rows = 1'000'000;

enum class Indexes { All, KeyOnly, None };

const char* const kVocabulary[] = {
    "MOVE",       "TO",       "IF",         "ELSE",           "END-IF",  "PERFORM",  "CALL",
    "USING",      "CUSTOMER", "ORDER-LINE", "WS-COUNT",       "TOTAL",   "READ",     "FIND",
    "DISPLAY",    "COMPUTE",  "INVOICE",    "#AMOUNT",        "ADDRESS", "ZIP-CODE", "=",
    "(",          ")",        "+",          "'Hello, world'", "1",       "100",      "DATE",
    "PROCESS",    "GET",      "STORE",      "UPDATE",         "DELETE",  "ESCAPE",   "BOTTOM",
    "SUBROUTINE", "DEFINE",   "DATA",       "LOCAL",          "CONST",   "VIEW",     "OF",
};

// One million words as a scanner hands them over: files of 10,000 words, objects
// and entries in steps of 1000, statements of a few rows, several words a line.
void appendWords(TQZOLEucDB& db, std::int64_t rows) {
    // The fixed seed gives each configuration the same sequence of words, types and line lengths,
    // so their times can be compared.
    std::mt19937 random(20550);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kVocabulary) - 1);
    std::uniform_int_distribution<int> type(1, 460);
    std::uniform_int_distribution<int> wordsInLine(1, 9);
    std::int32_t file = 1, object = 1000, entry = 0, statement = 1000, wordID = 1000;
    std::int32_t line = 1, position = 1, left = wordsInLine(random);
    for (std::int64_t i = 0; i < rows; ++i) {
        const char* text = kVocabulary[word(random)];
        // Now and then a call word, which refers to an object by its identifier.
        const int drawn = type(random);
        // Draws of 441 to 460, about 4 in 100, become type 100001. Only these rows get a text for
        // the identifier; the others pass an empty one.
        const std::int32_t wordType = drawn > 440 ? 100001 : drawn;
        db.QZWORD_Append(file, object, entry, statement, wordID, 20550, 2, 1, text, wordType,
                         wordType > 100000 ? "CUSTOMER-MAINTENANCE" : "", line, position);
        // Within a file the statement number only rises, and the word number rises until the next
        // statement sets it back to 1000. No two rows therefore share file, statement and word
        // number.
        wordID += 1000;
        position += 8;
        if (--left == 0) {
            ++line;
            position = 1;
            left = wordsInLine(random);
            if (line % 3 == 0) {
                statement += 1000;
                wordID = 1000;
            }
            if (line % 200 == 0)
                entry += 1000;
        }
        // Row 10,000 is the last of file 1. The numbers can start over because the new file number
        // keeps the rows apart.
        if ((i + 1) % 10'000 == 0) {
            ++file;
            object = 1000;
            entry = 0;
            statement = 1000;
            wordID = 1000;
            line = 1;
        }
    }
}

// Takes indexes away from a database whose tables exist already, so callers run
// createMissingTables first. KeyOnly drops three indexes, None drops the key index as well.
void dropIndexes(dataaccess::Backend& backend, Indexes indexes) {
    if (indexes == Indexes::All)
        return;
    backend.execute("DROP INDEX QZWORD_WORD");
    backend.execute("DROP INDEX QZWORD_IDENTIFIER");
    backend.execute("DROP INDEX QZWORD_LINE");
    if (indexes == Indexes::None)
        backend.execute("DROP INDEX QZWORD_KEY");
}

// Times the appends together with the commit; connecting and counting are left out. The database
// must hold no QZWORD rows at the start, because the check compares the count of the whole table
// with g_rows.
void run(benchmark::State& state, const std::string& connectionString) {
    for (auto _ : state) {
        state.PauseTiming();
        TQZOLEucDB db(nullptr);
        db.Connect(connectionString);
        state.ResumeTiming();
        appendWords(db, g_rows);
        // Part of the timed span, since a backend may hold rows back: SqliteBackend keeps up to a
        // batch per table in memory, and the cost of making the rows durable falls here too.
        db.Commit(true, false);
        state.PauseTiming();
        const std::int32_t count = db.GetCount(db.GetTable("QZWORD"));
        if (count != g_rows)
            state.SkipWithError(("QZWORD holds " + std::to_string(count) + " rows").c_str());
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time: 1,000,000 rows in one iteration of 4 seconds
    // show as 250,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(g_rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// A file of 100,000 lines of five words and a second file that must stay.
void deleteFile(benchmark::State& state, const std::string& connectionString) {
    constexpr std::int32_t kLines = 100'000;
    for (auto _ : state) {
        state.PauseTiming();
        TQZOLEucDB db(nullptr);
        db.Connect(connectionString);
        for (std::int32_t file : {1, 2}) {
            for (std::int32_t line = 1; line <= kLines; ++line) {
                for (std::int32_t word = 1; word <= 5; ++word)
                    db.QZWORD_Append(file, 1000, 0, line * 1000, word * 1000, 20550, 2, 1,
                                     kVocabulary[(line + word) % std::size(kVocabulary)], 5, "",
                                     line, word * 8);
            }
        }
        // Committed before the clock starts again, so the timed part deletes rows that are already
        // stored and pays nothing for writing them.
        db.Commit(true, false);
        state.ResumeTiming();
        db.QZDeleteForFileID(1);
        state.PauseTiming();
        const std::int32_t left = db.GetCount(db.GetTable("QZWORD"));
        // Exactly the 500,000 rows of file 2 must remain. The check catches a deletion that leaves
        // rows of file 1 as well as one that reaches into file 2.
        if (left != 5 * kLines)
            state.SkipWithError(("QZWORD holds " + std::to_string(left) + " rows").c_str());
        state.ResumeTiming();
    }
    // Counts deleted rows, 500,000 an iteration, not the 1,000,000 that were appended.
    state.counters["rows/s"] = benchmark::Counter(
        5.0 * kLines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void sqliteAppend(benchmark::State& state, Indexes indexes) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/vn-bench-XXXXXX";
    // mkdtemp replaces the six X in place, so folder holds the real name from here on. Each run
    // gets a new folder and with it an empty database.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/bench.db";
    {
        // The block closes this connection before run opens its own, so the tables are made and
        // the indexes dropped outside the measured work.
        dataaccess::SqliteBackend backend(path);
        backend.createMissingTables();
        dropIndexes(backend, indexes);
    }
    run(state, "Provider=SQLite;Data Source=" + path);
    // By now run has destroyed its connection, so the database file and anything SQLite keeps
    // beside it can go with the folder.
    std::filesystem::remove_all(folder);
}

void postgresAppend(benchmark::State& state, Indexes indexes) {
    testsupport::PostgresServer* server = nullptr;
    try {
        // The server is shared by all PostgreSQL benchmarks and stopped at the end of main. When
        // it cannot start, only this benchmark is skipped and the SQLite ones still give results.
        server = &testsupport::PostgresServer::shared();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "No PostgreSQL server could be started: %s\n", failure.what());
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    const std::string connectionString =
        server->socketConnectionString(server->createDatabase("bench"));
    {
        dataaccess::PostgresBackend backend(
            dataaccess::postgresConnectionInfo(dataaccess::ConnectionString(connectionString)));
        backend.createMissingTables();
        dropIndexes(backend, indexes);
    }
    run(state, connectionString);
}

// Unlike sqliteAppend, this prepares no tables and drops no index: deleteFile connects to a path
// where no file exists yet.
void sqliteDelete(benchmark::State& state) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/vn-bench-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    deleteFile(state, "Provider=SQLite;Data Source=" + folder + "/delete.db");
    std::filesystem::remove_all(folder);
}

void postgresDelete(benchmark::State& state) {
    try {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        deleteFile(state, server.socketConnectionString(server.createDatabase("delete")));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "No PostgreSQL server could be started: %s\n", failure.what());
        state.SkipWithError("no PostgreSQL server");
    }
}

// One iteration only, here and below: a second would append to the same database, and the count
// would be 2,000,000 where 1,000,000 is expected. Real time is used because waiting for the disk
// or for the server process does not show in this process's CPU time.
BENCHMARK_CAPTURE(sqliteAppend, SQLite_KeyIndexOnly, Indexes::KeyOnly)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sqliteAppend, SQLite_NoIndexes, Indexes::None)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sqliteAppend, SQLite_AllIndexes, Indexes::All)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(postgresAppend, PostgreSQL_KeyIndexOnly, Indexes::KeyOnly)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(postgresAppend, PostgreSQL_NoIndexes, Indexes::None)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(postgresAppend, PostgreSQL_AllIndexes, Indexes::All)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(sqliteDelete)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(postgresDelete)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // --size=N appends N rows instead of a million.
    std::vector<char*> rest;
    // Starts at 0 so the program name stays first in rest, where benchmark::Initialize expects it.
    // The --size option is taken out because the library does not know it.
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--size="))
            g_rows = std::stoll(argument.substr(7));
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last benchmark, since they all use the same server.
    testsupport::PostgresServer::stopShared();
    return 0;
}
