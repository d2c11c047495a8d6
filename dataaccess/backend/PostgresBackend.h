#pragma once
// The shared source database of an organisation on a PostgreSQL server, through
// libpq. Appends to the bulk tables are held back per table and written with
// COPY before a statement that names their table runs and at commit; a few
// rows go as inserts in the round trip of that statement, ahead of it. Inside
// a transaction every statement runs under a savepoint (sent in one round trip
// with it), so a failed statement leaves the transaction and its pending rows
// as they were. Statements that come back
// with other values are prepared once per connection and run by name.

#include "Backend.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef struct pg_cancel PGcancel;

namespace dataaccess {

class ConnectionString;

struct PgConnectionCloser {
    void operator()(PGconn* connection) const noexcept;
};
struct PgResultClearer {
    void operator()(PGresult* result) const noexcept;
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionCloser>;
struct PgCancelFreer {
    void operator()(PGcancel* cancel) const noexcept;
};
using PgCancel = std::unique_ptr<PGcancel, PgCancelFreer>;
using PgResult = std::unique_ptr<PGresult, PgResultClearer>;

// libpq's connection string for the ADO one: Host, Port, Database, User ID and
// Password become host, port, dbname, user and password, every value in single
// quotes with "\" and "'" escaped; Provider is dropped. A missing Password leaves
// it to libpq's password file. Throws for a key it does not know.
std::string postgresConnectionInfo(const ConnectionString& connectionString);

class PostgresBackend final : public Backend {
public:
    explicit PostgresBackend(const std::string& connectionInfo);
    ~PostgresBackend() override;

    std::string_view keyColumns() const override { return "ctid, xmin"; }
    std::size_t keyWidth() const override { return 2; }

    void select(const std::string& sql, RowSet& rows, bool keyed) override;
    void selectReadOnly(const std::string& sql, RowSet& rows) override;
    // Outside a write transaction through a cursor on the server, fetched a
    // batch at a time; inside one (and for a statement that no cursor takes)
    // every row at once.
    std::shared_ptr<RowStream> streamReadOnly(const std::string& sql) override;
    std::int64_t execute(const std::string& sql) override;
    std::optional<std::int64_t> selectInteger(const std::string& sql) override;
    void selectBound(const std::string& sql, std::span<const platform::Variant> values,
                     RowSet& rows) override;
    std::int64_t executeBound(const std::string& sql,
                              std::span<const platform::Variant> values) override;

    bool inTransaction() const override;
    bool lost() const override;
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

    void lockCounters() override;
    void createMissingTables() override;
    void createIndex(const IndexDef& index) override;
    void finishIndexes() override;
    // A session advisory lock, ended with the connection; its holder shows as
    // the session's application name, which every user of the server may read.
    std::optional<std::string> lockLoad(const std::string& holder) override;
    void unlockLoad() override;
    void interrupt() noexcept override;

protected:
    Dialect dialect() const override { return Dialect::PostgreSQL; }
    std::set<std::string> indexNames() override;

private:
    // Parameter texts for libpq, each either a text or SQL NULL.
    struct Params {
        std::vector<std::string> texts;
        std::vector<bool> nulls;
        // The server's type of each (0: taken from where it stands); empty
        // when every one is.
        std::vector<unsigned int> types;
        void add(const platform::Variant& value);
        // A value that a statement's text held as a literal: a number keeps its
        // type, as the literal had it.
        void addLiteral(const platform::Variant& value);
        // A held-back value, as COPY would store it.
        void addField(const Field& value);
    };
    struct Command {
        enum class Kind { Query, Prepare, Describe, Execute };
        Kind kind = Kind::Query;
        std::string sql;  // Query and Prepare; what Execute runs, when known
        std::string name; // prepared statement of Prepare, Describe and Execute
        const Params* params = nullptr; // of Prepare: only the types count
    };
    // Held-back rows of one table, in COPY text format.
    struct Buffer {
        std::string data;
        std::size_t rows = 0;
        std::vector<Params> few; // the first kFewRows rows as values of their own
    };
    // Up to this many held-back rows of a table go as inserts in one round trip
    // instead of a COPY in three: the resolution writes its rows one or two at
    // a time, each before the next selection.
    static constexpr std::size_t kFewRows = 16;

