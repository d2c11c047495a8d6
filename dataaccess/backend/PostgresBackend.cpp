/*
 * Runs the database work of one connection through libpq. Most statements reach the server through
 * runCommand, which first writes the held-back rows of the tables a statement names, then sends
 * the statement as a pipeline, inside a savepoint when a transaction is open. Bulk rows collect in
 * one buffer per table and leave it as a few prepared inserts or as one COPY, at the latest on
 * commit. Rows are identified by ctid and xmin, so a key stops matching once its row has changed.
 * Statements written by others take a separate route through a read-only transaction or savepoint.
 */
#include "PostgresBackend.h"

#include "ConnectionString.h"
#include "SqlText.h"
#include "StatementLog.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <deque>
#include <limits>
#include <set>

namespace dataaccess {

namespace {

using platform::Exception;
using platform::Variant;

// Type numbers of the server's built-in types that results are read by.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26;
constexpr Oid kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// The two-part keys of the advisory locks of this system (pg_advisory_xact_lock).
constexpr int kLockSpace = 0x564E; // "VN"
constexpr int kCounterLock = 1;    // handing out file, attribute and package numbers
constexpr int kSchemaLock = 2;     // creating the tables of an empty database
constexpr int kLoadLock = 3;       // a load's whole run (pg_try_advisory_lock, the session's)

// What the server keeps of an application name (NAMEDATALEN - 1 bytes).
constexpr std::size_t kApplicationNameBytes = 63;

// Held-back rows are written once a table's buffer holds this much.
constexpr std::size_t kFlushBytes = 8 << 20;

// The server memory an index build of a first load may sort in, in bytes.
constexpr std::int64_t kIndexBuildMemory = std::int64_t{256} << 20;

// Fixed parts of the libpq connection: time-outs as for every source database,
// UTF-8 texts, and string literals that take backslashes as they are (the
// quoting helper relies on it).
constexpr std::string_view kFixedOptions =
    " connect_timeout='30' client_encoding='UTF8' application_name='Veltrane'"
    " options='-c statement_timeout=600000 -c standard_conforming_strings=on'";

// Quotes a value for a libpq connection string, where a backslash escapes a quote or another
// backslash: a'b\c becomes 'a\'b\\c'. The quotes also keep blanks inside a value together and let
// an empty value stand as ''.
std::string quoteConnectionValue(std::string_view value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// libpq ends its messages with a line break, which is cut here; a null pointer counts as an empty
// message.
std::string trimmedMessage(const char* text) {
    return std::string(platform::trimRight(text != nullptr ? text : ""));
}

// A null result counts as a failure, and so does each status other than these two. The answer that
// starts a COPY is therefore no success here, which is why flushTable checks its statuses itself.
bool succeeded(const PGresult* result) {
    if (result == nullptr)
        return false;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A pipeline entry that was skipped has no cause of its own; the cause is in an earlier result of
// the same pipeline. Callers therefore look for the first failure, not the last.
std::string resultMessage(const PGresult* result) {
    if (result != nullptr && PQresultStatus(result) == PGRES_PIPELINE_ABORTED)
        return "The statement was not run after an earlier failure";
    std::string message = trimmedMessage(result != nullptr ? PQresultErrorMessage(result) : "");
    return message.empty() ? "The statement failed" : message;
}

// Reads numbers without regard to the locale, so a decimal point stays one everywhere. A text that
// is no number, or one out of range for the type, leaves the value at zero.
template <class Number> Number parseNumber(const char* text, int length) {
    Number value{};
    std::from_chars(text, text + length, value);
    return value;
}

// libpq numbers its parameters: the n-th "?" outside quotes becomes "$n".
std::string numberedParameters(std::string_view sql) {
    // For example, A = ? AND B = '?' AND C = ? becomes A = $1 AND B = '?' AND C = $2. The n-th
    // number must meet the n-th entry of Params, so values are added in the order of their
    // question marks.
    std::string text;
    int number = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote != 0) {
            // A doubled quote needs no case of its own: in 'it''s ?' the second quote closes the
            // text, the third opens it again, and the question mark is still seen as quoted.
            if (c == quote)
                quote = 0;
            text += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            text += c;
        } else if (c == '?') {
            text += "$" + std::to_string(++number);
        } else {
            text += c;
        }
    }
    return text;
}

// Results are requested in text format, so each value is parsed here by its column's type. Types
// without a case, tid and xid among them, stay strings; the row keys depend on that, since
// update() and remove() cast those strings back.
Variant readValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column))
        return Variant::null();
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
        return Variant(parseNumber<std::int32_t>(text, length));
    case kInt8:
    case kOid: {
        const auto value = parseNumber<std::int64_t>(text, length);
        // The value and not the column decides the width, as in Field::toVariant: an int8 column
        // gives an Int32 for 5 and an Int64 for 3000000000. Don't infer the column's type from the
        // kind of a value read.
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(value));
        return Variant(value);
    }
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return Variant(parseNumber<double>(text, length));
    case kBool:
        // In text format a boolean arrives as the single letter t or f.
        return Variant(text[0] == 't');
    default:
        return Variant(std::string(text, static_cast<std::size_t>(length)));
    }
}

// One value in COPY's text format.
void appendCopyValue(std::string& out, const Field& value) {
    switch (value.kind) {
    case Field::Kind::Null:
        // This marker is told apart from a text that happens to read \N because the text's
        // backslash is doubled below and arrives as \\N.
        out += "\\N";
        return;
    case Field::Kind::Integer: {
        // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so the conversion
        // always has room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.number).ptr;
        out.append(digits, end);
        return;
    }
    case Field::Kind::Text:
        // A raw tab would end the column and a raw line break the row, shifting the values behind
        // it. A backslash must be doubled because COPY reads it as the start of an escape.
        for (char c : value.text) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
        return;
    }
}

// The server takes only well-formed UTF-8 without NUL bytes; checked per row, so
// that the append of a bad value fails instead of a whole later COPY.
void checkText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw Exception("A text holds a NUL character, which the database does not store");
    if (!platform::isValidUtf8(text))
        throw Exception("A text is not valid UTF-8: " + std::string(text));
}

// Of a variant, just a string can carry bytes the server refuses. The view into toString() has to
// last no longer than the call, because the check keeps nothing of it.
void checkText(const Variant& value) {
    if (value.kind() == Variant::Kind::String)
        checkText(std::string_view(value.toString()));
}

// Lists the columns in the order of the table's definition, which is also the order of the values
// given to append(). COPY and the prepared inserts name their columns through it, so the order of
// the columns in an existing table doesn't matter.
std::string columnList(TableId table) {
    std::string list;
    for (const ColumnDef& column : tableDef(table).columns)
        list += (list.empty() ? "" : ", ") + std::string(column.name);
    return list;
}

} // namespace

