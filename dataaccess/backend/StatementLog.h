#pragma once
// For the benchmarks and tests that study which index each statement uses:
// while the environment variable VELTRANE_STATEMENT_LOG names a file, every
// statement text a connection compiles is appended to it once, one line each
// (line ends inside a text become blanks). Without the variable nothing is
// written.
//
// For the load benchmarks that study where a run's time goes: while
// VELTRANE_STATEMENT_PROFILE names a file, each run of a statement adds its
// time to its shape (the text with its literals as ?), and when the program
// ends the file gets one line per shape: runs, milliseconds, text, the
// costliest first.

#include <cstdint>
#include <string_view>

namespace dataaccess {

void logStatement(std::string_view sql);

bool statementProfileWanted();
void profileStatement(std::string_view sql, std::int64_t nanoseconds);

} // namespace dataaccess
