#pragma once
// The fixture of the suite that runs every case against both backends: a fresh
// SQLite file in a temporary folder, or a fresh database on the program's private
// PostgreSQL server (over the loopback, with its password). Helpers read the
// database back through a second data-access object, so every check sees what
// was committed, not what a cursor remembers.

#include "TQZOLEucDB.h"

#include <platform/Variant.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dataaccess::testing {

enum class Backend { SQLite, PostgreSQL };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    // A connection string for a new, empty database whose name contains name.
    std::string newDatabase(const std::string& name = "db");
    // A new data-access object, connected.
    std::unique_ptr<TQZOLEucDB> connect(const std::string& connectionString);
    // The database of connectionString(), connected once per test.
    TQZOLEucDB& db();
    const std::string& connectionString();

    // Every row of a statement, each column as text, read on a connection of
    // its own.
    std::vector<std::vector<std::string>> rows(const std::string& sql);
    std::int64_t count(const std::string& sql);
    // Runs a statement on the database of connectionString() past the plug-in,
    // for what the plug-in never does (dropping a table).
    void executeRaw(const std::string& sql);
    // A query that answers a number identifying the connection it runs on.
    std::string connectionIdentityQuery() const;

    testsupport::TempFolder m_folder;

private:
    std::string m_connectionString;
    std::string m_sqlitePath; // of connectionString() on SQLite
    std::string m_database;   // of connectionString() on PostgreSQL
    std::unique_ptr<TQZOLEucDB> m_db;
    std::unique_ptr<TQZOLEucDB> m_reader;
};

// All rows of the current selection of a cursor, each column as text.
std::vector<std::vector<std::string>> cursorRows(TQZOLEucDB& db, std::int32_t table);

// A key-values argument for GoToKey.
platform::Variant keys(std::vector<platform::Variant> values);

} // namespace dataaccess::testing
