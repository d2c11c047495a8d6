#include "SqliteBackend.h"
#include "SqlText.h"
#include "StatementLog.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <set>

#include <unistd.h>

namespace dataaccess {

namespace {

// A second writer waits this long for the write lock before it gives up.
constexpr int kBusyTimeoutMs = 30'000;
// Statements of ours may run long (deleting a large file); free queries less.
constexpr std::chrono::seconds kCommandTimeout{600};
constexpr std::chrono::seconds kQueryTimeout{120};
// The page cache of a connection, in KiB.
constexpr int kCacheKiB = 65536;
// Threads that sort beside the connection's own while it builds an index.
constexpr int kIndexBuildHelpers = 2;
// Virtual-machine steps between looks at the clock.
constexpr int kProgressSteps = 10'000;

using platform::Exception;
using platform::Variant;

Variant readCell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(value));
        return Variant(static_cast<std::int64_t>(value));
    }
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return Variant(std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)));
    }
    default:
        return Variant::null();
    }
}

std::string insertText(TableId table, std::size_t rows) {
    const TableDef& def = tableDef(table);
    std::string sql = "INSERT INTO " + std::string(def.name) + " (";
    for (std::size_t i = 0; i < def.columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(def.columns[i].name);
    sql += ") VALUES ";
    for (std::size_t row = 0; row < rows; ++row) {
        sql += row ? ", (" : "(";
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
    }
    return sql;
}

} // namespace

void SqliteCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteBackend::SqliteBackend(const std::string& path) : m_path(path) {
    namespace fs = std::filesystem;
    std::error_code error;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (!fs::exists(path, error)) {
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) {
            fs::create_directories(folder, error);
            if (error)
                throw Exception("Cannot create the folder " + folder.string() + ": " +
                                error.message());
        }
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    m_db.reset(raw);
    if (rc != SQLITE_OK)
        throw Exception(raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_progress_handler(m_db.get(), kProgressSteps, &SqliteBackend::onProgress, this);
    if (statementProfileWanted())
        sqlite3_trace_v2(
            m_db.get(), SQLITE_TRACE_PROFILE,
            [](unsigned, void*, void* statement, void* nanoseconds) {
                if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                    profileStatement(sql, *static_cast<std::int64_t*>(nanoseconds));
                return 0;
            },
            nullptr);
    // Reading the schema reads the file's header: a file that is not a database
    // fails here, before anything has been written to it.
    selectInteger("SELECT count(*) FROM sqlite_master");
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        throw Exception("The database file is read-only");
    sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);
    // A new file: larger pages suit tables of millions of short rows (fewer page
    // splits while loading); only an empty file can take them.
    if ((flags & SQLITE_OPEN_CREATE) != 0)
        execute("PRAGMA page_size=16384");
    RowSet mode;
    select("PRAGMA journal_mode=WAL", mode, false);
    if (mode.rowCount() != 1 || !platform::equalsIgnoreCase(mode.values(0)[0].toString(), "wal"))
        throw Exception("The database file cannot be switched to write-ahead logging");
    // Safe with write-ahead logging: a crash loses at most the last commits, never
    // the file.
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA cache_size=" + std::to_string(-kCacheKiB));
    // A load commits every file, and each commit touches pages all over the word
    // indexes. A checkpoint copies each page of the log into the database once,
    // however many commits wrote it: one every 256 MB of log instead of every
    // 16 MB copies far fewer pages.
    execute("PRAGMA wal_autocheckpoint=16384");
    execute("PRAGMA journal_size_limit=67108864"); // the log shrinks back after a load
}

SqliteBackend::~SqliteBackend() {
    // Before the statements of the streams are finalized, and the connection closed.
    releaseStreams();
}

int SqliteBackend::onProgress(void* self) {
    return std::chrono::steady_clock::now() > static_cast<SqliteBackend*>(self)->m_deadline ? 1 : 0;
}

void SqliteBackend::startClock(std::chrono::seconds limit) {
    m_deadline = std::chrono::steady_clock::now() + limit;
}