// Ending the connection ends the server session too, and with it the prepared statements, the held
// cursors and the advisory locks of that session.
void PgConnectionCloser::operator()(PGconn* connection) const noexcept {
    PQfinish(connection);
}

void PgResultClearer::operator()(PGresult* result) const noexcept {
    PQclear(result);
}

// Host=db;User ID=me becomes host='db' user='me' followed by the fixed options. Equal keys were
// already merged by ConnectionString, so no keyword occurs twice. An unknown key fails instead of
// being dropped silently, and the message names the key but not its value.
std::string postgresConnectionInfo(const ConnectionString& connectionString) {
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {"Host", "host"},    {"Port", "port"},         {"Database", "dbname"},
        {"User ID", "user"}, {"Password", "password"},
    };
    std::string info;
    for (const auto& [key, value] : connectionString.entries()) {
        if (platform::equalsIgnoreCase(key, "Provider"))
            continue;
        bool known = false;
        for (const auto& [adoKey, libpqKey] : kKeys) {
            if (platform::equalsIgnoreCase(key, adoKey)) {
                info += (info.empty() ? "" : " ") + std::string(libpqKey) + "=" +
                        quoteConnectionValue(value);
                known = true;
            }
        }
        if (!known)
            throw Exception("The connection string has the unknown key \"" + key + "\"");
    }
    return info + std::string(kFixedOptions);
}

// The two lists grow together, one entry per parameter, and a NULL still takes a place in texts.
// Both checks come before the first push, so a refused value leaves the lists equally long.
// Booleans go as 1 or 0, the form Field gives them too.
void PostgresBackend::Params::add(const Variant& value) {
    if (value.kind() == Variant::Kind::Array)
        throw Exception("An array cannot be stored in a column");
    checkText(value);
    if (value.kind() == Variant::Kind::Boolean)
        texts.emplace_back(value.toBool() ? "1" : "0");
    else
        texts.push_back(value.toString());
    nulls.push_back(value.isEmpty());
}

// Adds a value that stood as a literal in the statement, together with its type. An integer needs
// one, since it would otherwise be typed by its surroundings and not by its size.
void PostgresBackend::Params::addLiteral(const Variant& value) {
    // Parameters added without a type get 0 here, which leaves the type to the server. After two
    // add() calls types becomes {0, 0}, and the new type lands at index 2, beside its text. This
    // must precede add(), which lengthens texts.
    types.resize(texts.size());
    Oid type = 0; // a quoted text: its type comes from where it stands, as the literal's did
    if (value.kind() == Variant::Kind::Int32 || value.kind() == Variant::Kind::Int64) {
        const std::int64_t number = value.toInt64();
        // The type is part of the key a prepared statement is known by: the same text run with 5
        // and with 3000000000 becomes two prepared statements, one taking int4 and one int8.
        type = number >= std::numeric_limits<std::int32_t>::min() &&
                       number <= std::numeric_limits<std::int32_t>::max()
                   ? kInt4
                   : kInt8;
    }
    add(value);
    types.push_back(type);
}

// Copies the borrowed text, since the row outlives the call of append(). It doesn't check the text
// itself: append() has done so before the row gets here.
void PostgresBackend::Params::addField(const Field& value) {
    switch (value.kind) {
    case Field::Kind::Null:
        texts.emplace_back();
        nulls.push_back(true);
        return;
    case Field::Kind::Integer:
        texts.push_back(std::to_string(value.number));
        break;
    case Field::Kind::Text:
        texts.emplace_back(value.text);
        break;
    }
    nulls.push_back(false);
}

// libpq answers null just when memory runs out. A refused connection still yields an object, which
// holds the reason, so the status must be checked as well and the message read before the object
// goes.
PostgresBackend::PostgresBackend(const std::string& connectionInfo) {
    m_connection.reset(PQconnectdb(connectionInfo.c_str()));
    if (!m_connection)
        throw Exception("Out of memory while connecting");
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        throw Exception(errorText());
    // Notices (an index that exists, a transaction that is open) are not failures.
    PQsetNoticeProcessor(
        m_connection.get(), [](void*, const char*) {}, nullptr);
    // Taken now, on the connection's own thread, so that interrupt() never has to touch the
    // connection object while another thread is using it.
    m_cancel.reset(PQgetCancel(m_connection.get()));
}

void PgCancelFreer::operator()(PGcancel* cancel) const noexcept {
    PQfreeCancel(cancel);
}

// PQcancel sends its request over a separate connection. The statement then fails on the thread
// that runs it, like any other failure, and this call doesn't wait for that. A request that
// arrives between two statements has no effect.
void PostgresBackend::interrupt() noexcept {
    if (!m_cancel)
        return;
    char reason[256];
    // A refused cancel leaves the statement to its own timeout.
    PQcancel(m_cancel.get(), reason, sizeof reason);
}

// The streams hold closures that use this object, so they must let go here, while the connection
// and the members they reach still exist.
PostgresBackend::~PostgresBackend() {
    // The server's cursors end with the connection.
    releaseStreams();
}

// Reads the message of the connection, for the cases where no result came back to ask. Later calls
// on the connection can replace it, so take it before any cleanup.
std::string PostgresBackend::errorText() const {
    std::string message = trimmedMessage(PQerrorMessage(m_connection.get()));
    return message.empty() ? "The connection to the server failed" : message;
}

// Answered from libpq's own state without a round trip. Whatever isn't idle counts, so this is
// also true for a transaction that a failure has ended and for a broken connection.
bool PostgresBackend::inTransaction() const {
    return PQtransactionStatus(m_connection.get()) != PQTRANS_IDLE;
}

bool PostgresBackend::lost() const {
    return PQtransactionStatus(m_connection.get()) == PQTRANS_INERROR;
}

// The bare way to the server: it writes no held-back rows, sets no savepoint and tells no
// observer. The transaction commands and the savepoint repairs use it because runCommand would
// wrap them in savepoints of its own. The caller owns the result.
PGresult* PostgresBackend::exec(const char* sql) {
    ++m_traffic.statements;
    ++m_traffic.roundTrips;
    ++m_traffic.parses;
    logStatement(sql);
    return PQexec(m_connection.get(), sql);
}

// Runs a statement whose result doesn't matter, and throws when it fails.
void PostgresBackend::simple(const char* sql) {
    PgResult result(exec(sql));
    if (!succeeded(result.get()))
        throw Exception(result ? resultMessage(result.get()) : errorText());
}

