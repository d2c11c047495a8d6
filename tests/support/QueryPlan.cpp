/*
 * Reads a statement log and asks SQLite how it would run a statement, so that a test can check
 * which tables are read whole. queryPlan() yields the plan lines that wholeReads() then filters by
 * table name. Both database readers open their own read-only connection per call and close it
 * before returning.
 */
#include "QueryPlan.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>

namespace testsupport {

std::vector<std::string> loggedStatements(const std::string& LogPath) {
    std::ifstream in(LogPath);
    std::vector<std::string> statements;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            statements.push_back(line);
    }
    return statements;
}

std::vector<std::string> queryPlan(const std::string& Path, const std::string& Sql) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(Path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the status check, since SQLite can hand out a handle even when opening fails,
    // and that handle must be closed too.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (opened != SQLITE_OK)
        return {"cannot open " + Path};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + Sql).c_str(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return {std::string("cannot plan: ") + sqlite3_errmsg(raw)};
    }
    std::vector<std::string> plan;
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail text.
    while (sqlite3_step(statement) == SQLITE_ROW)
        plan.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    // sqlite3_close refuses to close while a statement is open, so the statement goes first.
    sqlite3_finalize(statement);
    return plan;
}

std::vector<std::string> indexColumns(const std::string& Path, const std::string& Index) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(Path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    std::vector<std::string> columns;
    sqlite3_stmt* statement = nullptr;
    // A failed open or prepare gives an empty list, just as an unknown index does.
    if (opened != SQLITE_OK ||
        sqlite3_prepare_v2(raw, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", -1,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return columns;
    }
    sqlite3_bind_text(statement, 1, Index.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return columns;
}

std::vector<std::string> wholeReads(const std::vector<std::string>& Plan,
                                    const std::vector<std::string>& Tables) {
    std::vector<std::string> found;
    for (const std::string& line : Plan) {
        for (const std::string& table : Tables) {
            // The name must end the line or be followed by a blank: for QZROW, "SCAN QZROW USING
            // INDEX ..." counts but "SCAN QZROWS" does not.
            const std::string scan = "SCAN " + table;
            if (line.starts_with(scan) && (line.size() == scan.size() || line[scan.size()] == ' '))
                found.push_back(line);
        }
    }
    return found;
}

} // namespace testsupport