    // Sends the commands in one round trip; one result per command (an aborted
    // one after a failure, null when the connection broke).
    std::vector<PgResult> pipeline(const std::vector<Command>& commands);
    // Our own statement: under a savepoint when a transaction is open.
    PgResult run(const std::string& sql, const Params* params = nullptr);
    // shown: the statement as the observer is told it, when not its text.
    PgResult runCommand(Command command, const std::string* shown = nullptr);
    // Our own statement with "?" parameters bound to the values.
    PgResult runBound(const std::string& sql, std::span<const platform::Variant> values);
    // Adds the command as a run of the statement prepared under a name for its
    // text, preparing it first when it has none yet (its index into preparing);
    // past kReusedStatements texts, as it is.
    void addReused(std::vector<Command>& commands, Command command,
                   std::vector<std::size_t>& preparing);
    // One statement on its own round trip, counted.
    PGresult* exec(const char* sql);
    // A fixed statement of ours with no parameters and no rows (BEGIN, RELEASE ...).
    void simple(const char* sql);
    void flush();
    void flushTable(TableId table);
    // Undoes the held-back rows that failed to be written (under the savepoint
    // vn_copy) and throws the failure, unless the table's failures are ignored.
    void heldBackFailed(TableId table, const std::string& failure);
    // The held-back rows of a table that holds kFewRows or fewer.
    void insertFew(TableId table);
    // Those rows taken from their buffer as commands at the end of a pipeline
    // (the savepoint vn_copy around them), and what their results tell.
    struct FewRows {
        TableId table;
        std::vector<Params> rows;
        std::size_t first = 0;   // its first command in the pipeline
        std::size_t prepare = 0; // its Prepare there, 0 for none
        std::size_t end = 0;     // past its last command
    };
    FewRows takeFew(TableId table, std::vector<Command>& commands,
                    std::vector<std::size_t>& preparing);
    // Throws (after heldBackFailed) when they failed and their table's failures
    // count; answers whether they were written.
    bool fewWritten(const FewRows& few, const std::vector<PgResult>& results);
    // Writes the held-back rows of the tables the command names (every table
    // when its text is not known), but for one table of kFewRows or fewer,
    // answered to go in the command's own round trip, ahead of it: a failure
    // of those rows leaves the command unrun.
    std::optional<TableId> flushFor(const Command& command);
    // Runs the commands of addReused() and keeps the names of those it prepared.
    std::vector<PgResult> pipelineReused(const std::vector<Command>& commands,
                                         const std::vector<std::size_t>& preparing);
    void insertNow(TableId table, std::span<const Field> values, std::span<platform::Variant> key);
    void fill(const PGresult* result, RowSet& rows, std::size_t keyWidth) const;
    // The names (upper case) of the relations of these kinds (a list of
    // pg_class.relkind literals) that the search path shows.
    std::set<std::string> relationNames(std::string_view kinds);
    // A user's statement prepared in a read-only transaction (a savepoint when
    // nested), refused unless it returns rows; answers its description.
    PgResult beginReadOnly(const std::string& sql, bool nested);
    // Undoes what the read-only transaction or savepoint holds.
    void endReadOnly(bool nested) noexcept;
    // Throws the first failure of the results, after endReadOnly().
    void throwFailure(const std::vector<PgResult>& results, bool nested);
    std::string errorText() const;

    PgConnection m_connection;
    PgCancel m_cancel; // made with the connection; PQcancel through it is thread-safe
    std::optional<std::string> m_loadHolder; // while the load lock is held
    std::array<Buffer, kTableCount> m_buffers;
    std::array<bool, kTableCount> m_prepared{}; // insert statements prepared on this connection
    std::array<bool, kTableCount> m_fewPrepared{}; // the same without RETURNING, for insertFew()
    std::uint64_t m_streamCount = 0;            // names the server's cursors of the streams
    // Statement texts prepared on this connection, by the name they run under;
    // bounded, since a text may hold values of its own.
    static constexpr std::size_t kReusedStatements = 512;
    std::unordered_map<std::string, std::string> m_statementNames;
    std::uint64_t m_preparedCount = 0;
    std::vector<std::string> m_preparing; // keys of the statements runCommand() prepares
};

} // namespace dataaccess
