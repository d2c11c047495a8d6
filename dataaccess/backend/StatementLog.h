#pragma once
// For the benchmarks and tests that study which index each statement uses:
// while the environment variable VELTRANE_STATEMENT_LOG names a file, every
// statement text a connection compiles is appended to it once, one line each
// (line ends inside a text become blanks). Without the variable nothing is
// written.

#include <string_view>

namespace dataaccess {

void logStatement(std::string_view sql);

} // namespace dataaccess