// Sends the commands in one round trip and answers exactly one entry per command, at the command's
// own index; an entry is null when the connection gave no result for it. After a failing command
// the server skips the rest. Failures of single commands are left to the caller, while a failure
// to send throws.
std::vector<PgResult> PostgresBackend::pipeline(const std::vector<Command>& commands) {
    PGconn* connection = m_connection.get();
    // The parameter pointers, now that the texts no longer move.
    std::deque<std::vector<const char*>> pointers;
    if (PQenterPipelineMode(connection) != 1)
        throw Exception(errorText());
    m_traffic.statements += commands.size();
    ++m_traffic.roundTrips;
    bool sent = true;
    for (const Command& command : commands) {
        if (command.kind == Command::Kind::Query || command.kind == Command::Kind::Prepare) {
            // Running or describing a statement by its name makes the server parse nothing, so
            // those two kinds aren't counted here.
            ++m_traffic.parses;
            logStatement(command.sql);
        }
        const char* const* values = nullptr;
        int count = 0;
        if (command.params != nullptr) {
            std::vector<const char*>& list = pointers.emplace_back();
            // A null pointer is how libpq is told of a NULL. An empty text goes as a pointer to an
            // empty string and stays distinct from it.
            for (std::size_t i = 0; i < command.params->texts.size(); ++i)
                list.push_back(command.params->nulls[i] ? nullptr
                                                        : command.params->texts[i].c_str());
            values = list.data();
            count = static_cast<int>(list.size());
        }
        const bool typed = command.params != nullptr && !command.params->types.empty();
        const Oid* types = typed ? command.params->types.data() : nullptr;
        int ok = 0;
        switch (command.kind) {
        case Command::Kind::Query:
            ok = PQsendQueryParams(connection, command.sql.c_str(), count, types, values, nullptr,
                                   nullptr, 0);
            break;
        // Just the types matter here. A Prepare made by addReused shares its Params with the
        // Execute behind it, which is the one to send the values.
        case Command::Kind::Prepare:
            ok = PQsendPrepare(connection, command.name.c_str(), command.sql.c_str(),
                               typed ? static_cast<int>(command.params->types.size()) : 0, types);
            break;
        case Command::Kind::Describe:
            ok = PQsendDescribePrepared(connection, command.name.c_str());
            break;
        case Command::Kind::Execute:
            ok = PQsendQueryPrepared(connection, command.name.c_str(), count, values, nullptr,
                                     nullptr, 0);
            break;
        }
        if (ok != 1) {
            sent = false;
            break;
        }
    }
    if (sent)
        sent = PQpipelineSync(connection) == 1;
    if (!sent) {
        // The message is copied first because the calls below can overwrite it. What is already
        // under way must be read before pipeline mode can be left.
        const std::string message = errorText();
        while (PGresult* pending = PQgetResult(connection))
            PQclear(pending);
        PQexitPipelineMode(connection);
        throw Exception(message);
    }
    std::vector<PgResult> results;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        results.emplace_back(PQgetResult(connection));
        // A null where a result is due means that no more will come, as on a broken connection.
        // The resize below then fills the missing places with nulls, so callers can index by
        // command without checking the length.
        if (!results.back())
            break;
        // Each command's results end with a null.
        while (PGresult* extra = PQgetResult(connection))
            PQclear(extra);
    }
    results.resize(commands.size());
    // Up to the end of the pipeline, then back to one statement at a time.
    for (int attempt = 0; attempt < 4 && PQexitPipelineMode(connection) != 1; ++attempt) {
        // The answer to the sync point is still unread after the loop above, so the first attempt
        // to leave is normally refused; it is read here and the next attempt succeeds. The limit
        // keeps a broken connection from holding the loop forever.
        if (PGresult* rest = PQgetResult(connection))
            PQclear(rest);
    }
    return results;
}

namespace {

// A statement's text and the types of its parameters: what a prepared
// statement is known by.
std::string reuseKey(const std::string& sql, const std::vector<unsigned int>& types) {
    // A statement with one int4 parameter gets its text followed by :23, the same text with an
    // int8 one :20. Without the types the second would run under a plan made for the first.
    std::string key = sql;
    for (unsigned int type : types)
        key += ":" + std::to_string(type);
    return key;
}

} // namespace

// Adds a command in one of three forms: by name when the server already knows it, unchanged when
// the limit of names is reached, else as a Prepare with its Execute. The index of each Prepare
// goes into preparing and its key into m_preparing at the same position. Callers clear m_preparing
// before their first call, or the two lists would no longer match.
void PostgresBackend::addReused(std::vector<Command>& commands, Command command,
                                std::vector<std::size_t>& preparing) {
    const std::string key =
        command.params != nullptr ? reuseKey(command.sql, command.params->types) : command.sql;
    const auto known = m_statementNames.find(key);
    if (known != m_statementNames.end()) {
        commands.push_back({Command::Kind::Execute, std::move(command.sql), known->second,
                            command.params});
        return;
    }
    if (m_statementNames.size() >= kReusedStatements) {
        commands.push_back(std::move(command));
        return;
    }
    // The counter rises with each attempt, not with each success, so a name whose Prepare failed
    // is never tried again for another statement.
    const std::string name = "vn_reused_" + std::to_string(++m_preparedCount);
    preparing.push_back(commands.size());
    m_preparing.push_back(key);
    // The Prepare takes a copy of the text and the Execute below moves it away, so the two must
    // stay in this order. Both point to the caller's Params, which must live until the pipeline
    // has run.
    commands.push_back({Command::Kind::Prepare, command.sql, name, command.params});
    commands.push_back({Command::Kind::Execute, std::move(command.sql), name, command.params});
}

// Names are remembered once their results are in. A Prepare that failed or was skipped stays
// unknown, and the next use prepares the statement again under a new name.
std::vector<PgResult> PostgresBackend::pipelineReused(const std::vector<Command>& commands,
                                                      const std::vector<std::size_t>& preparing) {
    std::vector<PgResult> results = pipeline(commands);
    // A statement the server parsed keeps its name, even when what ran after it failed.
    for (std::size_t i = 0; i < preparing.size(); ++i) {
        if (succeeded(results[preparing[i]].get()))
            m_statementNames.emplace(m_preparing[i], commands[preparing[i]].name);
    }
    m_preparing.clear();
    return results;
}

