// Reading a free query of ten million rows (a word number, a word and a word
// type each, made by the statement itself), on SQLite and on PostgreSQL over
// a Unix socket: every row read at once into one row set, as GetQuery did
// before its rows streamed, and through GetQuery as it is. Reports the rows,
// a checksum of the first column (so both read the same rows), rows/s, and
// how far the resident memory rose above where it started (sampled every
// 100,000 rows while streaming; once all rows are in, at once). Memory freed by
// one benchmark stays with the process, so each runs in a program of its own:
//
//   build/bench/dataaccess_bench --benchmark_filter=SQLite_Streamed

#include "ConnectionString.h"
#include "PostgresBackend.h"
#include "SqliteBackend.h"
#include "TQZOLEucDB.h"

#include <core/DataSet.h>
#include <platform/StringList.h>
#include <tests/support/PostgresServer.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

enum class Reading { WholeSelection, Streamed };

// Resident memory of the process now, in MB.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

std::string selection(std::int64_t rows) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) +
           ") SELECT i AS QZWordID, 'WORD' || (i % 5000) AS QZWord, i % 460 AS QZWordType FROM n";
}

void readRows(benchmark::State& state, const std::string& connectionString, Reading reading) {
    const std::int64_t rows = state.range(0);
    const std::string sql = selection(rows);
    double checksum = 0, read = 0, rise = 0;
    for (auto _ : state) {
        const double start = residentMB();
        checksum = 0;
        read = 0;
        if (reading == Reading::WholeSelection) {
            std::unique_ptr<dataaccess::Backend> backend =
                dataaccess::openBackend(dataaccess::ConnectionString(connectionString));
            dataaccess::RowSet all;
            backend->selectReadOnly(sql, all);
            rise = residentMB() - start;
            for (std::size_t row = 0; row < all.rowCount(); ++row) {
                checksum += static_cast<double>(all.values(row)[0].toInt64());
                ++read;
            }
        } else {
            TQZOLEucDB db(nullptr);
            db.Connect(connectionString);
            platform::StringList text;
            text.add(sql);
            std::unique_ptr<core::DataSet> data = db.GetQuery(nullptr, text, false);
            rise = 0;
            for (; !data->eof(); data->next()) {
                checksum += static_cast<double>(data->value(0).toInt64());
                if (static_cast<std::int64_t>(++read) % 100'000 == 0)
                    rise = std::max(rise, residentMB() - start);
            }
        }
    }
    if (static_cast<std::int64_t>(read) != rows)
        state.SkipWithError("not every row was read");
    state.counters["rows"] = read;
    state.counters["checksum"] = checksum;
    state.counters["memory rise MB"] = rise;
    state.counters["rows/s"] = benchmark::Counter(read, benchmark::Counter::kIsRate);
}

void sqliteQuery(benchmark::State& state, Reading reading) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/vn-bench-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    readRows(state, "Provider=SQLite;Data Source=" + folder + "/query.db", reading);
    std::filesystem::remove_all(folder);
}

void postgresQuery(benchmark::State& state, Reading reading) {
    try {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        readRows(state, server.socketConnectionString(server.createDatabase("query")), reading);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "No PostgreSQL server could be started: %s\n", failure.what());
        state.SkipWithError("no PostgreSQL server");
    }
}

BENCHMARK_CAPTURE(sqliteQuery, SQLite_WholeSelection, Reading::WholeSelection)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sqliteQuery, SQLite_Streamed, Reading::Streamed)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(postgresQuery, PostgreSQL_WholeSelection, Reading::WholeSelection)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(postgresQuery, PostgreSQL_Streamed, Reading::Streamed)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
