#pragma once
// One open connection to a source database, as TQZOLEucDB sees it: everything
// that differs between SQLite and PostgreSQL sits behind this class, each
// difference in one place. A backend owns its connection handle and every
// statement prepared on it; it is used by one thread at a time. Failures are
// platform::Exception carrying the database's own message.

#include "RowSet.h"
#include "RowStream.h"
#include "Schema.h"

#include <platform/Variant.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dataaccess {

struct Assignment {
    std::string column; // as the cursor names it (upper case)
    platform::Variant value;
};

// One value of an appended row. A text is borrowed for the call of append();
// the backend copies what it keeps.
struct Field {
    enum class Kind : unsigned char { Null, Integer, Text };
    Kind kind = Kind::Null;
    std::int64_t number = 0;
    std::string_view text;

    Field() = default;
    Field(std::int32_t value) : kind(Kind::Integer), number(value) {}
    Field(bool value) : kind(Kind::Integer), number(value ? 1 : 0) {}
    Field(std::string_view value) : kind(Kind::Text), text(value) {}
    Field(const std::string& value) : kind(Kind::Text), text(value) {}
    Field(const char*) = delete; // a literal would be borrowed past its statement by accident

    platform::Variant toVariant() const;
};

// What a connection has sent to its database so far: statements run (each
// statement of a round trip and each batch of appended rows), round trips to
// a server (none for an embedded file), and statements the database parsed
// and planned anew.
struct Traffic {
    std::uint64_t statements = 0;
    std::uint64_t roundTrips = 0;
    std::uint64_t parses = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The row key that keyed selects put in front of the table's columns.
    virtual std::string_view keyColumns() const = 0;
    virtual std::size_t keyWidth() const = 0;

    // Our own statement that returns rows; keyed: it starts with keyColumns().
    virtual void select(const std::string& sql, RowSet& rows, bool keyed) = 0;
    // The same, reading only the first rows at once: answers the stream of
    // the rest (see RowStream), or null when rows holds them all. By default
    // every row at once.
    virtual std::shared_ptr<RowStream> selectStream(const std::string& sql, RowSet& rows,
                                                    bool keyed, std::size_t /*first*/) {
        select(sql, rows, keyed);
        return nullptr;
    }
    // A statement written outside the code (a user's, or a caller's free SQL):
    // run only when it is one statement that returns rows and changes nothing.
    virtual void selectReadOnly(const std::string& sql, RowSet& rows) = 0;
    // The same, its rows read as the stream is asked for them (see RowStream);
    // the first ones may be read at once. By default every row at once.
    virtual std::shared_ptr<RowStream> streamReadOnly(const std::string& sql);
    // Our own statement without rows (one statement); answers the rows it changed.
    virtual std::int64_t execute(const std::string& sql) = 0;
    // The first column of the first row of our own statement; nullopt for NULL
    // or no row.
    virtual std::optional<std::int64_t> selectInteger(const std::string& sql) = 0;
    // Our own statement with a "?" for each value (and no "?" of its own), the
    // values bound in that order, so no value of theirs is ever SQL text.
    virtual void selectBound(const std::string& sql, std::span<const platform::Variant> values,
                             RowSet& rows) = 0;
    // The same for a statement without rows; answers the rows it changed.
    virtual std::int64_t executeBound(const std::string& sql,
                                      std::span<const platform::Variant> values) = 0;

    virtual bool inTransaction() const = 0;
    // Opens the write transaction; serial() tells transactions apart.
    virtual void begin() = 0;
    // Throws when the transaction was lost to an earlier failure, naming that.
    virtual void commit() = 0;
    // Ends the open transaction without its changes (also one an earlier
    // failure has already ended) and drops the held-back rows; never throws.
    virtual void rollback() noexcept = 0;
    std::uint64_t serial() const { return m_serial; }
    // True once a failure has ended the open transaction behind our back; every
    // write fails then until commit() has reported the loss.
    virtual bool lost() const = 0;