// The usual way of a statement. With a few held-back rows and an open transaction, the pipeline
// holds the rows inside savepoint vn_copy, then savepoint vn_guard, the statement, and the release
// of vn_guard. The rows, the guard and the statement so share one round trip, and a failed
// statement costs its own changes but not the transaction.
PgResult PostgresBackend::runCommand(Command command, const std::string* shown) {
    // Must come before m_preparing is cleared and the pipeline is built: it may write other tables
    // at once, which runs pipelines of its own and uses the same list.
    const std::optional<TableId> lone = flushFor(command);
    m_preparing.clear();
    const bool guarded = inTransaction();
    std::vector<Command> commands;
    // Statements of ours with parameters come back with other values time and
    // again: each is parsed once per connection and then run by its name; so
    // are the savepoint and its release, which guard every statement.
    std::vector<std::size_t> preparing;
    std::optional<FewRows> few;
    std::optional<Command> unrun;
    if (lone) {
        few = takeFew(*lone, commands, preparing);
        // The command is moved into the pipeline below, so a copy is kept for the case that the
        // rows in front of it fail.
        unrun = command;
    }
    if (guarded)
        addReused(commands, {Command::Kind::Query, "SAVEPOINT vn_guard", {}, nullptr}, preparing);
    if (command.kind == Command::Kind::Query && command.params != nullptr)
        addReused(commands, std::move(command), preparing);
    else
        commands.push_back(std::move(command));
    // The command was added last, so this finds its result also when addReused put a Prepare in
    // front: it is then the index of the Execute.
    const std::size_t ran = commands.size() - 1;
    if (guarded)
        addReused(commands, {Command::Kind::Query, "RELEASE SAVEPOINT vn_guard", {}, nullptr},
                  preparing);
    std::vector<PgResult> results = pipelineReused(commands, preparing);
    // When the rows fail, the server skips the statement behind them. If that failure may be
    // ignored, the statement runs again without the rows. Their buffer is already empty, so the
    // repetition doesn't meet them a second time; for other tables fewWritten throws.
    if (few && !fewWritten(*few, results))
        return runCommand(std::move(*unrun), shown);
    // The first failure holds the cause; those behind it merely report that they were skipped.
    for (const PgResult& result : results) {
        if (!succeeded(result.get())) {
            std::string message = result ? resultMessage(result.get()) : errorText();
            if (guarded) {
                try {
                    // After an error the server refuses further work in the transaction until it
                    // is taken back to a savepoint. Going back keeps the savepoint in place, so it
                    // is released as well.
                    simple("ROLLBACK TO SAVEPOINT vn_guard");
                    simple("RELEASE SAVEPOINT vn_guard");
                } catch (const Exception&) {
                    // The transaction is beyond saving; lost() tells the next write.
                }
            }
            throw Exception(message);
        }
    }
    // The observer gets the caller's own text when there is one, so a select turned into a
    // parameterized statement shows as it was written. A command run by name without a text shows
    // as EXECUTE and the name.
    const Command& done = commands[ran];
    notify(shown != nullptr ? *shown
           : done.kind == Command::Kind::Execute && done.sql.empty() ? "EXECUTE " + done.name
                                                                      : done.sql);
    return std::move(results[ran]);
}

PgResult PostgresBackend::run(const std::string& sql, const Params* params) {
    return runCommand({Command::Kind::Query, sql, {}, params});
}

namespace {

// Skips the leading key columns: with a key width of 2, a result of ctid, xmin, a, b gives A and
// B. The server folds unquoted names to lower case, while the cursors know them in upper case.
std::vector<std::string> columnNames(const PGresult* result, std::size_t keyWidth) {
    std::vector<std::string> names;
    for (int i = static_cast<int>(keyWidth); i < PQnfields(result); ++i)
        names.push_back(platform::upperCase(PQfname(result, i)));
    return names;
}

// Adds behind the rows already there, so a stream can fetch batch after batch into one set. The
// set must have its columns by then, since the cells, key included, are filled by position.
void addRows(const PGresult* result, RowSet& rows) {
    const int fields = PQnfields(result);
    const int tuples = PQntuples(result);
    for (int row = 0; row < tuples; ++row) {
        std::span<Variant> cells = rows.addRow();
        for (int column = 0; column < fields; ++column)
            cells[static_cast<std::size_t>(column)] = readValue(result, row, column);
    }
}

} // namespace

void PostgresBackend::fill(const PGresult* result, RowSet& rows, std::size_t keyWidth) const {
    rows.reset(columnNames(result, keyWidth), keyWidth);
    addRows(result, rows);
}

void PostgresBackend::select(const std::string& sql, RowSet& rows, bool keyed) {
    // The cursors select again and again with other values only: their
    // condition values become parameters, so the statement is parsed and
    // planned once per connection.
    std::optional<ParameterizedSql> general = parameterizeConditions(sql);
    PgResult result;
    if (general && !general->values.empty()) {
        // The command keeps just a pointer to this object, so it must outlive the call of
        // runCommand. addLiteral is used instead of add so that an integer keeps the type it had
        // as a literal.
        Params params;
        for (const Variant& value : general->values)
            params.addLiteral(value);
        result = runCommand({Command::Kind::Query, numberedParameters(general->text), {}, &params},
                            &sql);
    } else {
        result = run(sql);
    }
    fill(result.get(), rows, keyed ? keyWidth() : 0);
}

// Ends what beginReadOnly opened. Failures are swallowed because this also runs while another
// error is being reported, which would otherwise be hidden by this one.
void PostgresBackend::endReadOnly(bool nested) noexcept {
    try {
        if (nested) {
            simple("ROLLBACK TO SAVEPOINT vn_query");
            simple("RELEASE SAVEPOINT vn_query");
        } else {
            simple("ROLLBACK");
        }
    } catch (const Exception&) {
    }
}

namespace {

// The pointer answered leads into the given vector and is valid as long as that is. A null entry
// is a failure too, so check the entry before asking it for a message.
const PgResult* firstFailure(const std::vector<PgResult>& results) {
    for (const PgResult& result : results) {
        if (!succeeded(result.get()))
            return &result;
    }
    return nullptr;
}

} // namespace

void PostgresBackend::throwFailure(const std::vector<PgResult>& results, bool nested) {
    if (const PgResult* failed = firstFailure(results)) {
        // The message is taken before the transaction is ended, since ending it runs further
        // statements and so changes what the connection reports.
        const std::string message = *failed ? resultMessage(failed->get()) : errorText();
        endReadOnly(nested);
        throw Exception(message);
    }
}

