#pragma once
// The embedded source database: one SQLite file in write-ahead-log mode, so a
// search on a connection of its own reads the committed rows while a load
// writes. A write transaction starts with BEGIN IMMEDIATE, taking the file's one
// write lock at once, and a busy time-out lets a second writer wait for it.
// Rows of the bulk tables are held back and written by multi-row inserts of
// kBatchRows rows, which cost SQLite far less per row than one insert each.
// The load lock is a lock on the file beside the database named
// loadLockPath(): SQLite's own locks end with each transaction, a load's must
// last for its whole run and never keep a reader out.

#include "Backend.h"
#include "LockFile.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dataaccess {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

class SqliteBackend final : public Backend {
public:
    // Opens the file, creating it and its folder when it is missing. Throws when
    // the file is not a database or cannot be written; an existing file is not
    // changed before both checks have passed.
    explicit SqliteBackend(const std::string& path);
    ~SqliteBackend() override;

    std::string_view keyColumns() const override { return "rowid"; }
    std::size_t keyWidth() const override { return 1; }

    void select(const std::string& sql, RowSet& rows, bool keyed) override;
    void selectReadOnly(const std::string& sql, RowSet& rows) override;
    // Steps its statement as rows are asked for, outside a write transaction;
    // a write on the connection (which begins with execute) first reads the
    // rest into the stream, since a statement that reads what its own
    // connection writes meets undefined rows, and its old read snapshot would
    // keep the write from starting once another program has committed. Every
    // write (execute, executeBound, update, remove, written appends) does so.
    std::shared_ptr<RowStream> streamReadOnly(const std::string& sql) override;
    // The same for our own statements: a selection of more than first rows
    // keeps its statement (taken out of the cache) for the rest.
    std::shared_ptr<RowStream> selectStream(const std::string& sql, RowSet& rows, bool keyed,
                                            std::size_t first) override;
    std::int64_t execute(const std::string& sql) override;
    std::optional<std::int64_t> selectInteger(const std::string& sql) override;
    void selectBound(const std::string& sql, std::span<const platform::Variant> values,
                     RowSet& rows) override;
    std::int64_t executeBound(const std::string& sql,
                              std::span<const platform::Variant> values) override;

    void interrupt() noexcept override;
    bool inTransaction() const override { return m_inTransaction; }
    bool lost() const override { return m_lost; }
    void begin() override;
    void commit() override;
    void rollback() noexcept override;

    void append(TableId table, std::span<const Field> values,
                std::span<platform::Variant> key) override;
    void findKey(TableId table, std::span<const platform::Variant> values,
                 std::span<platform::Variant> key) override;
    bool update(std::string_view table, std::span<const platform::Variant> key,
                std::span<const Assignment> assignments, std::span<platform::Variant> row) override;
    bool remove(std::string_view table, std::span<const platform::Variant> key) override;

    void lockCounters() override {}
    void createMissingTables() override;
    void createIndex(const IndexDef& index) override;
    void finishIndexes() override;
    std::optional<std::string> lockLoad(const std::string& holder) override;
    void unlockLoad() override { m_loadLock.reset(); }

    static std::string loadLockPath(const std::string& databasePath) {
        return databasePath + ".loadlock";
    }

    // Rows held back per table before one multi-row insert writes them.
    static constexpr std::size_t kBatchRows = 32;

protected:
    Dialect dialect() const override { return Dialect::SQLite; }
    std::set<std::string> indexNames() override;

private:
    // A statement of ours has run: counted, then told to the observer.
    void ran(const std::string& sql) {
        ++m_traffic.statements;
        notify(sql);
    }
    // A held-back value; a text lies in its table's text buffer.
    struct Cell {
        Field::Kind kind = Field::Kind::Null;
        std::int64_t number = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Pending {
        std::vector<Cell> cells; // row after row; only the first rows * columns count
        std::string texts;       // every held-back text, one after the other
        std::size_t rows = 0;
    };

    // Planner statistics of the word table: whether the database has any, and
    // typical ones written for a database that has none.
    bool hasWordStatistics();
    void writeWordStatistics();
    // Writes every held-back row; called before any other statement.
    void flush();
    void flushTable(TableId table);
    // Compiles exactly one statement; anything after it is refused.
    SqliteStatement prepare(const std::string& sql);
    // A statement with parameters, compiled once per connection and text.
    sqlite3_stmt* cached(const std::string& sql);
    // The insert of one row, or of kBatchRows rows, prepared once per connection.
    sqlite3_stmt* insertStatement(TableId table, bool batch);
    void bindCell(sqlite3_stmt* statement, int index, const Cell& cell, const std::string& texts);
    void bind(sqlite3_stmt* statement, int index, const platform::Variant& value);
    // Binds the values to the parameters 1, 2, ...
    void bindAll(sqlite3_stmt* statement, std::span<const platform::Variant> values);
    // The rows of the statement, at most limit of them; true when it stopped
    // at the limit (rows may be left).
    bool fill(sqlite3_stmt* statement, RowSet& rows, std::size_t keyWidth,
              std::size_t limit = SIZE_MAX);
    // A stream of the rows the statement has still to give; each batch runs
    // under the time-out.
    std::shared_ptr<RowStream> streamOf(std::shared_ptr<sqlite3_stmt> statement,
                                        std::vector<std::string> names, std::size_t keyWidth,
                                        std::chrono::seconds timeout);
    [[noreturn]] void fail();
    void startClock(std::chrono::seconds limit);
    static int onProgress(void* self);

    SqliteHandle m_db; // first, so the statements below are finalized before it closes
    std::array<SqliteStatement, kTableCount> m_inserts;      // one row
    std::array<SqliteStatement, kTableCount> m_batchInserts; // kBatchRows rows
    std::array<Pending, kTableCount> m_pending;
    // Updates and deletes by rowid, and selections with their values as
    // parameters; emptied when full, as the where texts of searches are
    // without bound.
    std::unordered_map<std::string, SqliteStatement> m_cache;
    static constexpr std::size_t kCacheSize = 256;
    bool m_inTransaction = false;
    bool m_lost = false;
    std::chrono::steady_clock::time_point m_deadline; // a statement running past it stops
    std::string m_path;
    std::optional<LockFile> m_loadLock;
    std::string m_loadHolder; // while m_loadLock is held
};

} // namespace dataaccess
