#pragma once
// What SQLite plans for the statements a program sent: the statement log that
// VELTRANE_STATEMENT_LOG names while a load or a reader runs, and the plan of
// one statement on a database file, read on a connection of its own.

#include <string>
#include <vector>

namespace testsupport {

// The statement texts of a log, in the order they were first compiled.
std::vector<std::string> loggedStatements(const std::string& LogPath);

// The detail lines of EXPLAIN QUERY PLAN for Sql on the SQLite file at Path
// (opened read-only), its parameters left unbound; one line naming the error
// when it cannot be planned.
std::vector<std::string> queryPlan(const std::string& Path, const std::string& Sql);

// The columns of an index of the SQLite file at Path, in key order.
std::vector<std::string> indexColumns(const std::string& Path, const std::string& Index);

// The plan lines that read one of Tables whole ("SCAN QZWORD", with or
// without an index to read it in order).
std::vector<std::string> wholeReads(const std::vector<std::string>& Plan,
                                    const std::vector<std::string>& Tables);

} // namespace testsupport