// On success the transaction or savepoint stays open with the statement prepared but not run, and
// the caller must run it and end both. On failure it has already been ended. The answer describes
// the statement's columns.
PgResult PostgresBackend::beginReadOnly(const std::string& sql, bool nested) {
    auto query = [](const char* text) { return Command{Command::Kind::Query, text, {}, nullptr}; };
    // The statement runs in a read-only transaction (or savepoint), so nothing it
    // does stays, and it must describe itself as returning rows before it runs,
    // so a COMMIT or the like never reaches the server as a statement.
    std::vector<Command> prepare;
    if (nested) {
        prepare.push_back(query("SAVEPOINT vn_query"));
        prepare.push_back(query("SET LOCAL transaction_read_only = on"));
    } else {
        prepare.push_back(query("BEGIN READ ONLY"));
    }
    // The value is in milliseconds: two minutes, in place of the ten set for the connection. LOCAL
    // limits it to this transaction or savepoint, so later statements get the longer limit back.
    prepare.push_back(query("SET LOCAL statement_timeout = 120000"));
    // The statement gets the empty name, which the next unnamed statement replaces, so nothing
    // unnamed may be sent before it runs. The server prepares one statement at a time and refuses
    // a text holding several.
    prepare.push_back({Command::Kind::Prepare, sql, "", nullptr});
    prepare.push_back({Command::Kind::Describe, {}, "", nullptr});
    std::vector<PgResult> prepared = pipeline(prepare);
    throwFailure(prepared, nested);
    // A plain UPDATE or a COMMIT describes no columns and is refused here, before it runs. An
    // UPDATE with RETURNING does describe some and passes, but the read-only mode makes it fail
    // when it runs.
    if (PQnfields(prepared.back().get()) == 0) {
        endReadOnly(nested);
        throw Exception("Only a query that changes nothing can be run here");
    }
    return std::move(prepared.back());
}

void PostgresBackend::selectReadOnly(const std::string& sql, RowSet& rows) {
    // This route goes past runCommand, so nothing else would write the held-back rows the query
    // may read. They must go first, because no insert is possible once the read-only mode is on.
    flush();
    const bool nested = inTransaction();
    beginReadOnly(sql, nested);
    auto query = [](const char* text) { return Command{Command::Kind::Query, text, {}, nullptr}; };
    std::vector<Command> execute;
    execute.push_back({Command::Kind::Execute, {}, "", nullptr});
    if (nested) {
        // Going back, rather than just releasing, also takes back the shorter timeout, so the
        // surrounding write transaction goes on with its own. The rows are already in the first
        // result by then.
        execute.push_back(query("ROLLBACK TO SAVEPOINT vn_query"));
        execute.push_back(query("RELEASE SAVEPOINT vn_query"));
    } else {
        execute.push_back(query("COMMIT"));
    }
    std::vector<PgResult> executed = pipeline(execute);
    throwFailure(executed, nested);
    fill(executed.front().get(), rows, 0);
    notify(sql);
}

std::shared_ptr<RowStream> PostgresBackend::streamReadOnly(const std::string& sql) {
    flush();
    // A cursor declared inside the write transaction would leave it read-only.
    if (inTransaction())
        return Backend::streamReadOnly(sql);
    const PgResult described = beginReadOnly(sql, false);
    const std::string name = "vn_stream_" + std::to_string(++m_streamCount);
    // A cursor that outlives its transaction: the commit runs the statement
    // to its end on the server, which keeps the rows for the fetches, so the
    // connection writes and commits meanwhile as it needs.
    std::vector<PgResult> declared =
        pipeline({{Command::Kind::Query, "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + sql,
                   {}, nullptr},
                  {Command::Kind::Query, "COMMIT", {}, nullptr}});
    // Any refusal of the cursor leads here. A statement that is wrong in itself fails again in
    // selectReadOnly, which then reports the reason. Without any result the connection is at
    // fault, and throwFailure below reports that.
    if (!succeeded(declared[0].get()) && declared[0]) {
        // Not a statement that a cursor takes (EXPLAIN, SHOW): all its rows at once.
        endReadOnly(false);
        RowSet rows;
        selectReadOnly(sql, rows);
        return std::make_shared<RowStream>(std::move(rows));
    }
    // Also catches errors in the middle of the data, such as a division by zero: declaring the
    // cursor doesn't run the statement, so these appear with the COMMIT.
    throwFailure(declared, false);
    notify(sql);
    auto reader = [this, name](RowSet& rows, std::size_t max) {
        // max is the number of rows the set shall hold in the end, not the size of the batch: with
        // max 500 and 200 rows present, 300 are fetched. A full batch answers true, as more may
        // follow; a short one shows that the cursor is at its end.
        const std::size_t wanted = max - std::min(max, rows.rowCount());
        PgResult fetched = run("FETCH FORWARD " + std::to_string(wanted) + " FROM " + name);
        addRows(fetched.get(), rows);
        return static_cast<std::size_t>(PQntuples(fetched.get())) == wanted;
    };
    auto closer = [this, name] {
        try {
            run("CLOSE " + name);
        } catch (const Exception&) {
            // Ended with the session at the latest.
        }
    };
    // Both closures hold a bare pointer to this backend. Registering the stream lets rollback()
    // and the destructor make it let go before that pointer turns stale.
    return keepStream(std::make_shared<RowStream>(columnNames(described.get(), 0), 0,
                                                  std::move(reader), std::move(closer)));
}

std::int64_t PostgresBackend::execute(const std::string& sql) {
    PgResult result = run(sql);
    // Statements that count no rows, such as CREATE TABLE, give an empty text here, which reads as
    // 0.
    return std::atoll(PQcmdTuples(result.get()));
}

std::optional<std::int64_t> PostgresBackend::selectInteger(const std::string& sql) {
    PgResult result = run(sql);
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0 ||
        PQgetisnull(result.get(), 0, 0))
        return std::nullopt;
    return readValue(result.get(), 0, 0).toInt64();
}

// The values go without types, so the server derives each from where its parameter stands. Values
// whose number differs from that of the question marks make the statement fail on the server.
PgResult PostgresBackend::runBound(const std::string& sql, std::span<const Variant> values) {
    Params params;
    for (const Variant& value : values)
        params.add(value);
    return run(numberedParameters(sql), &params);
}

void PostgresBackend::selectBound(const std::string& sql, std::span<const Variant> values,
                                  RowSet& rows) {
    PgResult result = runBound(sql, values);
    fill(result.get(), rows, 0);
}

std::int64_t PostgresBackend::executeBound(const std::string& sql,
                                           std::span<const Variant> values) {
    PgResult result = runBound(sql, values);
    return std::atoll(PQcmdTuples(result.get()));
}

void PostgresBackend::begin() {
    simple("BEGIN");
    // Counted after the server has agreed, so a BEGIN that fails doesn't change the serial.
    nextSerial();
    notify("BEGIN");
}

