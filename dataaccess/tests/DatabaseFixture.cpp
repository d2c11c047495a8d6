/*
 * Gives a test its database on the backend it runs for and the means to change and inspect it. The
 * first call of connectionString() picks the database and remembers where it is; db(), rows() and
 * executeRaw() all go through that call, so they reach the same one in whatever order a test uses
 * them. Writes through db() and reads through rows() use separate connections, both opened on
 * first use and kept for the rest of the test. Databases from newDatabase() stand apart and are
 * reached with connect().
 */
#include "DatabaseFixture.h"

#include <core/DataSet.h>
#include <platform/Exception.h>
#include <platform/StringList.h>
#include <tests/support/PostgresEnvironment.h>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace dataaccess::testing {

namespace {

// The private server is started by the first test that needs it and stopped
// after the last test of the program.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

} // namespace

// The result becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants each name once.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

std::string DatabaseTest::newDatabase(const std::string& name) {
    // Only a path is put together here, no file is made. The same name gives the same path again
    // within a test, so two databases need two names.
    if (GetParam() == Backend::SQLite)
        return "Provider=SQLite;Data Source=" + m_folder.path() + "/" + name + ".db";
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    return server.loopbackConnectionString(server.createDatabase(name));
}

std::unique_ptr<TQZOLEucDB> DatabaseTest::connect(const std::string& connectionString) {
    auto db = std::make_unique<TQZOLEucDB>(nullptr);
    db->Connect(connectionString);
    return db;
}

const std::string& DatabaseTest::connectionString() {
    // An empty string means that no database has been chosen yet. Later calls must not get here
    // again, or db() and rows() could end up on different databases.
    if (m_connectionString.empty()) {
        if (GetParam() == Backend::SQLite) {
            m_sqlitePath = m_folder.path() + "/db.db";
            m_connectionString = "Provider=SQLite;Data Source=" + m_sqlitePath;
        } else {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            m_database = server.createDatabase("db");
            m_connectionString = server.loopbackConnectionString(m_database);
        }
    }
    return m_connectionString;
}

void DatabaseTest::executeRaw(const std::string& sql) {
    // Called for its effect: m_sqlitePath and m_database stay empty until it has run once.
    connectionString();
    if (GetParam() == Backend::SQLite) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(m_sqlitePath.c_str(), &raw), SQLITE_OK);
        // Closes the handle also when a failed assertion below returns early. Such a return leaves
        // only this function, and the calling test goes on.
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
        // Another connection of the test may hold a lock on the file; this waits up to 30 seconds
        // for it instead of failing at once.
        sqlite3_busy_timeout(raw, 30000);
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        return;
    }
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    const std::string info = "host='" + server.socketFolder() + "' port='" +
                             std::to_string(server.port()) + "' user='postgres' dbname='" +
                             m_database + "'";
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(info.c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), sql.c_str()),
                                                         &PQclear);
    // This status is for statements that return no rows; a SELECT would answer PGRES_TUPLES_OK and
    // fail here.
    ASSERT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK) << PQresultErrorMessage(result.get());
}

std::string DatabaseTest::connectionIdentityQuery() const {
    // SQLite counts the rows changed since the connection opened; PostgreSQL
    // names the server process of the connection.
    return GetParam() == Backend::SQLite ? "SELECT total_changes()" : "SELECT pg_backend_pid()";
}

TQZOLEucDB& DatabaseTest::db() {
    if (!m_db)
        m_db = connect(connectionString());
    return *m_db;
}

std::vector<std::vector<std::string>> DatabaseTest::rows(const std::string& sql) {
    if (!m_reader)
        m_reader = connect(connectionString());
    platform::StringList lines;
    lines.add(sql);
    std::unique_ptr<core::DataSet> data = m_reader->GetQuery(nullptr, lines, false);
    std::vector<std::vector<std::string>> result;
    for (; !data->eof(); data->next()) {
        std::vector<std::string>& row = result.emplace_back();
        for (std::int32_t i = 0; i < data->fieldCount(); ++i)
            row.push_back(data->value(i).toString());
    }
    return result;
}

std::int64_t DatabaseTest::count(const std::string& sql) {
    const auto result = rows(sql);
    // No row gives -1, which a COUNT(*) of 0 cannot be mistaken for. Otherwise the first column of
    // the first row must begin with a number, or stoll throws.
    return result.empty() ? -1 : std::stoll(result[0][0]);
}

std::vector<std::vector<std::string>> cursorRows(TQZOLEucDB& db, std::int32_t table) {
    std::vector<std::vector<std::string>> result;
    std::int32_t fields = 0;
    // The number of fields is found by asking for names until one is refused: with three fields, 0
    // to 2 succeed, 3 throws, and fields stays 3.
    while (true) {
        try {
            db.GetFieldName(table, fields);
        } catch (const platform::Exception&) {
            break;
        }
        ++fields;
    }
    // Back to the first row, then forwards.
    while (db.SelectPrevious(table)) {
    }
    // The walk moves the caller's own cursor and does not put it back where it was.
    while (db.SelectNext(table)) {
        std::vector<std::string>& row = result.emplace_back();
        for (std::int32_t i = 0; i < fields; ++i)
            row.push_back(db.GetFieldValue(table, i).toString());
    }
    return result;
}

platform::Variant keys(std::vector<platform::Variant> values) {
    return platform::Variant(std::move(values));
}

} // namespace dataaccess::testing
