/*
 * Opens a site database, creates the tables it lacks and runs parameterised statements on it, all
 * through one backend connection. The constructor picks the SQL dialect from the connection string
 * and begins the transaction before it touches the schema, so later reads, writes and appends
 * share that transaction with the table creation. What was written lasts only if commit() is
 * reached.
 */
#include "SiteDatabase.h"

#include <dataaccess/backend/ConnectionString.h>

#include <platform/Exception.h>
#include <platform/Text.h>

#include <set>

namespace measure {

using platform::Exception;
using platform::Variant;

namespace {

// Three values give "?, ?, ?"; zero give an empty text.
std::string placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

} // namespace

SiteDatabase::SiteDatabase(const std::string& connectionString,
                           const std::vector<std::string>& tables, SchemaText schema) {
    // Parsed outside the try because the handler needs it to mask the password. A failure to parse
    // therefore leaves as it was thrown.
    const dataaccess::ConnectionString parsed(connectionString);
    try {
        m_backend = dataaccess::openBackend(parsed);
        // A provider other than SQLite, or none at all, is treated as PostgreSQL.
        const bool sqlite =
            platform::equalsIgnoreCase(parsed.value("Provider").value_or(""), "SQLite");
        // The transaction first: the tables of a new database come with the run.
        m_backend->begin();
        createMissingTables(sqlite ? dataaccess::Dialect::SQLite : dataaccess::Dialect::PostgreSQL,
                            tables, schema);
    } catch (...) {
        m_backend.reset();
        throw Exception(dataaccess::maskPasswordIn(platform::currentExceptionText(), parsed));
    }
}

// Closing the connection with the transaction open rolls it back.
SiteDatabase::~SiteDatabase() = default;

void SiteDatabase::createMissingTables(dataaccess::Dialect dialect,
                                       const std::vector<std::string>& tables, SchemaText schema) {
    dataaccess::RowSet existing;
    if (dialect == dataaccess::Dialect::SQLite)
        m_backend->selectBound("SELECT upper(name) FROM sqlite_master WHERE type = 'table'", {},
                               existing);
    else
        m_backend->selectBound("SELECT upper(relname) FROM pg_catalog.pg_class WHERE relkind IN "
                               "('r', 'p') AND pg_catalog.pg_table_is_visible(oid)",
                               {}, existing);
    // Both catalog queries answer upper-case names, so a table counts as present whatever case it
    // was created in.
    std::set<std::string> names;
    for (std::size_t i = 0; i < existing.rowCount(); ++i)
        names.insert(existing.values(i)[0].toString());
    for (const std::string& table : tables) {
        if (names.contains(platform::upperCase(table)))
            continue;
        for (const std::string& statement : dataaccess::createStatements(schema(dialect), table))
            m_backend->execute(statement);
    }
}

dataaccess::RowSet SiteDatabase::select(const std::string& sql,
                                        std::initializer_list<Variant> values) {
    dataaccess::RowSet rows;
    m_backend->selectBound(sql, std::span<const Variant>(values.begin(), values.size()), rows);
    return rows;
}

std::int64_t SiteDatabase::execute(const std::string& sql, std::initializer_list<Variant> values) {
    return m_backend->executeBound(sql, std::span<const Variant>(values.begin(), values.size()));
}

// Only the values are bound. The table name becomes SQL text, so it must come from the program,
// and without a column list the values must fill the table's columns.
void SiteDatabase::append(const std::string& table, const std::vector<Variant>& values) {
    m_backend->executeBound(
        "INSERT INTO " + table + " VALUES (" + placeholders(values.size()) + ")", values);
}

void SiteDatabase::commit() {
    m_backend->commit();
}

} // namespace measure