void PostgresBackend::commit() {
    // Failures of held-back rows surface here at the latest. The exception then leaves the
    // transaction open, without a COMMIT, and the caller has to roll it back, as inOwnTransaction
    // does.
    flush();
    PgResult result(exec("COMMIT"));
    if (!succeeded(result.get()))
        throw Exception(result ? resultMessage(result.get()) : errorText());
    // The server answers a COMMIT of a failed transaction with a rollback.
    if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw Exception("The open transaction was rolled back by an earlier failure; "
                        "its changes are lost");
    notify("COMMIT");
}

void PostgresBackend::rollback() noexcept {
    releaseStreams();
    // The held-back rows belong to the transaction being given up. Left in the buffers, they would
    // be written into the next one.
    for (Buffer& buffer : m_buffers) {
        buffer.data.clear();
        buffer.rows = 0;
        buffer.few.clear();
    }
    // The server takes a ROLLBACK also of a transaction a failure has ended;
    // one that fails leaves a broken connection, which the next statement reports.
    PgResult result(exec("ROLLBACK"));
    notify("ROLLBACK");
}

// Takes the transaction back to the point before the rows, so it can go on, then throws unless the
// table's failures are to be ignored. An error in going back is dropped in favour of the one that
// led here.
void PostgresBackend::heldBackFailed(TableId table, const std::string& failure) {
    try {
        simple("ROLLBACK TO SAVEPOINT vn_copy");
        simple("RELEASE SAVEPOINT vn_copy");
    } catch (const Exception&) {
    }
    if (!failureIgnored(table))
        throw Exception(failure);
}

// Moves a table's few rows into commands for a pipeline that the caller runs. The buffer is
// emptied at once, its COPY text included, so the rows can't be written twice. The indexes kept in
// the answer let fewWritten find the results of this stretch.
PostgresBackend::FewRows PostgresBackend::takeFew(TableId table, std::vector<Command>& commands,
                                                  std::vector<std::size_t>& preparing) {
    Buffer& buffer = m_buffers[static_cast<std::size_t>(table)];
    const TableDef& def = tableDef(table);
    const std::string statement = "vn_few_" + platform::lowerCase(def.name);
    FewRows few{table, std::move(buffer.few)};
    buffer.few.clear();
    buffer.data.clear();
    buffer.rows = 0;
    few.first = commands.size();
    addReused(commands, {Command::Kind::Query, "SAVEPOINT vn_copy", {}, nullptr}, preparing);
    if (!m_fewPrepared[static_cast<std::size_t>(table)]) {
        std::string sql =
            "INSERT INTO " + std::string(def.name) + " (" + columnList(table) + ") VALUES (";
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            sql += (i ? ", $" : "$") + std::to_string(i + 1);
        // The savepoint has been added before this point, so the index is at least 1, and 0 can
        // mean that no Prepare was needed.
        few.prepare = commands.size();
        commands.push_back({Command::Kind::Prepare, sql + ")", statement, nullptr});
    }
    // The commands point at the rows inside the answer, which must therefore stay alive until the
    // pipeline has run.
    for (const Params& row : few.rows)
        commands.push_back({Command::Kind::Execute, {}, statement, &row});
    addReused(commands, {Command::Kind::Query, "RELEASE SAVEPOINT vn_copy", {}, nullptr},
              preparing);
    few.end = commands.size();
    return few;
}

bool PostgresBackend::fewWritten(const FewRows& few, const std::vector<PgResult>& results) {
    // A prepared statement outlives a rollback to a savepoint, so it is noted even when one of the
    // inserts behind it failed.
    if (few.prepare != 0 && succeeded(results[few.prepare].get()))
        m_fewPrepared[static_cast<std::size_t>(few.table)] = true;
    const std::string name(tableDef(few.table).name);
    for (std::size_t i = few.first; i < few.end; ++i) {
        if (succeeded(results[i].get()))
            continue;
        heldBackFailed(few.table, "INSERT INTO " + name + ": " +
                                      (results[i] ? resultMessage(results[i].get()) : errorText()));
        // Reached just for a table whose failures are ignored; for others the call above has
        // thrown. It tells the caller that what stood behind these rows in the pipeline didn't
        // run.
        return false;
    }
    notify("INSERT INTO " + name + " (" + std::to_string(few.rows.size()) + " rows)");
    return true;
}

// Writes the held-back rows of the tables the statement names, except for one table: the first
// with no more than kFewRows rows is answered instead, for the caller to send in the statement's
// own round trip. If two small tables are named, the second is written here.
std::optional<TableId> PostgresBackend::flushFor(const Command& command) {
    // A statement whose text is not at hand may read any table.
    const std::string_view sql = command.sql;
    std::array<bool, kTableCount> named{};
    if (sql.empty())
        named.fill(true);
    else
        named = namedTables(sql);
    std::optional<TableId> lone;
    for (const TableDef& table : tables()) {
        const std::size_t index = static_cast<std::size_t>(table.id);
        const Buffer& buffer = m_buffers[index];
        if (buffer.rows == 0 || !named[index])
            continue;
        if (!lone && buffer.rows <= kFewRows)
            lone = table.id;
        else
            flushTable(table.id);
    }
    return lone;
}

void PostgresBackend::insertFew(TableId table) {
    std::vector<Command> commands;
    std::vector<std::size_t> preparing;
    m_preparing.clear();
    const FewRows few = takeFew(table, commands, preparing);
    // The answer needs no check: false means that the loss of these rows is allowed, and a failure
    // that counts has already thrown.
    fewWritten(few, pipelineReused(commands, preparing));
}

