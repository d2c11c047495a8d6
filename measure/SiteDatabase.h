#pragma once
// A database of the site that a counting run writes into (the measure database,
// the function-point database), reached by an ADO connection string: its tables
// are created from a DDL text when missing and never altered. Every value goes
// into a statement bound to a "?", never as SQL text. One write transaction
// covers a whole run: commit() keeps it, and an object destroyed without
// commit() leaves the database as it found it. Owned by the run that opened it.

#include <dataaccess/backend/Backend.h>
#include <dataaccess/backend/RowSet.h>

#include <platform/Variant.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace measure {

class SiteDatabase {
public:
    // The DDL text of a dialect (comment lines, statements ended by ";").
    using SchemaText = std::string_view (*)(dataaccess::Dialect dialect);

    // Connects, opens the run's transaction and creates the missing tables of
    // tables from schema. Throws platform::Exception with the database's message
    // (password masked).
    SiteDatabase(const std::string& connectionString, const std::vector<std::string>& tables,
                 SchemaText schema);
    ~SiteDatabase();
    SiteDatabase(const SiteDatabase&) = delete;
    SiteDatabase& operator=(const SiteDatabase&) = delete;

    // The rows of a statement with a "?" per value.
    dataaccess::RowSet select(const std::string& sql,
                              std::initializer_list<platform::Variant> values);
    // Answers the rows changed.
    std::int64_t execute(const std::string& sql, std::initializer_list<platform::Variant> values);
    // Appends one row to a table, values in its column order.
    void append(const std::string& table, const std::vector<platform::Variant>& values);

    // Ends the transaction, keeping what it wrote.
    void commit();

private:
    void createMissingTables(dataaccess::Dialect dialect, const std::vector<std::string>& tables,
                             SchemaText schema);

    std::unique_ptr<dataaccess::Backend> m_backend;
};

} // namespace measure
