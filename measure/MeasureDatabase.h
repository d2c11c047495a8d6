#pragma once
// The site's measure database, reached by the ADO connection string of VN.ini
// [MEASURE] CONNECTIONSTRING: the five tables of schema/, created when missing
// and never altered. Every value goes into a statement bound to a "?", never as
// SQL text. One write transaction covers a whole run: commit() keeps it, and an
// object destroyed without commit() leaves the database as it found it. Owned by
// the run that opened it.

#include <dataaccess/backend/Backend.h>
#include <dataaccess/backend/RowSet.h>

#include <platform/Variant.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace measure {

class MeasureDatabase {
public:
    // Connects and creates the missing tables, then opens the run's transaction.
    // Throws platform::Exception with the database's message (password masked).
    explicit MeasureDatabase(const std::string& connectionString);
    ~MeasureDatabase();
    MeasureDatabase(const MeasureDatabase&) = delete;
    MeasureDatabase& operator=(const MeasureDatabase&) = delete;

    // The rows of a statement with a "?" per value.
    dataaccess::RowSet select(const std::string& sql,
                              std::initializer_list<platform::Variant> values);
    // Answers the rows changed.
    std::int64_t execute(const std::string& sql, std::initializer_list<platform::Variant> values);
    // Appends one row to a table, values in its column order.
    void append(const std::string& table, const std::vector<platform::Variant>& values);

    // Ends the transaction, keeping what it wrote.
    void commit();

    // The five tables, in the order the schema files create them.
    static const std::vector<std::string>& tableNames();

private:
    void createMissingTables(dataaccess::Dialect dialect);

    std::string m_connectionString; // for masking messages
    std::unique_ptr<dataaccess::Backend> m_backend;
};

// The DDL file of a dialect, built into the package.
std::string_view measureSchemaText(dataaccess::Dialect dialect);

} // namespace measure