void PostgresBackend::flushTable(TableId table) {
    Buffer& buffer = m_buffers[static_cast<std::size_t>(table)];
    if (buffer.rows == 0)
        return;
    // Up to this number the buffer holds each row twice, as COPY text and as parameters. Beyond it
    // just the COPY text is complete, so the test must use the same limit as append().
    if (buffer.rows <= kFewRows) {
        insertFew(table);
        return;
    }
    PGconn* connection = m_connection.get();
    const std::string name(tableDef(table).name);
    const std::string sql =
        "SAVEPOINT vn_copy; COPY " + name + " (" + columnList(table) + ") FROM STDIN";
    std::string failure;
    // The savepoint and the COPY, then the rows and their answer.
    m_traffic.statements += 2;
    m_traffic.roundTrips += 2;
    m_traffic.parses += 2;
    // Sent directly, because runCommand would look for held-back rows to write and so come back to
    // this table. Both statements travel as one text; if the savepoint fails, the COPY isn't
    // started.
    if (PQsendQuery(connection, sql.c_str()) != 1) {
        failure = errorText();
    } else {
        bool copying = false;
        while (PGresult* raw = PQgetResult(connection)) {
            PgResult result(raw);
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_COPY_IN) {
                copying = true;
                // Leave the loop now: until the data has been sent, libpq would answer the same
                // status again and again.
                break;
            }
            if (status != PGRES_COMMAND_OK)
                failure = resultMessage(raw);
        }
        if (copying) {
            // The size fits an int because append() writes the buffer out once it reaches 8388608
            // bytes, so it exceeds that by less than one row.
            if (PQputCopyData(connection, buffer.data.data(),
                              static_cast<int>(buffer.data.size())) != 1 ||
                PQputCopyEnd(connection, nullptr) != 1)
                failure = errorText();
            // Reading on to the null is needed before the connection takes another statement. The
            // first message is kept, since it is the nearest to the cause.
            while (PGresult* raw = PQgetResult(connection)) {
                PgResult result(raw);
                if (PQresultStatus(raw) != PGRES_COMMAND_OK && failure.empty())
                    failure = resultMessage(raw);
            }
        } else if (failure.empty()) {
            failure = errorText();
        }
    }
    const std::size_t rows = buffer.rows;
    // Emptied before the outcome is acted on, so rows that failed aren't sent again by the next
    // statement or by commit().
    buffer.data.clear();
    buffer.rows = 0;
    buffer.few.clear();
    if (failure.empty()) {
        simple("RELEASE SAVEPOINT vn_copy");
        notify("COPY " + name + " (" + std::to_string(rows) + " rows)");
        return;
    }
    heldBackFailed(table, "COPY " + name + ": " + failure);
}

void PostgresBackend::flush() {
    for (const TableDef& table : tables())
        flushTable(table.id);
}

// Writes one row at once through an insert prepared on the table's first use. RETURNING hands back
// the new row's key in the same round trip.
void PostgresBackend::insertNow(TableId table, std::span<const Field> values,
                                std::span<Variant> key) {
    const TableDef& def = tableDef(table);
    const std::string name = "vn_insert_" + platform::lowerCase(def.name);
    const std::size_t index = static_cast<std::size_t>(table);
    if (!m_prepared[index]) {
        std::string sql =
            "INSERT INTO " + std::string(def.name) + " (" + columnList(table) + ") VALUES (";
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            sql += (i ? ", $" : "$") + std::to_string(i + 1);
        sql += ") RETURNING ctid, xmin";
        runCommand({Command::Kind::Prepare, sql, name, nullptr});
        m_prepared[index] = true;
    }
    Params params;
    for (const Field& value : values)
        params.add(value.toVariant());
    // This command has no text, so flushFor takes it to name every table: rows still held back are
    // written before this one.
    PgResult result = runCommand({Command::Kind::Execute, {}, name, &params});
    key[0] = readValue(result.get(), 0, 0);
    key[1] = readValue(result.get(), 0, 1);
}

void PostgresBackend::append(TableId table, std::span<const Field> values, std::span<Variant> key) {
    if (!heldBack(table)) {
        insertNow(table, values, key);
        return;
    }
    // The whole row is checked before any of it is added. A failure halfway would leave a partial
    // line in the buffer and spoil the COPY for the rows around it.
    for (const Field& value : values) {
        if (value.kind == Field::Kind::Text)
            checkText(value.text);
    }
    Buffer& buffer = m_buffers[static_cast<std::size_t>(table)];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            buffer.data += '\t';
        appendCopyValue(buffer.data, values[i]);
    }
    buffer.data += '\n';
    // The row is also kept as parameters while the table may still get by with single inserts; the
    // copies hold their own texts. Once more rows arrive, these copies are no longer added to or
    // used.
    if (buffer.rows < kFewRows) {
        Params& row = buffer.few.emplace_back();
        for (const Field& value : values)
            row.addField(value);
    }
    ++buffer.rows;
    // An empty key marks the row as not yet found; findKey looks it up when it is needed.
    key[0] = Variant();
    key[1] = Variant();
    if (buffer.data.size() >= kFlushBytes)
        flushTable(table);
}

void PostgresBackend::findKey(TableId table, std::span<const Variant> values,
                              std::span<Variant> key) {
    const TableDef& def = tableDef(table);
    std::string sql = "SELECT ctid, xmin FROM " + std::string(def.name) + " WHERE ";
    Params params;
    for (std::size_t i = 0; i < def.columns.size() && i < values.size(); ++i) {
        sql += (i ? " AND " : "") + std::string(def.columns[i].name);
        // A comparison with = is never true for NULL, so such columns need their own test and take
        // no parameter. The values 7, NULL and 'a' give A = $1 AND B IS NULL AND C = $2, which is
        // why the number comes from params and not from i.
        if (values[i].isEmpty()) {
            sql += " IS NULL";
        } else {
            params.add(values[i]);
            sql += " = $" + std::to_string(params.texts.size());
        }
    }
    // Equal rows are alike in every column, so the newest serves.
    sql += " ORDER BY ctid DESC LIMIT 1";
    // The statement names the table, so run() writes the table's held-back rows first and the row
    // looked for can be found.
    PgResult result = run(sql, &params);
    if (PQntuples(result.get()) == 0)
        throw Exception("The appended row is no longer in the table");
    key[0] = readValue(result.get(), 0, 0);
    key[1] = readValue(result.get(), 0, 1);
}

// Changes the row just when both parts of its key still match. An update by anyone gives the row a
// new ctid, so a stale key finds nothing and the answer is false instead of an overwritten change.
// At least one assignment is needed, or the SET list would be empty.
bool PostgresBackend::update(std::string_view table, std::span<const Variant> key,
                             std::span<const Assignment> assignments, std::span<Variant> row) {
    std::string sql = "UPDATE " + std::string(table) + " SET ";
    Params params;
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        params.add(assignments[i].value);
        sql += (i ? ", " : "") + assignments[i].column + " = $" + std::to_string(i + 1);
    }
    params.add(key[0]);
    params.add(key[1]);
    // The key follows the assigned values: with two assignments it is $3 and $4. RETURNING puts
    // the new ctid and xmin first because the update has made the old key useless, and the caller
    // must go on with the new one.
    sql += " WHERE ctid = $" + std::to_string(assignments.size() + 1) + "::tid AND xmin = $" +
           std::to_string(assignments.size() + 2) + "::xid RETURNING ctid, xmin, *";
    PgResult result = run(sql, &params);
    if (PQntuples(result.get()) == 0)
        return false;
    const int fields = PQnfields(result.get());
    for (int i = 0; i < fields && static_cast<std::size_t>(i) < row.size(); ++i)
        row[static_cast<std::size_t>(i)] = readValue(result.get(), 0, i);
    return true;
}