void SqliteBackend::fail() {
    const int code = sqlite3_errcode(m_db.get());
    std::string message = sqlite3_errmsg(m_db.get());
    if (code == SQLITE_INTERRUPT)
        message = "The statement ran longer than its time-out and was stopped";
    else if (code == SQLITE_BUSY)
        message = "The database is busy: another program is writing to it. "
                  "Try again when it has finished";
    // Some failures (a full disk, an interrupt) roll the whole transaction back.
    if (m_inTransaction && sqlite3_get_autocommit(m_db.get()) != 0)
        m_lost = true;
    throw Exception(message);
}

SqliteStatement SqliteBackend::prepare(const std::string& sql) {
    ++m_traffic.parses;
    logStatement(sql);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) !=
        SQLITE_OK)
        fail();
    SqliteStatement statement(raw);
    if (!statement)
        throw Exception("The statement is empty");
    const char* end = sql.c_str() + sql.size();
    while (tail != nullptr && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int rc =
            sqlite3_prepare_v2(m_db.get(), tail, static_cast<int>(end - tail), &next, &after);
        SqliteStatement extra(next);
        if (rc != SQLITE_OK || extra)
            throw Exception("Only one statement can be run at a time");
        if (after == tail)
            break;
        tail = after;
    }
    return statement;
}

sqlite3_stmt* SqliteBackend::cached(const std::string& sql) {
    auto found = m_cache.find(sql);
    if (found == m_cache.end()) {
        if (m_cache.size() >= kCacheSize)
            m_cache.clear();
        found = m_cache.emplace(sql, prepare(sql)).first;
    }
    sqlite3_reset(found->second.get());
    sqlite3_clear_bindings(found->second.get());
    return found->second.get();
}

void SqliteBackend::bind(sqlite3_stmt* statement, int index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Variant::Kind::Unassigned:
    case Variant::Kind::Null:
        rc = sqlite3_bind_null(statement, index);
        break;
    case Variant::Kind::Int32:
    case Variant::Kind::Int64:
    case Variant::Kind::Boolean:
        rc = sqlite3_bind_int64(statement, index, value.toInt64());
        break;
    case Variant::Kind::Double:
    case Variant::Kind::DateTime:
        rc = sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case Variant::Kind::String: {
        // Transient: SQLite keeps its own copy of the text, which is a temporary here.
        const std::string text = value.toString();
        rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    case Variant::Kind::Array:
        throw Exception("An array cannot be stored in a column");
    }
    if (rc != SQLITE_OK)
        fail();
}