    // One new row, values in the column order of the table's definition. Rows of
    // the bulk tables (heldBack) wait to be written many at a time, before a
    // statement that names their table runs (a backend may write them before
    // any statement) and at commit, so their failure shows then; their key
    // stays unassigned (findKey gives it once it is needed). Other rows are
    // written at once and their key goes into key.
    virtual void append(TableId table, std::span<const Field> values,
                        std::span<platform::Variant> key) = 0;
    // QZFILE and QZATTRIBUTE rows are few and read back at once by their callers.
    static bool heldBack(TableId table) {
        return table != TableId::QZFILE && table != TableId::QZATTRIBUTE;
    }
    // Data-flow rows are a help to the viewer: held-back ones that cannot be
    // written are dropped without a failure, so they never stop a load.
    static bool failureIgnored(TableId table) { return table == TableId::QZDATAFLOW; }
    // The key of a row appended without one, found by its values (the newest of
    // equal rows, which are alike in every column).
    virtual void findKey(TableId table, std::span<const platform::Variant> values,
                         std::span<platform::Variant> key) = 0;
    // Sets columns of the row with that key; the row as stored afterwards goes
    // into row (key first, width keyWidth() + the cursor's columns). False when
    // no row has the key any more.
    virtual bool update(std::string_view table, std::span<const platform::Variant> key,
                        std::span<const Assignment> assignments,
                        std::span<platform::Variant> row) = 0;
    virtual bool remove(std::string_view table, std::span<const platform::Variant> key) = 0;

    // Taken inside a write transaction before identifiers are handed out, and
    // held until it ends, so two programs never hand out the same number.
    virtual void lockCounters() = 0;
    // Creates every table that is missing, with its indexes; existing ones stay.
    virtual void createMissingTables() = 0;

    // A first load fills the large tables far faster without their indexes:
    // when the word table is empty, drops the indexes of the tables a load
    // fills and answers true; else changes nothing and answers false. Its own
    // commit.
    bool dropLoadIndexes();
    // The indexes of the schema that the database lacks, as statements that
    // create them; one createIndex() each, in turn, builds them.
    std::vector<IndexDef> missingIndexes();
    // Builds one missing index in a commit of its own.
    virtual void createIndex(const IndexDef& index) { execute(index.create); }
    // After the indexes are built again: the planner's statistics (and what
    // else the database needs), so what follows reads as fast as after a load
    // with them.
    virtual void finishIndexes() = 0;

    // The load lock of the database (TQZDataAccessInterface::lockLoad): held by
    // this connection until unlockLoad() or its end, and refused to a second
    // taker, this connection included. Answers nothing when taken, else what
    // the lock tells of its holder.
    virtual std::optional<std::string> lockLoad(const std::string& holder) = 0;
    virtual void unlockLoad() = 0;
    // Makes the statement running now on another thread fail; the only member
    // that may be called while another thread uses the backend.
    virtual void interrupt() noexcept = 0;

    const Traffic& traffic() const { return m_traffic; }

    // Told every statement after it ran, appends aside (tests follow the batches).
    void setObserver(std::function<void(const std::string&)> observer) {
        m_observer = std::move(observer);
    }

protected:
    // The tables a load fills with rows by the million: a first load leaves
    // their indexes out, and only theirs are ever missing for that reason.
    static std::span<const TableId> loadTables();
    virtual Dialect dialect() const = 0;
    // The names (upper case) of the indexes the database has.
    virtual std::set<std::string> indexNames() = 0;
    // Runs body in a write transaction of its own, rolled back when it throws.
    void inOwnTransaction(const std::function<void()>& body);
    // Builds an index under the connection settings a build wants; restore
    // sets them back, whether the build succeeds or throws.
    void createIndexThenRestore(const IndexDef& index, const std::function<void()>& restore);
    // Builds the indexes a stopped first load left out, unless a load runs
    // (which builds them itself at the end of its first phase); on connecting.
    void repairIndexes();

    // A stream that reads from the connection, known until it ends so that
    // releaseStreams() can reach it.
    std::shared_ptr<RowStream> keepStream(std::shared_ptr<RowStream> stream);
    // Every open stream reads its remaining rows and lets go of the connection.
    void releaseStreams() noexcept;

    void notify(const std::string& sql) const {
        if (m_observer)
            m_observer(sql);
    }
    void nextSerial() { ++m_serial; }

    Traffic m_traffic;

private:
    std::function<void(const std::string&)> m_observer;
    std::uint64_t m_serial = 0;
    std::vector<std::weak_ptr<RowStream>> m_streams;
};

class ConnectionString;

// The backend of an ADO connection string: Provider=SQLite with a Data Source
// (a relative path taken from the program folder) or Provider=PostgreSQL. Throws
// for any other provider and when the connection cannot be made.
std::unique_ptr<Backend> openBackend(const ConnectionString& connectionString);

} // namespace dataaccess