// As in update(), a row that was changed or deleted since its key was read no longer matches, and
// the answer is false.
bool PostgresBackend::remove(std::string_view table, std::span<const Variant> key) {
    Params params;
    params.add(key[0]);
    params.add(key[1]);
    PgResult result = run(
        "DELETE FROM " + std::string(table) + " WHERE ctid = $1::tid AND xmin = $2::xid", &params);
    return std::atoll(PQcmdTuples(result.get())) > 0;
}

// Waits until another holder's transaction has ended. No unlock is needed, as the lock goes with
// the transaction; outside of one it would end with this very statement. The guard savepoint
// around it is released and not rolled back, which keeps the lock.
void PostgresBackend::lockCounters() {
    run("SELECT pg_advisory_xact_lock(" + std::to_string(kLockSpace) + ", " +
        std::to_string(kCounterLock) + ")");
}

void PostgresBackend::createMissingTables() {
    begin();
    try {
        // Two programs that meet an empty database at once create its tables once.
        run("SELECT pg_advisory_xact_lock(" + std::to_string(kLockSpace) + ", " +
            std::to_string(kSchemaLock) + ")");
        // Read after the lock is held, so a program that had to wait sees the tables the first one
        // made. Views and foreign tables count as well, since a table of the same name couldn't be
        // created beside them.
        const std::set<std::string> names = relationNames("'r', 'p', 'v', 'm', 'f'");
        for (const TableDef& table : tables()) {
            if (names.contains(std::string(table.name)))
                continue;
            for (const std::string& statement : createStatements(Dialect::PostgreSQL, table.id))
                execute(statement);
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    // After the commit, because each index is built in a commit of its own and the tables must
    // exist by then.
    repairIndexes();
}

// Answers the names in upper case, as the schema definitions have them; the server stores unquoted
// names in lower case. Relations outside the search path are left out, because statements without
// a schema name wouldn't reach them.
std::set<std::string> PostgresBackend::relationNames(std::string_view kinds) {
    RowSet existing;
    select("SELECT upper(relname) FROM pg_catalog.pg_class WHERE relkind IN (" +
               std::string(kinds) + ") AND pg_catalog.pg_table_is_visible(oid)",
           existing, false);
    std::set<std::string> names;
    for (std::size_t i = 0; i < existing.rowCount(); ++i)
        names.insert(existing.values(i)[0].toString());
    return names;
}

std::set<std::string> PostgresBackend::indexNames() { return relationNames("'i'"); }

// A server set to 64 MB gives GREATEST(67108864, 268435456) / 1024, so the setting becomes
// 262144kB; a server with 1 GB keeps its own value. The last argument, false, makes it last beyond
// the statement, which is why it has to be reset.
void PostgresBackend::createIndex(const IndexDef& index) {
    // The server sorts an index build in maintenance_work_mem, 64 MB unless
    // its administrator set more, and sorts what does not fit on disk in runs:
    // the word indexes of a large first load are several times that. The
    // build of this session alone gets more, never less than the server's.
    execute("SELECT set_config('maintenance_work_mem', GREATEST(pg_size_bytes(current_setting("
            "'maintenance_work_mem')), " +
            std::to_string(kIndexBuildMemory) + ") / 1024 || 'kB', false)");
    createIndexThenRestore(index, [this] { execute("RESET maintenance_work_mem"); });
}

void PostgresBackend::finishIndexes() {
    // The planner's row counts and value spreads of the tables the load
    // filled; the server samples each table, so this reads a small part of it.
    std::string tables;
    for (TableId table : loadTables())
        tables += (tables.empty() ? "" : ", ") + std::string(tableDef(table).name);
    execute("ANALYZE " + tables);
}

} // namespace dataaccess

namespace dataaccess {

namespace {

// At most limit bytes of text, never ending inside a UTF-8 sequence.
std::string cutToBytes(const std::string& text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // text[end] is the first byte to be left out. If it continues a character, the cut moves back
    // to that character's first byte: when a two-byte character fills bytes 62 and 63, a limit of
    // 63 ends the text at 62 bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

// Doesn't wait: a taken lock answers at once with what is known of its holder. The lock belongs to
// the session and not to a transaction, so it lasts through the commits of a load. The holder's
// text travels as the application name, which other sessions can read.
std::optional<std::string> PostgresBackend::lockLoad(const std::string& holder) {
    // The server would grant a second lock to this session: refused here instead.
    if (m_loadHolder)
        return m_loadHolder;
    const std::string key = std::to_string(kLockSpace) + ", " + std::to_string(kLoadLock);
    PgResult taken = run("SELECT pg_catalog.pg_try_advisory_lock(" + key + ")");
    if (readValue(taken.get(), 0, 0).toBool()) {
        const std::string name = cutToBytes(holder, kApplicationNameBytes);
        // Bound as a parameter, so a quote in the holder's text stays part of the text.
        Params params;
        params.add(Variant(name));
        run("SELECT pg_catalog.set_config('application_name', $1, false)", &params);
        m_loadHolder = name;
        return std::nullopt;
    }
    RowSet holders;
    // Finds the session that holds the lock. For a two-part key the server shows the first number
    // as classid, the second as objid, and 2 as objsubid. Such locks count per database, hence the
    // last condition.
    select("SELECT a.application_name, a.usename FROM pg_catalog.pg_locks l "
           "JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid "
           "WHERE l.locktype = 'advisory' AND l.granted AND l.classid = " +
               std::to_string(kLockSpace) + " AND l.objid = " + std::to_string(kLoadLock) +
               " AND l.objsubid = 2 AND l.database = (SELECT oid FROM pg_catalog.pg_database "
               "WHERE datname = pg_catalog.current_database())",
           holders, false);
    if (holders.rowCount() == 0)
        return std::string(); // given back meanwhile: it was held when asked for
    std::string other = holders.values(0)[0].toString();
    const std::string user = holders.values(0)[1].toString();
    // A name of "import" and a user "anna" give "import, user anna"; without a name it is just
    // "user anna".
    if (!user.empty())
        other += (other.empty() ? "user " : ", user ") + user;
    return other;
}

// Does nothing when this connection holds no load lock, so calling it twice is harmless. The two
// numbers must be those lockLoad used, or the server would find no lock to give back.
void PostgresBackend::unlockLoad() {
    if (!m_loadHolder)
        return;
    m_loadHolder.reset();
    run("SELECT pg_catalog.pg_advisory_unlock(" + std::to_string(kLockSpace) + ", " +
        std::to_string(kLoadLock) + ")");
    // Back to the name the connection started with.
    run("RESET application_name");
}

} // namespace dataaccess