bool SqliteBackend::fill(sqlite3_stmt* statement, RowSet& rows, std::size_t keyWidth,
                         std::size_t limit) {
    const int count = sqlite3_column_count(statement);
    std::vector<std::string> names;
    for (int i = static_cast<int>(keyWidth); i < count; ++i)
        names.push_back(platform::upperCase(sqlite3_column_name(statement, i)));
    rows.reset(std::move(names), keyWidth);
    int rc = SQLITE_OK;
    while (rows.rowCount() < limit && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::span<Variant> cells = rows.addRow();
        for (int i = 0; i < count; ++i)
            cells[static_cast<std::size_t>(i)] = readCell(statement, i);
    }
    if (rows.rowCount() >= limit)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void SqliteBackend::select(const std::string& sql, RowSet& rows, bool keyed) {
    flush();
    startClock(kCommandTimeout);
    const std::size_t width = keyed ? keyWidth() : 0;
    // Compiling a selection costs more than running most of them; the cursors
    // select again and again with other values only.
    std::optional<ParameterizedSql> general = parameterizeConditions(sql);
    if (general && !general->values.empty()) {
        sqlite3_stmt* statement = cached(general->text);
        // Reset once the rows are read, also after a failure: a statement not
        // reset may keep its read snapshot, which no checkpoint can pass.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> done(statement, sqlite3_reset);
        for (std::size_t i = 0; i < general->values.size(); ++i)
            bind(statement, static_cast<int>(i + 1), general->values[i]);
        fill(statement, rows, width);
    } else {
        SqliteStatement statement = prepare(sql);
        fill(statement.get(), rows, width);
    }
    ran(sql);
}

void SqliteBackend::selectReadOnly(const std::string& sql, RowSet& rows) {
    flush();
    startClock(kQueryTimeout);
    SqliteStatement statement = prepare(sql);
    // Transaction statements count as read-only, but return no rows.
    if (sqlite3_stmt_readonly(statement.get()) == 0 || sqlite3_column_count(statement.get()) == 0)
        throw Exception("Only a query that changes nothing can be run here");
    fill(statement.get(), rows, 0);
    ran(sql);
}

std::shared_ptr<RowStream> SqliteBackend::streamOf(std::shared_ptr<sqlite3_stmt> statement,
                                                   std::vector<std::string> names,
                                                   std::size_t keyWidth,
                                                   std::chrono::seconds timeout) {
    const int count = sqlite3_column_count(statement.get());
    auto reader = [this, statement, count, timeout](RowSet& rows, std::size_t max) {
        startClock(timeout);
        while (rows.rowCount() < max) {
            const int rc = sqlite3_step(statement.get());
            if (rc == SQLITE_DONE)
                return false;
            if (rc != SQLITE_ROW)
                fail();
            std::span<Variant> cells = rows.addRow();
            for (int i = 0; i < count; ++i)
                cells[static_cast<std::size_t>(i)] = readCell(statement.get(), i);
        }
        return true;
    };
    // The statement holds a read snapshot until it is finalized.
    auto closer = [statement]() mutable { statement.reset(); };
    return keepStream(std::make_shared<RowStream>(std::move(names), keyWidth, std::move(reader),
                                                  std::move(closer)));
}

std::shared_ptr<RowStream> SqliteBackend::streamReadOnly(const std::string& sql) {
    // Inside a write transaction the statement would read tables that the
    // transaction's next rows change under it.
    if (m_inTransaction)
        return Backend::streamReadOnly(sql);
    flush();
    startClock(kQueryTimeout);
    std::shared_ptr<sqlite3_stmt> statement(prepare(sql).release(), SqliteFinalizer());
    if (sqlite3_stmt_readonly(statement.get()) == 0 || sqlite3_column_count(statement.get()) == 0)
        throw Exception("Only a query that changes nothing can be run here");
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
        names.push_back(platform::upperCase(sqlite3_column_name(statement.get(), i)));
    ran(sql);
    return streamOf(std::move(statement), std::move(names), 0, kQueryTimeout);
}

std::shared_ptr<RowStream> SqliteBackend::selectStream(const std::string& sql, RowSet& rows,
                                                       bool keyed, std::size_t first) {
    flush();
    startClock(kCommandTimeout);
    const std::size_t width = keyed ? keyWidth() : 0;
    std::shared_ptr<sqlite3_stmt> rest;
    std::optional<ParameterizedSql> general = parameterizeConditions(sql);
    if (general && !general->values.empty()) {
        sqlite3_stmt* statement = cached(general->text);
        bool more = false;
        try {
            for (std::size_t i = 0; i < general->values.size(); ++i)
                bind(statement, static_cast<int>(i + 1), general->values[i]);
            more = fill(statement, rows, width, first);
        } catch (...) {
            sqlite3_reset(statement);
            throw;
        }
        if (more) {
            // The stream takes the statement; the next selection of this text
            // compiles its own.
            auto taken = m_cache.extract(general->text);
            if (taken.empty()) {
                sqlite3_reset(statement);
                throw Exception("The statement of a selection was lost from the cache");
            }
            rest.reset(taken.mapped().release(), SqliteFinalizer());
        } else {
            // A statement not reset keeps its read snapshot, which no
            // checkpoint can pass.
            sqlite3_reset(statement);
        }
    } else {
        SqliteStatement statement = prepare(sql);
        if (fill(statement.get(), rows, width, first))
            rest.reset(statement.release(), SqliteFinalizer());
    }
    ran(sql);
    if (!rest)
        return nullptr;
    return streamOf(std::move(rest), rows.columns(), width, kCommandTimeout);
}

void SqliteBackend::interrupt() noexcept {
    sqlite3_interrupt(m_db.get());
}

std::int64_t SqliteBackend::execute(const std::string& sql) {
    releaseStreams();
    flush();
    startClock(kCommandTimeout);
    SqliteStatement statement = prepare(sql);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    ran(sql);
    return sqlite3_changes64(m_db.get());
}

std::optional<std::int64_t> SqliteBackend::selectInteger(const std::string& sql) {
    flush();
    startClock(kCommandTimeout);
    SqliteStatement statement = prepare(sql);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail();
    ran(sql);
    if (rc == SQLITE_DONE || sqlite3_column_type(statement.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

void SqliteBackend::bindAll(sqlite3_stmt* statement, std::span<const Variant> values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(statement, static_cast<int>(i + 1), values[i]);
}

void SqliteBackend::selectBound(const std::string& sql, std::span<const Variant> values,
                                RowSet& rows) {
    flush();
    startClock(kCommandTimeout);
    sqlite3_stmt* statement = cached(sql);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> done(statement, sqlite3_reset);
    bindAll(statement, values);
    fill(statement, rows, 0);
    ran(sql);
}

std::int64_t SqliteBackend::executeBound(const std::string& sql, std::span<const Variant> values) {
    releaseStreams();
    flush();
    startClock(kCommandTimeout);
    sqlite3_stmt* statement = cached(sql);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> done(statement, sqlite3_reset);
    bindAll(statement, values);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    ran(sql);
    return sqlite3_changes64(m_db.get());
}

void SqliteBackend::begin() {
    execute("BEGIN IMMEDIATE");
    m_inTransaction = true;
    m_lost = false;
    nextSerial();
}

void SqliteBackend::commit() {
    flush();
    if (m_lost) {
        m_inTransaction = false;
        m_lost = false;
        throw Exception("The open transaction was rolled back by an earlier failure; "
                        "its changes are lost");
    }
    execute("COMMIT");
    m_inTransaction = false;
}

void SqliteBackend::rollback() noexcept {
    releaseStreams();
    for (Pending& pending : m_pending) {
        pending.rows = 0;
        pending.texts.clear();
    }
    // A failure may have ended the transaction already; then there is nothing to undo.
    if (sqlite3_get_autocommit(m_db.get()) == 0)
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    m_lost = false;
    ran("ROLLBACK");
}

sqlite3_stmt* SqliteBackend::insertStatement(TableId table, bool batch) {
    SqliteStatement& statement =
        (batch ? m_batchInserts : m_inserts)[static_cast<std::size_t>(table)];
    if (!statement) {
        const std::string sql = insertText(table, batch ? kBatchRows : 1);
        ++m_traffic.parses;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_db.get(), sql.c_str(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
            fail();
        statement.reset(raw);
    }
    return statement.get();
}

void SqliteBackend::bindCell(sqlite3_stmt* statement, int index, const Cell& cell,
                             const std::string& texts) {
    int rc = SQLITE_OK;
    switch (cell.kind) {
    case Field::Kind::Null:
        rc = sqlite3_bind_null(statement, index);
        break;
    case Field::Kind::Integer:
        rc = sqlite3_bind_int64(statement, index, cell.number);
        break;
    case Field::Kind::Text:
        // Static: the buffer keeps the text until the statement has run.
        rc = sqlite3_bind_text(statement, index, texts.data() + cell.offset,
                               static_cast<int>(cell.size), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK)
        fail();
}

void SqliteBackend::flushTable(TableId table) {
    Pending& pending = m_pending[static_cast<std::size_t>(table)];
    if (pending.rows == 0)
        return;
    releaseStreams();
    const std::size_t columns = tableDef(table).columns.size();
    const std::size_t rows = pending.rows;
    // Emptied first: a failing insert loses its rows rather than repeating them.
    pending.rows = 0;
    struct TextsCleared {
        std::string& texts;
        ~TextsCleared() { texts.clear(); }
    } cleared{pending.texts};
    startClock(kCommandTimeout);
    try {
        std::size_t row = 0;
        while (row < rows) {
            const bool batch = rows - row >= kBatchRows;
            const std::size_t count = batch ? kBatchRows : 1;
            sqlite3_stmt* statement = insertStatement(table, batch);
            for (std::size_t i = 0; i < count * columns; ++i)
                bindCell(statement, static_cast<int>(i + 1), pending.cells[row * columns + i],
                         pending.texts);
            const int rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            ++m_traffic.statements;
            if (rc != SQLITE_DONE)
                fail();
            row += count;
        }
    } catch (const Exception&) {
        // A failed insert is undone by SQLite alone; the transaction stays.
        if (!failureIgnored(table) || m_lost)
            throw;
    }
}

void SqliteBackend::flush() {
    for (std::size_t table = 0; table < kTableCount; ++table)
        flushTable(static_cast<TableId>(table));
}

void SqliteBackend::append(TableId table, std::span<const Field> values, std::span<Variant> key) {
    Pending& pending = m_pending[static_cast<std::size_t>(table)];
    const std::size_t first = pending.rows * values.size();
    if (pending.cells.size() < first + values.size())
        pending.cells.resize(first + values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        Cell& cell = pending.cells[first + i];
        cell.kind = values[i].kind;
        cell.number = values[i].number;
        cell.offset = pending.texts.size();
        cell.size = values[i].text.size();
        pending.texts.append(values[i].text);
    }
    ++pending.rows;
    if (heldBack(table)) {
        key[0] = Variant();
        if (pending.rows == kBatchRows)
            flushTable(table);
        return;
    }
    flushTable(table);
    key[0] = Variant(static_cast<std::int64_t>(sqlite3_last_insert_rowid(m_db.get())));
}

void SqliteBackend::findKey(TableId table, std::span<const Variant> values,
                            std::span<Variant> key) {
    flush();
    startClock(kCommandTimeout);
    const TableDef& def = tableDef(table);
    std::string sql = "SELECT rowid FROM " + std::string(def.name) + " WHERE ";
    for (std::size_t i = 0; i < def.columns.size() && i < values.size(); ++i)
        sql +=
            (i ? " AND " : "") + std::string(def.columns[i].name) + " IS ?" + std::to_string(i + 1);
    sql += " ORDER BY rowid DESC LIMIT 1";
    sqlite3_stmt* statement = cached(sql);
    for (std::size_t i = 0; i < def.columns.size() && i < values.size(); ++i)
        bind(statement, static_cast<int>(i + 1), values[i]);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE)
            fail();
        throw Exception("The appended row is no longer in the table");
    }
    key[0] = Variant(static_cast<std::int64_t>(sqlite3_column_int64(statement, 0)));
    sqlite3_reset(statement);
    ran(sql);
}

bool SqliteBackend::update(std::string_view table, std::span<const Variant> key,
                           std::span<const Assignment> assignments, std::span<Variant> row) {
    releaseStreams();
    flush();
    startClock(kCommandTimeout);
    std::string sql = "UPDATE " + std::string(table) + " SET ";
    for (std::size_t i = 0; i < assignments.size(); ++i)
        sql += (i ? ", " : "") + assignments[i].column + " = ?" + std::to_string(i + 1);
    sql += " WHERE rowid = ?" + std::to_string(assignments.size() + 1) + " RETURNING rowid, *";
    sqlite3_stmt* statement = cached(sql);
    for (std::size_t i = 0; i < assignments.size(); ++i)
        bind(statement, static_cast<int>(i + 1), assignments[i].value);
    bind(statement, static_cast<int>(assignments.size() + 1), key[0]);
    int rc = sqlite3_step(statement);
    const bool found = rc == SQLITE_ROW;
    if (found) {
        const int count = sqlite3_column_count(statement);
        for (int i = 0; i < count && static_cast<std::size_t>(i) < row.size(); ++i)
            row[static_cast<std::size_t>(i)] = readCell(statement, i);
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(statement);
        fail();
    }
    sqlite3_reset(statement);
    ran(sql);
    return found;
}

bool SqliteBackend::remove(std::string_view table, std::span<const Variant> key) {
    releaseStreams();
    flush();
    startClock(kCommandTimeout);
    const std::string sql = "DELETE FROM " + std::string(table) + " WHERE rowid = ?1";
    sqlite3_stmt* statement = cached(sql);
    bind(statement, 1, key[0]);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        fail();
    ran(sql);
    return sqlite3_changes64(m_db.get()) > 0;
}

std::optional<std::string> SqliteBackend::lockLoad(const std::string& holder) {
    // A second lock of this connection is a second run: refused like any other.
    if (m_loadLock)
        return m_loadHolder;
    std::string other;
    m_loadLock = LockFile::tryLock(loadLockPath(m_path), holder, other);
    if (!m_loadLock)
        return other;
    m_loadHolder = holder;
    return std::nullopt;
}

std::set<std::string> SqliteBackend::indexNames() {
    RowSet existing;
    select("SELECT upper(name) FROM sqlite_master WHERE type = 'index'", existing, false);
    std::set<std::string> names;
    for (std::size_t i = 0; i < existing.rowCount(); ++i)
        names.insert(existing.values(i)[0].toString());
    return names;
}

void SqliteBackend::createMissingTables() {
    RowSet existing;
    select("SELECT upper(name) FROM sqlite_master WHERE type IN ('table', 'view')", existing,
           false);
    std::set<std::string> names;
    for (std::size_t i = 0; i < existing.rowCount(); ++i)
        names.insert(existing.values(i)[0].toString());
    std::vector<TableId> missing;
    for (const TableDef& table : tables()) {
        if (!names.contains(std::string(table.name)))
            missing.push_back(table.id);
    }
    if (!missing.empty() || !hasWordStatistics()) {
        inOwnTransaction([&] {
            for (TableId table : missing) {
                for (const std::string& statement : createStatements(Dialect::SQLite, table))
                    execute(statement);
            }
            if (!hasWordStatistics()) // another program may have written them meanwhile
                writeWordStatistics();
        });
        // The connection plans with the statistics from now on.
        execute("ANALYZE sqlite_master");
    }
    repairIndexes();
}

void SqliteBackend::createIndex(const IndexDef& index) {
    // The build sorts the table's rows by the index's key in runs as large as
    // the page cache, then merges them. Two helper threads sort runs of a
    // quarter of the cache side by side: a word index of java.base builds in
    // half the time of one thread on runs of half the cache, in the same
    // memory (each thread holds a run). The connection's other sorts stay on
    // its own thread.
    execute("PRAGMA cache_size=" + std::to_string(-kCacheKiB / 4));
    execute("PRAGMA threads=" + std::to_string(kIndexBuildHelpers));
    createIndexThenRestore(index, [this] {
        execute("PRAGMA threads=0");
        execute("PRAGMA cache_size=" + std::to_string(-kCacheKiB));
    });
}

void SqliteBackend::finishIndexes() {
    // Dropping an index drops its statistics; the typical ones of a loaded
    // database take their place (an ANALYZE of the whole word table would read
    // it all once more, for proportions that are known).
    inOwnTransaction([&] {
        if (selectInteger("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")
                .value_or(0) > 0)
            execute("DELETE FROM sqlite_stat1 WHERE tbl = 'QZWORD'");
        writeWordStatistics();
    });
    execute("ANALYZE sqlite_master");
    // The build wrote the indexes into the log: copied into the database now,
    // the log starts small again.
    execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

bool SqliteBackend::hasWordStatistics() {
    return selectInteger("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")
                   .value_or(0) > 0 &&
           selectInteger("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'QZWORD'").value_or(0) > 0;
}

void SqliteBackend::writeWordStatistics() {
    // Without statistics SQLite takes an equality on the first column of any
    // index for about ten rows, and so reads all the words of a file by the key
    // index rather than the few words of one name by the word index. These are
    // the proportions of a loaded source database: rows of the table, then the
    // rows that one value of the index's first column, of its first two, and so
    // on, selects. A database with statistics of its own (ANALYZE) keeps them.
    struct Typical {
        const char* index;
        std::vector<int> rowsPerValue;
    };
    static const Typical typical[] = {
        {"QZWORD_KEY", {3000, 300, 30, 3, 1}},
        {"QZWORD_WORD", {100, 30, 3, 2}},
        {"QZWORD_IDENTIFIER", {1000, 300}},
        {"QZWORD_LINE", {3000, 10}},
        {"QZWORD_STATEMENT", {3000, 10, 1}},
        // Databases of earlier versions have this one as well.
        {"QZWORD_DECLARATION", {100000, 30000, 3}},
    };
    if (selectInteger("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")
            .value_or(0) == 0)
        execute("ANALYZE QZLOAD"); // creates the statistics table; that table is small
    for (const Typical& t : typical) {
        const std::int64_t columns =
            selectInteger("SELECT count(*) FROM pragma_index_info('" + std::string(t.index) + "')")
                .value_or(0);
        if (columns == 0)
            continue; // an index that this database does not have
        std::string stat = "1000000";
        for (std::int64_t c = 0; c < columns; ++c)
            stat += " " + std::to_string(
                              t.rowsPerValue[std::min<std::size_t>(static_cast<std::size_t>(c),
                                                                   t.rowsPerValue.size() - 1)]);
        execute("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('QZWORD', '" +
                std::string(t.index) + "', '" + stat + "')");
    }
}

} // namespace dataaccess
